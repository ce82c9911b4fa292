#pragma once
#include "platform/excel/Formula.h"
#include <QString>
#include <vector>

namespace xl {

constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

// A rectangle of cells, corners included, 1-based.
struct Rect {
    int top = 1;
    int left = 1;
    int bottom = 1;
    int right = 1;
    bool operator==(const Rect&) const = default;
    int rows() const { return bottom - top + 1; }
    int columns() const { return right - left + 1; }
    bool contains(CellPos p) const { return p.row >= top && p.row <= bottom && p.col >= left && p.col <= right; }
    bool contains(const Rect& o) const {
        return o.top >= top && o.bottom <= bottom && o.left >= left && o.right <= right;
    }
    bool intersects(const Rect& o) const {
        return top <= o.bottom && o.top <= bottom && left <= o.right && o.left <= right;
    }
    bool wholeRows() const { return left == 1 && right == kMaxColumns; }
    bool wholeColumns() const { return top == 1 && bottom == kMaxRows; }
};

// "A", "Z", "AA" … for a column number, and back (0 when the text is no column name).
QString columnName(int col);
int columnNumber(const QString& letters);

// One rectangle as text: "A1", "$A$1:$B$2", "3:5", "$B:$D", or "R1C1" style.
QString rectAddress(const Rect& r, bool rowAbsolute = true, bool colAbsolute = true, bool r1c1 = false);

// Parses an A1 address of one sheet: cells "B3", blocks "A1:B2", rows "3:5", columns "B:D", with or
// without "$", and unions "A1:B2,D4". Raises vb::Error 1004 for anything else.
std::vector<Rect> parseAddress(const QString& address);

} // namespace xl
