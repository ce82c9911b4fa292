#include "platform/error/VbError.h"
#include "platform/excel/xl.h"
#include <functional>
#include <gtest/gtest.h>

using namespace xl;

namespace {

class Recalc : public testing::Test {
protected:
    void SetUp() override {
        Workbook& book = app.Workbooks().Add();
        sheet = book.ActiveSheet();
        registry = &book.Sheets().Add(nullptr, sheet);
        registry->setName(QStringLiteral("список"));
    }

    xl::Value value(const char* address) const { return sheet->Range(QString::fromLatin1(address)).Value(); }
    QString text(const char* address) const { return sheet->Range(QString::fromLatin1(address)).Text(); }
    void put(const char* address, const xl::Value& v) { sheet->Range(QString::fromLatin1(address)).setValue(v); }

    Application app;
    Worksheet* sheet = nullptr;
    Worksheet* registry = nullptr;
};

// Two project workbooks with the same sheet names: each formula reads its own workbook, another
// one only when named.
TEST_F(Recalc, SheetNamesResolveInTheFormulasOwnWorkbook) {
    registry->Range(QStringLiteral("F5")).setValue(QStringLiteral("первая"));
    Workbook& second = app.Workbooks().Add();
    second.Sheets().Add(nullptr, second.ActiveSheet()).setName(QStringLiteral("список"));
    Worksheet& own = second.Worksheets().Item(QStringLiteral("список"));
    own.Range(QStringLiteral("F5")).setValue(QStringLiteral("вторая"));
    Worksheet& reader = second.Worksheets().Item(1);
    reader.Range(QStringLiteral("A1")).setValue(QStringLiteral("=список!R5C6"));
    put("A1", QStringLiteral("=список!R5C6"));
    EXPECT_EQ(reader.Range(QStringLiteral("A1")).Text(), QStringLiteral("вторая"));
    EXPECT_EQ(text("A1"), QStringLiteral("первая"));

    const QString first = "[" + sheet->Parent()->Name() + "]список!F5";
    reader.Range(QStringLiteral("A2")).setFormula("=" + first);
    EXPECT_EQ(reader.Range(QStringLiteral("A2")).Text(), QStringLiteral("первая"));
    EXPECT_EQ(reader.Range(QStringLiteral("A2")).Formula(), "='" + first.left(first.indexOf('!')) + "'!F5");
    registry->Range(QStringLiteral("F5")).setValue(QStringLiteral("изменена"));
    EXPECT_EQ(reader.Range(QStringLiteral("A2")).Text(), QStringLiteral("изменена"));
    EXPECT_EQ(reader.Range(QStringLiteral("A1")).Text(), QStringLiteral("вторая"));
}

TEST_F(Recalc, DependentsFollowAChangeAcrossSheets) {
    put("A1", 1.0);
    put("B1", QStringLiteral("=A1+1"));
    put("C1", QStringLiteral("=SUM(B1,A1:A3)*2"));
    put("D1", QStringLiteral("=список!R5C6"));
    EXPECT_EQ(value("C1"), xl::Value(6.0));
    EXPECT_EQ(value("D1"), xl::Value(0.0));
    put("A1", 5.0);
    put("A3", 1.0);
    registry->Range(QStringLiteral("F5")).setValue(QStringLiteral("АБВГ.1"));
    EXPECT_EQ(value("C1"), xl::Value(24.0));
    EXPECT_EQ(text("D1"), QStringLiteral("АБВГ.1"));
    sheet->Range(QStringLiteral("B1")).setFormula(QStringLiteral("=A1"));
    EXPECT_EQ(value("C1"), xl::Value(22.0));
    sheet->Range(QStringLiteral("A1:A3")).ClearContents();
    EXPECT_EQ(value("C1"), xl::Value(0.0));
}

TEST_F(Recalc, ManualCalculationDefersUntilReadOrAutomatic) {
    put("A1", 1.0);
    put("B1", QStringLiteral("=A1*10"));
    const auto kept = [&] { return sheet->grid().cell({1, 2})->value(); }; // what a saved file gets
    EXPECT_EQ(kept(), xl::Value(10.0));
    app.setCalculation(xlCalculationManual);
    put("A1", 2.0);
    EXPECT_EQ(kept(), xl::Value(10.0)) << "deferred";
    EXPECT_EQ(value("B1"), xl::Value(20.0)) << "a read brings it up to date";
    put("A1", 3.0);
    app.setCalculation(xlCalculationAutomatic);
    EXPECT_EQ(kept(), xl::Value(30.0)) << "calculated when set back to automatic";
    put("A1", 4.0);
    EXPECT_EQ(kept(), xl::Value(40.0));
}

TEST_F(Recalc, ReferencesFollowInsertedAndDeletedRows) {
    put("A5", 2.0);
    put("A6", 3.0);
    put("C1", QStringLiteral("=SUM(A5:A6)"));
    registry->Range(QStringLiteral("A1")).setValue(QStringLiteral("=Лист1!A6*10"));
    sheet->Rows(QStringLiteral("1:2")).Insert();
    EXPECT_EQ(sheet->Range(QStringLiteral("C3")).Formula(), QStringLiteral("=SUM(A7:A8)"));
    EXPECT_EQ(registry->Range(QStringLiteral("A1")).Formula(), QStringLiteral("=Лист1!A8*10"));
    sheet->Rows(8).Delete();
    EXPECT_EQ(value("C3"), xl::Value(2.0));
    EXPECT_EQ(registry->Range(QStringLiteral("A1")).Formula(), QStringLiteral("=Лист1!#REF!*10"));
    EXPECT_EQ(registry->Range(QStringLiteral("A1")).Text(), QStringLiteral("#ССЫЛКА!"));
    put("D1", QStringLiteral("=список!R5C6"));
    registry->Delete();
    EXPECT_EQ(text("D1"), QStringLiteral("#ССЫЛКА!"));
    EXPECT_EQ(sheet->Range(QStringLiteral("D1")).Formula(), QStringLiteral("=#REF!"));
}

// After rows come or go, a formula whose block changed is evaluated again, and so is every
// formula that reads it; later writes into moved or inserted rows still reach them.
TEST_F(Recalc, ValuesStayCurrentThroughRowInsertionsAndDeletions) {
    for (int r = 1; r <= 5; ++r)
        sheet->Cells(r, 1).setValue(double(r));
    put("B1", QStringLiteral("=SUM(A1:A5)"));
    put("C1", QStringLiteral("=B1*2"));
    const struct {
        const char* step;
        std::function<void()> act;
        double sum;
    } steps[] = {
        {"row 3 deleted", [&] { sheet->Rows(3).Delete(); }, 1 + 2 + 4 + 5},
        {"row 2 inserted", [&] { sheet->Rows(2).Insert(); }, 1 + 2 + 4 + 5},
        {"the inserted row written", [&] { put("A2", 10.0); }, 1 + 10 + 2 + 4 + 5},
        {"a moved row written", [&] { put("A5", 100.0); }, 1 + 10 + 2 + 4 + 100},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(value("B1"), xl::Value(s.sum)) << s.step;
        EXPECT_EQ(value("C1"), xl::Value(s.sum * 2)) << s.step;
    }
}

// A formula waiting for manual calculation keeps waiting at the place its row moves to.
TEST_F(Recalc, ManualCalculationSurvivesRowInsertion) {
    put("A5", 1.0);
    put("B5", QStringLiteral("=A5*10"));
    put("C1", QStringLiteral("=1+1"));
    app.setCalculation(xlCalculationManual);
    put("A5", 2.0);
    EXPECT_EQ(value("C1"), xl::Value(2.0)); // a read that leaves B5 waiting
    sheet->Rows(1).Insert();
    EXPECT_EQ(sheet->grid().cell({6, 2})->value(), xl::Value(10.0)) << "still deferred";
    EXPECT_EQ(value("B6"), xl::Value(20.0));
}

// A loaded workbook may use functions the layer does not evaluate: their cells keep the results
// they were loaded with, while a newly written one shows #ИМЯ?.
TEST_F(Recalc, UnknownFunctionsKeepTheirLoadedResult) {
    put("A1", 3.0);
    const auto loaded = Formula::parse(QStringLiteral("=VLOOKUP(A1,A1:B2,2)+1"), false, sheet->id(), {1, 3}, app);
    sheet->setCellFormula({1, 3}, loaded, 7.0);
    app.contentChanged(*sheet, Rect{1, 3, 1, 3});
    put("A1", 4.0);
    sheet->Rows(1).Insert();
    EXPECT_EQ(sheet->Range(QStringLiteral("C2")).Value(), xl::Value(7.0));
    put("D1", QStringLiteral("=VLOOKUP(A2,A2:B3,2)"));
    EXPECT_EQ(sheet->Range(QStringLiteral("D1")).Text(), QStringLiteral("#ИМЯ?"));
}

// One R1C1 text written cell by cell serves every cell from its own place; a text naming a sheet
// reads the sheet that has that name when written.
TEST_F(Recalc, R1C1TextsWrittenAgainReadFromEachCellAndNamedSheetsAsTheyAreNow) {
    for (int row = 1; row <= 4; ++row)
        sheet->Cells(row, 1).setValue(double(row));
    for (int row = 2; row <= 4; ++row)
        sheet->Cells(row, 2).setFormulaR1C1(QStringLiteral("=R[-1]C[-1]*10"));
    EXPECT_EQ(value("B2"), xl::Value(10.0));
    EXPECT_EQ(value("B4"), xl::Value(30.0));
    put("A2", 7.0);
    EXPECT_EQ(value("B3"), xl::Value(70.0));
    EXPECT_EQ(value("B4"), xl::Value(30.0));

    const QString named = QStringLiteral("=новый!R1C1");
    auto addSheet = [&](const QString& name, double a1) {
        Worksheet& added = sheet->Parent()->Sheets().Add(nullptr, sheet);
        added.setName(name);
        added.Range("A1").setValue(a1);
        return &added;
    };
    Worksheet* first = addSheet(QStringLiteral("новый"), 5.0);
    sheet->Range("C2").setFormulaR1C1(named);
    first->setName(QStringLiteral("старый"));
    addSheet(QStringLiteral("новый"), 9.0);
    sheet->Range("C3").setFormulaR1C1(named);
    EXPECT_EQ(value("C2"), xl::Value(5.0));
    EXPECT_EQ(value("C3"), xl::Value(9.0));
}

// A block pasted in parts: formulas reading across the parts and one outside reading the whole
// block end current, with automatic calculation in the values the cells keep (and save), with
// manual calculation when read.
TEST_F(Recalc, APastedBlockReadsAcrossItsPartsAndFromOutside) {
    const int n = 700;
    for (const int mode : {xlCalculationAutomatic, xlCalculationManual}) {
        SCOPED_TRACE(mode);
        Worksheet& from = sheet->Parent()->Sheets().Add(nullptr, sheet);
        for (int row = 1; row <= n; ++row)
            from.Cells(row, 1).setValue(double(row));
        from.Range(QStringLiteral("B1:B%1").arg(n)).setFormulaR1C1(QStringLiteral("=R[1]C[-1]"));
        Worksheet& to = sheet->Parent()->Sheets().Add(nullptr, sheet);
        to.Range("D1").setFormula(QStringLiteral("=SUM(A1:A%1)").arg(n));
        app.setCalculation(mode);
        from.Range(QStringLiteral("A1:B%1").arg(n)).Copy(to.Range("A1"));
        auto result = [&](int row, int col) {
            return mode == xlCalculationAutomatic ? to.grid().cell({row, col})->value() : to.Cells(row, col).Value();
        };
        EXPECT_EQ(result(1, 4), xl::Value(n * (n + 1) / 2.0));
        for (const int row : {1, 256, 257, 512, n - 1})
            EXPECT_EQ(result(row, 2), xl::Value(row + 1.0)) << row;
        EXPECT_EQ(result(n, 2), xl::Value(0.0));
        app.setCalculation(xlCalculationAutomatic);
    }
}

TEST_F(Recalc, LongChainsAndCircularReferencesDoNotOverflowOrHang) {
    const int n = 20000;
    put("A1", 1.0);
    sheet->Range(QStringLiteral("A2:A%1").arg(n)).setFormulaR1C1(QStringLiteral("=R[-1]C+1"));
    EXPECT_EQ(sheet->Cells(n, 1).Value(), xl::Value(double(n)));
    put("A1", 0.0);
    EXPECT_EQ(sheet->Cells(n, 1).Value(), xl::Value(double(n - 1)));
    put("C1", QStringLiteral("=D1+1"));
    put("D1", QStringLiteral("=C1+1"));
    EXPECT_TRUE(std::holds_alternative<double>(value("C1")));
}

} // namespace
