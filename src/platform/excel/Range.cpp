/*
 * Reads and writes the cells, sizes and merges of a worksheet through a sheet pointer and a list
 * of rectangles. The addressing methods work out new rectangles and pass them to the constructor,
 * whose bounds check throws for one that leaves the sheet. Value and formula methods share
 * file-local helpers that tell computed cells from stored ones and typed text from other values.
 * Single-cell reads and position sums look at the first area, while setValue, the formula setters
 * and the size setters walk the whole list. Code that writes cell content calls contentChanged
 * after an area's cells are in place, not once per cell.
 */
#include "platform/excel/Range.h"
#include "platform/error/VbError.h"
#include "platform/excel/Application.h"
#include "platform/excel/RangeOps.h"
#include "platform/excel/ValueTyping.h"
#include <QStringList>

namespace xl {

namespace {

[[noreturn]] void refuse(const QString& what) {
    throw vb::Error(vb::errApplicationDefined, what);
}

// Returns the rectangle unchanged so that it can be used inside an expression. Rows and columns
// count from 1, and a rectangle with its ends reversed is refused like one beyond the sheet, which
// is how Resize(0, 1) fails: its bottom would be top - 1.
Rect checked(const Rect& r) {
    if (r.top < 1 || r.left < 1 || r.bottom > kMaxRows || r.right > kMaxColumns || r.top > r.bottom || r.left > r.right)
        refuse(QStringLiteral("Диапазон выходит за пределы листа"));
    return r;
}

// The text of a cell that holds no formula. Numbers get 15 significant digits, so 0.1 + 0.2 reads
// 0.3; a date gives its serial number, not a formatted date. An empty value falls through to a
// null string.
QString constantText(const Value& v) {
    if (auto d = std::get_if<double>(&v)) return QString::number(*d, 'g', 15);
    if (auto s = std::get_if<QString>(&v)) return *s;
    if (auto b = std::get_if<bool>(&v)) return *b ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (auto d = std::get_if<DateValue>(&v)) return QString::number(d->serial, 'g', 15);
    if (auto e = std::get_if<ErrorValue>(&v)) return errorText(*e);
    return {};
}

} // namespace

// Every area is checked here, so methods that build shifted rectangles need no bounds check of
// their own. An empty list passes the loop, but area() reads the first element and needs at least
// one.
Range::Range(xl::Worksheet* sheet, std::vector<Rect> areas) : sheet_(sheet), areas_(std::move(areas)) {
    for (const Rect& a : areas_)
        checked(a);
}

// The indexes count from the top-left cell and are not limited to the range: for a range starting
// at C3, Cells(1, 1) is C3 and Cells(0, 1) is C2. Only the edge of the sheet stops them.
Range Range::Cells(int row, int col) const {
    sheetOf(*this);
    return Range(sheet_, checked(Rect{area().top + row - 1, area().left + col - 1, area().top + row - 1,
                                      area().left + col - 1}));
}

Range Range::Offset(int rows, int cols) const {
    sheetOf(*this);
    std::vector<Rect> moved;
    for (const Rect& a : areas_)
        moved.push_back(Rect{a.top + rows, a.left + cols, a.bottom + rows, a.right + cols});
    return Range(sheet_, std::move(moved));
}

Range Range::Resize(int rows, int cols) const {
    sheetOf(*this);
    return Range(sheet_, Rect{area().top, area().left, area().top + rows - 1, area().left + cols - 1});
}

Range Range::SubRange(const QString& address) const {
    sheetOf(*this);
    std::vector<Rect> areas;
    // Both corners shift by the first area's origin less one. A whole-column or whole-row address
    // would run off the sheet if shifted, so its far end is this area's own: "B:B" within C3:E10
    // gives D3:D10.
    for (const Rect& a : parseAddress(address))
        areas.push_back(Rect{a.top + area().top - 1, a.left + area().left - 1,
                             a.wholeColumns() ? area().bottom : a.bottom + area().top - 1,
                             a.wholeRows() ? area().right : a.right + area().left - 1});
    return Range(sheet_, std::move(areas));
}

Range Range::EntireRow() const {
    sheetOf(*this);
    std::vector<Rect> rows;
    for (const Rect& a : areas_)
        rows.push_back(Rect{a.top, 1, a.bottom, kMaxColumns});
    return Range(sheet_, std::move(rows));
}

Range Range::EntireColumn() const {
    sheetOf(*this);
    std::vector<Rect> cols;
    for (const Rect& a : areas_)
        cols.push_back(Rect{1, a.left, kMaxRows, a.right});
    return Range(sheet_, std::move(cols));
}

Range Range::Rows(int index) const {
    sheetOf(*this);
    const int r = area().top + index - 1;
    return Range(sheet_, Rect{r, area().left, r, area().right});
}

Range Range::Columns(int index) const {
    sheetOf(*this);
    const int c = area().left + index - 1;
    return Range(sheet_, Rect{area().top, c, area().bottom, c});
}

// Areas that overlap are counted once for each, and the product is taken in 64 bits so that long
// sides cannot overflow an int. MergeCells compares its own sum with this one.
long long Range::Count() const {
    long long n = 0;
    for (const Rect& a : areas_)
        n += static_cast<long long>(a.rows()) * a.columns();
    return n;
}

QString Range::Address(bool rowAbsolute, bool colAbsolute, int referenceStyle) const {
    QStringList parts;
    for (const Rect& a : areas_)
        parts << rectAddress(a, rowAbsolute, colAbsolute, referenceStyle == xlR1C1);
    return parts.join(',');
}

// ---- Values ----

namespace {

// A cell absent from the grid reads as empty. A formula's value is asked of the application, not
// taken from the cell. With datesAsDates, a plain number under a date format becomes a date;
// without it, a stored date becomes its serial number, which is the difference between Value and
// Value2.
Value cellValue(const Worksheet& sheet, CellPos p, bool datesAsDates) {
    const Cell* c = sheet.grid().cell(p);
    if (!c) return Value{};
    Value v = c->formula() ? sheet.Application()->cellValue(sheet.id(), p) : c->value();
    if (datesAsDates) {
        if (auto d = std::get_if<double>(&v); d && isDateFormat(sheet.styleAt(p).numberFormat)) return DateValue{*d};
    } else if (auto d = std::get_if<DateValue>(&v)) {
        return d->serial;
    }
    return v;
}

// Takes the first area only and holds an entry for every cell in it, absent ones included, so a
// whole column makes an array as long as the sheet.
ValueArray blockValues(const Range& r, bool datesAsDates) {
    sheetOf(r);
    const Rect& a = r.area();
    ValueArray out(a.rows(), a.columns());
    for (int i = 1; i <= a.rows(); ++i)
        for (int j = 1; j <= a.columns(); ++j)
            out(i, j) = cellValue(*r.Worksheet(), {a.top + i - 1, a.left + j - 1}, datesAsDates);
    return out;
}

// Text goes through writeText, which interprets it as typed input; other values are stored as they
// are. A date also needs showAsDate, since the stored value alone does not set how the cell is
// displayed.
void writeValue(Worksheet& sheet, CellPos p, const Value& v) {
    if (auto text = std::get_if<QString>(&v)) {
        sheet.writeText(p, *text);
    } else {
        sheet.setCellValue(p, v);
        if (std::holds_alternative<DateValue>(v)) sheet.showAsDate(p);
    }
}

} // namespace

xl::Value Range::Value() const {
    sheetOf(*this);
    return cellValue(*sheet_, {Row(), Column()}, true);
}

xl::Value Range::Value2() const {
    sheetOf(*this);
    return cellValue(*sheet_, {Row(), Column()}, false);
}

ValueArray Range::Values() const {
    return blockValues(*this, true);
}
ValueArray Range::Values2() const {
    return blockValues(*this, false);
}

void Range::setValue(const xl::Value& v) {
    sheetOf(*this);
    for (const Rect& a : areas_) {
        // Emptying goes through the grid's own cells instead of the row and column loops below,
        // which would call the sheet for each position of the area.
        if (isEmpty(v)) {
            sheet_->grid().forEachCell(a, [&](CellPos p, Cell&) { sheet_->setCellValue(p, v); });
        } else {
            for (int r = a.top; r <= a.bottom; ++r)
                for (int c = a.left; c <= a.right; ++c)
                    writeValue(*sheet_, {r, c}, v);
        }
        sheet_->Application()->contentChanged(*sheet_, a);
    }
}

// Fills the first area, whose size decides what is written: array entries beyond it are ignored
// and cells beyond the array become #N/A. A 2 by 2 array put into three rows and two columns
// leaves #N/A in the third row.
void Range::setValues(const ValueArray& values) {
    sheetOf(*this);
    const Rect& a = area();
    for (int i = 1; i <= a.rows(); ++i)
        for (int j = 1; j <= a.columns(); ++j) {
            const CellPos p{a.top + i - 1, a.left + j - 1};
            if (i <= values.rows() && j <= values.columns())
                writeValue(*sheet_, p, values(i, j));
            else
                sheet_->setCellValue(p, ErrorValue::NA);
        }
    sheet_->Application()->contentChanged(*sheet_, a);
}

// ---- Formulas ----

QString Range::Formula() const {
    sheetOf(*this);
    const CellPos p{Row(), Column()};
    const Cell* c = sheet_->grid().cell(p);
    if (!c) return {};
    // The A1 form needs the cell's position, because relative references are spelled from where
    // the formula stands; the R1C1 form below does without it.
    if (c->formula()) return c->formula()->toA1(sheet_->id(), p, *sheet_->Application());
    return constantText(c->value());
}

QString Range::FormulaR1C1() const {
    sheetOf(*this);
    const Cell* c = sheet_->grid().cell({Row(), Column()});
    if (!c) return {};
    if (c->formula()) return c->formula()->toR1C1(sheet_->id(), *sheet_->Application());
    return constantText(c->value());
}

bool Range::HasFormula() const {
    sheetOf(*this);
    const Cell* c = sheet_->grid().cell({Row(), Column()});
    return c && c->formula();
}

namespace {

// A formula written into a block is parsed once for its first cell; being position-independent,
// the same parse serves every cell.
void writeFormula(const Range& r, const QString& text, EntryForm form) {
    sheetOf(r);
    Worksheet& sheet = *r.Worksheet();
    Application& app = *sheet.Application();
    for (const Rect& a : r.areas()) {
        const CellPos first{a.top, a.left};
        // The first cell's format decides for the whole area, even where other cells have another
        // format.
        const bool textFormat = sheet.styleAt(first).numberFormat == QLatin1String("@");
        // Only text starting with "=" in a cell not formatted as text is parsed as R1C1; anything
        // else goes through typeEntry, which may give a constant instead of a formula.
        const CellEntry entry = form == EntryForm::FormulaR1C1 && !textFormat && text.startsWith(u'=')
                                    ? CellEntry{{}, sheet.parsedR1C1(text)}
                                    : typeEntry(text, textFormat, form, sheet.id(), first, app);
        for (int row = a.top; row <= a.bottom; ++row)
            for (int col = a.left; col <= a.right; ++col) {
                // With =A1 written into B1:B3, the shared parse reads as =A2 in B2 and =A3 in B3.
                // Each formula is set with an empty value.
                if (entry.formula)
                    sheet.setCellFormula({row, col}, entry.formula, Value{});
                else
                    sheet.setCellValue({row, col}, entry.value);
            }
        app.contentChanged(sheet, a);
    }
}

} // namespace

void Range::setFormula(const QString& text) {
    writeFormula(*this, text, EntryForm::FormulaA1);
}
void Range::setFormulaR1C1(const QString& text) {
    writeFormula(*this, text, EntryForm::FormulaR1C1);
}

// ---- Sizes ----

std::optional<double> Range::ColumnWidth() const {
    sheetOf(*this);
    std::optional<double> width;
    for (const Rect& a : areas_)
        for (int c = a.left; c <= a.right; ++c) {
            const ColumnData* col = sheet_->grid().column(c);
            const double w = col && col->width >= 0 ? col->width : sheet_->StandardWidth();
            if (width && *width != w) return std::nullopt;
            width = w;
            // The first column past the recorded ones is still read, so that the standard width
            // takes part in the comparison: with columnEnd() at 5, a longer range stops after
            // column 5.
            if (c >= sheet_->grid().columnEnd()) break; // the rest are standard
        }
    return width;
}

void Range::setColumnWidth(double v) {
    sheetOf(*this);
    if (v < 0 || v > 255) refuse(QStringLiteral("Недопустимая ширина столбца"));
    for (const Rect& a : areas_)
        for (int c = a.left; c <= a.right; ++c) {
            ColumnData& col = sheet_->grid().columnRecord(c);
            col.width = v;
            // A new width drops the printed millimetres set for the old one. This is why
            // setColumnWidthMm sets the width first and the millimetres after it.
            col.printMm = -1;
        }
}

void Range::setColumnWidthMm(double v, double printMm) {
    setColumnWidth(v);
    for (const Rect& a : areas_)
        for (int c = a.left; c <= a.right; ++c)
            sheet_->grid().columnRecord(c).printMm = printMm;
}

std::optional<double> Range::RowHeight() const {
    sheetOf(*this);
    std::optional<double> height;
    for (const Rect& a : areas_)
        for (int r = a.top; r <= a.bottom; ++r) {
            const RowData* row = sheet_->grid().row(r);
            const double h = row && row->height >= 0 ? row->height : sheet_->StandardHeight();
            if (height && *height != h) return std::nullopt;
            height = h;
            if (r >= sheet_->grid().rowEnd()) break;
        }
    return height;
}

void Range::setRowHeight(double v) {
    sheetOf(*this);
    if (v < 0 || v > 409.5) refuse(QStringLiteral("Недопустимая высота строки"));
    for (const Rect& a : areas_) {
        // For whole columns the height becomes the sheet's standard, and only rows below rowEnd()
        // get it written individually: with rowEnd() at 11, rows 1 to 10. Otherwise rowRecord
        // would be called for every row of the sheet.
        if (a.wholeColumns()) sheet_->setStandardHeight(v);
        const int last = a.wholeColumns() ? std::min(a.bottom, sheet_->grid().rowEnd() - 1) : a.bottom;
        for (int r = a.top; r <= last; ++r)
            sheet_->grid().rowRecord(r).height = v;
    }
}

std::optional<bool> Range::Hidden() const {
    sheetOf(*this);
    std::optional<bool> hidden;
    for (const Rect& a : areas_) {
        if (!a.wholeRows() && !a.wholeColumns()) refuse(QStringLiteral("Скрыть можно только строки или столбцы"));
        // Rows are tested first, so an area covering the whole sheet is judged by its rows;
        // setHidden chooses in the same order.
        const bool rows = a.wholeRows();
        for (int i = rows ? a.top : a.left; i <= (rows ? a.bottom : a.right); ++i) {
            const bool h = rows ? (sheet_->grid().row(i) && sheet_->grid().row(i)->hidden)
                                : (sheet_->grid().column(i) && sheet_->grid().column(i)->hidden);
            if (hidden && *hidden != h) return std::nullopt;
            hidden = h;
            if (i >= (rows ? sheet_->grid().rowEnd() : sheet_->grid().columnEnd())) break;
        }
    }
    return hidden;
}

void Range::setHidden(bool v) {
    sheetOf(*this);
    for (const Rect& a : areas_) {
        if (a.wholeRows()) {
            for (int r = a.top; r <= a.bottom; ++r)
                sheet_->grid().rowRecord(r).hidden = v;
        } else if (a.wholeColumns()) {
            for (int c = a.left; c <= a.right; ++c)
                sheet_->grid().columnRecord(c).hidden = v;
        } else {
            refuse(QStringLiteral("Скрыть можно только строки или столбцы"));
        }
    }
}

// Adds up the widths of the columns before the first area, so a range in column A gives 0. The
// cost grows with the distance from the sheet's edge.
double Range::Left() const {
    sheetOf(*this);
    double x = 0;
    for (int c = 1; c < area().left; ++c)
        x += sheet_->columnWidthPoints(c);
    return x;
}

double Range::Top() const {
    sheetOf(*this);
    double y = 0;
    for (int r = 1; r < area().top; ++r)
        y += sheet_->rowHeightPoints(r);
    return y;
}

double Range::Width() const {
    sheetOf(*this);
    double w = 0;
    for (int c = area().left; c <= area().right; ++c)
        w += sheet_->columnWidthPoints(c);
    return w;
}

double Range::Height() const {
    sheetOf(*this);
    double h = 0;
    for (int r = area().top; r <= area().bottom; ++r)
        h += sheet_->rowHeightPoints(r);
    return h;
}

// ---- Merging ----

std::optional<bool> Range::MergeCells() const {
    sheetOf(*this);
    long long covered = 0;
    for (const Rect& a : areas_)
        for (const Rect& m : sheet_->merges().intersecting(a)) {
            const Rect i{std::max(a.top, m.top), std::max(a.left, m.left), std::min(a.bottom, m.bottom),
                         std::min(a.right, m.right)};
            covered += static_cast<long long>(i.rows()) * i.columns();
        }
    if (covered == 0) return false;
    if (covered == Count()) return true;
    return std::nullopt;
}

void Range::setMergeCells(bool v) {
    if (v)
        Merge();
    else
        UnMerge();
}

void Range::Merge(bool across) {
    sheetOf(*this);
    // Across, each row is merged on its own: an area already merged in one row widens that row
    // alone, not every row of the range.
    std::vector<Rect> targets;
    if (across) {
        for (const Rect& a : areas_)
            for (int r = a.top; r <= a.bottom; ++r)
                targets.push_back(Rect{r, a.left, r, a.right});
    } else {
        targets = areas_;
    }
    targets = mergeBounds(*sheet_, std::move(targets));
    for (const Rect& t : targets) {
        // Old merges go before the new one is added, so that merges never overlap. A single-cell
        // target stops after this step and so ends up unmerged.
        sheet_->merges().removeIntersecting(t);
        if (t.rows() * static_cast<long long>(t.columns()) < 2) continue;
        // The first value in reading order goes to the top-left cell; the others go. A top-left
        // cell with content is that first value and stays as it is.
        const CellPos topLeft{t.top, t.left};
        bool found = false;
        std::optional<xl::Value> kept;
        // With A1 empty, B1 holding 5 and C1 holding 7, merging A1:C1 keeps 5, empties both cells
        // and then writes 5 to A1. The test for the top-left cell relies on the walk reaching it
        // before the others.
        sheet_->grid().forEachCell(t, [&](CellPos p, Cell& c) {
            if (!c.hasContent()) return;
            if (p == topLeft) {
                found = true;
                return;
            }
            // A formula moves as its computed value, not as a formula, and must be read before the
            // cell is emptied below.
            if (!found) kept = c.formula() ? sheet_->Application()->cellValue(sheet_->id(), p) : c.value();
            found = true;
            sheet_->setCellValue(p, xl::Value{});
        });
        if (kept) sheet_->setCellValue(topLeft, *kept);
        sheet_->merges().add(t);
        sheet_->Application()->contentChanged(*sheet_, t);
    }
}

// Cell contents are not touched, so a value that Merge moved to the top-left cell stays there.
void Range::UnMerge() {
    sheetOf(*this);
    for (const Rect& a : areas_)
        sheet_->merges().removeIntersecting(a);
}

// Looks only at the range's top-left cell, and gives that single cell when it is in no merge.
Range Range::MergeArea() const {
    sheetOf(*this);
    if (const Rect* m = sheet_->mergeAt({Row(), Column()})) return Range(sheet_, *m);
    return Cells(1, 1);
}

// ---- Selection ----

void Range::Select() const {
    sheetOf(*this);
    sheet_->Activate();
    sheet_->view().activeCell = {Row(), Column()};
    // The view keeps one rectangle, so of several areas only the first is selected, with its
    // top-left cell active.
    sheet_->view().selection = area();
}

void Range::Activate() const {
    Select();
}

} // namespace xl
