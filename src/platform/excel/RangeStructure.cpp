/*
 * Inserts, deletes, clears, copies and moves the cells of a range. Insert and Delete describe each
 * area as a SheetShift and hand it to shiftSheet, or to deleteRows for separate whole rows.
 * Copying takes a Snapshot of the source block with `take` and writes it with `paste`, which
 * PasteSpecial narrows to formats or values. Cutting goes through moveRows, which empties the
 * source before pasting, so the snapshot must hold the cells by then. Copy and Cut without a
 * destination just record the range in the application's clipboard, and a later Insert or
 * PasteSpecial reads it from there.
 */
#include "platform/error/VbError.h"
#include "platform/excel/Application.h"
#include "platform/excel/RangeOps.h"
#include "platform/excel/Structure.h"
#include <algorithm>

namespace xl {

namespace {

// Later areas first, so the shifts of one do not move the others.
std::vector<Rect> bottomUp(std::vector<Rect> areas) {
    std::sort(areas.begin(), areas.end(),
              [](const Rect& a, const Rect& b) { return a.top != b.top ? a.top > b.top : a.left > b.left; });
    return areas;
}

// Without an explicit direction the shape decides: a wide block moves cells along the rows.
bool shiftsRows(const Rect& a, int shift, bool insert) {
    // The order of these tests matters: an area that covers the whole sheet is both whole rows and
    // whole columns, and counts as rows.
    if (a.wholeRows()) return true;
    if (a.wholeColumns()) return false;
    // A square block goes along the rows too: B2:D3 (3 columns, 2 rows) and a single cell both
    // shift rows, while B2:B4 shifts columns.
    if (shift == 0) return a.columns() >= a.rows();
    return insert ? shift == xlShiftDown : shift == xlShiftUp;
}

// Describes one area as a shift: `first` and `count` lie along the axis that moves, the span
// limits it across that axis. Deleting B3:D4 along the rows gives first 3, count -2 and span 2 to
// 4, so columns outside B:D stay where they are.
SheetShift shiftFor(const Worksheet& sheet, const Rect& a, bool rows, bool insert) {
    SheetShift s;
    s.sheet = sheet.id();
    s.axis = rows ? SheetShift::Axis::Rows : SheetShift::Axis::Columns;
    s.first = rows ? a.top : a.left;
    const int n = rows ? a.rows() : a.columns();
    s.count = insert ? n : -n;
    s.spanFirst = rows ? a.left : a.top;
    s.spanLast = rows ? a.right : a.bottom;
    return s;
}

// Inserted cells take the format (and, for whole rows, the height) of the cells above or left.
void formatLikeNeighbour(Worksheet& sheet, const Rect& a, bool rows) {
    // Runs after the shift, when `a` is the new gap and the row above or column to the left has
    // not moved. An area at row 1 or column 1 has no such neighbour and is left as the shift made
    // it.
    Grid& g = sheet.grid();
    if (rows && a.top > 1) {
        const int above = a.top - 1;
        const RowData* src = g.row(above);
        if (!src) return;
        // Height and style are copied out, as are the cell styles below, so the writing loop does
        // not depend on `src` staying valid while rowRecord and cellRecord create records.
        const RowData model = RowData{{}, src->height, false, src->style};
        std::vector<std::pair<int, StyleId>> styles;
        // A row's cells are stored from column 1 at index 0, so the size of the vector is also the
        // last column that can have a record.
        const int last = std::min(a.right, static_cast<int>(src->cells.size()));
        for (int c = a.left; c <= last; ++c)
            if (src->cells[c - 1].exists()) styles.emplace_back(c, src->cells[c - 1].style);
        for (int r = a.top; r <= a.bottom; ++r) {
            if (a.wholeRows()) {
                RowData& row = g.rowRecord(r);
                row.height = model.height;
                row.style = model.style;
            }
            for (auto [c, style] : styles)
                g.cellRecord({r, c}).style = style;
        }
    } else if (!rows && a.left > 1) {
        const int left = a.left - 1;
        if (a.wholeColumns()) {
            if (const ColumnData* src = g.column(left)) {
                const ColumnData model = *src;
                for (int c = a.left; c <= a.right; ++c) {
                    ColumnData& col = g.columnRecord(c);
                    col.width = model.width;
                    col.printMm = model.printMm;
                    col.style = model.style;
                }
            }
        }
        // The styles are collected before any is written, so the walk over the left column never
        // meets records made by the loop that follows.
        std::vector<std::pair<int, StyleId>> styles;
        g.forEachCell(Rect{a.top, left, std::min(a.bottom, g.rowEnd() - 1), left},
                      [&](CellPos p, const Cell& c) { styles.emplace_back(p.row, c.style); });
        for (auto [r, style] : styles)
            for (int c = a.left; c <= a.right; ++c)
                g.cellRecord({r, c}).style = style;
    }
}

// The cells of a source block, taken before anything is written, so overlapping copies work.
// A block pasted onto another sheet is read in place: nothing written can change it.
struct Snapshot {
    Rect area;               // the cells taken
    Rect reach;              // the block as asked for: whole rows or columns reach past their last stored cell
    bool inPlace = false;    // the cells stay in the source sheet; `cells` is empty
    std::vector<Cell> cells; // row by row; records carry the style each cell shows
    // Merges and links are kept in source coordinates; paste moves them to the target.
    std::vector<Rect> merges;
    std::vector<HyperlinkData> links;
    std::vector<RowData> rows;       // heights and formats of whole rows
    std::vector<ColumnData> columns; // widths and formats of whole columns
};

// Takes the block `a` for paste. Whole rows and columns are cut down to the stored part of the
// sheet in `area`, while `reach` keeps the full block, so that paste can still clear merges and
// links beyond the stored cells.
Snapshot take(const Worksheet& sheet, Rect a, bool inPlace = false) {
    const Grid& g = sheet.grid();
    Snapshot s;
    s.reach = a;
    s.inPlace = inPlace;
    if (a.wholeRows()) {
        // Rows past the last stored one are standard rows; paste resets what stands there.
        for (int r = a.top; r <= std::min(a.bottom, g.rowEnd() - 1); ++r)
            s.rows.push_back(g.row(r) ? RowData{{}, g.row(r)->height, g.row(r)->hidden, g.row(r)->style} : RowData{});
        // At least one column is kept, so an empty sheet still gives an area that is not empty.
        // Rows whose cell vector is longer than the column end widen it further.
        a.right = std::max(1, g.columnEnd() - 1);
        for (int r = a.top; r <= std::min(a.bottom, g.rowEnd() - 1); ++r)
            if (g.row(r)) a.right = std::max(a.right, static_cast<int>(g.row(r)->cells.size()));
    }
    if (a.wholeColumns()) {
        for (int c = a.left; c <= std::min(a.right, g.columnEnd() - 1); ++c)
            s.columns.push_back(g.column(c) ? *g.column(c) : ColumnData{});
        a.bottom = std::max(1, g.rowEnd() - 1);
    }
    s.area = a;
    if (!inPlace) s.cells.reserve(size_t(a.rows()) * a.columns());
    for (int r = a.top; r <= a.bottom && !inPlace; ++r)
        for (int c = a.left; c <= a.right; ++c) {
            // Cells are pushed in row order without gaps, an empty one for a missing record: the
            // cell at (r, c) is found at (r - top) * columns + (c - left). Both paste and moveRows
            // rely on this.
            const Cell* cell = g.cell({r, c});
            Cell copy = cell ? *cell : Cell{};
            copy.style = g.styleId({r, c});
            s.cells.push_back(std::move(copy));
        }
    s.merges = sheet.merges().intersecting(s.reach);
    // A merged area that sticks out of the block is not taken; one copied in part would no longer
    // match the cells under it.
    std::erase_if(s.merges, [&](const Rect& m) { return !s.reach.contains(m); });
    for (const HyperlinkData& h : sheet.hyperlinks())
        if (s.reach.contains(h.anchor)) s.links.push_back(h);
    return s;
}

// Formats brings styles, merges, hyperlinks and the sizes of whole rows or columns but no
// contents; Values brings computed values and none of these.
enum class PasteWhat { All, Formats, Values };

// Writes the snapshot with its top left cell at `at`. Whatever would fall past the last row or
// column of the sheet is dropped. An in-place snapshot is read from `from` during the writing, so
// it must not be used when both sheets are the same.
void paste(const Snapshot& s, const Worksheet& from, Worksheet& to, CellPos at, PasteWhat what) {
    Grid& g = to.grid();
    const Grid& source = from.grid();
    const bool sameBook = from.Parent() == to.Parent();
    // By source style: its id in the target book, kNoStyle until first met.
    std::vector<StyleId> styleMap(sameBook ? 0 : from.styles().size(), kNoStyle);
    // Style ids belong to a book. Between books each source style is interned once, at its first
    // use, and later cells take the id from the map.
    auto mapStyle = [&](StyleId id) {
        if (sameBook || id == kNoStyle) return id;
        StyleId& mapped = styleMap[id];
        if (mapped == kNoStyle) mapped = to.styles().intern(from.styles()[id]);
        return mapped;
    };
    // Offsets from source to target; a block from row 5 pasted at row 2 has dr = -3.
    const int dr = at.row - s.area.top;
    const int dc = at.col - s.area.left;
    const Rect target{at.row, at.col, std::min(kMaxRows, at.row + s.area.rows() - 1),
                      std::min(kMaxColumns, at.col + s.area.columns() - 1)};
    const Rect reach{at.row, at.col, std::min(kMaxRows, at.row + s.reach.rows() - 1),
                     std::min(kMaxColumns, at.col + s.reach.columns() - 1)};
    if (what != PasteWhat::Values) {
        // Old merges go before the new ones come. One that touches the target at all is removed
        // entirely, including its part outside.
        to.merges().removeIntersecting(reach);
        for (Rect m : s.merges) {
            m.top += dr, m.bottom += dr, m.left += dc, m.right += dc;
            // A merge or link that would cross the sheet's edge is left out whole, not trimmed.
            if (m.bottom <= kMaxRows && m.right <= kMaxColumns) to.merges().add(m);
        }
        to.hyperlinks().eraseIf([&](const HyperlinkData& h) { return h.anchor.intersects(reach); });
        for (HyperlinkData h : s.links) {
            h.anchor = Rect{h.anchor.top + dr, h.anchor.left + dc, h.anchor.bottom + dr, h.anchor.right + dc};
            if (h.anchor.bottom <= kMaxRows && h.anchor.right <= kMaxColumns) to.hyperlinks().append(h);
        }
        // Height and style are assigned one by one, so the target row keeps its cells and its own
        // hidden state.
        for (size_t i = 0; i < s.rows.size() && at.row + int(i) <= kMaxRows; ++i) {
            RowData& row = g.rowRecord(at.row + int(i));
            row.height = s.rows[i].height;
            row.style = mapStyle(s.rows[i].style);
        }
        for (size_t i = 0; i < s.columns.size() && at.col + int(i) <= kMaxColumns; ++i) {
            ColumnData& col = g.columnRecord(at.col + int(i));
            col.width = s.columns[i].width;
            col.printMm = s.columns[i].printMm;
            col.style = mapStyle(s.columns[i].style);
        }
        // Resets target rows whose source rows were past the last stored one. Copying rows 5:10
        // with rows stored up to 7 puts three entries in `s.rows`; pasted at row 20, these fill 20
        // to 22 and the loop resets the stored ones among 23 to 25.
        for (int r = at.row + int(s.rows.size()); s.reach.wholeRows() && r <= std::min(reach.bottom, g.rowEnd() - 1);
             ++r)
            if (g.row(r)) {
                RowData& row = g.rowRecord(r);
                row.height = RowData{}.height;
                row.style = kNoStyle;
            }
        for (int c = at.col + int(s.columns.size());
             s.reach.wholeColumns() && c <= std::min(reach.right, g.columnEnd() - 1); ++c)
            if (g.column(c)) {
                ColumnData& col = g.columnRecord(c);
                col.width = ColumnData{}.width;
                col.printMm = ColumnData{}.printMm;
                col.style = kNoStyle;
            }
    }
    // Index into `s.cells`, in step with r and c. It advances in the loop header, so the
    // `continue` statements for skipped cells do not put it out of step.
    size_t i = 0;
    const Cell blank;
    // A whole paste is noticed in parts of rows that stay in cache while their formulas are
    // evaluated, instead of one pass over the whole block after it is written.
    constexpr int kRowsAPart = 256;
    Application& app = *to.Application();
    const bool inParts = what == PasteWhat::All;
    int partTop = target.top;
    for (int r = s.area.top; r <= s.area.bottom; ++r) {
        if (r + dr <= kMaxRows && what != PasteWhat::Values)
            g.rowRecord(r + dr).cells.reserve(std::min(kMaxColumns, s.area.right + dc));
        for (int c = s.area.left; c <= s.area.right; ++c, ++i) {
            const CellPos p{r + dr, c + dc};
            if (p.row > kMaxRows || p.col > kMaxColumns) continue;
            // A cell read in place is not copied: it carries the format it shows beside it.
            const Cell* stored = s.inPlace ? source.cell({r, c}) : &s.cells[i];
            const Cell& src = stored ? *stored : blank;
            const StyleId style = s.inPlace ? source.styleId({r, c}) : src.style;
            if (what == PasteWhat::Formats) {
                g.cellRecord(p).style = mapStyle(style);
                continue;
            }
            if (what == PasteWhat::Values) {
                Value v = src.value();
                // A formula is pasted as the value the source's application gives for it, asked
                // for at the source position.
                if (src.formula()) v = from.Application()->cellValue(from.id(), {r, c});
                to.setCellValue(p, v);
                continue;
            }
            // Without a style to bring and a record to overwrite, the cell is skipped, so sparse
            // blocks do not fill the target with blank records. An existing target cell is still
            // overwritten by an empty source cell.
            if (style == kNoStyle && !g.cell(p)) continue;
            if (src.formula())
                to.setCellFormula(p, src.formula(), src.value());
            else
                to.setCellValue(p, src.value());
            // Runs and style are both replaced after the content is set, so the target's former
            // format does not show through.
            Cell& dst = g.cellRecord(p);
            dst.setRuns(src.runs());
            dst.style = mapStyle(style);
        }
        const int written = std::min(r + dr, target.bottom);
        // Reports a part at 256 rows and the remainder at the last source row: 600 rows from row 1
        // go as 1-256, 257-512 and 513-600. When the sheet's edge clips the block, `written` stops
        // at the last target row, and the partTop test keeps that part from being reported twice.
        if (inParts && partTop <= written && (written - partTop + 1 == kRowsAPart || r == s.area.bottom)) {
            app.partWritten(to, Rect{partTop, target.left, written, target.right});
            partTop = written + 1;
        }
    }
    // blockWritten closes the parts reported above. Values are announced once as a whole block,
    // and formats alone change no content.
    if (inParts)
        app.blockWritten();
    else if (what != PasteWhat::Formats)
        app.contentChanged(to, target);
}

// Moves whole rows over the rows at `destination`, leaving them empty.
void moveRows(const Range& source, const Range& destination) {
    Worksheet& sheet = *source.Worksheet();
    const Rect& a = source.area();
    // Taken as a copy even for another sheet, because the source is cleared before the paste. This
    // is also what lets the destination overlap the cut rows.
    const Snapshot s = take(sheet, a);
    // A moved formula keeps pointing at the cells it pointed at, also from another sheet.
    Snapshot moved = s;
    const int dr = destination.Row() - a.top;
    const bool offSheet = destination.Worksheet() != &sheet;
    for (size_t i = 0; i < moved.cells.size(); ++i) {
        Cell& c = moved.cells[i];
        if (!c.formula()) continue;
        const int width = s.area.columns();
        // Turns the index back into a source position: with a width of 4 and an area starting at
        // row 5, column 1, index 6 is row 6, column 3.
        const CellPos at{s.area.top + int(i) / width, s.area.left + int(i) % width};
        // A count of 0 shifts no cells; the call serves to carry the formula from its old position
        // `at` to its new row with its references kept. A null result leaves the formula as it is.
        const SheetShift none{sheet.id(), SheetShift::Axis::Rows, 1, 0, 1, kMaxColumns};
        if (auto f = c.formula()->shifted(none, sheet.id(), at, {at.row + dr, at.col})) c.setFormula(f);
        if (!offSheet) continue;
        if (auto f = c.formula()->movedOffSheet(sheet.id())) c.setFormula(f);
    }
    // Must come before the paste, or it would wipe moved rows that land on the old ones. Clear
    // keeps heights, so the row records are reset after it.
    Range(&sheet, a).Clear();
    for (int r = a.top; r <= a.bottom; ++r)
        if (sheet.grid().row(r)) sheet.grid().rowRecord(r) = RowData{};
    Worksheet& to = *destination.Worksheet();
    // Whole rows start at column 1, whatever column the destination names.
    paste(moved, sheet, to, {destination.Row(), 1}, PasteWhat::All);
    // Names and pictures on the cut rows go with them.
    if (to.Parent() == sheet.Parent())
        for (DefinedName& n : sheet.Parent()->names())
            if (n.sheet == sheet.id() && n.area.top >= a.top && n.area.bottom <= a.bottom) {
                // A name moves when its area lies wholly within the cut rows; one that reaches
                // beyond them stays. With rows 5:6 moved to row 10, dr is 5 and a name on row 6
                // goes to row 11.
                n.sheet = to.id();
                n.area.top += dr;
                n.area.bottom += dr;
            }
    auto& pictures = sheet.pictures();
    for (auto it = pictures.begin(); it != pictures.end();) {
        if (it->anchor.row < a.top || it->anchor.row > a.bottom) {
            ++it;
            continue;
        }
        PictureData pic = *it;
        it = pictures.erase(it);
        pic.anchor.row += dr;
        to.pictures().push_back(pic);
    }
}

} // namespace

void Range::Insert(int shift) {
    sheetOf(*this);
    Application& app = *sheet_->Application();
    if (!app.clipboard.isNothing()) {
        // Inserting copied or cut cells.
        const Range source = app.clipboard;
        const bool cut = app.clipboardIsCut;
        // Emptied before the nested Insert below, which would otherwise find the clipboard filled
        // and take this branch again without end.
        app.clipboard = Range();
        const Rect& s = source.area();
        // The place has the size of the source, not of this range; this range gives just the top
        // left cell.
        const Rect place = s.wholeRows() ? Rect{Row(), 1, Row() + s.rows() - 1, kMaxColumns}
                                         : Rect{Row(), Column(), Row() + s.rows() - 1, Column() + s.columns() - 1};
        Range(sheet_, place).Insert(shift);
        Range moved = source;
        // The gap just opened may have pushed the source down. Rows 8:9 inserted at row 3 open 3:4
        // and now stand at 10:11, so the copy must read them there.
        if (source.Worksheet() == sheet_ && s.top >= place.top && s.wholeRows() == place.wholeRows())
            moved = source.Offset(s.wholeRows() || shiftsRows(place, shift, true) ? place.rows() : 0, 0);
        if (!cut) {
            moved.Copy(Range(sheet_, place));
            return;
        }
        moveRows(moved, Range(sheet_, place));
        // The cut rows go; references to them follow them to their new place.
        xl::Worksheet& from = *moved.Worksheet();
        // moveRows has emptied the rows but left them standing, so they are removed here.
        // `movedTo` is the row before this removal: rows 2:3 cut to row 6 have movedTo 6, though
        // they end at 4:5 once the old rows are gone.
        SheetShift removal = shiftFor(from, moved.area(), true, false);
        removal.movedToSheet = sheet_->id();
        removal.movedTo = place.top;
        shiftSheet(from, removal);
        return;
    }
    for (const Rect& a : bottomUp(areas_)) {
        const bool rows = shiftsRows(a, shift, true);
        // The shift comes first: `a` then names the new empty cells, which formatLikeNeighbour
        // fills.
        shiftSheet(*sheet_, shiftFor(*sheet_, a, rows, true));
        formatLikeNeighbour(*sheet_, a, rows);
    }
}

void Range::Delete(int shift) {
    sheetOf(*this);
    const std::vector<Rect> areas = bottomUp(areas_);
    // Whole rows apart from each other go in one pass instead of each moving all rows below it.
    const bool rowsApart = areas.size() > 1 &&
                           std::all_of(areas.begin(), areas.end(), [](const Rect& a) { return a.wholeRows(); }) &&
                           std::adjacent_find(areas.begin(), areas.end(), [](const Rect& lower, const Rect& upper) {
                               // The areas are sorted bottom up, so each pair is a lower area and
                               // the next one above. Rows 8:9 and 3:5 are apart, and so are 6:7
                               // and 3:5, which only touch; 6:7 and 3:6 share row 6 and go through
                               // the loop below.
                               return upper.bottom >= lower.top;
                           }) == areas.end();
    if (rowsApart) {
        deleteRows(*sheet_, areas);
        return;
    }
    for (const Rect& a : areas)
        shiftSheet(*sheet_, shiftFor(*sheet_, a, shiftsRows(a, shift, false), false));
}

void Range::ClearContents() {
    sheetOf(*this);
    for (const Rect& a : areas_) {
        // Visits stored cells and empties those with content, leaving records that carry just a
        // format alone. The application is told once per area instead of once per cell.
        sheet_->grid().forEachCell(a, [&](CellPos p, Cell& c) {
            if (c.hasContent()) sheet_->setCellValue(p, xl::Value{});
        });
        sheet_->Application()->contentChanged(*sheet_, a);
    }
}

void Range::ClearFormats() {
    sheetOf(*this);
    Grid& g = sheet_->grid();
    for (const Rect& a : areas_) {
        // Style 0 is given to the sheet and to cells that keep content, while rows and columns get
        // kNoStyle, meaning no style of their own.
        if (a.wholeRows() && a.wholeColumns()) g.setSheetStyle(0);
        if (a.wholeRows())
            for (int r = a.top; r <= std::min(a.bottom, g.rowEnd() - 1); ++r)
                if (g.row(r)) g.rowRecord(r).style = kNoStyle;
        if (a.wholeColumns())
            for (int c = a.left; c <= std::min(a.right, g.columnEnd() - 1); ++c)
                g.columnRecord(c).style = kNoStyle;
        // Empty cells lose their records altogether. They are gathered first because clearing them
        // during forEachCell would change the cells it is walking over.
        std::vector<CellPos> bare;
        g.forEachCell(a, [&](CellPos p, Cell& c) {
            c.setRuns(nullptr);
            if (c.hasContent())
                c.style = 0;
            else
                bare.push_back(p);
        });
        for (CellPos p : bare)
            g.clearCell(p);
        sheet_->merges().removeIntersecting(a);
    }
}

void Range::Clear() {
    // Contents go first: the emptied cells then count as bare in ClearFormats and their records
    // are dropped, where the other order would leave empty records behind. A link is removed if
    // its anchor touches any of the areas.
    ClearContents();
    ClearFormats();
    sheet_->hyperlinks().eraseIf([&](const HyperlinkData& h) {
        return std::any_of(areas_.begin(), areas_.end(), [&](const Rect& a) { return a.intersects(h.anchor); });
    });
}

void Range::Copy(const Range& destination) const {
    sheetOf(*this);
    sheetOf(destination);
    // Within one sheet the cells are copied out first, since the target may overlap them; for
    // another sheet they are read in place.
    const Snapshot s = take(*sheet_, area(), destination.Worksheet() != sheet_);
    paste(s, *sheet_, *destination.Worksheet(), {destination.Row(), destination.Column()}, PasteWhat::All);
}

void Range::Copy() const {
    sheetOf(*this);
    // No cell is read yet: a later paste takes the cells as they are at that time.
    sheet_->Application()->clipboard = *this;
    sheet_->Application()->clipboardIsCut = false;
}

void Range::PasteSpecial(int pasteWhat) {
    sheetOf(*this);
    const Range source = sheet_->Application()->clipboard;
    if (source.isNothing())
        throw vb::Error(vb::errApplicationDefined, QStringLiteral("Нет скопированных ячеек для вставки"));
    // Any code other than formats or values pastes everything. The clipboard is left filled, so
    // the same source can be pasted again.
    const PasteWhat what = pasteWhat == xlPasteFormats  ? PasteWhat::Formats
                           : pasteWhat == xlPasteValues ? PasteWhat::Values
                                                        : PasteWhat::All;
    const Snapshot s = take(*source.Worksheet(), source.area(), source.Worksheet() != sheet_);
    paste(s, *source.Worksheet(), *sheet_, {Row(), Column()}, what);
}

void Range::Cut(const Range& destination) const {
    sheetOf(*this);
    sheetOf(destination);
    const Rect& a = area();
    if (!a.wholeRows()) throw vb::Error(vb::errApplicationDefined, QStringLiteral("Вырезать можно только строки"));
    moveRows(*this, destination);
    // What read the cut cells reads them at their new place.
    SheetShift move = shiftFor(*sheet_, a, true, false);
    // Describes the cut as a removal with a new place: rows 5:6 cut to row 20 give first 5, count
    // -2 and movedTo 20. `emptied` marks that the rows were cleared and still stand, so the rows
    // below have not moved up.
    move.movedToSheet = destination.Worksheet()->id();
    move.movedTo = destination.Row();
    move.emptied = true;
    followEmptiedCells(*sheet_, move);
}

void Range::Cut() const {
    sheetOf(*this);
    if (!area().wholeRows()) throw vb::Error(vb::errApplicationDefined, QStringLiteral("Вырезать можно только строки"));
    // The rows stay in place until an Insert finds the clipboard marked as cut and moves them.
    sheet_->Application()->clipboard = *this;
    sheet_->Application()->clipboardIsCut = true;
}

} // namespace xl
