#include "platform/excel/FormulaShift.h"
#include "FakeSheets.h"
#include "platform/excel/FormulaParser.h"
#include <gtest/gtest.h>

using namespace xl;
using xl::test::FakeSheets;
using Axis = SheetShift::Axis;

namespace {

struct ShiftCase {
    const char* formula; // written in C10 of Лист1
    SheetShift shift;
    CellPos to;        // where the formula's own cell went
    const char* after; // as the formula reads in its new place
};

// Whole rows of Лист1 (sheet 1) or список (sheet 2) inserted (count > 0) or deleted.
SheetShift rows(SheetId sheet, int first, int count) {
    return {sheet, Axis::Rows, first, count};
}

TEST(FormulaShift, ReferencesFollowInsertedAndDeletedCells) {
    const ShiftCase cases[] = {
        {"=SUM(A3:A5)+A20", rows(1, 1, 2), {12, 3}, "=SUM(A5:A7)+A22"},  // above
        {"=SUM(A3:A5)+A20", rows(1, 4, 2), {12, 3}, "=SUM(A3:A7)+A22"},  // inside the block
        {"=SUM(A3:A5)+A20", rows(1, 6, 2), {12, 3}, "=SUM(A3:A5)+A22"},  // just below it
        {"=SUM(A3:A5)+A20", rows(1, 30, 2), {10, 3}, "=SUM(A3:A5)+A20"}, // below everything
        {"=SUM(A3:A5)+A20", rows(1, 4, -1), {9, 3}, "=SUM(A3:A4)+A19"},  // part of the block
        {"=SUM(A3:A5)+A20", rows(1, 2, -2), {8, 3}, "=SUM(A2:A3)+A18"},  // its top
        {"=SUM(A3:A5)+A20", rows(1, 3, -3), {7, 3}, "=SUM(#REF!)+A17"},  // all of it
        {"=SUM(A3:A5)+A20", rows(1, 20, -1), {10, 3}, "=SUM(A3:A5)+#REF!"},
        {"=$A$3+A$3", rows(1, 1, 1), {11, 3}, "=$A$4+A$4"},
        {"=A1", rows(1, 5, 1), {11, 3}, "=A1"},                   // only the formula moved
        {"=список!R5C6", rows(2, 5, 1), {10, 3}, "=список!$F$6"}, // across sheets
        {"=список!R5C6", rows(2, 5, -1), {10, 3}, "=список!#REF!"},
        {"=список!R5C6", rows(1, 1, 1), {11, 3}, "=список!$F$5"},
        {"=список!A1", rows(1, 1, 1), {11, 3}, "=список!A1"},
        {"=A1+C1", {1, Axis::Rows, 1, 1, 1, 2}, {10, 3}, "=A2+C1"},           // cells of columns A:B only
        {"=SUM(A1:C1)", {1, Axis::Rows, 1, 1, 1, 2}, {10, 3}, "=SUM(A1:C1)"}, // a block wider than the span
        {"=A1+C1", {1, Axis::Columns, 2, 1}, {10, 4}, "=A1+D1"},
        {"=A1+C1", {1, Axis::Columns, 3, -1}, {10, 3}, "=A1+#REF!"},
    };
    FakeSheets sheets;
    for (const ShiftCase& c : cases) {
        const CellPos from{10, 3};
        const auto f = Formula::parse(QString::fromUtf8(c.formula), false, 1, from, sheets);
        const auto moved = f->shifted(c.shift, 1, from, c.to);
        EXPECT_EQ((moved ? moved : f)->toA1(1, c.to, sheets), QString::fromUtf8(c.after)) << c.formula;
    }
}

// A formula whose stored form does not change is kept, so cells sharing it keep sharing it.
TEST(FormulaShift, UnchangedFormulaIsKept) {
    FakeSheets sheets;
    const auto f = Formula::parse(QStringLiteral("=A3+$B$1"), false, 1, {10, 3}, sheets);
    EXPECT_EQ(f->shifted(rows(1, 2, 2), 1, {10, 3}, {12, 3}), nullptr) << "A3 moved with the formula";
    EXPECT_EQ(f->shifted(rows(1, 20, 2), 1, {10, 3}, {10, 3}), nullptr) << "nothing moved";
    EXPECT_NE(f->shifted(rows(1, 5, 2), 1, {10, 3}, {12, 3}), nullptr) << "the formula moved away from A3";
}

// The quick judgement from what a formula reaches never calls a shift harmless where walking the
// references finds one that changes, for shifts of every kind around the formula's cell.
TEST(FormulaShift, QuickJudgementNeverMissesAChange) {
    const char* formulas[] = {"=SUM(A3:A5)+A20", "=$A$3+A$3",     "=A1",  "=C9+C11", "=$B12*E$8",
                              "=SUM(D:D)",       "=список!A1+B2", "=1+2", "=C10"};
    const struct { int spanFirst, spanLast; } spans[] = {{1, 1 << 20}, {1, 2}, {3, 5}, {2, 4}};
    FakeSheets sheets;
    const CellPos from{10, 3};
    for (const char* text : formulas) {
        const auto root = fx::parseFormula(QString::fromUtf8(text), false, 1, from, sheets);
        const fx::Reach reach = fx::reachOf(*root);
        for (Axis axis : {Axis::Rows, Axis::Columns})
            for (int first = 1; first <= 22; ++first)
                for (int count : {-3, -1, 1, 2})
                    for (const auto& span : spans) {
                        const SheetShift shift{1, axis, first, count, span.spanFirst, span.spanLast};
                        const bool rows = axis == Axis::Rows;
                        const int along = rows ? from.row : from.col;
                        const int across = rows ? from.col : from.row;
                        CellPos to = from;
                        if (across >= span.spanFirst && across <= span.spanLast && along >= first) {
                            if (count < 0 && along < first - count) continue; // the formula's own cell goes
                            (rows ? to.row : to.col) += count;
                        }
                        if (fx::mayChange(reach, shift, 1, from, to)) continue;
                        EXPECT_EQ(fx::shiftedTree(*root, shift, 1, from, to), nullptr)
                            << text << (rows ? " rows " : " columns ") << first << " " << count << " span "
                            << span.spanFirst << ":" << span.spanLast;
                    }
    }
}

TEST(FormulaShift, DeletedReferenceEvaluatesToRefError) {
    FakeSheets sheets;
    sheets.set(1, {20, 1}, 5.0);
    const auto f = Formula::parse(QStringLiteral("=A20+1"), false, 1, {1, 1}, sheets);
    EXPECT_EQ(f->evaluate(1, {1, 1}, sheets), Value(6.0));
    const auto moved = f->shifted(rows(1, 20, -1), 1, {1, 1}, {1, 1});
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->evaluate(1, {1, 1}, sheets), Value(ErrorValue::Ref));
    EXPECT_EQ(moved->toR1C1(1, sheets), QStringLiteral("=#REF!+1"));
    EXPECT_TRUE(moved->precedents(1, {1, 1}).empty());
}

TEST(FormulaShift, PrecedentsAreTheBlocksRead) {
    FakeSheets sheets;
    const auto f = Formula::parse(QStringLiteral("=SUM(R[-2]C:R[-1]C,список!R5C6)"), true, 1, {10, 3}, sheets);
    const auto blocks = f->precedents(1, {10, 3});
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].sheet, 1);
    EXPECT_EQ(blocks[0].first, (CellPos{8, 3}));
    EXPECT_EQ(blocks[0].last, (CellPos{9, 3}));
    EXPECT_EQ(blocks[1].sheet, 2);
    EXPECT_EQ(blocks[1].first, (CellPos{5, 6}));
}

} // namespace
