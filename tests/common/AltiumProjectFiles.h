#pragma once
// What an Altium project as its authors saved it holds, read here apart from the program: the
// sheets the project names, the designators their records place, and the authors' own bill of
// materials.
#include "platform/cfb/CompoundFile.h"
#include "platform/excel/Application.h"
#include "platform/excel/Workbook.h"
#include "platform/excel/Worksheet.h"
#include "platform/vb/VbTextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtEndian>
#include <gtest/gtest.h>

namespace altiumfiles {

// The designator texts of the sheets' designator records, read from the compound files here.
inline QSet<QString> placedDesignators(const QStringList& sheets) {
    QSet<QString> placed;
    // Altium writes its keys in mixed case ("Text=", "OwnerIndex=").
    static const QRegularExpression text(QStringLiteral("\\|TEXT=([^|]*)"), QRegularExpression::CaseInsensitiveOption);
    for (const QString& path : sheets) {
        QFile in(path);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
        QString error;
        const auto file = cfb::CompoundFile::read(in.readAll(), error);
        EXPECT_TRUE(file) << path.toStdString() << error.toStdString();
        if (!file) continue;
        const QByteArray stream = file->stream(QStringLiteral("FileHeader"));
        for (qsizetype at = 0; at + 4 <= stream.size();) {
            const qsizetype size = qFromLittleEndian<quint32>(stream.constData() + at) & 0xFFFFFF;
            const QString record = QString::fromLatin1(stream.mid(at + 4, size));
            at += 4 + size;
            if (!record.startsWith(QStringLiteral("|RECORD=34|"))) continue;
            const QString designator = text.match(record).captured(1).trimmed();
            if (!designator.isEmpty()) placed.insert(designator);
        }
    }
    return placed;
}

// The sheets the project names.
inline QStringList projectSheets(const QString& project) {
    QStringList sheets;
    for (const QString& line : vb::TextFile::read(project).lines)
        if (line.startsWith(QStringLiteral("DocumentPath="), Qt::CaseInsensitive) &&
            line.endsWith(QStringLiteral(".SchDoc"), Qt::CaseInsensitive))
            sheets << QFileInfo(project).path() + u'/' + line.mid(13).replace(u'\\', u'/');
    return sheets;
}

struct BomRow {
    QStringList designators;
    int quantity = 0;
};

// The authors' bill of materials: the rows under the heading row with "Designator" and "Quantity".
inline QList<BomRow> readBom(const QString& path) {
    xl::Application app;
    const xl::Worksheet& sheet = *app.Workbooks().Open(path, true).sheets().front();
    int headingRow = 0, designatorColumn = 0, quantityColumn = 0;
    for (int r = 1; r <= 30 && headingRow == 0; ++r)
        for (int c = 1; c <= 20; ++c) {
            const QString t = sheet.Cells(r, c).Text().trimmed();
            if (t == u"Designator") headingRow = r, designatorColumn = c;
            if (t == u"Quantity") quantityColumn = c;
        }
    EXPECT_GT(headingRow, 0);
    EXPECT_GT(quantityColumn, 0);
    QList<BomRow> rows;
    for (int r = headingRow + 1; !sheet.Cells(r, designatorColumn).Text().trimmed().isEmpty(); ++r) {
        BomRow row;
        for (const QString& d : sheet.Cells(r, designatorColumn).Text().split(u',', Qt::SkipEmptyParts))
            row.designators << d.trimmed();
        row.quantity = sheet.Cells(r, quantityColumn).Text().toInt();
        rows << row;
    }
    return rows;
}

} // namespace altiumfiles
