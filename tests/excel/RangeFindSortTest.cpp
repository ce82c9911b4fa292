/*
 * Searches and sorts small sheets and compares what comes back as plain strings. The fixture gives
 * each test a new workbook and helpers that turn addresses and columns into text, so a whole
 * outcome fits in one comparison. The sort tests often carry a column of original row indexes
 * beside the keys; reading that column afterwards shows where each row went and whether equal keys
 * kept their order.
 */
#include "platform/error/VbError.h"
#include "platform/excel/xl.h"
#include <QStringList>
#include <gtest/gtest.h>

using namespace xl;

namespace {

class RangeFindSort : public testing::Test {
protected:
    void SetUp() override { sheet = app.Workbooks().Add().ActiveSheet(); }
    xl::Range at(const char* address) const { return sheet->Range(QString::fromLatin1(address)); }
    // A search that finds nothing gives "-", so misses and hits can stand in the same table of
    // expectations. Addresses are relative, "B2" and not "$B$2".
    QString address(const xl::Range& r) const { return r.isNothing() ? QStringLiteral("-") : r.Address(false, false); }
    // Reads only the first column of the range, with rows counted from 1. Whatever is neither text
    // nor number, such as an empty cell, becomes "."; the number 10 and the text "10" look alike
    // here.
    QStringList column(const char* address) const {
        QStringList out;
        const xl::ValueArray values = at(address).Values();
        for (int r = 1; r <= values.rows(); ++r) {
            const xl::Value& v = values(r, 1);
            out << (std::holds_alternative<QString>(v)  ? std::get<QString>(v)
                    : std::holds_alternative<double>(v) ? QString::number(std::get<double>(v))
                                                        : QStringLiteral("."));
        }
        return out;
    }

