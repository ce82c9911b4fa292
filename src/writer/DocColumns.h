#pragma once
// The columns of the documents the program generates, one table per kind. A row of a table is one
// column of the document: the role by which the build finds it, how the edit layout lays it (its
// width and its heading, which is also what the recogniser reads) and how many columns of the
// formed page's grid it spans. A column's number is its place in its table, so a column added is
// one row: the layouts, the recognisers of the specification (in both label languages), the list
// of elements and the list of purchased items, that list's quantity block and the formed grid
// follow it. The older headings that stored workbooks hold are recognised beside the tables.
#include <QString>
#include <QStringList>
#include <array>
#include <span>
#include <vector>

// How an edit layout lays one column with its heading.
using FamilySizes = std::array<float, 4>; // Arial, Calibri, GOST type A, Arial Narrow; 0: not set
enum class ColumnAlign { Keep, LeftWhenBlank, Left, Center };
struct ColumnLook {
    int column = 0;
    double width = 0;
    const char* heading = nullptr;
    FamilySizes columnSize{};
    FamilySizes headSize{};
    ColumnAlign align = ColumnAlign::Keep;
    int shrink = -1; // 1 on, 0 off, -1 not set
    bool shrinkOffWhenBlank = false;
    bool cleared = false;
    bool general = false;
    bool noWrap = false;
    int headOrientation = 0;
    bool headCentered = false;
    bool headWrap = false;
    bool translated = false; // the heading is written in the label language
};

namespace WorkWithEX {

// The column number of each role in a document's working layout; 0 for a role the kind lacks.
struct ColumnNumbers {
    int zona = 0, refDes = 0, name = 0, qty = 0, note = 0, spis = 0;
    int chars = 0, sortKey = 0, title = 0, type = 0, subType = 0, value = 0, addit = 0, docum = 0;
    int constantFirst = 0; // the first sort key: 0 keeps the rows common to all executions above them
    int varNum = 0;
    int last = 0;
    int frmt = 0, oboz = 0; // the specification's format and designation
    // The specification and the list of purchased items: their own columns and working keys.
    int pos = 0, prodCode = 0, supplier = 0, whereUsed = 0, adjQty = 0;
    int section = 0, valueKey = 0, group = 0, mark = 0, compNote = 0, typeKey = 0, subTypeKey = 0, additKey = 0;
};

} // namespace WorkWithEX

namespace doccolumns {

// One column of a document. A column the build does not address has no role; one the layout does
// not lay (a working column, the link to the registry) has no heading, and one the forming deletes
// spans no grid column. Its number is left 0.
struct Column {
    int WorkWithEX::ColumnNumbers::*role = nullptr;
    ColumnLook look{};
    int formed = 0; // the grid columns it spans on the formed page
    // A column of a run under one common heading, which the layout lays over the run, its own
    // heading in the row below.
    const char* blockHeading = nullptr;
    const char* subHeading = nullptr;
};

// The list of elements, its zone column first where the setting asks for one.
std::vector<Column> Pe(bool bZona);
std::span<const Column> Sp();
std::span<const Column> Vp();

// The table's roles numbered left to right; `last` is the last column.
WorkWithEX::ColumnNumbers Numbered(std::span<const Column> table);
// The columns the layout lays, each with its number.
std::vector<ColumnLook> Laid(std::span<const Column> table);

// The run of columns under a common heading: its first column (0 when the table has none), its
// heading and the columns' own headings, left to right.
struct Block {
    int first = 0;
    const char* heading = nullptr;
    QStringList subHeadings;
    int last() const { return first + int(subHeadings.size()) - 1; }
};
Block BlockOf(std::span<const Column> table);

// A laid column's heading, or a run's common heading over its first column, where the recogniser
// looks for it: the first-row cell of the edit sheet and of the formed page.
struct Heading {
    int WorkWithEX::ColumnNumbers::*role;
    QString editCell;
    QString formedCell;
    const char* text;
};
std::vector<Heading> Headings(std::span<const Column> table);

// How the forming spreads the columns over the formed page's grid from C on: the whole columns
// inserted after each, left to right, to widen it, the spans merged in every table row, and the
// heading's ranges merged on the first sheet (over its two rows, a run's common heading over the
// first and its columns over the second).
struct Spread {
    QString inserts;
    QString merges;
    QString heads{};
};
Spread SpreadOf(std::span<const Column> table);

} // namespace doccolumns
