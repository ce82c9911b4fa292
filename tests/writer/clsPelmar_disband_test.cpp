// Turning formed sheets back into their edit layouts: the list of elements, the specification's
// sections and the group specification, and the sheets that are left alone.
#include "platform/excel/Workbook.h"
#include "writer/FrameTestSupport.h"
#include "writer/SheetRows.h"
#include <QImage>
#include <QTemporaryDir>

namespace {

class DisbandTest : public FrameTest {
protected:
    DisbandTest() {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        image.save(folder.filePath("logo.png"));
        args.sFontName = font;
        args.sProjIndexName = QStringLiteral("Шифр");
    }
    // An A4 edit sheet of the kind; column `textColumn` holds "<prefix><n>" for rows 1 to n.
    void editSheet(int nSod, int rows, int textColumn, const QString& prefix) {
        writer.DocumentBlank(sheet, nSod, font, false, 10);
        for (int r = 2; r <= rows + 1; ++r) {
            sheet->Cells(r, textColumn).setValue(prefix + QString::number(r - 1));
            sheet->Rows(r).setRowHeight(26);
        }
    }
    void form() {
        int pages = 0;
        bool events = false;
        writer.Forming(nullptr, *sheet, args, pages, events);
    }
    void disband() {
        xl::SheetRef ref(sheet);
        EXPECT_FALSE(writer.Disband(&app, ref, font, false));
        EXPECT_EQ(writer.currentSheet(), nullptr);
    }
    int state() { return writer.StateOfDocument(xl::SheetRef(sheet)); }
    int rowOf(const QString& text) { return sheet->Cells().Find({text, xl::xlValues, xl::xlWhole}).Row(); }
    QStringList column(int col, int first, int last) const {
        QStringList out;
        for (int r = first; r <= last; ++r)
            out << sheet->Cells(r, col).Text();
        return out;
    }
    static QStringList numbered(const QString& prefix, int count) {
        QStringList out;
        for (int i = 1; i <= count; ++i)
            out << prefix + QString::number(i);
        return out;
    }

    const QString font = QStringLiteral("GOST type A");
    clsPelmar::FormingArgs args;
    QTemporaryDir folder;
};

TEST_F(DisbandTest, ListOfElementsComesBackWithItsRows) {
    editSheet(PE_EDIT, 50, 1, QStringLiteral("R"));
    args.sLogo9Path = folder.filePath("logo.png");
    args.sLogo27Path = folder.filePath("logo.png");
    form();
    ASSERT_GT(sheet->Shapes().Count(), 0);
    sheet->Shapes().Item(1).setName("logo");
    // The user showed two lines in one row; another row is a little off
    sheet->Rows(rowOf("R5")).setRowHeight(40);
    sheet->Rows(rowOf("R30")).setRowHeight(26.3);
    disband();

    EXPECT_EQ(boxes.prompts(), QStringList());
    EXPECT_EQ(state(), PE_EDIT);
    EXPECT_EQ(column(1, 2, 51), numbered("R", 50));
    EXPECT_EQ(sheet->rowHeightPoints(6), sheetrows::kContentRowPoints);
    EXPECT_EQ(sheet->Shapes().Count(), 0);
    EXPECT_EQ(sheet->Names().Count(), 0);
    EXPECT_TRUE(sheet->merges().all().empty());
    const double widths[] = {11, 59, 5, 14.7, 8};
    for (int c = 1; c <= 5; ++c)
        EXPECT_NEAR(sheet->Columns(c).ColumnWidth().value_or(0), widths[c - 1], 0.01) << c;
}

// With the page splitter the heading is frozen, the page markers are laid and the user's row is
// selected again; the hidden name that followed the row is gone.
TEST_F(DisbandTest, WithThePageSplitterTheUsersRowIsSelectedAgain) {
    editSheet(PE_EDIT, 50, 1, QStringLiteral("R"));
    form();
    sheet->Cells(rowOf("R30"), 1).Select();
    xl::SheetRef ref(sheet);
    int pages = 0;
    EXPECT_FALSE(writer.Disband(&app, ref, font, false, false, false, &pages, {}, true));

    EXPECT_EQ(boxes.prompts(), QStringList());
    EXPECT_EQ(state(), PE_EDIT);
    EXPECT_EQ(app.ActiveWindow().ActiveCell().Row(), 31);
    EXPECT_TRUE(app.ActiveWindow().FreezePanes());
    EXPECT_EQ(app.ActiveWindow().SplitRow(), 1);
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(sheet->Cells(23, 5).Text(), "Лист 1");
    EXPECT_EQ(sheet->Cells(52, 5).Text(), "Лист 2");
    EXPECT_EQ(sheet->Names().Count(), 0);
}

// A failure part way shows one box and leaves the application as it found it: the speed switches
// on again, no hidden name left behind, the current sheet released.
TEST_F(DisbandTest, AFailureRestoresTheSwitchesAndLeavesNoName) {
    writer.DocumentBlank(sheet, SPB_EDIT, font, false, 10);
    for (int i = 1; i <= 10; ++i)
        sheet->Cells(2, 5 + i).setValue(QStringLiteral("%1").arg(i, 2, 10, QChar(u'0')));
    for (int r = 7; r < 12; ++r) {
        sheet->Cells(r, 5).setValue(QStringLiteral("Деталь %1").arg(r - 6));
        sheet->Rows(r).setRowHeight(26);
    }
    form();
    // Shows the heading the form is recognised by, but turning back finds no such text.
    xl::Range heading = sheet->Rows(3).Find({QStringLiteral("Кол. на исполн."), xl::xlValues, xl::xlWhole});
    ASSERT_FALSE(heading.isNothing());
    heading.setFormula(QStringLiteral("=\"Кол. на исп\"&\"олн.\""));
    ASSERT_EQ(state(), SPB_FORM);
    sheet->Cells(8, 5).Select();
    xl::SheetRef ref(sheet);
    int pages = 0;
    EXPECT_FALSE(writer.Disband(&app, ref, font, false, false, false, &pages, {}, true));

    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].prompt.startsWith("Disband:")) << boxes.shown[0].prompt.toStdString();
    EXPECT_EQ(app.Calculation(), xl::xlCalculationAutomatic);
    EXPECT_TRUE(app.ScreenUpdating);
    EXPECT_TRUE(app.EnableEvents);
    EXPECT_TRUE(app.DisplayAlerts);
    EXPECT_EQ(sheet->Names().Count(), 0);
    EXPECT_EQ(writer.currentSheet(), nullptr);
}

