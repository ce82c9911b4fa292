// Lists saved as text by other programs and by hand, read as a workbook of one sheet.
#include "platform/excel/CsvReader.h"
#include "platform/error/VbError.h"
#include "platform/excel/xl.h"
#include "platform/vb/VbTextFile.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace xl;

namespace {

QString rowsText(const std::vector<QStringList>& records) {
    QStringList lines;
    for (const QStringList& record : records)
        lines << record.join(u'|');
    return lines.join(u'\n');
}

TEST(CsvReader, SeparatorsQuotesAndLineBreaks) {
    struct Case {
        const char* what;
        QString text;
        QString rows; // fields parted by "|", records by line feeds
    } cases[] = {
        {"comma, quoted designators and doubled quotes",
         "\"Reference\",\"Value\",\"Qty\"\r\n\"R1,R2\",\"10k \"\"A\"\"\",\"2\"\r\n",
         "Reference|Value|Qty\nR1,R2|10k \"A\"|2"},
        {"semicolon beside decimal commas", "Поз.;Наименование;Кол.\nC1;0,1 мкФ;1\nC2, C3;4,7 мкФ;2\n",
         "Поз.|Наименование|Кол.\nC1|0,1 мкФ|1\nC2, C3|4,7 мкФ|2"},
        {"tab", "Designator\tComment\tQuantity\nU1\tLM358, dual\t1", "Designator|Comment|Quantity\nU1|LM358, dual|1"},
        {"a line break inside quotes stays in the field; blank lines keep their place",
         "Ref,Value,Qty\n\nR1,\"10k\n1%\",1\r\rR2,,1", "Ref|Value|Qty\n\nR1|10k\n1%|1\n\nR2||1"},
        {"an unclosed quote runs to the end of its line, not of the file", "Ref,Value\nR1,\"10k,1\r\nR2,5",
         "Ref|Value\nR1|10k,1\nR2|5"},
        {"doubled quotes first, last, alone and before an unclosed end; text after a closing quote",
         "A,B,C,D,E\n\"\"\"x\",\"x\"\"\",\"\"\"\",\"\",\"x\"y\n\"a\"\"b\"c,d,\"e\"\"f",
         "A|B|C|D|E\n\"x|x\"|\"||xy\na\"bc|d|e\"f"},
        {"a value repeated down a column, broken by others and by empty fields",
         "Ref;Value;Qty\nR1;10k;1\nR2;10k;1\nR3;1k;\nR4;10k;1\nR5;;1\nR6;10k;10",
         "Ref|Value|Qty\nR1|10k|1\nR2|10k|1\nR3|1k|\nR4|10k|1\nR5||1\nR6|10k|10"},
        {"empty fields last and a record of separators alone", "A,B,,\n,,\n,C,,D,\n", "A|B||\n||\n|C||D|"},
        {"empty text", "", ""},
    };
    QTemporaryDir dir;
    Application app;
    for (const Case& c : cases) {
        const std::vector<QStringList> records = splitCsv(c.text, csvSeparator(c.text));
        EXPECT_EQ(rowsText(records).toStdString(), c.rows.toStdString()) << c.what;
        // The file opened as a workbook holds the same fields, each in its own cell.
        const QString path = dir.filePath(QStringLiteral("list.csv"));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.text.toUtf8());
        }
        const std::unique_ptr<Workbook> book = readCsv(app, path);
        const Grid& grid = book->ActiveSheet()->grid();
        EXPECT_LE(grid.rowEnd() - 1, int(records.size())) << c.what;
        for (size_t r = 0; r < records.size(); ++r) {
            // A row ends at its last field that holds text, and a record of none makes no row: the
            // used range reaches no further than the list.
            qsizetype last = records[r].size();
            while (last > 0 && records[r][last - 1].isEmpty())
                --last;
            const RowData* row = grid.row(int(r) + 1);
            EXPECT_EQ(row ? qsizetype(row->cells.size()) : 0, last) << c.what << ", record " << r;
            for (qsizetype f = 0; f < records[r].size(); ++f) {
                const Cell* cell = grid.cell({int(r) + 1, int(f) + 1});
                EXPECT_EQ(cell != nullptr, !records[r][f].isEmpty()) << c.what << ": an empty field makes no cell";
                const QString held = cell ? cell->text().value_or(QString()) : QString();
                EXPECT_EQ(held.toStdString(), records[r][f].toStdString()) << c.what << ", record " << r;
            }
        }
    }
}

