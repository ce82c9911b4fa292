#include "platform/excel/Worksheet.h"
#include "platform/error/VbError.h"
#include "platform/excel/Application.h"
#include "platform/excel/Structure.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace xl {

Worksheet::Worksheet(Workbook* parent, SheetId id, const QString& name) : parent_(parent), id_(id), name_(name) {}

xl::Application* Worksheet::Application() const {
    return parent_->Application();
}

void Worksheet::setName(const QString& name) {
    if (!isValidSheetName(name))
        throw vb::Error(vb::errApplicationDefined, QStringLiteral("Недопустимое имя листа: ") + name);
    for (const auto& other : parent_->sheets())
        if (other.get() != this && other->Name().compare(name, Qt::CaseInsensitive) == 0)
            throw vb::Error(vb::errApplicationDefined, QStringLiteral("Лист с таким именем уже есть: ") + name);
    name_ = name;
}

int Worksheet::Index() const {
    const auto& sheets = parent_->sheets();
    for (size_t i = 0; i < sheets.size(); ++i)
        if (sheets[i].get() == this) return static_cast<int>(i) + 1;
    return 0;
}

xl::Range Worksheet::Cells() const {
    return xl::Range(const_cast<Worksheet*>(this), Rect{1, 1, kMaxRows, kMaxColumns});
}

xl::Range Worksheet::Cells(int row, int col) const {
    // The sheet's cell made at once, not through a range of the whole sheet: the range checks it.
    return xl::Range(const_cast<Worksheet*>(this), Rect{row, col, row, col});
}

xl::Range Worksheet::Range(const QString& address) const {
    return xl::Range(const_cast<Worksheet*>(this), parseAddress(address));
}

xl::Range Worksheet::Range(const xl::Range& first, const xl::Range& last) const {
    const Rect& a = first.area();
    const Rect& b = last.area();
    return xl::Range(const_cast<Worksheet*>(this), Rect{std::min(a.top, b.top), std::min(a.left, b.left),
                                                        std::max(a.bottom, b.bottom), std::max(a.right, b.right)});
}

xl::Range Worksheet::Rows() const {
    return Cells();
}
xl::Range Worksheet::Rows(int row) const {
    return xl::Range(const_cast<Worksheet*>(this), Rect{row, 1, row, kMaxColumns});
}
xl::Range Worksheet::Rows(const QString& rows) const {
    return Range(rows.contains(':') ? rows : rows + ":" + rows);
}
xl::Range Worksheet::Columns() const {
    return Cells();
}
xl::Range Worksheet::Columns(int col) const {
    return xl::Range(const_cast<Worksheet*>(this), Rect{1, col, kMaxRows, col});
}
xl::Range Worksheet::Columns(const QString& cols) const {
    return Range(cols.contains(':') ? cols : cols + ":" + cols);
}

xl::Range Worksheet::UsedRange() const {
    return xl::Range(const_cast<Worksheet*>(this), grid().usedRect().value_or(Rect{}));
}

xl::Names Worksheet::Names() {
    return xl::Names(parent_, id_);
}

void Worksheet::ResetAllPageBreaks() {
    rowBreaks().clear();
    columnBreaks().clear();
}

void Worksheet::Activate() {
    parent_->setActiveSheet(this);
    parent_->Application()->setActiveWorkbook(parent_);
}

void Worksheet::Delete() {
    if (parent_->sheets().size() <= 1)
        throw vb::Error(vb::errApplicationDefined, QStringLiteral("Нельзя удалить единственный лист книги"));
    Workbook* book = parent_;
    // A sheet still in its file goes unread.
    source_.reset();
    shiftSheet(*this, SheetShift{id_, SheetShift::Axis::Rows, 1, -kMaxRows, 1, kMaxColumns});
    book->removeSheet(this);
    book->Application()->structureChanged(*book);
}

void Worksheet::readSource() const {
    // Taken first, so that the source's own use of the sheet finds it read.
    const std::unique_ptr<SheetSource> source = std::move(source_);
    auto& self = const_cast<Worksheet&>(*this);
    try {
        source->read(self);
    } catch (...) {
        self.grid_ = Grid();
        self.pageSetup_ = xl::PageSetup();
        self.view_ = SheetView();
        self.merges_ = MergedAreas();
        self.hyperlinks_ = HyperlinkList();
        self.pictures_.clear();
        self.rowBreaks_.clear();
        self.columnBreaks_.clear();
        self.standardHeight_ = kDefaultRowHeight;
        throw;
    }
}

const Style& Worksheet::styleAt(CellPos p) const {
    return parent_->styles()[grid().styleId(p)];
}

StyleTable& Worksheet::styles() const {
    return parent_->styles();
}

const Rect* Worksheet::mergeAt(CellPos p) const {
    return merges().at(p);
}

void Worksheet::setCellValue(CellPos p, const Value& v) {
    if (isEmpty(v) && !grid().cell(p)) return;
    Cell& c = grid().cellRecord(p);
    c.setValue(v);
    if (c.formula()) formulaCellsChecked_ = false;
    c.setFormula(nullptr);
    c.setRuns(nullptr);
}

