#include "platform/error/VbError.h"
#include "platform/excel/xl.h"
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using namespace xl;

namespace {

class Structure : public testing::Test {
protected:
    void SetUp() override {
        book = &app.Workbooks().Add();
        sheet = book->ActiveSheet();
    }
    xl::Range at(const char* address) const { return sheet->Range(QString::fromUtf8(address)); }
    QString mergeList() const {
        QStringList out;
        for (const Rect& m : sheet->merges().all())
            out << rectAddress(m, false, false);
        out.sort();
        return out.join(',');
    }

    Application app;
    Workbook* book = nullptr;
    Worksheet* sheet = nullptr;
};

// One sheet with something of every kind that points at cells, around rows 5 to 8.
void fill(Worksheet& s, const QString& picture) {
    s.Range("B5:C6").Merge();
    s.Range("A10:B11").Merge();
    s.Range("A2:B2").Merge();
    s.Hyperlinks().Add(s.Range("D8"), {}, "Лист1!A1");
    s.Parent()->Names().Add("Итог", "=Лист1!$D$8:$E$9");
    s.HPageBreaks().Add(s.Range("A9"));
    s.Cells(8, 4).setValue(8.0);
    s.Shapes().AddPicture(picture, false, true, s.Range("F7").Left(), s.Range("F7").Top(), 30, 15);
}

TEST_F(Structure, RowInsertionAndDeletionMoveWhatPointsAtCells) {
    const struct {
        const char* rows;
        bool insert;
        const char* merges;
        const char* link;
        const char* name;
        int breakRow;
        double d8Moved; // where the value of D8 went, as a row
        int pictureRow;
    } cases[] = {
        // Above everything: all moves.
        {"3:4", true, "A12:B13,A2:B2,B7:C8", "D10", "=Лист1!$D$10:$E$11", 11, 10, 9},
        // Inside a merge: it grows.
        {"6:6", true, "A11:B12,A2:B2,B5:C7", "D9", "=Лист1!$D$9:$E$10", 10, 9, 8},
        // Below everything: nothing moves.
        {"20:22", true, "A10:B11,A2:B2,B5:C6", "D8", "=Лист1!$D$8:$E$9", 9, 8, 7},
        {"3:4", false, "A2:B2,A8:B9,B3:C4", "D6", "=Лист1!$D$6:$E$7", 7, 6, 5},
        // Deleting part of a merge shrinks it; a merge left with one cell goes.
        {"6:6", false, "A2:B2,A9:B10,B5:C5", "D7", "=Лист1!$D$7:$E$8", 8, 7, 6},
        {"5:6", false, "A2:B2,A8:B9", "D6", "=Лист1!$D$6:$E$7", 7, 6, 5},
        {"11:11", false, "A10:B10,A2:B2,B5:C6", "D8", "=Лист1!$D$8:$E$9", 9, 8, 7},
        // Deleting the linked cell takes the link; the name loses its cells.
        {"8:9", false, "A2:B2,A8:B9,B5:C6", "", "=#REF!", 0, 0, 7},
    };
    QTemporaryDir folder;
    const QString picture = folder.filePath("p.png");
    QImage(40, 20, QImage::Format_RGB32).save(picture);
    for (const auto& c : cases) {
        Workbook& b = app.Workbooks().Add();
        sheet = b.ActiveSheet();
        fill(*sheet, picture);
        if (c.insert)
            at(c.rows).Insert();
        else
            at(c.rows).Delete();
        const QString label = QString("%1 %2").arg(c.insert ? "insert" : "delete", c.rows);
        EXPECT_EQ(mergeList(), QString(c.merges)) << label.toStdString();
        EXPECT_EQ(sheet->Hyperlinks().Count() ? sheet->Hyperlinks().Item(1).Range().Address(false, false) : QString(),
                  QString(c.link))
            << label.toStdString();
        EXPECT_EQ(b.Names().Item("Итог").RefersTo(), QString::fromUtf8(c.name)) << label.toStdString();
        EXPECT_EQ(sheet->HPageBreaks().Count() ? sheet->HPageBreaks().Location(1) : 0, c.breakRow)
            << label.toStdString();
        EXPECT_EQ(sheet->pictures().front().anchor.row, c.pictureRow) << label.toStdString();
        if (c.d8Moved) {
            EXPECT_EQ(sheet->Cells(int(c.d8Moved), 4).Value(), xl::Value(8.0)) << label.toStdString();
        }
    }
}

// Several spans of whole rows deleted in one go end as deleting each from the bottom up, with and
// without a formula on the sheet itself, and another sheet's formulas follow the rows they read.
TEST_F(Structure, RowSpansDeletedTogetherEndAsDeletedOneByOne) {
    QTemporaryDir folder;
    const QString picture = folder.filePath("p.png");
    QImage(40, 20, QImage::Format_RGB32).save(picture);
    const auto made = [&](bool ownFormula) {
        Workbook& b = app.Workbooks().Add();
        Worksheet& s = *b.ActiveSheet();
        fill(s, picture);
        for (int r = 1; r <= 24; ++r)
            s.Cells(r, 1).setValue(double(r));
        s.Range("C20").Font().setBold(true);
        if (ownFormula) s.Range("G1").setFormula("=A12+A18");
        b.Worksheets().Add(nullptr, &s).Range("A1").setFormula("=Лист1!A12*Лист1!A18");
        return &s;
    };
    const auto state = [](Worksheet& s) {
        QStringList out;
        for (int r = 1; r <= 26; ++r)
            for (int c = 1; c <= 8; ++c)
                out << s.Cells(r, c).Formula() + (s.Cells(r, c).Font().Bold() == true ? "!" : "");
        for (const Rect& m : s.merges().all())
            out << rectAddress(m, false, false);
        out << (s.Hyperlinks().Count() ? s.Hyperlinks().Item(1).Range().Address(false, false) : QString());
        out << s.Parent()->Names().Item("Итог").RefersTo();
        out << QString::number(s.HPageBreaks().Count() ? s.HPageBreaks().Location(1) : 0);
        out << QString::number(s.pictures().front().anchor.row);
        out << s.Parent()->Worksheets().Item(2).Range("A1").Formula();
        return out;
    };
    for (const bool ownFormula : {false, true}) {
        for (const char* spans : {"3:4,6:6,9:10,13:13,15:17", "1:2,24:30", "5:5,7:8"}) {
            Worksheet* together = made(ownFormula);
            Worksheet* oneByOne = made(ownFormula);
            together->Range(QString::fromUtf8(spans)).Delete();
            QStringList parts = QString::fromUtf8(spans).split(',');
            std::reverse(parts.begin(), parts.end());
            for (const QString& part : parts)
                oneByOne->Range(part).Delete();
            EXPECT_EQ(state(*together), state(*oneByOne)) << spans << (ownFormula ? " with a formula" : "");
        }
    }
}

TEST_F(Structure, ColumnsAndShiftedCellsMoveOnlyTheirSpan) {
    at("C1").setValue(1.0);
    at("C5").setValue(5.0);
    at("D2:E2").Merge();
    sheet->VPageBreaks().Add(at("E1"));
    at("B:B").Insert();
    EXPECT_EQ(at("D1").Value(), xl::Value(1.0));
    EXPECT_EQ(sheet->VPageBreaks().Location(1), 6);
    EXPECT_EQ(mergeList(), QString("E2:F2"));
    at("D1:D3").Insert(xlShiftDown);
    EXPECT_EQ(at("D4").Value(), xl::Value(1.0)) << "the cells of the block's columns move down";
    EXPECT_EQ(at("D8").Value(), xl::Value(5.0));
    EXPECT_EQ(mergeList(), QString("E2:F2")) << "a merge outside the block's columns stays";
    EXPECT_EQ(sheet->VPageBreaks().Location(1), 6) << "moving part of a column leaves the breaks";
    at("A4:D4").Delete(xlShiftUp);
    EXPECT_EQ(at("D7").Value(), xl::Value(5.0));
    EXPECT_TRUE(isEmpty(at("D4").Value()));
}

TEST_F(Structure, AnInsertedRowTakesTheFormatAndHeightOfTheRowAbove) {
    at("3:3").setRowHeight(27.75);
    at("B3").Font().setBold(true);
    at("B3").Borders(xlEdgeBottom).setWeight(xlMedium);
    at("B3").setValue(QStringLiteral("строка"));
    at("4:5").Insert();
    EXPECT_EQ(at("5:5").RowHeight(), 27.75);
    EXPECT_EQ(at("B4").Font().Bold(), true);
    EXPECT_TRUE(isEmpty(at("B4").Value())) << "only the format comes along";
    EXPECT_EQ(at("B2").Font().Bold(), false);
    at("1:1").Insert();
    EXPECT_EQ(at("1:1").RowHeight(), 15) << "the first row has nothing above it";
}

TEST_F(Structure, FormulasFollowInsertedAndDeletedRows) {
    at("A5").setValue(5.0);
    at("B1").setFormula("=A5*2");
    Worksheet& other = book->Worksheets().Add(nullptr, sheet);
    other.Range("A1").setFormula("=Лист1!A5+1");
    at("2:3").Insert();
    EXPECT_EQ(at("B1").Formula(), QString("=A7*2"));
    EXPECT_EQ(other.Range("A1").Formula(), QString("=Лист1!A7+1"));
    EXPECT_EQ(other.Range("A1").Value(), xl::Value(6.0));
    at("7:7").Delete();
    EXPECT_EQ(at("B1").Value(), xl::Value(ErrorValue::Ref));
}

// Inserting cells and removing them again, for whole rows and columns and for parts of them:
// once inserted every formula reads the values it read before, once removed it reads as written.
TEST_F(Structure, FormulasFollowEveryInsertionAndItsRemoval) {
    for (int r = 1; r <= 14; ++r)
        for (int c = 1; c <= 9; ++c)
            sheet->Cells(r, c).setValue(double(r * 100 + c));
    Worksheet& other = book->Worksheets().Add(nullptr, sheet);
    const struct {
        Worksheet* sheet;
        const char* cell;
        const char* formula;
    } formulas[] = {
        {sheet, "D4", "=A1+B2"},        {sheet, "E5", "=$B$2+C9"},
        {sheet, "F6", "=SUM(D9:E12)"},  {sheet, "C7", "=G$3*2"},
        {sheet, "G8", "=$A12-H1"},      {sheet, "B10", "=C3+F13"},
        {sheet, "H11", "=SUM(A1:A14)"}, {sheet, "I2", "=I14"},
        {sheet, "E10", "=F12"},         {&other, "A1", "=Лист1!E6+Лист1!B13"},
    };
    // What each formula reads as its text shows it, parsed afresh.
    auto values = [&] {
        std::vector<double> out;
        for (Worksheet* s : {sheet, &other})
            s->grid().forEachCell(Rect{1, 1, kMaxRows, kMaxColumns}, [&](CellPos p, const Cell& c) {
                if (!c.formula()) return;
                const QString text = s->Cells(p.row, p.col).Formula();
                const Value v = Formula::parse(text, false, s->id(), p, app)->evaluate(s->id(), p, app);
                out.push_back(std::holds_alternative<double>(v) ? std::get<double>(v) : -1);
            });
        std::sort(out.begin(), out.end());
        return out;
    };
    for (const auto& f : formulas)
        f.sheet->Range(QString::fromUtf8(f.cell)).setFormula(QString::fromUtf8(f.formula));
    const std::vector<double> before = values();
    const struct {
        const char* range;
        int shift;
    } steps[] = {{"3:4", 0},
                 {"C5:E6", xlShiftDown},
                 {"B2:B14", xlShiftToRight},
                 {"D:E", 0},
                 {"A1:I1", xlShiftDown},
                 {"A20:C21", xlShiftDown},
                 {"F1:F30", xlShiftToRight},
                 {"1:1", 0}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.range);
        at(step.range).Insert(step.shift);
        EXPECT_EQ(values(), before);
        at(step.range).Delete(step.shift == xlShiftDown ? xlShiftUp : step.shift == xlShiftToRight ? xlShiftToLeft : 0);
        for (const auto& f : formulas)
            EXPECT_EQ(f.sheet->Range(QString::fromUtf8(f.cell)).Formula(), QString::fromUtf8(f.formula)) << f.cell;
        EXPECT_EQ(values(), before);
    }
}

