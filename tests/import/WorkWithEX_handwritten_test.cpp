// Component lists written the ways designers write them, saved as .xlsx files and opened again:
// range marks of every kind, separators, quantities with units, names and headings over two rows,
// look-alike letters, a list behind another sheet, and designators the reader cannot read.
#include "ExcelListTestSupport.h"

#include <QTemporaryDir>

using namespace excellist;

namespace {

class HandwrittenList : public ExcelListTest {
protected:
    // The rows typed into a workbook (the list on sheet "ПЭ3", behind a title sheet when asked),
    // saved, closed and opened again as the user opens a file.
    void open(const Rows& rows, bool titleSheetInFront = false) {
        const QString path = dir.path() + QStringLiteral("/list%1.xlsx").arg(++saved);
        saveTypedList(rows, titleSheetInFront, path);
        Spreadsheet::xlRunning.Workbooks().Open(path);
    }

    QTemporaryDir dir;
    int saved = 0;
};

TEST_F(HandwrittenList, EveryComponentLoadsWithItsName) {
    struct Case {
        const char* what;
        Rows rows;
        QStringList records;
        bool titleSheetInFront = false;
    } cases[] = {
        {"ellipsis typed as one character, and semicolons",
         {PeHead,
          {"R1…R3", "Резистор С2-33Н-0,125-1 кОм±5% ОЖ0.467.093 ТУ", "3", ""},
          {"VT1; VT2", "Транзистор КТ315Б", "2", ""},
          {"C1;C2…C3", "Конденсатор К10-17б", "3", ""}},
         {"R1|Резистор||С2-33Н-0,125-1 кОм±5%|ОЖ0.467.093 ТУ||", "R2|Резистор||С2-33Н-0,125-1 кОм±5%|ОЖ0.467.093 ТУ||",
          "R3|Резистор||С2-33Н-0,125-1 кОм±5%|ОЖ0.467.093 ТУ||", "VT1|Транзистор||КТ315Б|||",
          "VT2|Транзистор||КТ315Б|||", "C1|Конденсатор||К10-17б|||", "C2|Конденсатор||К10-17б|||",
          "C3|Конденсатор||К10-17б|||"}},
        {"en and em dashes with blanks around them, designators over two rows",
         {PeHead,
          {"C1 – C3", "Конденсатор К10-17б", "3", ""},
          {"C4 — C5,", "Конденсатор К10-17б", "3", ""},
          {"C7", "", "", ""}},
         {"C1|Конденсатор||К10-17б|||", "C2|Конденсатор||К10-17б|||", "C3|Конденсатор||К10-17б|||",
          "C4|Конденсатор||К10-17б|||", "C5|Конденсатор||К10-17б|||", "C7|Конденсатор||К10-17б|||"}},
        {"quantities with units start their own entries",
         {PeHead,
          {"C1", "Конденсатор К10-17б", "1", ""},
          {"VD1, VD2", "Диод КД522Б", "2 шт.", ""},
          {"VD3", "Диод КД521А", "1шт", "Подбор"}},
         {"C1|Конденсатор||К10-17б|||", "VD1|Диод||КД522Б|||", "VD2|Диод||КД522Б|||", "VD3|Диод||КД521А||Подбор|"}},
        {"names over two rows, with and without a closing hyphen",
         {PeHead,
          {"DA1", "Микросхема", "1", ""},
          {"", "К1533ЛА3", "", ""},
          {"C1", "Конденсатор К10-17б-Н90-", "1", ""},
          {"", "0,1 мкФ", "", ""}},
         {"DA1|Микросхема||К1533ЛА3|||", "C1|Конденсатор||К10-17б-Н90-0,1 мкФ|||"}},
        {"a group heading over two rows",
         {PeHead,
          {"C1", "Конденсатор К10-17б", "1", ""},
          {"", "", "", ""},
          {"", "Резисторы С2-33Н", "", ""},
          {"", "ОЖ0.467.093 ТУ", "", ""},
          {"R1", "С2-33Н-0,125-1 кОм±5%", "1", ""},
          {"R2, R3", "С2-33Н-0,25-10 кОм±5%", "2", ""}},
         {"C1|Конденсатор||К10-17б|||", "R1|Резистор|С2-33Н|-0,125-1 кОм±5%|ОЖ0.467.093 ТУ||",
          "R2|Резистор|С2-33Н|-0,25-10 кОм±5%|ОЖ0.467.093 ТУ||",
          "R3|Резистор|С2-33Н|-0,25-10 кОм±5%|ОЖ0.467.093 ТУ||"}},
        {"Cyrillic look-alikes in designators, blanks of every kind",
         {PeHead,
          {"С1, С2", "Конденсатор К10-17б", "2", ""},
          {"VТ1,\u00a0VТ2", "Транзистор КТ315Б", "2", ""},
          {"НL1,\nНL2", "Индикатор АЛС324А", "2", ""}},
         {"C1|Конденсатор||К10-17б|||", "C2|Конденсатор||К10-17б|||", "VT1|Транзистор||КТ315Б|||",
          "VT2|Транзистор||КТ315Б|||", "HL1|Индикатор||АЛС324А|||", "HL2|Индикатор||АЛС324А|||"}},
        {"Latin look-alikes in a name and in a type under a heading",
         {PeHead,
          {"C1", "Kонденсатор К10-17б", "1", ""},
          {"", "", "", ""},
          {"", "Резисторы С2-33Н ОЖ0.467.093 ТУ", "", ""},
          {"R1", "C2-33H-0,125-1 кОм", "1", ""}},
         {"C1|Конденсатор||К10-17б|||", "R1|Резистор|С2-33Н|-0,125-1 кОм|ОЖ0.467.093 ТУ||"}},
        {"the list behind a title sheet",
         {PeHead, {"R1", "Резистор С2-33Н-0,125-1 кОм±5%", "1", ""}},
         {"R1|Резистор||С2-33Н-0,125-1 кОм±5%|||"},
         true},
    };
    QStringList names = Names + QStringList{"Индикатор"};
    names.sort();
    for (const Case& c : cases) {
        Spreadsheet::xlRunning.Quit();
        Common::arrComponents.clear();
        open(c.rows, c.titleSheetInFront);
        EXPECT_EQ(read(names).join('\n').toStdString(), c.records.join('\n').toStdString()) << c.what;
        EXPECT_TRUE(boxes.prompts().isEmpty()) << c.what << "\n" << boxes.prompts().join('\n').toStdString();
        boxes.shown.clear();
    }
}

// Designators that cannot be read are named in one box for the whole list, each row once; an item
// left out among good ones keeps the designators before and after it, each loaded once, and an
// empty item names nothing.
TEST_F(HandwrittenList, UnreadableDesignatorsAreNamedInOneBox) {
    const struct {
        const char* what;
        Rows rows;
        QStringList records;
        const char* box;
    } cases[] = {
        {"rows of unreadable designators",
         {PeHead,
          {"R1", "Резистор С2-33Н-0,125-1 кОм±5%", "1", ""},
          {"R2/R3", "Резистор С2-33Н-0,125-2 кОм±5%", "2", ""},
          {"R4, R5/R6", "Резистор С2-33Н-0,125-3 кОм±5%", "3", ""},
          {"R7,", "Резистор С2-33Н-0,125-4 кОм±5%", "2", ""},
          {"r8", "", "", ""},
          {"VD1", "Диод КД522Б", "1", ""},
          {"по схеме", "Диод КД521А", "1", ""}},
         {"R1|Резистор||С2-33Н-0,125-1 кОм±5%|||", "R4|Резистор||С2-33Н-0,125-3 кОм±5%|||",
          "R7|Резистор||С2-33Н-0,125-4 кОм±5%|||", "VD1|Диод||КД522Б|||"},
         "Не прочитаны позиционные обозначения, эти компоненты не загружены:\n"
         "строка 3: R2/R3\n"
         "строка 4: R5/R6\n"
         "строка 6: r8\n"
         "строка 8: Диод КД521А — нет позиционного обозначения"},
        {"an unreadable item among good ones",
         {PeHead,
          {"R1, R2/R3, R4-R5", "Резистор С2-33Н-0,125-1 кОм±5%", "4", ""},
          {"R6,,R7, R8/R9", "Резистор С2-33Н-0,125-2 кОм±5%", "3", ""}},
         {"R1|Резистор||С2-33Н-0,125-1 кОм±5%|||", "R4|Резистор||С2-33Н-0,125-1 кОм±5%|||",
          "R5|Резистор||С2-33Н-0,125-1 кОм±5%|||", "R6|Резистор||С2-33Н-0,125-2 кОм±5%|||",
          "R7|Резистор||С2-33Н-0,125-2 кОм±5%|||"},
         "Не прочитаны позиционные обозначения, эти компоненты не загружены:\n"
         "строка 2: R2/R3\n"
         "строка 3: R8/R9"},
    };
    for (const auto& c : cases) {
        Spreadsheet::xlRunning.Quit();
        Common::arrComponents.clear();
        boxes.shown.clear();
        open(c.rows);
        EXPECT_EQ(read().join('\n').toStdString(), c.records.join('\n').toStdString()) << c.what;
        EXPECT_EQ(boxes.prompts().join("\n--\n").toStdString(), c.box) << c.what;
    }
}

TEST_F(HandwrittenList, NotesInTheDesignatorColumnOfASpecificationAreNoDesignators) {
    open({SpHead,
          {"", "", "1", "", "Резистор С2-33Н-0,125-1 кОм", "1", "R6*"},
          {"", "", "", "", "", "", "Подбирают при регулировании"},
          {"", "", "2", "", "Провод МГТФ 0,12", "2", "см. X1"}});
    EXPECT_EQ(read().join('\n').toStdString(), "R6*|Резистор||С2-33Н-0,125-1 кОм|||");
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join('\n').toStdString();
}

} // namespace
