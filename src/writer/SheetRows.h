#pragma once
// How the rows of a document fall on the sheets of its form: the heading rows, the content rows of
// the first and of every following sheet and the title-block rows under them. The page markers of
// an edit sheet, the carry-over of sections, the formings, the frames' inserted rows and lines and
// the turning back read this one table, so a sheet end is the same row for each of them. The cells
// of a title block inside those rows are named as the form draws them, and the group
// specification's following sheets, which wait for a caller, still name their rows themselves.
#include "writer/clsPelmar.h"

namespace sheetrows {

// A content or filler row is written 35 px high, the height nearest 26 pt that Excel and LibreOffice
// both hold exactly (either rounds a height to whole 96-dpi pixels), so the frame below prints
// where it is placed. Readers recognise a content row by the nominal 26 pt within their
// tolerances, so workbooks written with 26-pt rows still read.
inline constexpr double kContentRowPoints = 26.25;
inline constexpr double kNominalContentRowPoints = 26;
// The widest distance from the nominal height at which a reader still takes a row for content.
inline constexpr double kContentRowTolerance = 0.6;

enum class Form { A4, A3, GroupSpec };

struct SheetRows {
    Form form;
    int editHeadRows;     // heading rows at the top of the edit sheet
    int firstContentRows; // content rows of sheet 1
    int nextContentRows;  // content rows of every following sheet
    int noteColumn;       // the note column of the edit layout
    // The formed sheets: heading rows repeated on every sheet, the title-block rows under the
    // content of sheet 1 and of the following sheets.
    int formedHeadRows;
    int firstTitleRows;
    int nextTitleRows;
    // The row and columns of the formed heading that a following sheet repeats.
    int formedHeadRow;
    int formedFirstColumn;
    int formedLastColumn;

    // Edit sheet
    constexpr int firstContentRow() const { return editHeadRows + 1; }
    constexpr int lastRowOfSheet1() const { return editHeadRows + firstContentRows; }
    constexpr bool isSheetEnd(int row) const {
        return row >= lastRowOfSheet1() && (row - lastRowOfSheet1()) % nextContentRows == 0;
    }

    // The sheet (1, 2, …) that row r stands on.
    constexpr int sheetOfRow(int r) const {
        return r <= lastRowOfSheet1() ? 1 : (r - lastRowOfSheet1() - 1) / nextContentRows + 2;
    }
    // The first content row of the sheet that starts at row r or, when none does, of the next one.
    constexpr int sheetStartAtOrBelow(int r) const {
        if (r <= firstContentRow()) return firstContentRow();
        const int second = lastRowOfSheet1() + 1;
        if (r <= second) return second;
        return second + (r - second + nextContentRows - 1) / nextContentRows * nextContentRows;
    }