// A cut row inserted on another sheet: its formula reads the cell that moved with it there and
// the one that stayed behind on its old sheet.
TEST_F(Structure, CutRowsInsertedOnAnotherSheetKeepWhatTheirFormulasRead) {
    for (int r = 1; r <= 3; ++r)
        sheet->Cells(r, 1).setValue(double(r));
    at("B2").setFormula("=A2*10+A3");
    Worksheet& other = book->Worksheets().Add(nullptr, sheet);
    other.Range("A5").setValue(100.0);
    sheet->Rows(2).Cut();
    other.Rows(1).Insert();
    EXPECT_EQ(other.Range("A1").Value(), xl::Value(2.0));
    EXPECT_EQ(other.Range("B1").Value(), xl::Value(2 * 10 + 3.0));
    EXPECT_EQ(other.Range("B1").Formula(), QString("=Лист2!A1*10+Лист1!A2"));
    EXPECT_EQ(sheet->Range("A2").Value(), xl::Value(3.0));
}

// However a formula came into a sheet (written, sorted into another row, loaded from a file, on
// a copied sheet), a later row insertion finds it.
TEST_F(Structure, InsertedRowsReachFormulasHoweverTheyCameIn) {
    at("A1").setValue(2.0);
    at("B1").setFormula("=$C$9");
    at("A2").setValue(1.0);
    at("B2").setValue(QStringLiteral("без формулы"));
    at("A1:B2").Sort({{at("A1"), xlAscending}});
    at("D1").setFormula("=$C$9*2");
    QTemporaryDir folder;
    const QString file = folder.filePath("formulas.xlsx");
    book->SaveAs(file);
    sheet->Copy(nullptr, sheet);
    Worksheet& copy = *app.ActiveSheet();
    Application other;
    Worksheet& loaded = other.Workbooks().Open(file).Worksheets().Item(1);

    for (Worksheet* s : {sheet, &copy, &loaded}) {
        SCOPED_TRACE(s->Name().toStdString());
        s->Rows(1).Insert();
        EXPECT_EQ(s->Range("B3").Formula(), QString("=$C$10"));
        EXPECT_EQ(s->Range("D2").Formula(), QString("=$C$10*2"));
    }
}