void Worksheet::showAsDate(CellPos p) {
    Style s = styleAt(p);
    if (s.numberFormat != QLatin1String("General")) return;
    s.numberFormat = QStringLiteral("dd.mm.yyyy");
    grid().cellRecord(p).style = styles().intern(s);
}

void Worksheet::setCellFormula(CellPos p, std::shared_ptr<const Formula> formula, const Value& cached) {
    Cell& c = grid().cellRecord(p);
    formulaCells_.push_back({p, formula->extent(p)});
    c.setFormula(std::move(formula));
    c.setValue(cached);
    c.setRuns(nullptr);
}

const std::vector<FormulaCell>& Worksheet::formulaCells() const {
    if (formulaCellsSorted_ < formulaCells_.size()) {
        auto byRow = [](const FormulaCell& a, const FormulaCell& b) {
            return a.pos.row != b.pos.row ? a.pos.row < b.pos.row : a.pos.col < b.pos.col;
        };
        const auto added = formulaCells_.begin() + static_cast<std::ptrdiff_t>(formulaCellsSorted_);
        std::stable_sort(added, formulaCells_.end(), byRow);
        std::inplace_merge(formulaCells_.begin(), added, formulaCells_.end(), byRow);
        // A cell noted again holds a newer formula: the last note wins.
        std::vector<FormulaCell> unique;
        unique.reserve(formulaCells_.size());
        for (const FormulaCell& f : formulaCells_)
            if (!unique.empty() && unique.back().pos == f.pos)
                unique.back() = f;
            else
                unique.push_back(f);
        formulaCells_ = std::move(unique);
        formulaCellsSorted_ = formulaCells_.size();
        formulaReach_.clear();
    }
    if (!formulaCellsChecked_) {
        std::vector<FormulaCell> held;
        held.reserve(formulaCells_.size());
        for (const FormulaCell& f : formulaCells_)
            if (const Cell* c = grid_.cell(f.pos); c && c->formula())
                held.push_back({f.pos, c->formula()->extent(f.pos)});
        formulaCells_ = std::move(held);
        formulaCellsSorted_ = formulaCells_.size();
        formulaCellsChecked_ = true;
        formulaReach_.clear();
    }
    return formulaCells_;
}

size_t Worksheet::firstFormulaReaching(int row) const {
    const std::vector<FormulaCell>& cells = formulaCells();
    if (formulaReach_.size() != cells.size()) {
        formulaReach_.resize(cells.size());
        int lowest = 0;
        for (size_t i = 0; i < cells.size(); ++i) {
            const FormulaExtent& e = cells[i].extent;
            lowest = std::max(lowest, e.exotic ? std::numeric_limits<int>::max() : e.last.row);
            formulaReach_[i] = lowest;
        }
    }
    return static_cast<size_t>(std::lower_bound(formulaReach_.begin(), formulaReach_.end(), row) -
                               formulaReach_.begin());
}

void Worksheet::noteFormula(CellPos p) {
    formulaCells_.push_back({p, {p, p}});
    formulaCellsChecked_ = false;
}

void Worksheet::setFormulaCells(std::vector<FormulaCell> cells) {
    formulaCells_ = std::move(cells);
    formulaCellsSorted_ = formulaCells_.size();
    formulaCellsChecked_ = true;
    formulaReach_.clear();
}

std::shared_ptr<const Formula> Worksheet::parsedR1C1(const QString& text) {
    // The position plays no part in R1C1 form.
    const auto parse = [&] { return Formula::parse(text, true, id_, {1, 1}, *Application()); };
    if (text.contains(u'!')) return parse();
    if (auto known = r1c1Parses_.value(text).lock()) return known;
    auto parsed = parse();
    if (r1c1Parses_.size() >= 2 * r1c1PrunedAt_) {
        r1c1Parses_.removeIf([](const auto& entry) { return entry.value().expired(); });
        r1c1PrunedAt_ = std::max<qsizetype>(64, r1c1Parses_.size());
    }
    r1c1Parses_.insert(text, parsed);
    return parsed;
}

double Worksheet::columnWidthPoints(int col) const {
    const ColumnData* c = grid().column(col);
    if (c && c->hidden) return 0;
    const FontFormat normal = parent_ ? parent_->normalFont() : FontFormat();
    return columnPixelsInExcel(c && c->width >= 0 ? c->width : StandardWidth(), normal) * 0.75;
}

SheetRef::SheetRef(Worksheet* sheet) {
    if (!sheet) return;
    app_ = sheet->Application();
    id_ = sheet->id();
}

Worksheet* SheetRef::get() const {
    return app_ ? app_->sheetById(id_) : nullptr;
}

double Worksheet::rowHeightPoints(int row) const {
    const RowData* r = grid().row(row);
    if (r && r->hidden) return 0;
    return r && r->height >= 0 ? r->height : StandardHeight();
}

} // namespace xl
