/*
 * Stores the cells of one sheet and converts column widths to pixels and back. Grid keeps rows by
 * pointer and the cells of each row in a vector indexed by column - 1, where a cell without a
 * style is only a gap. Cell packs a plain value into its record and moves to a heap CellContent
 * while a formula or character formats are present: content() goes there, shrink() comes back, and
 * release() frees whichever is held. Methods that may change which cells have records clear
 * usedKnown_, so that usedRect() scans again.
 */
#include "platform/excel/Grid.h"
#include "platform/excel/XlsxStyles.h"
#include <algorithm>
#include <cmath>

namespace xl {

namespace {

// Empty pointers for formula() and runs() to refer to when a cell has no CellContent, since both
// return references.
const std::shared_ptr<const Formula> kNoFormula;
const std::shared_ptr<const RichText> kNoRuns;

using TextBlock = QTypedArrayData<char16_t>;

// The longest text a record holds in place; a longer one is kept as a content.
constexpr qsizetype kLongestHeld = (qsizetype(1) << 24) - 1;

// Finds the characters from the block alone, which is why a record needs no character pointer but
// can hold only texts that begin at their block's start.
char16_t* charactersOf(QArrayData* block) {
    return TextBlock::dataStart(block, alignof(TextBlock::AlignmentDummy));
}

// The string of a record's share of a block, which takes over that share.
QString::DataPointer adopted(QArrayData* block, qsizetype length) {
    // No share is added here, yet the string made from the result gives one back when it ends. The
    // caller must add a share first, as heldText() does, or be giving up its own, as release()
    // does.
    return {static_cast<TextBlock*>(block), charactersOf(block), length};
}

// The characters start the string's own block.
bool fillsOwnBlock(QString& s) {
    QString::DataPointer& data = s.data_ptr();
    return data.d_ptr() && data.data() == charactersOf(data.d_ptr());
}

} // namespace

static_assert(sizeof(Cell) <= 16, "a cell's record stays two words: sheets hold millions");

// A copied text shares the block and needs its own count on it. A CellContent is duplicated, so
// that changing one cell leaves the other alone; the formula and runs inside remain shared.
Cell::Cell(const Cell& other)
    : style(other.style), holds_(other.holds_), length_(other.length_), payload_(other.payload_) {
    if (holds_ == Holds::Text && payload_.text) payload_.text->ref();
    if (holds_ == Holds::Content) payload_.content = new CellContent(*other.payload_.content);
}

// Self-assignment must be skipped, as release() would free the very payload about to be taken. The
// source ends up holding nothing but keeps its style, so it still exists() until it is reset.
Cell& Cell::operator=(Cell&& other) noexcept {
    if (this != &other) {
        release();
        style = other.style;
        holds_ = other.holds_;
        length_ = other.length_;
        payload_ = other.payload_;
        other.holds_ = Holds::Nothing;
    }
    return *this;
}

void Cell::release() {
    // The share is given back as the string adopting it ends.
    if (holds_ == Holds::Text && payload_.text) const QString given(adopted(payload_.text, length_));
    if (holds_ == Holds::Content) delete payload_.content;
    holds_ = Holds::Nothing;
}

QString Cell::heldText() const {
    if (!payload_.text) return {};
    // The added share belongs to the returned string; without it, that string's end would take
    // away the record's own share.
    payload_.text->ref();
    return QString(adopted(payload_.text, length_));
}

// Expects a released payload, since it overwrites the pointer without freeing anything.
void Cell::holdText(QString&& s) {
    // A text that is a part of its block, or no block's, is copied into one of its own.
    const bool inPlace = s.size() <= kLongestHeld;
    if (inPlace && !s.isEmpty() && !fillsOwnBlock(s)) s = QString(s.constData(), s.size());
    // Texts over 16,777,215 characters do not fit the 24-bit length and go to a CellContent, as
    // does one that still does not start its block after the copy.
    if (!inPlace || (!s.isEmpty() && !fillsOwnBlock(s))) {
        payload_.content = new CellContent{std::move(s), {}, {}};
        holds_ = Holds::Content;
        return;
    }
    // An empty text is a null block under Holds::Text, so it stays distinct from a cell holding
    // nothing. For others a share is added, because s gives back its own when it ends.
    payload_.text = s.isEmpty() ? nullptr : s.data_ptr().d_ptr();
    if (payload_.text) payload_.text->ref();
    length_ = std::uint32_t(s.size());
    holds_ = Holds::Text;
}

// Character formats alone do not count as content, but a formula does even when its result is
// empty.
bool Cell::hasContent() const {
    if (holds_ != Holds::Content) return holds_ != Holds::Nothing;
    return payload_.content->formula || !isEmpty(payload_.content->value);
}

Value Cell::value() const {
    switch (holds_) {
    case Holds::Nothing:
        return {};
    case Holds::Number:
        return payload_.number;
    case Holds::Text:
        return heldText();
    case Holds::Flag:
        return payload_.flag;
    case Holds::Date:
        return DateValue{payload_.number};
    case Holds::Error:
        return payload_.error;
    case Holds::Content:
        return payload_.content->value;
    }
    return {};
}

std::optional<QString> Cell::text() const {
    if (holds_ == Holds::Text) return heldText();
    if (holds_ != Holds::Content) return std::nullopt;
    if (const QString* s = std::get_if<QString>(&payload_.content->value)) return *s;
    return std::nullopt;
}

std::optional<qsizetype> Cell::textLength() const {
    if (holds_ == Holds::Text) return payload_.text ? qsizetype(length_) : 0;
    if (holds_ != Holds::Content) return std::nullopt;
    if (const QString* s = std::get_if<QString>(&payload_.content->value)) return s->size();
    return std::nullopt;
}

// The reference may point into the CellContent, so it must not be used after a change to the cell
// that frees it; copy the pointer to keep the formula.
const std::shared_ptr<const Formula>& Cell::formula() const {
    return holds_ == Holds::Content ? payload_.content->formula : kNoFormula;
}

const std::shared_ptr<const RichText>& Cell::runs() const {
    return holds_ == Holds::Content ? payload_.content->runs : kNoRuns;
}

// The old payload is freed first, so v must not live inside it. A value of none of the kinds below
// leaves the record holding nothing, with its style kept.
void Cell::hold(Value&& v) {
    release();
    if (auto d = std::get_if<double>(&v)) {
        payload_.number = *d;
        holds_ = Holds::Number;
    } else if (auto s = std::get_if<QString>(&v)) {
        holdText(std::move(*s));
    } else if (auto b = std::get_if<bool>(&v)) {
        payload_.flag = *b;
        holds_ = Holds::Flag;
    } else if (auto date = std::get_if<DateValue>(&v)) {
        payload_.number = date->serial;
        holds_ = Holds::Date;
    } else if (auto e = std::get_if<ErrorValue>(&v)) {
        payload_.error = *e;
        holds_ = Holds::Error;
    }
}

CellContent& Cell::content() {
    if (holds_ != Holds::Content) {
        auto made = std::make_unique<CellContent>();
        // The value is read before release(); a text gets its own share here and so outlives the
        // record's.
        made->value = value();
        release();
        payload_.content = made.release();
        holds_ = Holds::Content;
    }
    return *payload_.content;
}

void Cell::shrink() {
    if (holds_ != Holds::Content || payload_.content->formula || payload_.content->runs) return;
    // The value is moved out to a local first, because hold() deletes the CellContent it came
    // from. A text too long for the record ends up in a new CellContent.
    Value v = std::move(payload_.content->value);
    hold(std::move(v));
}

// With a CellContent only the value changes: the formula and character formats stay, so a formula
// cell can take a new result. Putting a constant in place of a formula also needs setFormula with
// null.
void Cell::setValue(Value v) {
    if (holds_ == Holds::Content)
        payload_.content->value = std::move(v);
    else
        hold(std::move(v));
}

void Cell::setFormula(std::shared_ptr<const Formula> f) {
    // Without a CellContent there is no formula to drop, so none is allocated just to be shrunk
    // away again.
    if (!f && holds_ != Holds::Content) return;
    content().formula = std::move(f);
    shrink();
}

void Cell::setRuns(std::shared_ptr<const RichText> r) {
    if (!r && holds_ != Holds::Content) return;
    content().runs = std::move(r);
    shrink();
}

// Below one character the width scales at 12 pixels a unit, and both rules meet at 12 pixels for
// width 1. A width of 8.43 gives int(59.51) + 5 = 64.
int columnWidthPixels(double width) {
    return width < 1 ? int(width * 12 + 0.5) : int(width * 7 + 0.5) + 5;
}

double widthOfPixels(int pixels) {
    return pixels <= 12 ? pixels / 12.0 : (pixels - 5) / 7.0;
}

double widthReadBack(int pixels) {
    return std::round(widthOfPixels(pixels) * 100) / 100;
}

int normalDigitPixels(const FontFormat& normal) {
    return normal.name == u"Courier New" && normal.size == 10 ? 8 : 7;
}

int columnPixelsInExcel(double width, const FontFormat& normal) {
    const int digit = normalDigitPixels(normal);
    if (digit == 7) return columnWidthPixels(width);
    // Excel's width-to-pixel rule on the file's width, which is written in 7-px digits.
    const double fileWidth = xlsx::fileWidth(width);
    // The inner term adds half a pixel before truncation: with 8-pixel digits it is 16, and 16/256
    // of 8 is 0.5. A file width of 10 gives 80.5, so 80 pixels.
    return int(std::trunc((256 * fileWidth + std::trunc(128.0 / digit)) / 256 * digit));
}

// Rounding to hundredths and truncation rule out an exact formula, so the scaled guess is tried
// first and then its neighbours within 2 pixels, until one fits exactly. For 80 pixels and 8-pixel
// digits the guess is 70. On equal misses the earlier candidate stays.
double widthForExcelPixels(int pixels, const FontFormat& normal) {
    const int guess = std::max(0, int(std::lround(pixels * 7.0 / normalDigitPixels(normal))));
    double best = widthReadBack(guess);
    int bestMiss = std::abs(columnPixelsInExcel(best, normal) - pixels);
    for (int px = std::max(0, guess - 2); px <= guess + 2 && bestMiss > 0; ++px) {
        const int miss = std::abs(columnPixelsInExcel(widthReadBack(px), normal) - pixels);
        if (miss < bestMiss) {
            bestMiss = miss;
            best = widthReadBack(px);
        }
    }
    return best;
}

const Cell* Grid::cell(CellPos p) const {
    const RowData* r = row(p.row);
    return r ? r->cell(p.col) : nullptr;
}

// Row and column count from 1. Growing the row can move its cells, so a Cell reference obtained
// earlier for the same row may no longer be valid.
Cell& Grid::cellRecord(CellPos p) {
    usedKnown_ = false;
    RowData& r = rowRecord(p.row);
    if (static_cast<int>(r.cells.size()) < p.col) r.cells.resize(p.col);
    Cell& c = r.cells[p.col - 1];
    // A new record takes the style shown so far, which also makes it exist.
    if (!c.exists()) c.style = styleId(p);
    return c;
}

StyleId Grid::styleId(CellPos p) const {
    const RowData* r = row(p.row);
    if (r) {
        if (p.col <= static_cast<int>(r->cells.size()) && r->cells[p.col - 1].exists())
            return r->cells[p.col - 1].style;
        if (r->style != kNoStyle) return r->style;
    }
    const ColumnData* c = column(p.col);
    if (c && c->style != kNoStyle) return c->style;
    return sheetStyle_;
}

const RowData* Grid::row(int r) const {
    if (r < 1 || r > static_cast<int>(rows_.size())) return nullptr;
    return rows_[r - 1].get();
}

RowData& Grid::rowRecord(int r) {
    usedKnown_ = false;
    if (static_cast<int>(rows_.size()) < r) rows_.resize(r);
    auto& slot = rows_[r - 1];
    if (!slot) slot = std::make_unique<RowData>();
    return *slot;
}

const ColumnData* Grid::column(int c) const {
    if (c < 1 || c > static_cast<int>(columns_.size())) return nullptr;
    return &columns_[c - 1];
}

// Columns are stored by value, unlike rows, so growing the vector can invalidate a ColumnData
// reference obtained before.
ColumnData& Grid::columnRecord(int c) {
    if (static_cast<int>(columns_.size()) < c) columns_.resize(c);
    return columns_[c - 1];
}

void Grid::shiftRows(int first, int count, int spanFirst, int spanLast) {
    usedKnown_ = false;
    const int size = static_cast<int>(rows_.size());
    if (count == 0 || first > size) return;
    if (spanFirst <= 1 && spanLast >= kMaxColumns) {
        if (count > 0) {
            // Row pointers cannot be copied, so the empty rows are moved in from a vector of
            // nulls.
            std::vector<std::unique_ptr<RowData>> blank(count);
            rows_.insert(rows_.begin() + (first - 1), std::make_move_iterator(blank.begin()),
                         std::make_move_iterator(blank.end()));
        } else {
            // For first 3 and count -2 this is 4, so rows 3 and 4 go; the end is capped at the
            // stored rows.
            const int last = std::min(size, first - count - 1);
            rows_.erase(rows_.begin() + (first - 1), rows_.begin() + last);
        }
        return;
    }
    // Hands each record of row r inside the span to put, then blanks its slot. The reset is needed
    // because a moved-from cell keeps its style and would still count as a record.
    auto take = [this, spanFirst, spanLast](int r, auto&& put) {
        RowData* data = rows_[r - 1].get();
        if (!data) return;
        const int last = std::min(spanLast, static_cast<int>(data->cells.size()));
        for (int c = spanFirst; c <= last; ++c) {
            Cell& src = data->cells[c - 1];
            if (!src.exists()) continue;
            put(c, std::move(src));
            src = Cell{};
        }
    };
    if (count > 0) {
        // Going from the bottom up, each target row has already handed on its own cells. Cells
        // that would pass kMaxRows are dropped.
        for (int r = size; r >= first; --r)
            take(r, [&](int c, Cell&& moved) {
                if (r + count > kMaxRows) return;
                RowData& dst = rowRecord(r + count);
                if (static_cast<int>(dst.cells.size()) < c) dst.cells.resize(c);
                dst.cells[c - 1] = std::move(moved);
            });
    } else {
        const int removed = -count;
        // The deleted rows are emptied first, since gaps in the arriving rows would not overwrite
        // old cells. With first 5 and count -2, rows 5 and 6 are cleared and row 7 then lands in
        // row 5.
        for (int r = first; r < first + removed && r <= size; ++r)
            take(r, [](int, Cell&&) {});
        for (int r = first + removed; r <= size; ++r)
            take(r, [&](int c, Cell&& moved) {
                RowData& dst = rowRecord(r - removed);
                if (static_cast<int>(dst.cells.size()) < c) dst.cells.resize(c);
                dst.cells[c - 1] = std::move(moved);
            });
    }
}

void Grid::shiftColumns(int first, int count, int spanFirst, int spanLast) {
    usedKnown_ = false;
    if (count == 0) return;
    const bool whole = spanFirst <= 1 && spanLast >= kMaxRows;
    // Widths and column formats move only when the span covers the full height; otherwise just the
    // cells of the spanned rows shift.
    if (whole && first <= static_cast<int>(columns_.size())) {
        if (count > 0) {
            columns_.insert(columns_.begin() + (first - 1), count, ColumnData{});
        } else {
            const int last = std::min(static_cast<int>(columns_.size()), first - count - 1);
            columns_.erase(columns_.begin() + (first - 1), columns_.begin() + last);
        }
    }
    const int rowLast = std::min(spanLast, static_cast<int>(rows_.size()));
    for (int r = spanFirst; r <= rowLast; ++r) {
        RowData* data = rows_[r - 1].get();
        if (!data || first > static_cast<int>(data->cells.size())) continue;
        auto& cells = data->cells;
        if (count > 0) {
            cells.insert(cells.begin() + (first - 1), count, Cell{});
            // Cells pushed beyond the last column are dropped.
            if (static_cast<int>(cells.size()) > kMaxColumns) cells.resize(kMaxColumns);
        } else {
            const int last = std::min(static_cast<int>(cells.size()), first - count - 1);
            cells.erase(cells.begin() + (first - 1), cells.begin() + last);
            // Working columns taken out of a long table leave most of each row's room unused.
            if (cells.capacity() > 2 * cells.size()) cells.shrink_to_fit();
        }
    }
}

std::optional<Rect> Grid::usedRect() const {
    if (usedKnown_) return used_;
    std::optional<Rect> used;
    for (int r = 1; r <= static_cast<int>(rows_.size()); ++r) {
        const RowData* data = rows_[r - 1].get();
        if (!data) continue;
        const auto& cells = data->cells;
        int first = 0;
        while (first < static_cast<int>(cells.size()) && !cells[first].exists())
            ++first;
        // A row with only gaps does not count; past this check the backward scan is sure to stop
        // at a record.
        if (first == static_cast<int>(cells.size())) continue;
        int last = static_cast<int>(cells.size()) - 1;
        while (!cells[last].exists())
            --last;
        // Rows come in ascending order, so top is set once and bottom is simply the latest row
        // with a record.
        if (!used) used = Rect{r, first + 1, r, last + 1};
        used->bottom = r;
        used->left = std::min(used->left, first + 1);
        used->right = std::max(used->right, last + 1);
    }
    used_ = used;
    usedKnown_ = true;
    return used;
}

void Grid::clearCell(CellPos p) {
    usedKnown_ = false;
    RowData* r = p.row >= 1 && p.row <= static_cast<int>(rows_.size()) ? rows_[p.row - 1].get() : nullptr;
    // The slot is blanked rather than erased, which would pull later cells of the row one column
    // left.
    if (r && p.col >= 1 && p.col <= static_cast<int>(r->cells.size())) r->cells[p.col - 1] = Cell{};
}

} // namespace xl
