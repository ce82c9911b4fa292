#pragma once
// KiCad designs written from the published file format into a temporary folder, and a test base that
// starts every test from an empty load with the built-in attribute names and records its boxes.
#include "import/AltiumTestSupport.h"
#include "import/WorkWithKC.h"
#include "model/clsAttDoc.h"

#include <QFile>

#include <tuple>

namespace kicad {

inline QString quoted(const QString& text) {
    return QString::fromUtf8(sexpr::quoted(text));
}

// The file's header up to its library symbols: a resistor, a power symbol, a part of two units and a
// test point that is kept out of the lists.
inline QString header(int version, const QString& uuid, const QString& paper = QStringLiteral("\"A4\""),
                      const QString& title = {}) {
    QString text = QStringLiteral("(kicad_sch (version %1) (generator \"zelt_test\")\n  (uuid %2)\n  (paper %3)\n")
                       .arg(version)
                       .arg(quoted(uuid), paper);
    if (!title.isEmpty()) text += QStringLiteral("  (title_block (title %1))\n").arg(quoted(title));
    return text +
           QStringLiteral("  (lib_symbols\n"
                          "    (symbol \"own:R\" (in_bom yes) (on_board yes)\n"
                          "      (property \"Reference\" \"R\" (at 0 0 0) (effects (font (size 1.27 1.27))))\n"
                          "      (symbol \"R_1_1\" (rectangle (start -1 2) (end 1 -2))))\n"
                          "    (symbol \"own:PWR\" (power) (in_bom yes) (on_board yes)\n"
                          "      (property \"Reference\" \"#PWR\" (at 0 0 0) (effects (font (size 1.27 1.27)) hide)))\n"
                          "    (symbol \"own:U2\" (in_bom yes) (on_board yes)\n"
                          "      (symbol \"U2_1_1\" (pin input line (at 0 0 0) (length 2)))\n"
                          "      (symbol \"U2_2_1\" (pin input line (at 0 0 0) (length 2))))\n"
                          "    (symbol \"own:TP\" (in_bom no) (on_board yes))\n"
                          "  )\n");
}

// A placed symbol: library name, unit, position, flags, its fields after the reference, its placements.
inline QString symbol(const QString& lib, int unit, double x, double y, const QString& ref,
                      const QList<std::pair<QString, QString>>& fields, const QList<std::array<QString, 3>>& paths = {},
                      const QString& flags = {}, const QString& uuid = {}) {
    QString text = QStringLiteral("  (symbol (lib_id %1) (at %2 %3 0) (unit %4)%5\n    (uuid %6)\n")
                       .arg(quoted(lib))
                       .arg(x)
                       .arg(y)
                       .arg(unit)
                       .arg(flags.isEmpty() ? QString() : u' ' + flags,
                            quoted(uuid.isEmpty() ? QStringLiteral("u-") + ref + u'-' + QString::number(unit) : uuid));
    text += QStringLiteral("    (property \"Reference\" %1 (at %2 %3 0) (effects (font (size 1.27 1.27))))\n")
                .arg(quoted(ref))
                .arg(x)
                .arg(y - 2);
    for (const auto& [name, value] : fields)
        text += QStringLiteral("    (property %1 %2 (at %3 %4 0) (effects (font (size 1.27 1.27)) hide))\n")
                    .arg(quoted(name), quoted(value))
                    .arg(x)
                    .arg(y + 2);
    if (!paths.isEmpty()) {
        text += QStringLiteral("    (instances (project \"own\"\n");
        for (const auto& [path, reference, n] : paths)
            text +=
                QStringLiteral("      (path %1 (reference %2) (unit %3))\n").arg(quoted(path), quoted(reference), n);
        text += QStringLiteral("    ))\n");
    }
    return text + QStringLiteral("  )\n");
}

// A sheet symbol placing `file`, its page given for the parent's path (KiCad 7 and later).
inline QString sheet(const QString& name, const QString& file, const QString& uuid, double x, double y,
                     const QString& parentPath, const QString& page,
                     const QList<std::pair<QString, QString>>& fields = {}) {
    QString text = QStringLiteral("  (sheet (at %1 %2) (size 20 10)\n    (uuid %3)\n"
                                  "    (property \"Sheetname\" %4 (at %1 %2 0) (effects (font (size 1.27 1.27))))\n"
                                  "    (property \"Sheetfile\" %5 (at %1 %2 0) (effects (font (size 1.27 1.27))))\n")
                       .arg(x)
                       .arg(y)
                       .arg(quoted(uuid), quoted(name), quoted(file));
    for (const auto& [field, value] : fields)
        text += QStringLiteral("    (property %1 %2 (at %3 %4 0) (effects (font (size 1.27 1.27)) hide))\n")
                    .arg(quoted(field), quoted(value))
                    .arg(x)
                    .arg(y);
    return text + QStringLiteral("    (instances (project \"own\" (path %1 (page %2))))\n  )\n")
                      .arg(quoted(parentPath), quoted(page));
}

// KiCad 6: a channel sheet placed as A1 and A2 whose R2 the root's table gives 10 кОм in A1 and
// 22 кОм in A2; returns the root sheet's path.
inline QString writeSixChannels(altium::Folder& folder) {
    const QString a1 = QStringLiteral("30000000-0000-0000-0000-000000000001");
    const QString a2 = QStringLiteral("30000000-0000-0000-0000-000000000002");
    const QString r2 = QStringLiteral("40000000-0000-0000-0000-000000000002");
    QString root = header(20211123, QStringLiteral("10000000-0000-0000-0000-000000000001"));
    for (const auto& [name, uuid] : {std::pair{"A1", a1}, std::pair{"A2", a2}})
        root += QStringLiteral("  (sheet (at 50 50) (size 20 10)\n    (uuid %1)\n"
                               "    (property \"Sheet name\" \"%2\" (id 0) (at 50 50 0))\n"
                               "    (property \"Sheet file\" \"chan6.kicad_sch\" (id 1) (at 50 60 0))\n"
                               "    (property \"Title\" \"Канал\" (id 2) (at 50 70 0))\n  )\n")
                    .arg(uuid, QString::fromLatin1(name));
    root += QStringLiteral("  (sheet_instances (path \"/\" (page \"1\")) (path \"/%1\" (page \"2\")) "
                           "(path \"/%2\" (page \"3\")))\n"
                           "  (symbol_instances\n"
                           "    (path \"/%1/%3\" (reference \"R2\") (unit 1) (value \"10 кОм\") (footprint \"\"))\n"
                           "    (path \"/%2/%3\" (reference \"R2\") (unit 1) (value \"22 кОм\") (footprint \"\"))\n"
                           "  )\n)\n")
                .arg(a1, a2, r2);
    const QString channel = header(20211123, QStringLiteral("50000000-0000-0000-0000-000000000001")) +
                            symbol(QStringLiteral("own:R"), 1, 60, 60, QStringLiteral("R2"),
                                   {{QStringLiteral("Value"), QStringLiteral("10 кОм")},
                                    {QStringLiteral("Title"), QStringLiteral("Резистор")},
                                    {QStringLiteral("Type1"), QStringLiteral("С2-33Н-0,25")}},
                                   {}, {}, r2) +
                            QStringLiteral(")\n");
    for (const auto& [name, text] : {std::pair{"six.kicad_sch", root}, std::pair{"chan6.kicad_sch", channel}}) {
        QFile file(folder.path(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) > 0) << name;
    }
    return folder.path(QStringLiteral("six.kicad_sch"));
}

inline QString footer() {
    return QStringLiteral("  (sheet_instances (path \"/\" (page \"1\")))\n)\n");
}

// KiCad 8: a sheet placed twice whose two resistors take their value from the sheet's variable
// VAL: 22 кОм in "Sheet one" (R101, R102), 12 кОм in "Sheet two" (R201, R202); returns the root
// sheet's path.
inline QString writeVariableSheets(altium::Folder& folder) {
    const QString root = QStringLiteral("10000000-0000-0000-0000-000000000001");
    const QString one = QStringLiteral("20000000-0000-0000-0000-000000000001");
    const QString two = QStringLiteral("20000000-0000-0000-0000-000000000002");
    const QString rootPath = u'/' + root;
    QString shared = header(20231120, QStringLiteral("30000000-0000-0000-0000-000000000001"));
    for (const auto& [x, first, second] : {std::tuple{60, "R101", "R201"}, std::tuple{80, "R102", "R202"}})
        shared += symbol(QStringLiteral("own:R"), 1, x, 60, QString::fromLatin1(first),
                         {{QStringLiteral("Value"), QStringLiteral("${VAL}")},
                          {QStringLiteral("Title"), QStringLiteral("Резистор")}},
                         {{rootPath + u'/' + one, QString::fromLatin1(first), QStringLiteral("1")},
                          {rootPath + u'/' + two, QString::fromLatin1(second), QStringLiteral("1")}});
    const QString top = header(20231120, root) +
                        sheet(QStringLiteral("Sheet one"), QStringLiteral("s.kicad_sch"), one, 60, 100, rootPath,
                              QStringLiteral("2"), {{QStringLiteral("VAL"), QStringLiteral("22 кОм")}}) +
                        sheet(QStringLiteral("Sheet two"), QStringLiteral("s.kicad_sch"), two, 120, 100, rootPath,
                              QStringLiteral("3"), {{QStringLiteral("VAL"), QStringLiteral("12 кОм")}}) +
                        footer();
    for (const auto& [name, text] :
         {std::pair{"s.kicad_sch", shared + QStringLiteral(")\n")}, std::pair{"w.kicad_sch", top}}) {
        QFile file(folder.path(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) > 0) << name;
    }
    return folder.path(QStringLiteral("w.kicad_sch"));
}

// The Altium reader's test base with the KiCad reader as the source.
class LoadTest : public altium::LoadTest {
protected:
    LoadTest() {
        Start::bFromAD = false;
        WorkWithKC::bFromKC = true;
    }

    void load(const QString& ffn) {
        Common::arrComponents = {nullptr};
        Start::oAttDoc = clsAttDoc();
        WorkWithKC::ffnKC = ffn;
        WorkWithKC::AttributesFromKC(
            prods, notes, [this](const QString& t) { all << t; }, [this](const QString& t) { excluded << t; }, noted);
    }
    QString writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(folder.path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return folder.path(name);
    }
    QString writeFile(const QString& name, const QString& text) { return writeFile(name, text.toUtf8()); }
    QStringList refDes() const {
        QStringList names;
        for (const auto& c : comps())
            names << c->RefDes;
        names.sort();
        return names;
    }
    QString boxText() const { return boxes.prompts().join('\n'); }
};

} // namespace kicad