TEST_F(DisbandTest, SheetsThatAreNoFormStayAsTheyAre) {
    const auto editLayout = [&] { editSheet(PE_EDIT, 5, 1, QStringLiteral("R")); };
    const auto unknown = [&] { sheet->Cells(1, 1).setValue(QStringLiteral("что-то")); };
    for (const auto& prepare : {std::function<void()>(editLayout), std::function<void()>(unknown)}) {
        book = &app.Workbooks().Add();
        sheet = book->ActiveSheet();
        prepare();
        const QString before = dumpSheet();
        disband();
        EXPECT_EQ(dumpSheet(), before);
    }
}

TEST_F(DisbandTest, SpecificationSectionsAreMergedAgain) {
    writer.DocumentBlank(sheet, SPA_EDIT, font, false, 10);
    const char* const rows[] = {"Документация",           "АБВГ.1", "Переменные данные",      "АБВГ.2",
                                "Устанавливают по схеме", "АБВГ.3", "Устанавливают по месту", "АБВГ.4"};
    int r = 2;
    for (const char* text : rows) {
        sheet->Cells(r, 4).setValue(QString::fromUtf8(text));
        sheet->Cells(r, 5).setValue(QStringLiteral("Имя %1").arg(r));
        sheet->Rows(r++).setRowHeight(26);
    }
    form();
    disband();

    EXPECT_EQ(boxes.prompts(), QStringList());
    EXPECT_EQ(state(), SPA_EDIT);
    const int peda = rowOf("Переменные данные для исполнений");
    ASSERT_GT(peda, 0);
    EXPECT_EQ(peda, 4);
    const xl::Range heading = sheet->Range(QStringLiteral("D%1").arg(peda));
    EXPECT_EQ(heading.MergeArea().Address(false, false), QStringLiteral("D%1:E%1").arg(peda));
    EXPECT_EQ(heading.HorizontalAlignment(), xl::xlCenter);
    EXPECT_EQ(heading.Font().Underline(), xl::xlUnderlineStyleSingle);
    for (int row : {6, 8}) {
        const xl::Range cell = sheet->Cells(row, 4);
        EXPECT_EQ(cell.MergeArea().Address(false, false), QStringLiteral("D%1:E%1").arg(row));
        EXPECT_EQ(cell.Font().Underline(), xl::xlUnderlineStyleSingle);
    }
    EXPECT_EQ(sheet->Cells(3, 4).MergeArea().Address(false, false), "D3");
}

// With the change-registration sheet the form has an empty column in front; without it column A is
// the Формат column, whose mixed texts must not pass for an empty column.
TEST_F(DisbandTest, GroupSpecificationComesBackToItsEditLayout) {
    for (const bool withChangeSheet : {true, false}) {
        SCOPED_TRACE(withChangeSheet);
        sheet = &book->Worksheets().Add();
        sheet->setName(withChangeSheet ? "СП" : "СП2");
        writer.DocumentBlank(sheet, SPB_EDIT, font, false, 10);
        for (int i = 1; i <= 10; ++i)
            sheet->Cells(2, 5 + i).setValue(QStringLiteral("%1").arg(i, 2, 10, QChar(u'0')));
        for (int r = 7; r < 27; ++r) {
            sheet->Cells(r, 1).setValue(QStringLiteral("А4"));
            sheet->Cells(r, 4).setValue(QStringLiteral("АБВГ.%1").arg(r - 6));
            sheet->Cells(r, 5).setValue(QStringLiteral("Деталь %1").arg(r - 6));
            sheet->Cells(r, 6).setValue(2.0);
            sheet->Rows(r).setRowHeight(26);
        }
        args.bAddLR = withChangeSheet;
        args.iLRSheets = 1;
        form();
        if (withChangeSheet) {
            ASSERT_EQ(text("B1"), "Инв. № подл."); // a column in front of the form
            sheet->Rows(rowOf("АБВГ.12")).setRowHeight(40);
        }
        disband();

        EXPECT_EQ(boxes.prompts(), QStringList());
        EXPECT_EQ(state(), SPB_EDIT);
        EXPECT_EQ(column(1, 7, 8), (QStringList{"А4", "А4"}));
        EXPECT_EQ(column(4, 7, 26), numbered("АБВГ.", 20));
        EXPECT_EQ(column(5, 7, 8), (QStringList{"Деталь 1", "Деталь 2"}));
        EXPECT_EQ(text("F7"), "2");
        EXPECT_EQ(text("F2"), "01");
        EXPECT_EQ(text("O2"), "10");
    }
}

} // namespace