    // Formed sheet
    constexpr int formedFirstContentRow() const { return formedHeadRows + 1; }
    constexpr int formedLastContentRow() const { return formedHeadRows + firstContentRows; }
    constexpr int formedFirstSheetRows() const { return formedHeadRows + firstContentRows + firstTitleRows; }
    constexpr int formedNextSheetRows() const { return formedHeadRows + nextContentRows + nextTitleRows; }
};

inline constexpr SheetRows kA4{.form = Form::A4,
                               .editHeadRows = 1,
                               .firstContentRows = 22,
                               .nextContentRows = 29,
                               .noteColumn = 7,
                               .formedHeadRows = 1,
                               .firstTitleRows = 13,
                               .nextTitleRows = 5,
                               .formedHeadRow = 1,
                               .formedFirstColumn = 3,
                               .formedLastColumn = 26};
inline constexpr SheetRows kA3{.form = Form::A3,
                               .editHeadRows = 2,
                               .firstContentRows = clsPelmar::CONTENTROWS_TITA3,
                               .nextContentRows = clsPelmar::CONTENTROWS_NEXTA3,
                               .noteColumn = 11,
                               .formedHeadRows = 2,
                               .firstTitleRows = 12,
                               .nextTitleRows = 5,
                               .formedHeadRow = 1,
                               .formedFirstColumn = 3,
                               .formedLastColumn = 46};
inline constexpr SheetRows kGroupSpec{.form = Form::GroupSpec,
                                      .editHeadRows = 6,
                                      .firstContentRows = 8,
                                      .nextContentRows = 17,
                                      .noteColumn = 16,
                                      .formedHeadRows = 4,
                                      .firstTitleRows = 15,
                                      .nextTitleRows = 5,
                                      .formedHeadRow = 3,
                                      .formedFirstColumn = 1,
                                      .formedLastColumn = 32};

// A formed A4 or A3 sheet seen through its window of rows: a first sheet from its row 1, a following
// sheet from the sheet before's last row, so that the frame's rows stand at the same rows of every
// window: form 2 (eight rows of 5 mm) on a first sheet, form 2a (four rows) on the others, and the
// "Копировал" line as the window's last.
inline constexpr int kWindowRows = 36;
inline constexpr int kCopiedRow = kWindowRows;
inline constexpr int kTitleBlockRow = kCopiedRow - 8;
inline constexpr int kShortBlockRow = kCopiedRow - 4;
// Form 2's row under the "Лит.", "Лист" and "Листов" captions: the first sheet's sheet number, which
// the following sheets count from, and the sheet count.
inline constexpr int kSheetNumberRow = kTitleBlockRow + 4;
// The first row of the rows a first sheet's frame inserts under its content.
constexpr int firstTitleRow(const SheetRows& rows) {
    return rows.formedFirstSheetRows() - rows.firstTitleRows + 1;
}
// A following sheet in its window: its own first row (the heading) and its content rows.
inline constexpr int kWindowSheetRow = 2;
constexpr int windowFirstContentRow(const SheetRows& rows) {
    return kWindowSheetRow + rows.formedHeadRows;
}
constexpr int windowLastContentRow(const SheetRows& rows) {
    return windowFirstContentRow(rows) + rows.nextContentRows - 1;
}
static_assert(kA4.formedFirstSheetRows() == kWindowRows && kA4.formedNextSheetRows() + 1 == kWindowRows);
static_assert(kA3.formedFirstSheetRows() == kWindowRows && kA3.formedNextSheetRows() + 1 == kWindowRows);
static_assert(windowLastContentRow(kA4) + 1 == kShortBlockRow && windowLastContentRow(kA3) + 1 == kShortBlockRow);

// The rows of a document kind, by its edit or form code; nullptr for a sheet of no known kind.
constexpr const SheetRows* sheetRowsOf(int sod) {
    switch (sod) {
    case SPB_EDIT:
    case SPB_FORM:
        return &kGroupSpec;
    case VSA_EDIT:
    case VSA_FORM:
    case VPA_EDIT:
    case VPA_FORM:
    case VI_EDIT:
    case VI_FORM:
    case DP_EDIT:
    case DP_FORM:
    case VM_EDIT:
    case VM_FORM:
    case D27_EDIT:
    case D27_FORM:
        return &kA3;
    case SPA_EDIT:
    case SPA_FORM:
    case PE_EDIT_Z:
    case PE_EDIT:
    case PE_FORM:
        return &kA4;
    default:
        return sod >= VD_OP_EDIT && sod <= CHU1_FORM ? &kA4 : nullptr;
    }
}

// Edit layouts hold the lower code of each pair from the statements on; before them the list of
// elements has two edit layouts for its one form.
constexpr bool isEditCode(int sod) {
    return sod == SPA_EDIT || sod == SPB_EDIT || sod == PE_EDIT_Z || sod == PE_EDIT ||
           (sod >= VSA_EDIT && sod % 2 == 0);
}

// The rows of an edit sheet's kind; nullptr for a form or a sheet of no known kind.
constexpr const SheetRows* editRowsOf(int sod) {
    return isEditCode(sod) ? sheetRowsOf(sod) : nullptr;
}

} // namespace sheetrows
