#pragma once
#include "platform/excel/CellAddress.h"
#include "platform/excel/Style.h"
#include "platform/excel/Value.h"
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace xl {

class Worksheet;
class Font;
class Characters;
class Interior;
class Border;
struct SortKey;

// A two-dimensional block of values, addressed 1-based like the arrays a range gives and takes.
class ValueArray {
public:
    ValueArray() = default;
    ValueArray(int rows, int columns) : rows_(rows), columns_(columns), data_(size_t(rows) * columns) {}
    int rows() const { return rows_; }
    int columns() const { return columns_; }
    Value& operator()(int row, int col) { return data_[size_t(row - 1) * columns_ + (col - 1)]; }
    const Value& operator()(int row, int col) const { return data_[size_t(row - 1) * columns_ + (col - 1)]; }

private:
    int rows_ = 0;
    int columns_ = 0;
    std::vector<Value> data_;
};

// Options of Find; FindNext repeats the last Find's.
struct FindOptions {
    Value what;
    int lookIn = xlFormulas;
    int lookAt = xlPart;
    int searchOrder = xlByRows;
    int searchDirection = xlNext;
    bool matchCase = false;
};

// A block of cells on one sheet, as the automation interface has it: a sheet and one or more
// rectangular areas. A light value; it stays valid while its sheet lives.
class Range {
public:
    Range() = default;
    Range(xl::Worksheet* sheet, std::vector<Rect> areas);
    Range(xl::Worksheet* sheet, const Rect& area) : Range(sheet, std::vector<Rect>{area}) {}

    xl::Worksheet* Worksheet() const { return sheet_; }
    bool isNothing() const { return sheet_ == nullptr; }
    const std::vector<Rect>& areas() const { return areas_; }
    const Rect& area() const { return areas_.front(); }

    // Addressing (relative to the first area's top-left cell)
    Range Cells(int row, int col) const;
    Range Offset(int rows, int cols) const;
    Range Resize(int rows, int cols) const;
    // The automation interface's Range.Range: an A1 address taken relative to this range's
    // top-left cell, so that "A1:A2" of column C is C1:C2. (A member cannot take the class's name.)
    Range SubRange(const QString& address) const;
    Range EntireRow() const;
    Range EntireColumn() const;
    Range Rows() const { return *this; }
    Range Columns() const { return *this; }
    Range Rows(int index) const;
    Range Columns(int index) const;
    int Row() const { return area().top; }
    int Column() const { return area().left; }
    long long Count() const;
    int RowsCount() const { return area().rows(); }
    int ColumnsCount() const { return area().columns(); }
    QString Address(bool rowAbsolute = true, bool colAbsolute = true, int referenceStyle = xlA1) const;

    // Values. Value gives dates as dates, Value2 as serial numbers. A text is written as typed
    // into the cell (a number, a date, a Boolean, a formula or a text, by the cell's format).
    xl::Value Value() const;
    xl::Value Value2() const;
    ValueArray Values() const;
    ValueArray Values2() const;
    void setValue(const xl::Value& v);
    void setValues(const ValueArray& values);
    // The displayed text; null (not empty) when the cells of the range show different texts, so
    // ask IsBlank() whether a range shows nothing. Defined in RangeText.cpp (formula unit).
    QString Text() const;
    // True when no cell of the range displays any text.
    bool IsBlank() const;
    QString Formula() const;
    void setFormula(const QString& text);
    QString FormulaR1C1() const;
    void setFormulaR1C1(const QString& text);
    bool HasFormula() const;

    // Formats
    std::optional<QString> NumberFormat() const;
    void setNumberFormat(const QString& v);
    std::optional<int> HorizontalAlignment() const;
    void setHorizontalAlignment(int v);
    std::optional<int> VerticalAlignment() const;
    void setVerticalAlignment(int v);
    std::optional<bool> WrapText() const;
    void setWrapText(bool v);
    std::optional<bool> ShrinkToFit() const;
    void setShrinkToFit(bool v);
    std::optional<int> Orientation() const;
    void setOrientation(int degrees);
    std::optional<int> IndentLevel() const;
    void setIndentLevel(int v);
    std::optional<bool> AddIndent() const;
    void setAddIndent(bool v);
    // xlContext, xlLTR or xlRTL; any other value is refused (error 1004).
    std::optional<int> ReadingOrder() const;
    void setReadingOrder(int v);
    xl::Font Font() const;
    // `start` is 1-based, as the automation interface counts characters.
    xl::Characters Characters(int start, int length) const;
    xl::Interior Interior() const;
    xl::Border Borders(int index = 0) const;

    // Sizes, in character units (width) and points (the others)
    std::optional<double> ColumnWidth() const;
    void setColumnWidth(double v);
    // The width, and the millimetres at zoom 100 a form means it to print (see ColumnData::printMm).
    void setColumnWidthMm(double v, double printMm);
    std::optional<double> RowHeight() const;
    void setRowHeight(double v);
    std::optional<bool> Hidden() const;
    void setHidden(bool v);
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;

    // Merging
    std::optional<bool> MergeCells() const;
    void setMergeCells(bool v);
    void Merge(bool across = false);
    void UnMerge();
    Range MergeArea() const;

    // Structure
    void Insert(int shift = 0);
    void Delete(int shift = 0);
    void Clear();
    void ClearContents();
    void ClearFormats();
    // Copies values, formulas, formats and merges (and the heights of whole rows) to the
    // destination's top-left cell, in this or another workbook; without a destination the range
    // becomes the one PasteSpecial and Insert take.
    void Copy(const Range& destination) const;
    void Copy() const;
    void PasteSpecial(int paste = xlPasteAll);
    // Whole rows: moves them before the destination when given, else marks them for Insert.
    void Cut(const Range& destination) const;
    void Cut() const;

    // Defined in RangeSort.cpp, RangeFind.cpp and RangeAutoFit.cpp (formula unit).
    // Up to three keys, each a cell of the column (or row) to sort by.
    void Sort(const std::vector<SortKey>& keys, int header = xlNo, bool matchCase = false);
    // Nothing found gives a range that isNothing(). Without `after`, the search starts after the
    // range's first cell.
    Range Find(const FindOptions& options) const;
    Range Find(const FindOptions& options, const Range& after) const;
    Range FindNext() const;
    Range FindNext(const Range& after) const;
    void AutoFit() const;

    void Select() const;
    void Activate() const;

private:
    xl::Worksheet* sheet_ = nullptr;
    std::vector<Rect> areas_;
};

struct SortKey {
    Range key;
    int order = xlAscending;
};

// Reads of a format over several cells give nullopt when the cells differ.

// The font of a range, or of part of a cell's text (Characters).
class Font {
public:
    Font(const Range& range, int start = 0, int length = -1);
    std::optional<QString> Name() const;
    void setName(const QString& v);
    std::optional<double> Size() const;
    void setSize(double v);
    std::optional<bool> Bold() const;
    void setBold(bool v);
    std::optional<bool> Italic() const;
    void setItalic(bool v);
    std::optional<int> Underline() const;
    void setUnderline(int v);
    std::optional<bool> Strikethrough() const;
    void setStrikethrough(bool v);
    std::optional<bool> Subscript() const;
    void setSubscript(bool v);
    std::optional<bool> Superscript() const;
    void setSuperscript(bool v);
    std::optional<xl::Color> Color() const;
    void setColor(xl::Color v);
    std::optional<int> ColorIndex() const;
    void setColorIndex(int v);
    std::optional<int> ThemeColor() const;
    void setThemeColor(int v);
    std::optional<double> TintAndShade() const;
    void setTintAndShade(double v);
    // Several properties in one write.
    void change(const std::function<void(FontFormat&)>& edit);

private:
    Range range_;
    int start_;  // 0-based first character for Characters, 0 otherwise
    int length_; // -1: the whole text
};

// Part of the text of the top-left cell of a range; a cell holding no text is left as it is.
class Characters {
public:
    Characters(const Range& range, int start, int length) : range_(range), start_(start), length_(length) {}
    xl::Font Font() const { return xl::Font(range_, start_, length_); }

private:
    Range range_;
    int start_;
    int length_;
};

class Interior {
public:
    explicit Interior(const Range& range);
    std::optional<xl::Color> Color() const;
    void setColor(xl::Color v);
    std::optional<int> ColorIndex() const;
    void setColorIndex(int v);
    std::optional<int> Pattern() const;
    void setPattern(int v);
    std::optional<double> TintAndShade() const;
    void setTintAndShade(double v);
    std::optional<int> PatternColorIndex() const;
    void setPatternColorIndex(int v);
    std::optional<double> PatternTintAndShade() const;
    void setPatternTintAndShade(double v);

private:
    Range range_;
};

// One border of a range by index (xlEdgeBottom …), or the whole set (index 0: the four edges and
// the inside lines). Borders are edges: a cell's bottom is the top of the cell below it.
class Border {
public:
    Border(const Range& range, int index);
    std::optional<int> LineStyle() const;
    void setLineStyle(int v);
    std::optional<int> Weight() const;
    void setWeight(int v);
    // LineStyle and then Weight, in one pass over the cells.
    void setLine(int lineStyle, int weight);
    std::optional<xl::Color> Color() const;
    void setColor(xl::Color v);
    std::optional<int> ColorIndex() const;
    void setColorIndex(int v);

private:
    Range range_;
    int index_;
};

} // namespace xl
