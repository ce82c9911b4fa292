// The example component list loads with what the README promises, its names and documents taken
// from the component library the build makes, and its workbook holds what its text says.
#include "ExcelListTestSupport.h"

#include "db/DbConnection.h"
#include "db/DbCreate.h"

#include <QTemporaryDir>

using namespace excellist;

namespace {

const QString kExample = QStringLiteral(ZELT_SOURCE_DIR "/examples/excel/Amplifier");

// The first column of a query on a fresh library made from the seed.
QStringList libraryColumn(const QString& sql) {
    static QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/BAZA.db");
    if (!QFile::exists(path)) db::createDatabase(path, QStringLiteral(ZELT_SOURCE_DIR "/data"));
    db::DbConnection c;
    c.open(path);
    db::Rows q = c.query(sql);
    QStringList texts;
    while (q.next())
        texts << db::FieldValueText(q, 0);
    return texts;
}

TEST_F(ExcelListTest, ExampleListLoads) {
    const QStringList names = libraryColumn("SELECT DISTINCT NAIM FROM NAIMS WHERE NAIM<>'' ORDER BY NAIM;");
    const QStringList documents = libraryColumn("SELECT DISTINCT DOCUM FROM DOCUMS WHERE DOCUM<>'' ORDER BY DOCUM;");
    struct Sheet {
        const char* name;
        int records;
        QStringList some;
    };
    const Sheet sheets[] = {
        // The functional group's line "A1,A2" gives a record for each channel. Lines under a group
        // heading, alone, in the functional group and in an execution's data.
        {"ПЭ3",
         33,
         {"C3|Конденсатор|К10-17в| 10 мкФ 25 В|АЖЯР.673511.006 ТУ||",
          "R9|Резистор||Р1-12-0,125 0 Ом±5%|ШКАБ.434110.002 ТУ|Не устанавливается|",
          "R13|Резистор|Р1-12-0,125| 10 кОм±5%|ШКАБ.434110.002 ТУ||", "A2|Канал усиления АБВГ.468179.002|||||",
          "C20|Конденсатор||К10-17в 22 пФ 50 В|АЖЯР.673511.006 ТУ||",
          "VD1|Диод||1N4007||<01>Подбирают при регулировании</01>|",
          "C4|Конденсатор||К10-17в 1000 пФ 50 В|АЖЯР.673511.006 ТУ|<02>Не устанавливается</02>|"}},
        // The designators in the note column.
        {"СП",
         7,
         {"C7|Конденсатор|К10-17в| 0,1 мкФ 50 В|АЖЯР.673511.006 ТУ||",
          "C5|Конденсатор|К10-17в| 100 мкФ 25 В|АЖЯР.673511.006 ТУ||"}},
    };
    for (const Sheet& sheet : sheets) {
        SCOPED_TRACE(sheet.name);
        Spreadsheet::xlRunning.Quit();
        Common::arrComponents.clear();
        boxes.shown.clear();
        xl::Workbook& book = Spreadsheet::xlRunning.Workbooks().Open(kExample + QStringLiteral(".xlsx"), true);
        book.Sheets().Item(QString::fromUtf8(sheet.name)).Activate();
        const QStringList lines = read(names, documents);
        EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join('\n').toStdString();
        EXPECT_EQ(lines.size(), sheet.records) << lines.join('\n').toStdString();
        for (const QString& line : sheet.some)
            EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\n" << lines.join('\n').toStdString();
    }
}

// The workbook is made from its text by zelt_makelist: every sheet and cell the text names, and
// nothing else, so the two cannot drift apart.
TEST_F(ExcelListTest, ExampleWorkbookHoldsItsText) {
    QFile text(kExample + QStringLiteral(".tsv"));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly | QIODevice::Text));
    QList<std::pair<QString, Rows>> sheets;
    for (const QString& line : QString::fromUtf8(text.readAll()).split(u'\n')) {
        if (line.startsWith(u'#')) continue;
        if (line.startsWith(u'[') && line.endsWith(u']'))
            sheets.append({line.mid(1, line.size() - 2), {}});
        else if (!sheets.isEmpty())
            sheets.back().second << line.split(u'\t');
    }
    ASSERT_FALSE(sheets.isEmpty());
    xl::Workbook& book = Spreadsheet::xlRunning.Workbooks().Open(kExample + QStringLiteral(".xlsx"), true);
    ASSERT_EQ(book.Sheets().Count(), sheets.size());
    for (int s = 0; s < sheets.size(); ++s) {
        const xl::Worksheet& sheet = book.Sheets().Item(s + 1);
        EXPECT_EQ(sheet.Name(), sheets[s].first);
        const Rows& rows = sheets[s].second;
        QStringList wrong;
        for (int r = 1; r <= std::max(int(rows.size()), int(sheet.UsedRange().Rows().Count())); ++r)
            for (int c = 1; c <= std::max(8, int(sheet.UsedRange().Columns().Count())); ++c) {
                const QString typed =
                    QString(rows.value(r - 1).value(c - 1)).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
                if (sheet.Cells(r, c).Text() != typed)
                    wrong << QStringLiteral("%1!R%2C%3 \"%4\" for \"%5\"")
                                 .arg(sheet.Name())
                                 .arg(r)
                                 .arg(c)
                                 .arg(sheet.Cells(r, c).Text(), typed);
            }
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
    }
    EXPECT_EQ(book.ActiveSheet(), &book.Sheets().Item(1));
}

} // namespace