    Application app;
    Worksheet* sheet = nullptr;
};

TEST_F(RangeFindSort, FindLooksInValuesOrFormulasWholeOrPart) {
    at("B2").setValue(QStringLiteral("Дерево изделия"));
    at("D3").setValue(QStringLiteral("дерево"));
    at("A4").setFormula(QStringLiteral("=\"ab\"&\"cd\""));
    at("C1").setValue(123456789012.0); // shown "1,23457E+11"
    const xl::Range rows = at("1:4");
    const struct {
        const char* what;
        int lookIn;
        int lookAt;
        bool matchCase;
        const char* found;
    } cases[] = {
        {"дерево", xlFormulas, xlPart, false, "B2"}, {"дерево", xlFormulas, xlWhole, false, "D3"},
        {"дерево", xlFormulas, xlPart, true, "D3"},  {"Дер*", xlValues, xlWhole, true, "B2"},
        {"bc", xlValues, xlPart, false, "A4"},       {"bc", xlFormulas, xlPart, false, "-"},
        {"&", xlFormulas, xlPart, false, "A4"},      {"сосна", xlFormulas, xlPart, false, "-"},
        {"*e+11", xlValues, xlWhole, false, "C1"},   {"~*", xlValues, xlPart, false, "-"},
        {"3457E", xlValues, xlPart, true, "C1"},
    };
    // A4 shows why the place searched matters: its value is abcd, so "bc" is found among values
    // but not in the formula, where "&" is. C1 is matched by its shown text, hence "3457E". The
    // tilde in "~*" makes the star a literal one, which no cell holds.
    for (const auto& c : cases) {
        FindOptions o;
        o.what = QString::fromUtf8(c.what);
        o.lookIn = c.lookIn;
        o.lookAt = c.lookAt;
        o.matchCase = c.matchCase;
        EXPECT_EQ(address(rows.Find(o)), QLatin1String(c.found)) << c.what;
    }
}

TEST_F(RangeFindSort, FindNextGoesOnAndWrapsRound) {
    for (const char* a : {"A1", "A2", "C2", "B5", "D3"})
        at(a).setValue(QStringLiteral("x-1"));
    FindOptions o;
    // With the other options left at their defaults, the capital X still finds "x-1": case is
    // ignored and a part of the cell is enough.
    o.what = QStringLiteral("X");
    const xl::Range area = at("A1:C5");
    xl::Range hit = area.Find(o);
    EXPECT_EQ(address(hit), QStringLiteral("A2")) << "the first cell is searched last";
    for (const char* next : {"C2", "B5", "A1", "A2"}) {
        hit = area.FindNext(hit);
        EXPECT_EQ(address(hit), QLatin1String(next)) << "D3 lies outside the range";
    }
    o.searchOrder = xlByColumns;
    EXPECT_EQ(address(area.Find(o)), QStringLiteral("A2"));
    // Going back from A1 wraps to C5 and climbs column C to C2. By rows the same step would meet
    // B5 first, so this also proves that the column order holds backwards.
    o.searchDirection = xlPrevious;
    EXPECT_EQ(address(area.Find(o)), QStringLiteral("C2"));
}

TEST_F(RangeFindSort, SortIgnoresCasePutsNumbersFirstEmptyLastAndIsStable) {
    const char* keys[] = {"б", "10", "", "А", "Б", "2", "a", "ё", "е"};
    for (int i = 0; i < int(std::size(keys)); ++i) {
        // The strings "10" and "2" are taken as numbers: 2 sorts before 10, while as texts "10"
        // would come first. The empty string leaves a cell that reads as empty.
        sheet->Cells(i + 1, 6).setValue(QString::fromUtf8(keys[i]));
        sheet->Cells(i + 1, 7).setValue(double(i));
        sheet->Cells(i + 1, 1).setValue(double(i)); // outside the sorted columns
    }
    // H1 starts beside index 0, whose key "б" lands in row 5. There the formula reads G5 and gives
    // 0 × 10 = 0; had it kept pointing at G1, which then holds 5, it would give 50.
    sheet->Cells(1, 8).setFormulaR1C1(QStringLiteral("=RC[-1]*10"));
    at("F1:H9").Sort({{at("F1"), xlAscending}});
    EXPECT_EQ(column("F1:F9"), QStringList({"2", "10", "a", "А", "б", "Б", "е", "ё", "."}));
    EXPECT_EQ(column("G1:G9"), QStringList({"5", "1", "6", "3", "0", "4", "8", "7", "2"}));
    EXPECT_EQ(column("A1:A9"), QStringList({"0", "1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(at("H5").Value(), xl::Value(0.0)) << "a moved formula reads its new row";
    EXPECT_EQ(at("H5").FormulaR1C1(), QStringLiteral("=RC[-1]*10"));
    at("F1:G9").Sort({{at("F1"), xlDescending}});
    EXPECT_EQ(column("F1:F9").mid(6), QStringList({"10", "2", "."})) << "empty cells stay last";
}

// A long block sorts as a short one: texts the order holds equal keep their rows' order, the
// letter case decides only when asked, numbers come first and empty cells last.
TEST_F(RangeFindSort, LongBlockSortsEqualTextsStablyAndCaseOnlyWhenAsked) {
    const char* keys[] = {"б", "Б", "", "а", "10", "ё", "2", "е", "Б", "б"};
    const int n = 200;
    for (int i = 0; i < n; ++i) {
        const QString key = QString::fromUtf8(keys[i % std::size(keys)]);
        // A row with an empty key still gets its index in B, so it can be followed to the end of
        // the block.
        if (!key.isEmpty()) sheet->Cells(i + 1, 1).setValue(key);
        sheet->Cells(i + 1, 2).setValue(double(i));
    }
    // The rows of each key, in the order the sort must give them.
    const auto expected = [&](const std::vector<std::vector<const char*>>& groups) {
        // Keys in one group count as equal and their rows are merged in ascending order: "б" and
        // "Б" together give 0, 1, 8, 9, 10, 11 and so on, while "б" alone gives 0, 9, 10, 19.
        QStringList out;
        for (const auto& group : groups)
            for (int i = 0; i < n; ++i)
                for (const char* key : group)
                    if (QString::fromUtf8(keys[i % std::size(keys)]) == QString::fromUtf8(key))
                        out << QString::number(i);
        return out;
    };
    const QString last = QString::number(n);
    const QByteArray block = ("A1:B" + last).toLatin1();
    const QByteArray originals = ("B1:B" + last).toLatin1();
    at(block.constData()).Sort({{at("A1"), xlAscending}});
    EXPECT_EQ(column(originals.constData()), expected({{"2"}, {"10"}, {"а"}, {"б", "Б"}, {"е"}, {"ё"}, {""}}));
    // This sort starts from the result of the first one. The rows of any single key are still in
    // ascending order there, so a stable sort must give the same lists as it would from the
    // original rows.
    at(block.constData()).Sort({{at("A1"), xlAscending}}, xlNo, true);
    EXPECT_EQ(column(originals.constData()), expected({{"2"}, {"10"}, {"а"}, {"б"}, {"Б"}, {"е"}, {"ё"}, {""}}));
}

TEST_F(RangeFindSort, SortByKeysUnderAHeader) {
    const char* rows[][2] = {{"Поз.", "Кол."}, {"B", "2"}, {"A", "2"}, {"B", "1"}, {"A", "1"}};
    for (int i = 0; i < 5; ++i) {
        sheet->Cells(i + 1, 1).setValue(QString::fromUtf8(rows[i][0]));
        sheet->Cells(i + 1, 2).setValue(QString::fromUtf8(rows[i][1]));
    }
    // Quantity decides first and the name, descending, breaks ties: both rows with 1 come before
    // those with 2, and B precedes A in each pair. The header row takes no part.
    at("A1:B5").Sort({{at("B1"), xlAscending}, {at("A1"), xlDescending}}, xlYes);
    EXPECT_EQ(column("A1:A5"), QStringList({"Поз.", "B", "A", "B", "A"}));
    EXPECT_EQ(column("B1:B5"), QStringList({"Кол.", "1", "1", "2", "2"}));
    // A key cell must lie within the sorted range; column D is outside A1:B5.
    EXPECT_THROW(at("A1:B5").Sort({{at("D1"), xlAscending}}), vb::Error);
}

// Whole rows sorted end as the block of all their cells sorted: values, formats and formulas move
// with their rows, row heights stay, and a row with no cell takes the cells that come to it.
TEST_F(RangeFindSort, WholeRowsSortAsTheBlockOfTheirCells) {
    // Each call fills a new workbook in the same way, so the two sheets start equal and neither
    // sort can touch the other.
    const auto made = [&] {
        Worksheet& s = *app.Workbooks().Add().ActiveSheet();
        const char* keys[] = {"в", "", "а", "г", "б", "", "а"};
        for (int i = 0; i < int(std::size(keys)); ++i) {
            const int r = i + 2;
            if (r == 3) continue; // a row without a record
            s.Cells(r, 1).setValue(QString::fromUtf8(keys[i]));
            // Row r is filled up to column r, each number naming its origin: H8 holds 88. With the
            // formula in I4, everything stays within A2:J8, the block sorted below.
            for (int c = 2; c <= 2 + i; ++c)
                s.Cells(r, c).setValue(double(r * 10 + c));
        }
        s.Range("C5").Font().setBold(true);
        s.Range("F7").Interior().setColor(0x00FF00);
        s.Cells(4, 9).setFormulaR1C1(QStringLiteral("=RC[-7]+1"));
        s.Range("6:6").setRowHeight(30);
        return &s;
    };
    // Covers rows 1 to 10, beyond the sorted 2 to 8, so a change outside the block would show too.
    // Formulas are compared as text, with "!" for bold and the fill colour appended.
    const auto state = [](Worksheet& s) {
        QStringList out;
        for (int r = 1; r <= 10; ++r) {
            out << QString::number(s.Range(QStringLiteral("%1:%1").arg(r)).RowHeight().value_or(-1));
            for (int c = 1; c <= 10; ++c)
                out << s.Cells(r, c).Formula() + (s.Cells(r, c).Font().Bold() == true ? "!" : "") +
                           QString::number(s.Cells(r, c).Interior().Color().value_or(-1));
        }
        return out;
    };
    Worksheet* rows = made();
    Worksheet* block = made();
    rows->Range("2:8").Sort({{rows->Range("A2"), xlAscending}});
    block->Range("A2:J8").Sort({{block->Range("A2"), xlAscending}});
    EXPECT_EQ(state(*rows), state(*block));
    // Equal states alone would also result if neither sort moved anything. Row 3 began without
    // cells and must now hold the second "а", which came from row 8.
    EXPECT_EQ(rows->Cells(3, 1).Value(), xl::Value(QStringLiteral("а")));
}

} // namespace