TEST(CsvReader, EncodingsAreUtf16OrUtf8WithOrWithoutMarkElseWindows1251) {
    const QString text = QStringLiteral("Designator;Поз. обозначение;Наименование\r\nR1;R1;Резистор");
    const QByteArray utf8 = text.toUtf8();
    const auto utf16 = [&](QStringConverter::Encoding encoding) -> QByteArray {
        return QStringEncoder(encoding)(text);
    };
    for (const QByteArray& bytes :
         QList<QByteArray>{utf8, "\xEF\xBB\xBF" + utf8, vb::encode(text, vb::Encoding::Windows1251),
                           utf16(QStringConverter::Utf16LE), "\xFF\xFE" + utf16(QStringConverter::Utf16LE),
                           utf16(QStringConverter::Utf16BE), "\xFE\xFF" + utf16(QStringConverter::Utf16BE)}) {
        QStringList faults;
        EXPECT_EQ(decodeCsv(bytes, &faults).toStdString(), text.toStdString()) << bytes.left(8).toHex().toStdString();
        EXPECT_TRUE(faults.isEmpty());
    }
}

// Lines pasted from files of two encodings, and a quote never closed: read line by line, each
// named with its line.
TEST(CsvReader, WhatIsNotReadAsWrittenIsNamedWithItsLine) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bom.csv"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("Поз.;Наименование;Кол.\nR1;Резистор;1\n").toUtf8() +
                   vb::encode(QStringLiteral("R2;Резистор 1 кОм;1\n"), vb::Encoding::Windows1251) +
                   QStringLiteral("R3;\"Резистор;1\nR4;Диод;1\n").toUtf8());
    }
    Application app;
    Workbook& book = app.Workbooks().Open(path);
    const Worksheet& sheet = *book.ActiveSheet();
    EXPECT_EQ(sheet.Range("B3").Text(), "Резистор 1 кОм");
    EXPECT_EQ(sheet.Range("B4").Text(), "Резистор;1");
    EXPECT_EQ(sheet.Range("A5").Text(), "R4") << "the rest of the file is read after the unclosed quote";
    const QStringList faults = book.ReadingFaults();
    ASSERT_EQ(faults.size(), 2) << faults.join('\n').toStdString();
    EXPECT_TRUE(faults[0].startsWith(QStringLiteral("строка 3: "))) << faults[0].toStdString();
    EXPECT_TRUE(faults[1].startsWith(QStringLiteral("строка 4: кавычка не закрыта"))) << faults[1].toStdString();
}

TEST(CsvReader, OpensAsOneReadOnlySheetOfTexts) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Плата BOM.csv"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(vb::encode(QStringLiteral("Поз.;Наименование;Кол.;Прим.\r\nR1;=1+1;1;03.10\r\n"),
                              vb::Encoding::Windows1251));
    }
    Application app;
    Workbook& book = app.Workbooks().Open(path);
    EXPECT_TRUE(book.ReadOnly()) << "a list saved as text is never written over";
    ASSERT_EQ(book.sheets().size(), 1u);
    Worksheet& sheet = *book.ActiveSheet();
    EXPECT_EQ(sheet.Name(), "Плата BOM");
    EXPECT_EQ(sheet.Range("B1").Text(), "Наименование");
    // What the file holds is text as written: no formula runs, no date is made of a note.
    EXPECT_EQ(sheet.Range("B2").Value(), Value(QStringLiteral("=1+1")));
    EXPECT_EQ(sheet.Range("D2").Value(), Value(QStringLiteral("03.10")));
    EXPECT_THROW(book.Save(), vb::Error);
    const QByteArray before = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    book.Close();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    app.Quit();
    EXPECT_THROW(app.Workbooks().Open(dir.filePath(QStringLiteral("нет.csv"))), vb::Error);
}

} // namespace
