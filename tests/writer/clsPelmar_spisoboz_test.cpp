// Designation look-ups in the registry and the search for a workbook's top specification.
#include "platform/excel/Workbook.h"
#include "platform/vb/VbClock.h"
#include "writer/WriterTestSupport.h"

namespace {

constexpr int kFile = 1, kShee = 2, kOboz = 3, kNaim = 4, kPerv = 6, kDesd = 13, kChed = 14;

struct RegRow {
    const char* file;
    const char* shee;
    const char* oboz;
    const char* naim;
    const char* perv;
};

class SpisObozTest : public WriterTest {
protected:
    xl::Worksheet& registry(std::initializer_list<RegRow> rows) {
        bool events = false;
        spis = writer.FindSPISOK(*book, {}, false, events);
        int r = 2;
        for (const RegRow& row : rows) {
            const std::pair<int, const char*> cells[] = {
                {kFile, row.file}, {kShee, row.shee}, {kOboz, row.oboz}, {kNaim, row.naim}, {kPerv, row.perv}};
            for (const auto& [c, text] : cells)
                spis->Cells(r, c).setValue(QString::fromUtf8(text));
            ++r;
        }
        return *spis;
    }
    xl::Worksheet& docSheet(const QString& name) {
        xl::Worksheet& doc = book->Sheets().Add(nullptr, &book->Sheets().Item(book->Sheets().Count()));
        doc.setName(name);
        return doc;
    }
    // Designation, name and sheet of the top specification of the workbook file fn.
    QStringList top(const QString& fn) {
        QString ob, na, sh;
        xl::ValueArray values;
        int cFl = 0, cSh = 0, cOb = 0;
        writer.TopSpecObozNaim(*spis, ob, na, fn, sh, values, cFl, cSh, cOb);
        return {ob, na, sh};
    }

