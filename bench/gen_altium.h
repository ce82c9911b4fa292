#pragma once
// Large designs in the ASCII schematic format for the import benchmarks: a project of `sheets`
// A3 sheets with an ESKD frame and `components` components spread over them. Each component has
// two pins, a designator, a value, a title (under the name the program reads an Altium title by)
// and a document parameter, and two wires join its pins, as a drawn schematic has them.
#include "import/SchSheetFile.h"
#include "platform/cfb/CompoundFile.h"
#include "platform/safe/SafeFile.h"
#include "platform/vb/VbTextFile.h"

#include <QString>
#include <QStringList>
#include <QtEndian>

namespace gen {

// The designator of the n-th component (from 0) of a kind. Designators by the standard carry at
// most four digits, so past 9999 a kind goes on with a two-letter code of its own (RK, CK, DK…).
inline QString designator(int kind, int n) {
    static const char* letters[] = {"R", "C", "DA", "VD", "L"};
    const int block = n / 9999;
    const QString code =
        block == 0 ? QString::fromLatin1(letters[kind]) : QString(QLatin1Char(letters[kind][0])) + QChar(u'J' + block);
    return code + QString::number(n % 9999 + 1);
}

// Records as a binary sheet's streams hold them: a little-endian length, the text in windows-1251
// and a NUL.
inline QByteArray binaryRecords(const QStringList& texts) {
    QByteArray out;
    for (const QString& text : texts) {
        const QByteArray body = vb::encode(text, vb::Encoding::Windows1251) + '\0';
        char size[4];
        qToLittleEndian(quint32(body.size()), size);
        out += QByteArray(size, 4) + body;
    }
    return out;
}

// The lines as a binary sheet saves them (line 0 its header): its records in "FileHeader", and the
// two further streams every binary sheet has with their own header records.
inline QByteArray binarySheet(const QStringList& lines) {
    cfb::CompoundFile file;
    file.addStream(QStringLiteral("FileHeader"), binaryRecords(lines));
    file.addStream(QStringLiteral("Storage"), binaryRecords({QStringLiteral("|HEADER=Icon storage|WEIGHT=0")}));
    file.addStream(
        QStringLiteral("Additional"),
        binaryRecords({QStringLiteral("|HEADER=Protel for Windows - Schematic Capture Binary File Version 5.0")}));
    return file.toBytes();
}

// The sheets saved as text, or binary.
inline QString writeAltiumProject(const QString& folder, int components, int sheets, bool binary = false) {
    static const char* types[] = {"RES_0805", "CAP_0805", "OPAMP_SO8", "DIODE_SOD", "IND_1210"};
    static const char* titles[] = {"Резистор", "Конденсатор", "Микросхема", "Диод", "Дроссель"};
    QStringList project{QStringLiteral("[Design]"), QStringLiteral("Version=1.0")};
    int next = 1;
    for (int s = 0; s < sheets; ++s) {
        const int count = components / sheets + (s < components % sheets ? 1 : 0);
        QStringList records{
            QStringLiteral("|RECORD=31|SHEETSTYLE=1|BORDERON=T|REFERENCEZONESON=T"),
            QStringLiteral("|RECORD=13|LOCATION.X=1355|LOCATION.Y=0|CORNER.X=1355|CORNER.Y=10"),
            QStringLiteral("|RECORD=13|LOCATION.X=1540|LOCATION.Y=277|CORNER.X=1550|CORNER.Y=277"),
            QStringLiteral("|RECORD=41|OWNERINDEX=0|OWNERPARTID=-1|NAME=SheetNumber|TEXT=%1").arg(s + 1),
            QStringLiteral("|RECORD=41|OWNERINDEX=0|OWNERPARTID=-1|NAME=ZoneStartNumber|TEXT=1")};
        for (int c = 0; c < count; ++c, ++next) {
            const int kind = next % 5;
            const int owner = int(records.size());
            const int x = 40 + (c * 37) % 1460;
            const int y = 40 + (c * 53) % 1020;
            records << QStringLiteral(
                           "|RECORD=1|LIBREFERENCE=%1|CURRENTPARTID=1|PARTCOUNT=2|LOCATION.X=%2|LOCATION.Y=%3")
                           .arg(types[kind])
                           .arg(x)
                           .arg(y);
            for (int pin = 1; pin <= 2; ++pin)
                records << QStringLiteral("|RECORD=2|OWNERINDEX=%1|OWNERPARTID=1|LOCATION.X=%2|LOCATION.Y=%3|NAME=%4")
                               .arg(owner)
                               .arg(x + 10 * pin)
                               .arg(y)
                               .arg(pin);
            records << QStringLiteral("|RECORD=34|OWNERINDEX=%1|LOCATION.X=%2|LOCATION.Y=%3|TEXT=%4|NAME=Designator")
                           .arg(owner)
                           .arg(x)
                           .arg(y + 10)
                           .arg(designator(kind, next / 5));
            records << QStringLiteral("|RECORD=41|OWNERINDEX=%1|NAME=Value|TEXT=%2 к").arg(owner).arg(next % 100 + 1);
            records << QStringLiteral("|RECORD=41|OWNERINDEX=%1|NAME=TitAD|TEXT=%2").arg(owner).arg(titles[kind]);
            records << QStringLiteral("|RECORD=41|OWNERINDEX=%1|NAME=Docum|TEXT=ОЖ0.467.093 ТУ").arg(owner);
            for (int wire = 0; wire < 2; ++wire)
                records << QStringLiteral("|RECORD=27|LINEWIDTH=1|COLOR=128|LOCATIONCOUNT=2|X1=%1|Y1=%2|X2=%3|Y2=%4")
                               .arg(x + 20 * wire)
                               .arg(y)
                               .arg(x + 20 * wire + 30)
                               .arg(y);
        }
        vb::TextFile file;
        file.lines << QStringLiteral("|HEADER=Protel for Windows - Schematic Capture %1 File Version 5.0|WEIGHT=")
                              .arg(binary ? QStringLiteral("Binary") : QStringLiteral("ASCII")) +
                          QString::number(records.size());
        file.lines << records;
        const QString name = QStringLiteral("Sheet%1.SchDoc").arg(s + 1);
        if (binary)
            vb::writeFile(folder + QStringLiteral("/") + name, binarySheet(file.lines));
        else
            file.write(folder + QStringLiteral("/") + name);
        project << QStringLiteral("[Document%1]").arg(s + 1) << QStringLiteral("DocumentPath=") + name;
    }
    project << QStringLiteral("[Parameter1]") << QStringLiteral("Name=OBOZ") << QStringLiteral("Value=АБВГ.468179.001");
    vb::TextFile file;
    file.lines = project;
    const QString ffn = folder + QStringLiteral("/Bench.PrjPcb");
    file.write(ffn);
    return ffn;
}

// Reads the project and every sheet it lists and splits each record line into its fields: the
// floor the loads are measured against. Returns the number of fields.
inline qsizetype splitAltiumRecords(const QString& ffn) {
    const QString folder = ffn.left(ffn.lastIndexOf(QLatin1Char('/')) + 1);
    qsizetype fields = 0;
    for (const QString& line : vb::TextFile::read(ffn).lines) {
        if (!line.startsWith(QStringLiteral("DocumentPath="))) continue;
        for (const QString& record : vb::TextFile::read(folder + line.mid(13)).lines)
            fields += record.split(QLatin1Char('|')).size();
    }
    return fields;
}

// Reads every binary sheet the project lists, takes its records and splits each into its fields:
// the floor a binary project's load is measured against. Returns the number of fields.
inline qsizetype splitAltiumBinaryRecords(const QString& ffn) {
    const QString folder = ffn.left(ffn.lastIndexOf(QLatin1Char('/')) + 1);
    qsizetype fields = 0;
    for (const QString& line : vb::TextFile::read(ffn).lines) {
        if (!line.startsWith(QStringLiteral("DocumentPath="))) continue;
        for (const QString& record : SchSheetFile::Read(folder + line.mid(13)).lines)
            fields += record.split(QLatin1Char('|')).size();
    }
    return fields;
}

} // namespace gen
