// The documents' column tables: each spreads its columns over the whole grid of its formed page,
// so a column added or widened in one row keeps the frame whole.
#include "platform/excel/CellAddress.h"
#include "writer/DocColumns.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* what;
    std::vector<doccolumns::Column> table;
    const char* lastGridColumn;
};

TEST(ColumnNumbers, EachTableFillsTheGridOfItsFormedPage) {
    const auto asVector = [](std::span<const doccolumns::Column> t) { return std::vector(t.begin(), t.end()); };
    const Case cases[] = {
        {"list of elements with zones", doccolumns::Pe(true), "Z"},
        {"list of elements", doccolumns::Pe(false), "Z"},
        {"specification", asVector(doccolumns::Sp()), "Z"},
        {"list of purchased items", asVector(doccolumns::Vp()), "AT"},
    };
    for (const Case& c : cases) {
        int grid = 0;
        for (const doccolumns::Column& column : c.table)
            grid += column.formed;
        EXPECT_EQ(grid, xl::columnNumber(c.lastGridColumn) - 2) << c.what << ": the grid from C on";
        const QString merges = doccolumns::SpreadOf(c.table).merges;
        EXPECT_TRUE(merges.endsWith(QStringLiteral(":") + c.lastGridColumn)) << c.what << ": " << merges.toStdString();
    }
}

// The formed heading: a column alone spans both heading rows, a run's common heading the first row
// over all its columns, and each of its columns wider than one the second row.
TEST(ColumnNumbers, FormedHeadingMergesFollowTheTable) {
    const std::vector<doccolumns::Column> table = {
        {nullptr, {}, 2},
        {nullptr, {}, 1, "run", "a"},
        {nullptr, {}, 2, "run", "b"},
        {nullptr, {}, 0},
        {nullptr, {}, 1},
    };
    EXPECT_EQ(doccolumns::SpreadOf(table).heads.toStdString(), "C1:D2 E1:G1 F2:G2 H1:H2");
}

} // namespace
