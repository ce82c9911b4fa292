#pragma once
#include "platform/excel/CellAddress.h"
#include "platform/excel/Formula.h"
#include "platform/excel/Style.h"
#include "platform/excel/Value.h"
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace xl {

// The pixels a column of `width` character units takes with the default font (a 7-pixel digit
// and 5 pixels of padding).
int columnWidthPixels(double width);
// The inverse: the width in character units of a column `pixels` wide with the default font.
double widthOfPixels(int pixels);
// The same to hundredths, as a width reads back from a file.
double widthReadBack(int pixels);
// Excel's widest digit of a workbook's Normal font at 96 dpi, the unit of its column widths in
// the file: 8 px for Courier New 10, else the default font's 7.
int normalDigitPixels(const FontFormat& normal);
// The pixels Excel draws a column of `width` character units in, the file holding that width in
// the default font's digits and Excel reading it in the Normal font's.
int columnPixelsInExcel(double width, const FontFormat& normal);
// The width Excel draws `pixels` wide under the Normal font, as near as the file's widths allow:
// the inverse of columnPixelsInExcel.
double widthForExcelPixels(int pixels, const FontFormat& normal);

// What a cell holds beside a formula or character formats.
struct CellContent {
    Value value;
    std::shared_ptr<const Formula> formula;
    std::shared_ptr<const RichText> runs; // character formats of a text value; null when uniform
};

// One cell's record. A formula cell keeps its result as its value. A plain value is held in the
// record itself, a text as a share of its string's block of characters (no allocation of its own,
// and none at all for a text shared with another cell), so that a sheet of a hundred thousand
// values takes no separate content for each; formulas and character formats take a CellContent.
class Cell {
public:
    StyleId style = kNoStyle; // kNoStyle: no record, the row, column or sheet format applies

    Cell() = default;
    Cell(const Cell& other);
    Cell& operator=(const Cell& other) {
        if (this != &other) *this = Cell(other);
        return *this;
    }
    Cell(Cell&& other) noexcept
        : style(other.style), holds_(other.holds_), length_(other.length_), payload_(other.payload_) {
        other.holds_ = Holds::Nothing;
    }
    Cell& operator=(Cell&& other) noexcept;
    ~Cell() { release(); }

    bool exists() const { return style != kNoStyle; }
    bool hasContent() const;

    Value value() const;
    // The text the cell holds as its value; none for any other value.
    std::optional<QString> text() const;
    // That text's length, told from the record without a share of the text taken.
    std::optional<qsizetype> textLength() const;
    const std::shared_ptr<const Formula>& formula() const;
    const std::shared_ptr<const RichText>& runs() const;
    void setValue(Value v);
    void setFormula(std::shared_ptr<const Formula> f);
    void setRuns(std::shared_ptr<const RichText> r);

private:
    enum class Holds : std::uint8_t { Nothing, Number, Text, Flag, Date, Error, Content };
    union Payload {
        double number; // also a date's serial
        bool flag;
        ErrorValue error;
        QArrayData* text; // null for an empty text
        CellContent* content;
    };

    void release();
    // Takes a plain value into the record.
    void hold(Value&& v);
    void holdText(QString&& s);
    // The text held in the record: one more share of its block.
    QString heldText() const;
    CellContent& content();
    // Back to a plain value once no formula or character formats are left.
    void shrink();

    Holds holds_ : 8 = Holds::Nothing;
    // A text's length: its characters fill its block from the block's start.
    std::uint32_t length_ : 24 = 0;
    Payload payload_{};
};

struct RowData {
    std::vector<Cell> cells; // by column - 1, up to the last cell with a record
    // The cell of column `col` if it has a record; null otherwise.
    const Cell* cell(int col) const {
        if (col < 1 || col > static_cast<int>(cells.size())) return nullptr;
        const Cell& c = cells[size_t(col - 1)];
        return c.exists() ? &c : nullptr;
    }
    double height = -1; // points; negative: the standard height
    bool hidden = false;
    StyleId style = kNoStyle;
};

struct ColumnData {
    double width = -1; // character units as written; negative: the standard width
    // The millimetres a form meant the column to print at zoom 100, which its width only nears;
    // negative: none.
    double printMm = -1;
    bool hidden = false;
    StyleId style = kNoStyle;
};

// The cells, rows and columns of one sheet: sparse rows of cells, each holding an interned style.
// A cell's format is its own record's, else its row's, else its column's, else the sheet's.
class Grid {
public:
    const Cell* cell(CellPos p) const;
    // The record of a cell, made with the format the cell shows when it has none.
    Cell& cellRecord(CellPos p);
    StyleId styleId(CellPos p) const;

    const RowData* row(int r) const;
    RowData& rowRecord(int r);
    const ColumnData* column(int c) const;
    ColumnData& columnRecord(int c);
    // One past the last row and column that have records.
    int rowEnd() const { return static_cast<int>(rows_.size()) + 1; }
    int columnEnd() const { return static_cast<int>(columns_.size()) + 1; }

    StyleId sheetStyle() const { return sheetStyle_; }
    void setSheetStyle(StyleId s) { sheetStyle_ = s; }

    // Calls f(CellPos, Cell&) for each cell record inside `r`, row by row. f may change what a
    // cell holds but keeps its record (clearCell drops one).
    template <class F>
    void forEachCell(const Rect& r, F&& f) {
        visitCells(*this, r, f);
    }
    template <class F>
    void forEachCell(const Rect& r, F&& f) const {
        visitCells(*this, r, f);
    }

    // Moves the cells of columns [spanFirst, spanLast] at and below `first` down by `count` rows
    // (up and dropping the deleted ones when `count` is negative). Whole-row spans move the row
    // records too.
    void shiftRows(int first, int count, int spanFirst, int spanLast);
    void shiftColumns(int first, int count, int spanFirst, int spanLast);

    // The smallest rectangle holding every cell record; nullopt when there is none. Scans rows from
    // their ends, so a sheet of dense rows costs one step per row, and only after a change.
    std::optional<Rect> usedRect() const;

    // Drops the records of a cell that has no content, format or character runs left.
    void clearCell(CellPos p);

private:
    template <class Self, class F>
    static void visitCells(Self& self, const Rect& r, F& f) {
        const int rowLast = std::min(r.bottom, static_cast<int>(self.rows_.size()));
        for (int row = r.top; row <= rowLast; ++row) {
            auto* data = self.rows_[row - 1].get();
            if (!data) continue;
            const int colLast = std::min(r.right, static_cast<int>(data->cells.size()));
            for (int col = r.left; col <= colLast; ++col) {
                auto& c = data->cells[col - 1];
                if (c.exists()) f(CellPos{row, col}, c);
            }
        }
    }

    std::vector<std::unique_ptr<RowData>> rows_;
    std::vector<ColumnData> columns_;
    StyleId sheetStyle_ = 0;
    // The used rectangle as last found; every way to change a record forgets it.
    mutable std::optional<Rect> used_;
    mutable bool usedKnown_ = false;
};

} // namespace xl
