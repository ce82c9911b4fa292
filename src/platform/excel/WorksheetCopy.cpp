#include "platform/error/VbError.h"
#include "platform/excel/Application.h"
#include <unordered_map>

namespace xl {

namespace {

// The book a copied or moved sheet goes to, and its position there; a new book without a place.
std::pair<Workbook*, int> placeFor(Application& app, Worksheet* before, Worksheet* after) {
    if (before) return {before->Parent(), before->Index() - 1};
    if (after) return {after->Parent(), after->Index()};
    const int sheets = app.SheetsInNewWorkbook;
    app.SheetsInNewWorkbook = 1;
    Workbook& book = app.Workbooks().Add();
    app.SheetsInNewWorkbook = sheets;
    return {&book, -1};
}

// "Лист1", else "Лист1 (2)", "Лист1 (3)" …
QString freeName(Workbook& book, const QString& name) {
    if (!xl::Sheets(&book).find(name)) return name;
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)").arg(name.left(31 - 4 - QString::number(n).size())).arg(n);
        if (!xl::Sheets(&book).find(candidate)) return candidate;
    }
}

void copyContent(const Worksheet& from, Worksheet& to) {
    const bool sameBook = from.Parent() == to.Parent();
    std::unordered_map<StyleId, StyleId> styles;
    auto map = [&](StyleId id) {
        if (sameBook || id == kNoStyle) return id;
        auto [it, added] = styles.emplace(id, 0);
        if (added) it->second = to.styles().intern(from.styles()[id]);
        return it->second;
    };
    const Grid& src = from.grid();
    Grid& dst = to.grid();
    dst.setSheetStyle(map(src.sheetStyle()));
    for (int c = 1; c < src.columnEnd(); ++c) {
        ColumnData col = *src.column(c);
        col.style = map(col.style);
        dst.columnRecord(c) = col;
    }
    for (int r = 1; r < src.rowEnd(); ++r) {
        const RowData* row = src.row(r);
        if (!row) continue;
        RowData& copy = dst.rowRecord(r);
        copy = *row;
        copy.style = map(copy.style);
        for (Cell& cell : copy.cells)
            if (cell.exists()) cell.style = map(cell.style);
    }
    to.setFormulaCells(from.formulaCells());
    to.merges() = from.merges();
    to.hyperlinks() = from.hyperlinks();
    to.pictures() = from.pictures();
    to.rowBreaks() = from.rowBreaks();
    to.columnBreaks() = from.columnBreaks();
    to.PageSetup() = from.PageSetup();
    to.view() = from.view();
    to.setStandardHeight(from.StandardHeight());
    for (const DefinedName& n : std::vector<DefinedName>(from.Parent()->names()))
        if (n.scope == from.id()) {
            DefinedName copy = n;
            copy.scope = to.id();
            if (copy.sheet == from.id()) copy.sheet = to.id();
            to.Parent()->names().push_back(copy);
        }
}

} // namespace

void Worksheet::Copy(Worksheet* before, Worksheet* after) {
    xl::Application& app = *Application();
    auto [book, position] = placeFor(app, before, after);
    Worksheet* fresh = nullptr;
    if (position < 0) {
        fresh = book->sheets().front().get();
        fresh->setName(name_);
    } else {
        fresh = &book->insertSheet(position, freeName(*book, name_));
    }
    copyContent(*this, *fresh);
    fresh->Activate();
    app.structureChanged(*book);
}

void Worksheet::Move(Worksheet* before, Worksheet* after) {
    if ((before && before->Parent() == parent_) || (after && after->Parent() == parent_)) {
        auto& sheets = parent_->sheets();
        const int from = Index() - 1;
        std::unique_ptr<Worksheet> self = std::move(sheets[from]);
        sheets.erase(sheets.begin() + from);
        const int to = before ? before->Index() - 1 : after->Index();
        sheets.insert(sheets.begin() + to, std::move(self));
        return;
    }
    if (parent_->sheets().size() <= 1)
        throw vb::Error(vb::errApplicationDefined, QStringLiteral("Нельзя перенести единственный лист книги"));
    Copy(before, after);
    Delete();
}

} // namespace xl