TEST_F(Structure, CopyCarriesFormatsMergesAndHeightsIntoAnotherWorkbook) {
    at("2:3").setRowHeight(30);
    at("A2").setValue(QStringLiteral("шапка"));
    at("A2:C2").Merge();
    at("A2:C3").Borders().setLineStyle(xlContinuous);
    at("B3").setNumberFormat("0.00");
    at("B3").setValue(1.5);
    Workbook& target = app.Workbooks().Add();
    Worksheet* to = target.ActiveSheet();
    at("2:3").Copy(to->Range("5:5"));
    EXPECT_EQ(dump(to->Range("A5:C6")), dump(at("A2:C3")).replace("2 =", "5 =").replace("3 =", "6 ="));
    EXPECT_EQ(to->Range("6:6").RowHeight(), 30);
    EXPECT_EQ(to->Range("B5").MergeArea().Address(false, false), QString("A5:C5"));
    EXPECT_EQ(to->Range("B6").NumberFormat(), QString("0.00"));
}

TEST_F(Structure, WholeSheetCopyGivesStandardRowsAndColumnsPastTheSourcesLastOnes) {
    at("1:2").setRowHeight(30);
    at("A:B").setColumnWidth(20);
    at("A1").setValue(QStringLiteral("бланк"));
    Worksheet* to = app.Workbooks().Add().ActiveSheet();
    to->Range("1:5").setRowHeight(50);
    to->Range("A:D").setColumnWidth(40);
    sheet->Cells().Copy(to->Cells());
    EXPECT_EQ(to->Range("2:2").RowHeight(), 30);
    EXPECT_EQ(to->Range("5:5").RowHeight(), to->Range("9:9").RowHeight());
    EXPECT_EQ(to->Range("B:B").ColumnWidth(), 20);
    EXPECT_EQ(to->Range("D:D").ColumnWidth(), to->Range("H:H").ColumnWidth());
    EXPECT_EQ(to->Range("A1").Value(), xl::Value(QStringLiteral("бланк")));
}

