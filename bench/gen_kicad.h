#pragma once
// Large KiCad 8 designs for the import benchmark: a project whose root sheet places `sheets` A3
// sheets holding `components` components between them. Each component is a placed symbol with
// its reference, value, title, type and document fields and its placement's data, laid out as
// KiCad lays out its files.
#include "gen_altium.h"

#include <QFile>
#include <QString>

namespace gen {

inline QString kicadField(const QString& name, const QString& value, double x, double y) {
    return QStringLiteral("\t\t(property \"%1\" \"%2\"\n\t\t\t(at %3 %4 0)\n\t\t\t(effects\n\t\t\t\t(font\n"
                          "\t\t\t\t\t(size 1.27 1.27)\n\t\t\t\t)\n\t\t\t\t(hide yes)\n\t\t\t)\n\t\t)\n")
        .arg(name, value)
        .arg(x)
        .arg(y);
}

inline QString kicadWire(double x1, double x2, double y, int id) {
    return QStringLiteral("\t(wire\n\t\t(pts\n\t\t\t(xy %1 %2) (xy %3 %2)\n\t\t)\n\t\t(stroke\n\t\t\t(width 0)\n"
                          "\t\t\t(type default)\n\t\t)\n\t\t(uuid \"00000000-0000-0000-0003-%4\")\n\t)\n")
        .arg(x1)
        .arg(y)
        .arg(x2)
        .arg(id, 12, 10, QLatin1Char('0'));
}

inline void writeKiCadFile(const QString& path, const QString& text) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(text.toUtf8());
}

inline QString writeKiCadDesign(const QString& folder, int components, int sheets) {
    static const char* types[] = {"RES_0805", "CAP_0805", "OPAMP_SO8", "DIODE_SOD", "IND_1210"};
    static const char* titles[] = {"Резистор", "Конденсатор", "Микросхема", "Диод", "Дроссель"};
    const QString root = QStringLiteral("00000000-0000-0000-0000-000000000000");
    const QString head = QStringLiteral("(kicad_sch\n\t(version 20231120)\n\t(generator \"zelt_bench\")\n"
                                        "\t(uuid \"%1\")\n\t(paper \"A3\")\n\t(lib_symbols)\n");
    QString rootText = head.arg(root);
    int next = 0;
    for (int s = 1; s <= sheets; ++s) {
        const QString sheetId = QStringLiteral("00000000-0000-0000-0001-%1").arg(s, 12, 10, QLatin1Char('0'));
        const QString name = QStringLiteral("Sheet%1.kicad_sch").arg(s);
        rootText +=
            QStringLiteral("\t(sheet\n\t\t(at %1 20)\n\t\t(size 10 10)\n\t\t(uuid \"%2\")\n")
                .arg(10 + 12 * s)
                .arg(sheetId) +
            kicadField(QStringLiteral("Sheetname"), QStringLiteral("Лист %1").arg(s), 0, 0) +
            kicadField(QStringLiteral("Sheetfile"), name, 0, 0) +
            QStringLiteral("\t\t(instances\n\t\t\t(project \"Bench\"\n\t\t\t\t(path \"/%1\"\n\t\t\t\t\t(page \"%2\")\n"
                           "\t\t\t\t)\n\t\t\t)\n\t\t)\n\t)\n")
                .arg(root)
                .arg(s + 1);
        QString text = head.arg(sheetId);
        const int count = components / sheets + (s <= components % sheets ? 1 : 0);
        for (int i = 0; i < count; ++i, ++next) {
            const int kind = next % 5;
            const QString ref = designator(kind, next / 5);
            const double x = 20 + 25 * (i % 15);
            const double y = 20 + 12.7 * (i / 15 % 20);
            text += QStringLiteral("\t(symbol\n\t\t(lib_id \"Bench:%1\")\n\t\t(at %2 %3 0)\n\t\t(unit 1)\n"
                                   "\t\t(exclude_from_sim no)\n\t\t(in_bom yes)\n\t\t(on_board yes)\n\t\t(dnp no)\n"
                                   "\t\t(uuid \"00000000-0000-0000-0002-%4\")\n")
                        .arg(QLatin1String(types[kind]))
                        .arg(x)
                        .arg(y)
                        .arg(next, 12, 10, QLatin1Char('0'));
            text += kicadField(QStringLiteral("Reference"), ref, x, y - 2) +
                    kicadField(QStringLiteral("Value"), QStringLiteral("%1 кОм").arg(next % 100 + 1), x, y + 2) +
                    kicadField(QStringLiteral("Footprint"), QStringLiteral("Bench:0805"), x, y) +
                    kicadField(QStringLiteral("Title"), QString::fromUtf8(titles[kind]), x, y) +
                    kicadField(QStringLiteral("Type1"), QStringLiteral("Т-%1").arg(kind), x, y) +
                    kicadField(QStringLiteral("Docum"), QStringLiteral("АБВГ.434110.00%1 ТУ").arg(kind), x, y);
            for (int pin = 1; pin <= 2; ++pin)
                text += QStringLiteral("\t\t(pin \"%1\"\n\t\t\t(uuid \"00000000-0000-0000-0004-%2\")\n\t\t)\n")
                            .arg(pin)
                            .arg(2 * next + pin, 12, 10, QLatin1Char('0'));
            text += QStringLiteral("\t\t(instances\n\t\t\t(project \"Bench\"\n\t\t\t\t(path \"/%1/%2\"\n"
                                   "\t\t\t\t\t(reference \"%3\")\n\t\t\t\t\t(unit 1)\n\t\t\t\t)\n\t\t\t)\n\t\t)\n\t)\n")
                        .arg(root, sheetId, ref);
            for (int wire = 0; wire < 2; ++wire)
                text += kicadWire(x - 3.81 + 7.62 * wire, x - 8.89 + 17.78 * wire, y, 2 * next + wire);
        }
        writeKiCadFile(folder + u'/' + name, text + QStringLiteral(")\n"));
    }
    rootText += QStringLiteral("\t(sheet_instances\n\t\t(path \"/\"\n\t\t\t(page \"1\")\n\t\t)\n\t)\n)\n");
    writeKiCadFile(folder + QStringLiteral("/Bench.kicad_sch"), rootText);
    writeKiCadFile(folder + QStringLiteral("/Bench.kicad_pro"),
                   QStringLiteral("{\n  \"text_variables\": {\n    \"OBOZ\": \"АБВГ.468179.001 ПЭ3\"\n  }\n}\n"));
    return folder + QStringLiteral("/Bench.kicad_pro");
}

} // namespace gen