    xl::Worksheet* spis = nullptr;
};

TEST_F(SpisObozTest, ListOfTheWorkbooksDocuments) {
    registry({{"книга1", "А1", "АБВГ.1", "Плата", ""},
              {"Другая.xlsx", "Б1", "АБВГ.2", "Блок", ""},
              {"Книга1", "В1", "АБВГ.3", "", ""},
              {"Книга1", "Г1", "АБВГ.4", "Кабель", ""}});
    // An error value reads as an empty text; a stray format far away stretches nothing read.
    spis->Cells(4, kNaim).setValue(xl::ErrorValue::NA);
    spis->Cells(1048576, 16384).Font().setBold(true);
    EXPECT_EQ(writer.ListObozNaimFromSpis(*book), QStringList({"АБВГ.1 Плата", "АБВГ.3 ", "АБВГ.4 Кабель"}));
    spis->Cells(1048576, 16384).ClearFormats();

    // No row of its own: one empty text per used row and one more.
    for (int r = 2; r <= 5; ++r)
        spis->Cells(r, kFile).setValue(QStringLiteral("Чужая.xlsx"));
    EXPECT_EQ(writer.ListObozNaimFromSpis(*book), QStringList(6, QString()));

    // Headings are compared with their letter case.
    spis->Cells(1, kNaim).setValue(QStringLiteral("наименование"));
    spis->Cells(3, kFile).setValue(QStringLiteral("Книга1"));
    EXPECT_EQ(writer.ListObozNaimFromSpis(*book), QStringList());
    ASSERT_EQ(boxes.prompts().size(), 1);
    EXPECT_TRUE(boxes.prompts()[0].startsWith("ListObozNaimFromSpis: "));
}

TEST_F(SpisObozTest, DesignationAndNameOfADocumentSheet) {
    registry({{"Книга1", "АБВГ.468157.001(2)", "АБВГ.468157.001", "Блок\nпитания", ""}, {"Книга1", "Б1", "", "", ""}});
    vb::setNow(QDateTime(QDate(2024, 3, 12), QTime(9, 30)));
    QString withChange, naim = QStringLiteral("прежнее");
    EXPECT_EQ(writer.ObozNaimFromSpis(&docSheet(QStringLiteral("АБВГ.468157.001(2)")), withChange, naim, true, true),
              "АБВГ.468157.001(2) Блок питания");
    EXPECT_EQ(withChange, "АБВГ.468157.001(2)");
    EXPECT_EQ(naim, "Блок питания");
    vb::resetNow();
    EXPECT_EQ(spis->Cells(2, kDesd).Text(), "12.03.24") << "the date comes from the program's clock";
    EXPECT_EQ(spis->Cells(2, kChed).Text(), "12.03.24");

    // Without a change in parentheses the name gets "(-)"; without a row the name is kept.
    naim = QStringLiteral("Другое имя");
    EXPECT_EQ(writer.ObozNaimFromSpis(&docSheet(QStringLiteral("Нет строки")), withChange, naim, false, false),
              "Нет строки Другое имя");
    EXPECT_EQ(withChange, "Нет строки(-)");

    // A workbook without a registry gives nothing and gets none.
    xl::Workbook& other = app.Workbooks().Add();
    EXPECT_EQ(writer.ObozNaimFromSpis(other.ActiveSheet(), withChange, naim, true, false), "");
    EXPECT_EQ(withChange, "");
    EXPECT_EQ(other.Sheets().Count(), 1);
}

TEST_F(SpisObozTest, SheetOfADesignationOrOfItsBase) {
    registry({{"Книга1", "Плата", "АБВГ.468157.002", "Плата", ""}, {"Книга1", "Блок", "АБВГ.468157.001", "", ""}});
    xl::Worksheet& board = docSheet(QStringLiteral("Плата"));
    docSheet(QStringLiteral("Блок"));
    EXPECT_EQ(writer.SheetSpecByOboz(*book, QStringLiteral("абвг.468157.002"), {}, {}, false), &board);
    EXPECT_EQ(writer.SheetSpecByOboz(*book, QStringLiteral("АБВГ.468157.002-01"), {}, {}, false), &board);
    EXPECT_EQ(writer.SheetSpecByOboz(*book, QStringLiteral("АБВГ.468157.00"), {}, {}, false), nullptr);
    EXPECT_EQ(
        writer.SheetSpecByOboz(*book, QStringLiteral("АБВГ.468157.009"), QStringLiteral("АБВГ.468157.001"), {}, false),
        book->Sheets().find(QStringLiteral("Блок")));
}

TEST_F(SpisObozTest, TopSpecificationByTheFourRules) {
    // Rule 1: the one row of the workbook used in a product the registry does not list.
    registry({{"Изделие.xlsx", "Верх", "АБВГ.468157.001", "Блок\nпитания", "АБВГ.000001.001"},
              {"Изделие.XLSM", "Плата", "АБВГ.468157.002", "Плата", "АБВГ.468157.001"}});
    EXPECT_EQ(top(QStringLiteral("Изделие.xlsx")), QStringList({"АБВГ.468157.001", "Блок питания", "Верх"}));

    // Two such rows: rule 2 takes the row without first use whose designation has no blank.
    spis->Cells(3, kPerv).setValue(QStringLiteral("АБВГ.000002.001"));
    spis->Cells(4, kFile).setValue(QStringLiteral("Изделие.xls"));
    spis->Cells(4, kShee).setValue(QStringLiteral("Шкаф"));
    spis->Cells(4, kOboz).setValue(QStringLiteral("АБВГ.468157.005"));
    spis->Cells(4, kNaim).setValue(QStringLiteral("Шкаф"));
    EXPECT_EQ(top(QStringLiteral("Изделие.xlsx")), QStringList({"АБВГ.468157.005", "Шкаф", "Шкаф"}));

    // Rule 3: a row named after the workbook, the part after "__" set aside.
    spis->Cells(4, kPerv).setValue(QStringLiteral("АБВГ.468157.001"));
    spis->Cells(3, kPerv).setValue(QStringLiteral("АБВГ.468157.001"));
    spis->Cells(3, kNaim).setValue(QStringLiteral("Изделие в сборе"));
    spis->Cells(2, kPerv).setValue(QStringLiteral("АБВГ.468157.005"));
    EXPECT_EQ(top(QStringLiteral("Изделие__2.xlsx")), QStringList({"", "", ""}));
    for (int r = 2; r <= 4; ++r)
        spis->Cells(r, kFile).setValue(QStringLiteral("Изделие__2.xlsx"));
    EXPECT_EQ(top(QStringLiteral("Изделие__2.xlsx")), QStringList({"АБВГ.468157.002", "Изделие в сборе", "Плата"}));

    // A name without ".xls" is one workbook only with itself.
    for (int r = 2; r <= 4; ++r)
        spis->Cells(r, kFile).setValue(QStringLiteral("Блокнот.xlsx"));
    spis->Cells(2, kPerv).setValue(QString());
    spis->Cells(2, kNaim).setValue(QStringLiteral("Блок"));
    EXPECT_EQ(top(QStringLiteral("Блок")), QStringList({"", "", ""}));
    EXPECT_EQ(top(QStringLiteral("Блокнот.xlsm")), QStringList({"АБВГ.468157.001", "Блок", "Верх"}));

    spis->Cells(1, kPerv).setValue(QStringLiteral("Применяемость"));
    EXPECT_EQ(top(QStringLiteral("Блокнот.xlsx")), QStringList({"", "", ""}));
    EXPECT_EQ(boxes.prompts(), QStringList({"Не найден столбец 'ПервПримен'"}));
}

} // namespace