TEST_F(Structure, CopiedRowsTakeMergesBeyondTheirLastCell) {
    at("A2").setValue(QStringLiteral("шаблон"));
    at("R2:S2").Merge();
    at("2:2").Copy(at("7:7"));
    EXPECT_EQ(at("S7").MergeArea().Address(false, false), QString("R7:S7"));
    EXPECT_EQ(mergeList(), QString("R2:S2,R7:S7"));
}

TEST_F(Structure, PasteSpecialFormatsLeavesValuesAlone) {
    at("A1").Interior().setColorIndex(6);
    at("A1").setValue(1.0);
    at("A1:B1").Merge();
    at("D1").setValue(QStringLiteral("остаётся"));
    at("A1:B1").Copy();
    at("D1").PasteSpecial(xlPasteFormats);
    EXPECT_EQ(at("D1").Value(), xl::Value(QStringLiteral("остаётся")));
    EXPECT_EQ(at("D1").Interior().ColorIndex(), 6);
    EXPECT_EQ(at("D1").MergeArea().Address(false, false), QString("D1:E1"));
    app.clipboard = xl::Range();
    EXPECT_THROW(at("F1").PasteSpecial(xlPasteFormats), vb::Error);
}

TEST_F(Structure, CopiedRowsInsertedElsewhereKeepTheirSource) {
    for (int r = 1; r <= 3; ++r)
        sheet->Cells(r, 1).setValue(double(r));
    at("1:1").setRowHeight(40);
    at("1:1").Copy();
    at("3:3").Insert();
    const double order[] = {1, 2, 1, 3};
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(sheet->Cells(r, 1).Value(), xl::Value(order[r - 1])) << r;
    EXPECT_EQ(at("3:3").RowHeight(), 40);
}

