#pragma once
// The pages of an edit layout as its page markers count them; the carry-over of sections lands
// rows on the same sheet starts.
#include <optional>

struct PageGeometry {
    int firstRow;     // first content row: the row under the heading rows
    int lastRowPage1; // last row of sheet 1
    int rowsPerPage;  // rows of every further sheet
    int noteColumn;

    // The first content row of the sheet that holds row r or, when r is none, of the next one.
    int sheetStartAtOrBelow(int r) const {
        if (r <= firstRow) return firstRow;
        const int second = lastRowPage1 + 1;
        if (r <= second) return second;
        return second + (r - second + rowsPerPage - 1) / rowsPerPage * rowsPerPage;
    }
    // The sheet (1, 2, …) that row r stands on.
    int sheetOf(int r) const { return r <= lastRowPage1 ? 1 : (r - lastRowPage1 - 1) / rowsPerPage + 2; }
};

// The page geometry of an edit layout by its document-state code; none for a sheet of no known kind.
std::optional<PageGeometry> pageGeometryOf(int sod);
