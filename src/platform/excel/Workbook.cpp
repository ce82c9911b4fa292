#include "platform/excel/Workbook.h"
#include "platform/error/VbError.h"
#include "platform/excel/Application.h"
#include "platform/excel/XlsxFile.h"
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace xl {

Workbook::Workbook(xl::Application* app, const QString& name) : app_(app), name_(name) {}

Workbook::~Workbook() = default;

QString Workbook::FullName() const {
    return path_.isEmpty() ? name_ : QDir(path_).filePath(name_);
}

void Workbook::Save() {
    if (path_.isEmpty())
        throw vb::Error(vb::errApplicationDefined, QStringLiteral("Книга ещё не сохранялась: ") + name_);
    if (readOnly_)
        throw vb::Error(vb::errApplicationDefined, QStringLiteral("Книга открыта только для чтения: ") + name_);
    if (droppedContent_)
        throw vb::Error(vb::errApplicationDefined,
                        QStringLiteral("Книга %1 содержит части, которые программа не сохраняет; сохраните её под "
                                       "другим именем")
                            .arg(name_));
    SaveAs(FullName());
}

void Workbook::SaveAs(const QString& fileName) {
    writeXlsx(*this, fileName);
    setFile(QFileInfo(fileName).absoluteFilePath(), false);
    droppedContent_ = false;
}

void Workbook::Close(bool saveChanges) {
    if (saveChanges) Save();
    app_->closeWorkbook(this);
}

void Workbook::Activate() {
    app_->setActiveWorkbook(this);
}

void Workbook::changeNormalFont(const QString& name, double size) {
    FontFormat next = normalFont_;
    next.name = name;
    next.size = size;
    if (next == normalFont_) return;
    for (const auto& sheet : sheets_) {
        Grid& grid = sheet->grid();
        const std::optional<Rect> used = grid.usedRect();
        const int last = std::max(used ? used->right : 0, grid.columnEnd() - 1);
        for (int c = 1; c <= last; ++c) {
            const ColumnData* column = grid.column(c);
            const double width = column && column->width >= 0 ? column->width : sheet->StandardWidth();
            grid.columnRecord(c).width = widthForExcelPixels(columnPixelsInExcel(width, normalFont_), next);
        }
    }
    normalFont_ = next;
}

Worksheet* Workbook::sheetById(SheetId id) const {
    for (const auto& s : sheets_)
        if (s->id() == id) return s.get();
    return nullptr;
}

Worksheet& Workbook::insertSheet(int position, const QString& name) {
    auto sheet = std::make_unique<Worksheet>(this, app_->newSheetId(), name);
    Worksheet& ref = *sheet;
    sheets_.insert(sheets_.begin() + std::clamp(position, 0, static_cast<int>(sheets_.size())), std::move(sheet));
    if (!activeSheet_) activeSheet_ = &ref;
    return ref;
}

void Workbook::removeSheet(Worksheet* sheet) {
    std::erase_if(names_, [&](const DefinedName& n) { return n.scope == sheet->id(); });
    const int index = sheet->Index();
    if (app_->clipboard.Worksheet() == sheet) app_->clipboard = Range();
    sheets_.erase(sheets_.begin() + (index - 1));
    if (activeSheet_ == sheet)
        activeSheet_ = sheets_.empty() ? nullptr : sheets_[std::min(index - 1, int(sheets_.size()) - 1)].get();
}

QString Workbook::nextSheetName() {
    for (;;) {
        const QString name = QStringLiteral("Лист%1").arg(++sheetCounter_);
        if (!xl::Sheets(this).find(name)) return name;
    }
}

void Workbook::setFile(const QString& fullName, bool readOnly) {
    const QFileInfo info(fullName);
    name_ = info.fileName();
    path_ = QDir::toNativeSeparators(info.absolutePath());
    readOnly_ = readOnly;
}

// ---- Sheets ----

int Sheets::Count() const {
    return static_cast<int>(book_->sheets().size());
}

Worksheet& Sheets::Item(int index) const {
    if (index < 1 || index > Count())
        throw vb::Error(vb::errSubscript, QStringLiteral("Нет листа с номером %1").arg(index));
    return *book_->sheets()[index - 1];
}

Worksheet& Sheets::Item(const QString& name) const {
    if (Worksheet* s = find(name)) return *s;
    throw vb::Error(vb::errSubscript, QStringLiteral("Нет листа ") + name);
}

Worksheet* Sheets::find(const QString& name) const {
    for (const auto& s : book_->sheets())
        if (s->Name().compare(name, Qt::CaseInsensitive) == 0) return s.get();
    return nullptr;
}

Worksheet& Sheets::Add(Worksheet* before, Worksheet* after) {
    int position;
    if (before)
        position = before->Index() - 1;
    else if (after)
        position = after->Index();
    else
        position = book_->ActiveSheet() ? book_->ActiveSheet()->Index() - 1 : 0;
    Worksheet& sheet = book_->insertSheet(position, book_->nextSheetName());
    sheet.Activate();
    return sheet;
}

// ---- Window ----

SheetView& Window::view() const {
    if (!book_->ActiveSheet()) throw vb::Error(vb::errObjectRequired, QStringLiteral("В книге нет листов"));
    return book_->ActiveSheet()->view();
}

int Window::Zoom() const {
    return view().zoom;
}
void Window::setZoom(int v) {
    if (v < 10 || v > 400) throw vb::Error(vb::errApplicationDefined, QStringLiteral("Масштаб вне 10–400"));
    view().zoom = v;
}
bool Window::FreezePanes() const {
    return view().freezePanes;
}
void Window::setFreezePanes(bool v) {
    SheetView& w = view();
    if (v && w.splitRow == 0 && w.splitColumn == 0) {
        w.splitRow = w.activeCell.row - 1;
        w.splitColumn = w.activeCell.col - 1;
    }
    if (!v) w.splitRow = w.splitColumn = 0;
    w.freezePanes = v;
}
int Window::SplitRow() const {
    return view().splitRow;
}
void Window::setSplitRow(int v) {
    view().splitRow = std::max(0, v);
}
int Window::SplitColumn() const {
    return view().splitColumn;
}
void Window::setSplitColumn(int v) {
    view().splitColumn = std::max(0, v);
}
int Window::ScrollRow() const {
    return view().scrollRow;
}
void Window::setScrollRow(int v) {
    view().scrollRow = std::clamp(v, 1, kMaxRows);
}
int Window::ScrollColumn() const {
    return view().scrollColumn;
}
void Window::setScrollColumn(int v) {
    view().scrollColumn = std::clamp(v, 1, kMaxColumns);
}
bool Window::DisplayGridlines() const {
    return view().displayGridlines;
}
void Window::setDisplayGridlines(bool v) {
    view().displayGridlines = v;
}
bool Window::DisplayHeadings() const {
    return view().displayHeadings;
}
void Window::setDisplayHeadings(bool v) {
    view().displayHeadings = v;
}
bool Window::DisplayZeros() const {
    return view().displayZeros;
}
void Window::setDisplayZeros(bool v) {
    view().displayZeros = v;
}
int Window::View() const {
    return view().view;
}
void Window::setView(int v) {
    view().view = v;
}
int Window::WindowState() const {
    return book_->windowState();
}
void Window::setWindowState(int v) {
    book_->setWindowState(v);
}
Worksheet* Window::ActiveSheet() const {
    return book_->ActiveSheet();
}
xl::Range Window::ActiveCell() const {
    const CellPos p = view().activeCell;
    return book_->ActiveSheet()->Cells(p.row, p.col);
}

} // namespace xl