TEST_F(Structure, CutRowsInsertedElsewhereMoveWithTheirFormats) {
    for (int r = 1; r <= 5; ++r)
        sheet->Cells(r, 1).setValue(double(r));
    at("2:2").Font().setBold(true);
    sheet->Hyperlinks().Add(at("B2"), {}, "Лист1!A1");
    book->Names().Add("Вторая", "=Лист1!$A$2:$C$2");
    at("2:2").Cut();
    at("5:5").Insert();
    const double order[] = {1, 3, 4, 2, 5};
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(sheet->Cells(r, 1).Value(), xl::Value(order[r - 1])) << r;
    EXPECT_EQ(at("A4").Font().Bold(), true);
    EXPECT_EQ(at("A2").Font().Bold(), false);
    EXPECT_EQ(sheet->Hyperlinks().Item(1).Range().Address(false, false), QString("B4"));
    EXPECT_EQ(book->Names().Item("Вторая").RefersTo(), QString("=Лист1!$A$4:$C$4"));
    EXPECT_THROW(at("A1:B2").Cut(), vb::Error) << "only whole rows are cut";
}

TEST_F(Structure, ReferencesFollowCutRowsToWhereTheyAreInserted) {
    const struct {
        int cut;
        int insertAt;
        int landsAt;
        const char* ownFormula; // the formula that moved with the row, reading it and the row below
        double ownValue;
    } cases[] = {
        {2, 5, 4, "=A4+A2", 2 + 3},
        {4, 2, 2, "=A2+A5", 4 + 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cut);
        Application app;
        Worksheet& s = *app.Workbooks().Add().ActiveSheet();
        Worksheet& other = app.ActiveWorkbook()->Worksheets().Add(nullptr, &s);
        for (int r = 1; r <= 5; ++r)
            s.Cells(r, 1).setValue(double(r));
        s.Cells(c.cut, 2).setFormula(QStringLiteral("=A%1+A%2").arg(c.cut).arg(c.cut + 1));
        s.Range("C10").setFormula(QStringLiteral("=A%1*10").arg(c.cut));
        s.Range("C11").setFormula("=SUM(A1:A5)");
        other.Range("A1").setFormula(QStringLiteral("=Лист1!A%1").arg(c.cut));

        s.Rows(c.cut).Cut();
        s.Rows(c.insertAt).Insert();

        const QString moved = QStringLiteral("A%1").arg(c.landsAt);
        EXPECT_EQ(s.Cells(c.landsAt, 2).Formula(), QString(c.ownFormula));
        EXPECT_EQ(s.Cells(c.landsAt, 2).Value(), xl::Value(c.ownValue));
        EXPECT_EQ(s.Range("C10").Formula(), "=" + moved + "*10");
        EXPECT_EQ(s.Range("C10").Value(), xl::Value(c.cut * 10.0));
        EXPECT_EQ(s.Range("C11").Formula(), QString("=SUM(A1:A5)"));
        EXPECT_EQ(s.Range("C11").Value(), xl::Value(15.0));
        EXPECT_EQ(other.Range("A1").Formula(), "=Лист1!" + moved);
        EXPECT_EQ(other.Range("A1").Value(), xl::Value(double(c.cut)));
    }
}

