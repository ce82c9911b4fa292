// Reading whole component-list sheets: layouts, entries over several rows, group headings, marked
// rows, and the sheets and workbooks the reader refuses.
#include "ExcelListTestSupport.h"
#include "common/TimeBound.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <utility>

using namespace excellist;

namespace {

TEST_F(ExcelListTest, HeadingColumnsOfBothLayouts) {
    struct Case {
        const char* what;
        QStringList head;
        bool found;
        std::array<int, 5> cols; // designator, name, quantity, designation, note
    } cases[] = {
        {"list of elements", PeHead, true, {1, 2, 3, 0, 4}},
        {"specification: designators from the note column", SpHead, true, {7, 5, 6, 4, 0}},
        {"no quantity", {"Поз. обозначение", "Наименование", "Примечание"}, false, {1, 2, 0, 0, 3}},
        {"pattern letter case counts", {"поз. обозначение", "Наименование", "Кол."}, false, {0, 2, 3, 1, 0}},
    };
    for (const Case& c : cases) {
        xl::Worksheet& sheet = book({c.head});
        std::array<int, 5> cols{};
        EXPECT_EQ(WorkWithPC::ListHeaderColumns(&sheet, cols[0], cols[1], cols[2], cols[3], cols[4]), c.found)
            << c.what;
        EXPECT_EQ(cols, c.cols) << c.what;
    }
    EXPECT_FALSE(WorkWithPC::ListHeaderColumns(nullptr, cases[0].cols[0], cases[0].cols[1], cases[0].cols[2],
                                               cases[0].cols[3], cases[0].cols[4]));
}

// The rows the reading has passed are let go of: one asked again is read again as it was, and the
// rows read into the room let go of leave the rows still held as they were.
TEST_F(ExcelListTest, RowsLetGoOfAreReadAgainWhenAsked) {
    xl::Worksheet& sheet = book({PeHead,
                                 {"R1", "Резистор С2-33Н-0,125-1 кОм", "1", ""},
                                 {"C1", "Конденсатор К10-17б", "1", "Подбор"},
                                 {"", "Диоды", "", ""},
                                 {"VD1", "КД522Б", "1", ""}});
    ASSERT_TRUE(WorkWithPC::ListHeaderColumns(&sheet, WorkWithEX::nColRefDes, WorkWithEX::nColName, WorkWithEX::nColQty,
                                              WorkWithEX::nColOboz, WorkWithEX::nColNote));
    const WorkWithEX::CellTable table(sheet);
    const WorkWithEX::KnownNames names(Names);
    WorkWithEX::ListRows rows(table, names);
    const auto seen = [&](int r) {
        const WorkWithEX::ListRow& row = rows.Row(r);
        return QStringList{row.sRefDes, row.sName, row.sNote, row.bHeading ? "heading" : ""}.join('|').toStdString();
    };
    const std::vector<std::string> read = {seen(2), seen(3), seen(4), seen(5)};
    EXPECT_EQ(read[1], "C1|Конденсатор К10-17б|Подбор|");
    EXPECT_EQ(read[2], "|Диоды||heading");
    rows.Release(3);
    for (int r = 2; r <= 5; ++r)
        EXPECT_EQ(seen(r), read[size_t(r - 2)]) << "row " << r;
}

TEST_F(ExcelListTest, ListOfElementsEntries) {
    book({PeHead,
          {"R1 - R3", "Резистор С2-33Н-0,125-1 кОм±5% ОЖО.467.093 ТУ", "3", ""},
          {"С1", "Конденсатор К10-17б-Н90-", "1", "Подбор"},
          {"", "0,1 мкФ", "", "при настройке"},
          {"", " Наименование", "", "Примечание"},
          {"Р2", "", "", ""},
          {"", "ОЖ0.460.203 ТУ", "", ""},
          {"VD1", "Диод КД522Б", "1", ""},
          {"", "", "", ""},
          {"DA1", "Микросхема 1533ЛА3", "1", ""}});
    EXPECT_EQ(read().join('\n').toStdString(),
              QStringList({
                              "R1|Резистор||С2-33Н-0,125-1 кОм±5%|ОЖ0.467.093 ТУ||",
                              "R2|Резистор||С2-33Н-0,125-1 кОм±5%|ОЖ0.467.093 ТУ||",
                              "R3|Резистор||С2-33Н-0,125-1 кОм±5%|ОЖ0.467.093 ТУ||",
                              "C1|Конденсатор||К10-17б-Н90-0,1 мкФ|ОЖ0.460.203 ТУ|Подбор при настройке|",
                              "P2|Конденсатор||К10-17б-Н90-0,1 мкФ|ОЖ0.460.203 ТУ|Подбор при настройке|",
                              "VD1|Диод||КД522Б|||",
                              "DA1|Микросхема||1533ЛА3|||",
                          })
                  .join('\n')
                  .toStdString());
    // The designator on a row of its own joins the entry, whose quantity then says one too few.
    EXPECT_EQ(boxes.prompts().join("\n--\n").toStdString(), "Загружены не так, как записаны в списке:\n"
                                                            "строка 3: С1 — количество 1, а позиционных обозначений 2");
}

TEST_F(ExcelListTest, GroupHeadingGivesNameTypeAndDocument) {
    book({PeHead,
          {"", "Резисторы С2-33Н ОЖ0.467.093 ТУ", "", ""},
          {"R1", "С2-33Н-0,125-1 кОм±5%", "1", ""},
          {"R2, R3", "С2-33Н-0,25-10 кОм±5%", "2", "Подбор"},
          {"", "", "", ""},
          {"C1", "Конденсатор К10-17б", "1", ""}});
    EXPECT_EQ(read().join('\n').toStdString(),
              QStringList({
                              "R1|Резистор|С2-33Н|-0,125-1 кОм±5%|ОЖ0.467.093 ТУ||",
                              "R2|Резистор|С2-33Н|-0,25-10 кОм±5%|ОЖ0.467.093 ТУ|Подбор|",
                              "R3|Резистор|С2-33Н|-0,25-10 кОм±5%|ОЖ0.467.093 ТУ|Подбор|",
                              "C1|Конденсатор||К10-17б|||",
                          })
                  .join('\n')
                  .toStdString());
}

TEST_F(ExcelListTest, SpecificationRowsWithDesignationNeverJoinAGroup) {
    book({SpHead,
          {"", "", "", "", "Резисторы С2-33Н ОЖ0.467.093 ТУ", "", ""},
          {"", "", "1", "", "С2-33Н-0,125-1 кОм", "1", "R1"},
          {"А4", "", "2", "АБВГ.301411.001", "Плата", "1", "A1"},
          {"", "", "3", "", "С2-33Н-0,125-2 кОм", "1", "R2"}});
    // The row with its own designation is an entry of its own, named by it.
    EXPECT_EQ(read().join('\n').toStdString(), QStringList({
                                                               "R1|Резистор|С2-33Н|-0,125-1 кОм|ОЖ0.467.093 ТУ||",
                                                               "A1|Плата|||АБВГ.301411.001||",
                                                               "R2|Резистор|С2-33Н|-0,125-2 кОм|ОЖ0.467.093 ТУ||",
                                                           })
                                                   .join('\n')
                                                   .toStdString());
}

// A list read and closed unedited holds no change to ask about, the subtype its own assembly's or
// part's row is given included.
TEST_F(ExcelListTest, AListReadUneditedHoldsNoChange) {
    const QStringList firmCodes = std::exchange(Start::arrFirmCodes, {QStringLiteral("АБВГ")});
    const auto restore = qScopeGuard([&] { Start::arrFirmCodes = firmCodes; });
    book({SpHead,
          {"", "", "1", "", "Резистор С2-33Н-0,125-1 кОм ОЖ0.467.093 ТУ", "1", "R1"},
          {"А4", "", "2", "АБВГ.301411.001", "Плата", "1", "A1"}});
    read();
    const QStringList expected = {"R1|Резистор||С2-33Н-0,125-1 кОм|ОЖ0.467.093 ТУ||", "A1|Плата|||АБВГ.301411.001||@"};
    ASSERT_EQ(records(), expected);
    for (const auto& comp : Common::arrComponents)
        if (comp) {
            EXPECT_FALSE(comp->AttribsIsChanged()) << comp->RefDes.toStdString();
        }
}

TEST_F(ExcelListTest, UnderlinedRowsHideTheUnmarkedOnesBelow) {
    xl::Worksheet& sheet = book({PeHead,
                                 {"R1", "Резистор А", "1", ""},
                                 {"R2", "Резистор Б", "1", ""},
                                 {"R3", "Резистор В", "1", ""},
                                 {"R4", "Резистор Г", "1", ""}});
    sheet.Range("B3").Font().setUnderline(xl::xlUnderlineStyleSingle);
    sheet.Range("B5").Characters(0, 3).Font().setUnderline(xl::xlUnderlineStyleSingle);
    EXPECT_EQ(read().join('\n').toStdString(),
              QStringList({"R1|Резистор||А|||", "R2|Резистор||Б|||", "R4|Резистор||Г|||"}).join('\n').toStdString());
}

TEST_F(ExcelListTest, UsedRangeAwayFromTheCornerAndAStrayCell) {
    // Blank rows inside the list, between entries and after a name's last row, are passed over as
    // the rows the stray cell adds are: the row with cells after them is read, no other.
    xl::Worksheet& sheet = book({PeHead,
                                 {"R1", "Резистор", "1", ""},
                                 {},
                                 {},
                                 {"C1", "Конденсатор К10-17б-Н90-", "1", ""},
                                 {"", "0,1 мкФ", "", ""},
                                 {},
                                 {"VD1", "Диод КД522Б", "1", ""}},
                                "C4");
    sheet.Range("XFD1048576").Font().setBold(true);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(read().join('\n').toStdString(),
              QStringList({"R1|Резистор|||||", "C1|Конденсатор||К10-17б-Н90-0,1 мкФ|||", "VD1|Диод||КД522Б|||"})
                  .join('\n')
                  .toStdString());
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join('\n').toStdString();
    // A hang guard: a walk over the stretched range's 17 billion cells never ends, the read itself
    // takes under a second.
    EXPECT_LT(timer.elapsed(), test::msBound(20000));
}

TEST_F(ExcelListTest, FirstRecordTakesTheEmptySlotZero) {
    book({PeHead, {"R1,R2", "Резистор", "2", ""}});
    Common::arrComponents = {nullptr};
    read();
    ASSERT_EQ(Common::arrComponents.size(), 2u);
    EXPECT_EQ(Common::arrComponents[0]->Index, 0);
    EXPECT_EQ(Common::arrComponents[1]->Index, 1);
    EXPECT_EQ(Common::arrComponents[1]->Char(), "R");
    EXPECT_EQ(Common::arrComponents[1]->aTitleFile(), "Резистор");
}

TEST_F(ExcelListTest, RefusedSourcesShowTheirMessageAndAddNothing) {
    QString bookName, sheetName;
    WorkWithEX::AttributesFromEX_2(Names, Documents, {}, bookName, sheetName, noted);
    book({{"Обозначение", "Наименование"}, {"R1", "Резистор"}});
    WorkWithEX::AttributesFromEX_2(Names, Documents, {}, bookName, sheetName, noted);
    xl::Worksheet& list = book({PeHead, {"R1", "Резистор", "1", ""}});
    const QString closed = list.Parent()->Name();
    list.Parent()->Close();
    bookName = closed;
    WorkWithEX::AttributesFromEX_2(Names, Documents, {}, bookName, sheetName, noted);
    const QStringList shown = boxes.prompts();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0], "Загруженные файлы Excel не обнаружены");
    EXPECT_TRUE(shown[1].startsWith("Документ с элементами схемы не обнаружен: ни в одной из первых 2 строк листа"))
        << shown[1].toStdString();
    EXPECT_TRUE(shown[2].startsWith("AttributesFromEX_2\n\n")) << shown[2].toStdString();
    EXPECT_TRUE(records().isEmpty());
}

