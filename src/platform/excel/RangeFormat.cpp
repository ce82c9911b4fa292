/*
 * Reads and changes how cells look: number format, alignment, font and fill. Cells, rows, columns
 * and the sheet hold ids into the sheet's StyleTable, so a setter does not edit a style in place:
 * it copies the style, edits the copy, interns it and stores the id that comes back. Setters hand
 * a small edit to changeStyles, after adding the merged areas that reach out of the range; getters
 * look at the range's own areas. Font can also work on part of the text of the top-left cell, and
 * then it edits that cell's text runs and leaves its style alone.
 */
#include "platform/error/VbError.h"
#include "platform/excel/RangeOps.h"
#include "platform/excel/Workbook.h"
#include <climits>

namespace xl {

// Formatting an unset range raises the "object required" error here, where AutoFit and Find return
// quietly. The helpers below rely on this check and use the sheet without testing it again.
Worksheet& sheetOf(const Range& range) {
    if (range.isNothing() || range.areas().empty())
        throw vb::Error(vb::errObjectRequired, QStringLiteral("Диапазон не задан"));
    return *range.Worksheet();
}

// Adds the merged areas that lie partly outside the given ones, so that a format reaches the whole
// of a merged cell. With A1:B2 given and B2:C3 merged, B2:C3 is appended, and B2 is then covered
// twice.
std::vector<Rect> withMerges(const Worksheet& sheet, std::vector<Rect> areas) {
    if (sheet.merges().empty()) return areas;
    const size_t given = areas.size();
    // The loop stops at the areas given, so those appended are not looked up in turn. It goes by
    // index because push_back may move the vector's storage.
    for (size_t i = 0; i < given; ++i)
        for (const Rect& m : sheet.merges().outreaching(areas[i]))
            areas.push_back(m);
    return areas;
}

// Grows each area until no merged area crosses its edge. One pass may not do: with B2:C3 and C1:D1
// merged, A1:B2 first becomes A1:C3, which now touches C1:D1 and so becomes A1:D3. The last pass
// finds nothing to add and ends the loop.
std::vector<Rect> mergeBounds(const Worksheet& sheet, std::vector<Rect> areas) {
    for (Rect& a : areas) {
        bool grown = true;
        while (grown) {
            grown = false;
            for (const Rect& m : sheet.merges().intersecting(a)) {
                const Rect u{std::min(a.top, m.top), std::min(a.left, m.left), std::max(a.bottom, m.bottom),
                             std::max(a.right, m.right)};
                if (!(u == a)) {
                    a = u;
                    grown = true;
                }
            }
        }
    }
    return areas;
}

// Applies `change` to the areas at the level that holds the format: cells, rows, columns or the
// sheet. `change` must depend on the style alone, as its result is reused for other cells with the
// same id, and must give the same result when repeated, as a cell in two overlapping areas goes
// through it twice.
void changeStyles(Worksheet& sheet, const std::vector<Rect>& areas, const std::function<void(Style&)>& change) {
    StyleTable& table = sheet.styles();
    Grid& g = sheet.grid();
    // One cell, the most frequent case, needs no memo of the styles already changed.
    if (areas.size() == 1 && areas.front().rows() == 1 && areas.front().columns() == 1) {
        Cell& cell = g.cellRecord({areas.front().top, areas.front().left});
        // A copy, as other cells may hold the same id and must keep their look.
        Style s = table[cell.style];
        change(s);
        cell.style = table.intern(s);
        return;
    }
    // By style id, the id it changes to; kNoStyle until asked. Ids are dense, so a cell costs one index.
    std::vector<StyleId> memo(table.size(), kNoStyle);
    // Gives the id that a style id turns into, running `change` and the interning once for an id
    // and answering from the memo afterwards.
    auto remap = [&](StyleId id) {
        if (id < memo.size() && memo[id] != kNoStyle) return memo[id];
        Style s = table[id];
        change(s);
        const StyleId changed = table.intern(s);
        // Styles interned meanwhile may be asked about too.
        memo.resize(table.size(), kNoStyle);
        if (id < memo.size()) memo[id] = changed;
        return changed;
    };
    // Reaches recorded cells; the branches below see to the cells that merely show the format of
    // their row, column or sheet.
    auto remapCells = [&](const Rect& r) { g.forEachCell(r, [&](CellPos, Cell& c) { c.style = remap(c.style); }); };
    for (const Rect& a : areas) {
        if (a.wholeRows() && a.wholeColumns()) {
            // For the whole sheet the default changes first, then the columns and rows with a
            // style of their own, then the recorded cells. Columns and rows without one are left
            // so, and follow the sheet.
            g.setSheetStyle(remap(g.sheetStyle()));
            for (int c = 1; c < g.columnEnd(); ++c)
                if (g.column(c)->style != kNoStyle) g.columnRecord(c).style = remap(g.column(c)->style);
            for (int r = 1; r < g.rowEnd(); ++r)
                if (g.row(r) && g.row(r)->style != kNoStyle) g.rowRecord(r).style = remap(g.row(r)->style);
            remapCells(a);
        } else if (a.wholeRows()) {
            for (int r = a.top; r <= a.bottom; ++r) {
                // A row's style hides a column's, so cells where this row crosses a formatted
                // column get records before the row has its new style. If column C is bold and row
                // 5 is set to wrap, C5 is recorded as bold and then remapped to bold and wrapped;
                // without the record it would lose the bold.
                for (int c = 1; c < g.columnEnd(); ++c)
                    if (g.column(c)->style != kNoStyle) g.cellRecord({r, c});
                remapCells(Rect{r, 1, r, kMaxColumns});
                RowData& row = g.rowRecord(r);
                // A row without a style starts from the sheet's, so that the properties `change`
                // does not touch stay as they were.
                row.style = remap(row.style == kNoStyle ? g.sheetStyle() : row.style);
            }
        } else if (a.wholeColumns()) {
            for (int c = a.left; c <= a.right; ++c) {
                // Where a formatted row crosses the column, the row's style would go on hiding the
                // column's new one, so those cells get records of their own, which the next step
                // remaps.
                for (int r = 1; r < g.rowEnd(); ++r)
                    if (g.row(r) && g.row(r)->style != kNoStyle) g.cellRecord({r, c});
                remapCells(Rect{1, c, kMaxRows, c});
                ColumnData& col = g.columnRecord(c);
                col.style = remap(col.style == kNoStyle ? g.sheetStyle() : col.style);
            }
        } else {
            // What a cell without a record of its own or of its row shows, by column.
            std::vector<StyleId> columnStyles;
            columnStyles.reserve(size_t(a.right - a.left + 1));
            // Looked up once for the block, as the answer is the same for all of its rows.
            for (int c = a.left; c <= a.right; ++c) {
                const ColumnData* col = g.column(c);
                columnStyles.push_back(col && col->style != kNoStyle ? col->style : g.sheetStyle());
            }
            for (int r = a.top; r <= a.bottom; ++r) {
                // The row's records made in one allocation, and each found in place: a cell
                // without a record takes the style it shows, as Grid::cellRecord gives it.
                RowData& row = g.rowRecord(r);
                std::vector<Cell>& cells = row.cells;
                // Column c is kept at index c - 1, so a.right entries are enough. A longer row is
                // left as it is, since cutting it would drop cells to the right of the area.
                if (static_cast<int>(cells.size()) < a.right) cells.resize(static_cast<size_t>(a.right));
                for (int c = a.left; c <= a.right; ++c) {
                    Cell& cell = cells[static_cast<size_t>(c - 1)];
                    if (!cell.exists())
                        cell.style = row.style != kNoStyle ? row.style : columnStyles[size_t(c - a.left)];
                    cell.style = remap(cell.style);
                }
            }
        }
    }
}

// Shows `visit` the styles found in the areas until it returns false. The same style may be shown
// many times.
void visitStyles(const Worksheet& sheet, const std::vector<Rect>& areas,
                 const std::function<bool(const Style&)>& visit) {
    const StyleTable& table = sheet.styles();
    const Grid& g = sheet.grid();
    bool go = true;
    auto visitCells = [&](const Rect& r) {
        // forEachCell is not stopped from here, so after a false the remaining cells are passed
        // over without a call.
        g.forEachCell(r, [&](CellPos, const Cell& c) {
            if (go) go = visit(table[c.style]);
        });
    };
    for (const Rect& a : areas) {
        if (!go) return;
        if (a.wholeRows()) {
            const int last = std::min(a.bottom, g.rowEnd() - 1);
            // A row's own format is shown before its recorded cells, so that a formatted row
            // without cells counts too.
            for (int r = a.top; r <= last && go; ++r) {
                const RowData* row = g.row(r);
                go = visit(table[row && row->style != kNoStyle ? row->style : g.sheetStyle()]);
                visitCells(Rect{r, 1, r, kMaxColumns});
            }
            // Rows past the last record all look like the sheet, so one visit stands for them,
            // however many there are.
            if (go && a.bottom > last) go = visit(table[g.sheetStyle()]);
        } else if (a.wholeColumns()) {
            const int last = std::min(a.right, g.columnEnd() - 1);
            for (int c = a.left; c <= last && go; ++c) {
                const ColumnData* col = g.column(c);
                go = visit(table[col->style != kNoStyle ? col->style : g.sheetStyle()]);
                visitCells(Rect{1, c, kMaxRows, c});
            }
            // Likewise, one visit stands for the columns past the last record.
            if (go && a.right > last) go = visit(table[g.sheetStyle()]);
        } else {
            // Here blank cells count as well: styleId is asked for every position, so the cost
            // grows with the size of the block until `visit` returns false.
            for (int r = a.top; r <= a.bottom && go; ++r)
                for (int c = a.left; c <= a.right && go; ++c)
                    go = visit(table[g.styleId({r, c})]);
        }
    }
}

// Looks for a day, month, year, hour or second letter that is not quoted, escaped by a backslash
// or in brackets. "dd.mm.yyyy" is a date at its first letter; "[Red]0", "0 \"days\"" and "\\d0"
// are not, as their letters are passed over. An empty format gives false.
bool isDateFormat(const QString& numberFormat) {
    bool quoted = false;
    bool bracket = false;
    for (int i = 0; i < numberFormat.size(); ++i) {
        const QChar ch = numberFormat[i];
        if (ch == '"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (ch == '\\')
            ++i;
        else if (ch == '[')
            bracket = true;
        else if (ch == ']')
            bracket = false;
        else if (!bracket && QStringLiteral("dmyhsDMYHS").contains(ch))
            return true;
    }
    return false;
}

// ---- Range formats ----

namespace {

// Reads the areas as given: unlike `change`, it does not add the merged areas reaching out of
// them.
template <class T>
std::optional<T> common(const Range& r, std::function<T(const Style&)> get) {
    return commonStyleValue<T>(sheetOf(r), r.areas(), get);
}

// A merged cell is formatted as one cell, so touching a part of it formats all of it.
void change(const Range& r, const std::function<void(Style&)>& fn) {
    changeStyles(sheetOf(r), withMerges(sheetOf(r), r.areas()), fn);
}

} // namespace

std::optional<QString> Range::NumberFormat() const {
    return common<QString>(*this, [](const Style& s) { return s.numberFormat; });
}
void Range::setNumberFormat(const QString& v) {
    change(*this, [&](Style& s) { s.numberFormat = v; });
}
std::optional<int> Range::HorizontalAlignment() const {
    return common<int>(*this, [](const Style& s) { return s.horizontalAlignment; });
}
void Range::setHorizontalAlignment(int v) {
    change(*this, [&](Style& s) { s.horizontalAlignment = v; });
}
std::optional<int> Range::VerticalAlignment() const {
    return common<int>(*this, [](const Style& s) { return s.verticalAlignment; });
}
void Range::setVerticalAlignment(int v) {
    change(*this, [&](Style& s) { s.verticalAlignment = v; });
}
std::optional<bool> Range::WrapText() const {
    return common<bool>(*this, [](const Style& s) { return s.wrapText; });
}
void Range::setWrapText(bool v) {
    change(*this, [&](Style& s) { s.wrapText = v; });
}
std::optional<bool> Range::ShrinkToFit() const {
    return common<bool>(*this, [](const Style& s) { return s.shrinkToFit; });
}
void Range::setShrinkToFit(bool v) {
    change(*this, [&](Style& s) { s.shrinkToFit = v; });
}
std::optional<int> Range::Orientation() const {
    return common<int>(*this, [](const Style& s) { return s.orientation; });
}
// The constants are turned into angles before the range test, and the angle is what is stored:
// xlUpward reads back as 90. Any other value outside -90 to 90 throws before a cell is touched.
void Range::setOrientation(int degrees) {
    // The text-direction constants name the angles they stand for.
    if (degrees == xlHorizontal)
        degrees = 0;
    else if (degrees == xlUpward)
        degrees = 90;
    else if (degrees == xlDownward)
        degrees = -90;
    else if (degrees < -90 || degrees > 90)
        throw vb::Error(vb::errApplicationDefined, QStringLiteral("Недопустимый угол поворота текста"));
    change(*this, [&](Style& s) { s.orientation = degrees; });
}
std::optional<int> Range::IndentLevel() const {
    return common<int>(*this, [](const Style& s) { return s.indentLevel; });
}
void Range::setIndentLevel(int v) {
    change(*this, [&](Style& s) { s.indentLevel = v; });
}
std::optional<bool> Range::AddIndent() const {
    return common<bool>(*this, [](const Style& s) { return s.addIndent; });
}
void Range::setAddIndent(bool v) {
    change(*this, [&](Style& s) { s.addIndent = v; });
}
std::optional<int> Range::ReadingOrder() const {
    return common<int>(*this, [](const Style& s) { return s.readingOrder; });
}
void Range::setReadingOrder(int v) {
    // Checked first, so that a wrong value leaves the range unchanged.
    if (v != xlContext && v != xlLTR && v != xlRTL)
        throw vb::Error(vb::errApplicationDefined, QStringLiteral("Недопустимый порядок чтения"));
    change(*this, [&](Style& s) { s.readingOrder = v; });
}

xl::Font Range::Font() const {
    return xl::Font(*this);
}
// Callers count characters from 1, the runs from 0: a start of 5 becomes 4, and a start of 0 or
// less is taken as the first character.
xl::Characters Range::Characters(int start, int length) const {
    return xl::Characters(*this, std::max(start, 1) - 1, length);
}
xl::Interior Range::Interior() const {
    return xl::Interior(*this);
}

// ---- Font ----

Font::Font(const Range& range, int start, int length) : range_(range), start_(start), length_(length) {}

namespace {

// The runs of the top-left cell's text, made uniform from its style when it has none.
RichText runsOf(const Worksheet& sheet, CellPos p) {
    const Cell* c = sheet.grid().cell(p);
    if (c && c->runs()) return *c->runs();
    // The single run starts at 0, so code walking the runs needs no special case for plain text.
    return RichText{TextRun{0, sheet.styleAt(p).font}};
}

// Zero for a blank cell or one whose content is not text, which writeFont takes as nothing to
// format.
int textLength(const Worksheet& sheet, CellPos p) {
    const Cell* c = sheet.grid().cell(p);
    const std::optional<QString> text = c ? c->text() : std::nullopt;
    return text ? static_cast<int>(text->size()) : 0;
}

// Splits the runs at `pos` so that a run starts there.
void splitAt(RichText& runs, int pos) {
    // Runs starting at 0 and 10, split at 4, become 0, 4 and 10, the new one with the font of the
    // run it was cut from. A run that already starts at `pos` is enough.
    for (size_t i = 0; i < runs.size(); ++i) {
        if (runs[i].start == pos) return;
        // The last run has no stored end and counts as endless, so a split at the very end of the
        // text adds an empty run there, which writeFont drops.
        const int end = i + 1 < runs.size() ? runs[i + 1].start : INT_MAX;
        if (pos > runs[i].start && pos < end) {
            runs.insert(runs.begin() + i + 1, TextRun{pos, runs[i].font});
            return;
        }
    }
}

} // namespace

// A negative length means whole cells, read from their styles; otherwise the characters from
// `start` of the top-left cell are read from its runs. The result is empty when the runs touched
// differ in the property.
template <class T>
static std::optional<T> readFont(const Range& range, int start, int length, T (*get)(const FontFormat&)) {
    if (length < 0)
        return commonStyleValue<T>(sheetOf(range), range.areas(), [get](const Style& s) { return get(s.font); });
    const CellPos p{range.Row(), range.Column()};
    const RichText runs = runsOf(sheetOf(range), p);
    std::optional<T> value;
    // A length of 0 reads the character at `start`.
    const int end = start + std::max(length, 1);
    for (size_t i = 0; i < runs.size(); ++i) {
        const int runEnd = i + 1 < runs.size() ? runs[i + 1].start : INT_MAX;
        // Both spans exclude their end. For start 3 and length 2, `end` is 5, so runs at 0 and 4
        // both count, while a run starting at 5 does not.
        if (runEnd <= start || runs[i].start >= end) continue;
        const T v = get(runs[i].font);
        if (value && !(*value == v)) return std::nullopt;
        value = v;
    }
    return value;
}

// Follows the same rule as readFont: a negative length edits the styles of the whole range, any
// other edits the runs of the top-left cell. `fn` may run many times, once for a style or run it
// has to change.
static void writeFont(const Range& range, int start, int length, const std::function<void(FontFormat&)>& fn) {
    Worksheet& sheet = sheetOf(range);
    if (length < 0) {
        changeStyles(sheet, withMerges(sheet, range.areas()), [&](Style& s) { fn(s.font); });
        return;
    }
    const CellPos p{range.Row(), range.Column()};
    const int size = textLength(sheet, p);
    if (size == 0) return;
    const int first = std::clamp(start, 0, size);
    // The span is cut to the text: for 10 characters, start 8 and length 5 give 8 to 10. A length
    // of 0 gives an empty span, and no font is edited.
    const int end = std::clamp(start + length, first, size);
    RichText runs = runsOf(sheet, p);
    // Both ends are split before any edit, so that whole runs can be changed. In a plain text of
    // 10 characters, a span from 3 to 6 gives runs at 0, 3 and 6, and just the one at 3 is edited.
    splitAt(runs, first);
    splitAt(runs, end);
    for (size_t i = 0; i < runs.size(); ++i)
        if (runs[i].start >= first && runs[i].start < end) fn(runs[i].font);
    RichText merged;
    // Neighbours left with equal fonts are joined, so repeated edits do not pile up runs, and the
    // empty run at the end of the text goes.
    for (const TextRun& run : runs)
        if (run.start < size && (merged.empty() || !(merged.back().font == run.font))) merged.push_back(run);
    Cell& cell = sheet.grid().cellRecord(p);
    // A text wholly in the font of its style needs no runs, and runsOf makes them again from the
    // style. A single run in another font is kept, as the style does not tell of it.
    if (merged.size() == 1 && merged.front().font == sheet.styles()[cell.style].font)
        cell.setRuns(nullptr);
    else
        cell.setRuns(std::make_shared<const RichText>(std::move(merged)));
}

// For fields that stand alone; properties whose setters must touch other fields are written out
// below. The getter's lambda captures nothing because readFont takes a plain function pointer.
#define XL_FONT_PROPERTY(Type, Getter, Setter, field)                                                                  \
    std::optional<Type> Font::Getter() const {                                                                         \
        return readFont<Type>(range_, start_, length_, [](const FontFormat& f) -> Type { return f.field; });           \
    }                                                                                                                  \
    void Font::Setter(Type v) {                                                                                        \
        writeFont(range_, start_, length_, [v](FontFormat& f) { f.field = v; });                                       \
    }

std::optional<QString> Font::Name() const {
    return readFont<QString>(range_, start_, length_, [](const FontFormat& f) { return f.name; });
}
// Lets one edit set several fields in a single pass, so that whole-cell formatting interns the
// finished style and not one for each field.
void Font::change(const std::function<void(FontFormat&)>& edit) {
    writeFont(range_, start_, length_, edit);
}
void Font::setName(const QString& v) {
    writeFont(range_, start_, length_, [&v](FontFormat& f) { f.name = v; });
}
XL_FONT_PROPERTY(double, Size, setSize, size)
XL_FONT_PROPERTY(bool, Bold, setBold, bold)
XL_FONT_PROPERTY(bool, Italic, setItalic, italic)
XL_FONT_PROPERTY(int, Underline, setUnderline, underline)
XL_FONT_PROPERTY(bool, Strikethrough, setStrikethrough, strikethrough)
#undef XL_FONT_PROPERTY

void Font::setSubscript(bool v) {
    writeFont(range_, start_, length_, [v](FontFormat& f) {
        f.subscript = v;
        // Text cannot be both, so turning one on turns the other off; turning it off leaves the
        // other alone.
        if (v) f.superscript = false;
    });
}
std::optional<bool> Font::Subscript() const {
    return readFont<bool>(range_, start_, length_, [](const FontFormat& f) { return f.subscript; });
}
void Font::setSuperscript(bool v) {
    writeFont(range_, start_, length_, [v](FontFormat& f) {
        f.superscript = v;
        if (v) f.subscript = false;
    });
}
std::optional<bool> Font::Superscript() const {
    return readFont<bool>(range_, start_, length_, [](const FontFormat& f) { return f.superscript; });
}
std::optional<xl::Color> Font::Color() const {
    return readFont<xl::Color>(range_, start_, length_, [](const FontFormat& f) { return f.color; });
}
void Font::setColor(xl::Color v) {
    writeFont(range_, start_, length_, [v](FontFormat& f) { f.setColor(v); });
}
std::optional<int> Font::ColorIndex() const {
    return readFont<int>(range_, start_, length_, [](const FontFormat& f) {
        // Without an index of its own, the font reports the palette entry nearest to its colour,
        // so xlAutomatic is not what the caller gets from this branch test.
        return f.colorIndex != xlAutomatic ? f.colorIndex : nearestPaletteIndex(f.color);
    });
}
void Font::setColorIndex(int v) {
    writeFont(range_, start_, length_, [v](FontFormat& f) { f.setColorIndex(v); });
}
std::optional<int> Font::ThemeColor() const {
    return readFont<int>(range_, start_, length_, [](const FontFormat& f) { return f.themeColor; });
}
void Font::setThemeColor(int v) {
    writeFont(range_, start_, length_, [v](FontFormat& f) { f.setThemeColor(v); });
}
std::optional<double> Font::TintAndShade() const {
    return readFont<double>(range_, start_, length_, [](const FontFormat& f) { return f.tintAndShade; });
}
void Font::setTintAndShade(double v) {
    writeFont(range_, start_, length_, [v](FontFormat& f) { f.setTintAndShade(v); });
}

// ---- Interior ----

Interior::Interior(const Range& range) : range_(range) {}

std::optional<xl::Color> Interior::Color() const {
    // Without a pattern the cell shows no fill, so it reads as white whatever colour is stored.
    return common<xl::Color>(
        range_, [](const Style& s) { return s.interior.pattern == xlPatternNone ? kWhite : s.interior.color; });
}
void Interior::setColor(xl::Color v) {
    change(range_, [v](Style& s) {
        s.interior.color = v;
        // Drops the old index, which would otherwise be reported for the new colour; ColorIndex
        // then works out the nearest one.
        s.interior.colorIndex = xlNone;
        // A colour needs a pattern to show, so an unfilled cell becomes solid, while an existing
        // pattern is kept.
        if (s.interior.pattern == xlPatternNone) s.interior.pattern = xlSolid;
    });
}
std::optional<int> Interior::ColorIndex() const {
    return common<int>(range_, [](const Style& s) {
        // The pattern is tested first: xlNone in the colorIndex field means that the colour was
        // given directly, not that there is no fill.
        if (s.interior.pattern == xlPatternNone) return xlNone;
        return s.interior.colorIndex != xlNone ? s.interior.colorIndex : nearestPaletteIndex(s.interior.color);
    });
}
void Interior::setColorIndex(int v) {
    change(range_, [v](Style& s) {
        // Either constant removes the fill as a whole, with its pattern and tints, not just the
        // colour.
        if (v == xlNone || v == xlAutomatic) {
            s.interior = InteriorFormat{};
            return;
        }
        s.interior.color = paletteColor(v);
        s.interior.colorIndex = v;
        if (s.interior.pattern == xlPatternNone) s.interior.pattern = xlSolid;
    });
}
std::optional<int> Interior::Pattern() const {
    return common<int>(range_, [](const Style& s) { return s.interior.pattern; });
}
void Interior::setPattern(int v) {
    change(range_, [v](Style& s) {
        // Clearing the pattern also forgets colours and tints, so a pattern set later starts from
        // the defaults.
        if (v == xlPatternNone)
            s.interior = InteriorFormat{};
        else
            s.interior.pattern = v;
    });
}
std::optional<double> Interior::TintAndShade() const {
    return common<double>(range_, [](const Style& s) { return s.interior.tintAndShade; });
}
void Interior::setTintAndShade(double v) {
    // Unlike a colour, a tint does not turn on a pattern: on an unfilled cell it is stored, and
    // Color still reads white.
    change(range_, [v](Style& s) { s.interior.tintAndShade = v; });
}
std::optional<int> Interior::PatternColorIndex() const {
    return common<int>(range_, [](const Style& s) { return s.interior.patternColorIndex; });
}
void Interior::setPatternColorIndex(int v) {
    change(range_, [v](Style& s) { s.interior.patternColorIndex = v; });
}
std::optional<double> Interior::PatternTintAndShade() const {
    return common<double>(range_, [](const Style& s) { return s.interior.patternTintAndShade; });
}
void Interior::setPatternTintAndShade(double v) {
    change(range_, [v](Style& s) { s.interior.patternTintAndShade = v; });
}

} // namespace xl