// Cut rows put over other rows: what read them reads them there, on this sheet or another.
TEST_F(Structure, ReferencesFollowRowsCutToADestination) {
    Worksheet& other = book->Worksheets().Add(nullptr, sheet);
    for (int r = 1; r <= 3; ++r)
        sheet->Cells(r, 1).setValue(double(r));
    at("B2").setFormula("=A2+A3");
    at("C10").setFormula("=A2*10");
    for (Worksheet* to : {sheet, &other}) {
        SCOPED_TRACE(to->Name().toStdString());
        const QString place = to == sheet ? QString("A6") : QString("Лист2!A6");
        const int fromRow = to == sheet ? 2 : 6;
        sheet->Rows(fromRow).Cut(to->Range("6:6"));
        EXPECT_EQ(to->Range("A6").Value(), xl::Value(2.0));
        EXPECT_EQ(at("C10").Formula(), "=" + place + "*10");
        EXPECT_EQ(at("C10").Value(), xl::Value(20.0));
        EXPECT_EQ(to->Range("B6").Value(), xl::Value(2 + 3.0)) << "the moved formula reads the moved cell";
        to->Range("A6").setValue(5.0);
        EXPECT_EQ(at("C10").Value(), xl::Value(50.0));
        to->Range("A6").setValue(2.0);
    }
}

TEST_F(Structure, ClearingDropsWhatItNames) {
    at("A1").setValue(1.0);
    at("A1").Font().setItalic(true);
    at("B1:C1").Merge();
    at("A1:C1").ClearContents();
    EXPECT_TRUE(isEmpty(at("A1").Value()));
    EXPECT_EQ(at("A1").Font().Italic(), true);
    at("A1:C1").ClearFormats();
    EXPECT_EQ(at("A1").Font().Italic(), false);
    EXPECT_EQ(at("B1").MergeCells(), false);
    EXPECT_EQ(sheet->UsedRange().Address(false, false), QString("A1"));
}

TEST_F(Structure, SheetsCopyIntoOtherWorkbooksUnderFreeNames) {
    at("A1").setValue(QStringLiteral("x"));
    at("A1").Font().setBold(true);
    Workbook& other = app.Workbooks().Add();
    sheet->Copy(&other.Worksheets().Item(1));
    EXPECT_EQ(other.Worksheets().Item(1).Name(), QString("Лист1 (2)"));
    EXPECT_EQ(other.Worksheets().Item(1).Range("A1").Font().Bold(), true);
    sheet->Copy();
    EXPECT_EQ(app.ActiveWorkbook()->Worksheets().Count(), 1);
    EXPECT_EQ(app.ActiveSheet()->Name(), QString("Лист1"));
    EXPECT_THROW(sheet->Delete(), vb::Error) << "a workbook keeps at least one sheet";
}

} // namespace