TEST_F(ExcelListTest, AttachFindsTheFirstTwoListSheets) {
    QString b1, s1, b2, s2;
    EXPECT_EQ(WorkWithPC::AttachExcelActiveBook(b1, s1, b2, s2), "Загруженные файлы Excel не обнаружены");
    const QString first = book({PeHead}).Parent()->Name();
    book({{"прочее"}});
    const QString second = book({SpHead}).Parent()->Name();
    const QString third = book({PeHead}).Parent()->Name();
    EXPECT_EQ(WorkWithPC::AttachExcelActiveBook(b1, s1, b2, s2), third);
    EXPECT_EQ(QStringList({b1, s1, b2, s2}), QStringList({first, "Лист1", second, "Лист1"}));
}

TEST_F(ExcelListTest, StatusPanelsAndNamesGivenBack) {
    xl::Worksheet& sheet = book({PeHead, {"R1", "Резистор", "1", ""}});
    QStringList panel1, panel2, label;
    QString bookName, sheetName;
    WorkWithEX::AttributesFromEX_2(
        Names, Documents, [&](const QString& t) { label << t; }, bookName, sheetName, noted,
        [&](const QString& t) { panel1 << t; }, [&](const QString& t) { panel2 << t; });
    EXPECT_EQ(bookName, sheet.Parent()->FullName());
    EXPECT_EQ(sheetName, "Лист1");
    EXPECT_EQ(panel1, QStringList({"Книга " + sheet.Parent()->Name(), ""}));
    EXPECT_EQ(panel2, QStringList({"Лист Лист1...", "Лист Лист1...100 % ", ""}));
    EXPECT_EQ(label, QStringList({"Обработано строк...100 % "}));
}

} // namespace
