#include "platform/excel/Application.h"
#include "platform/error/VbError.h"
#include "platform/excel/CsvReader.h"
#include "platform/excel/OdsReader.h"
#include "platform/excel/XlsxFile.h"
#include <QFileInfo>

namespace xl {

Application::Application() = default;
Application::~Application() = default;

Worksheet* Application::ActiveSheet() const {
    return activeWorkbook_ ? activeWorkbook_->ActiveSheet() : nullptr;
}

Range Application::Selection() const {
    Worksheet* sheet = ActiveSheet();
    return sheet ? Range(sheet, sheet->view().selection) : Range();
}

xl::Window Application::ActiveWindow() const {
    if (!activeWorkbook_) throw vb::Error(vb::errObjectRequired, QStringLiteral("Нет открытой книги"));
    return activeWorkbook_->Window();
}

void Application::Quit() {
    clipboard = Range();
    activeWorkbook_ = nullptr;
    books_.clear();
}

SheetId Application::sheetByName(const QString& name, SheetId from) const {
    Workbook* book = nullptr;
    QString sheet = name;
    if (name.startsWith(u'[')) {
        const qsizetype close = name.indexOf(u']');
        if (close < 0) return 0;
        book = const_cast<Application*>(this)->Workbooks().find(name.mid(1, close - 1));
        sheet = name.mid(close + 1);
    } else if (const Worksheet* own = sheetById(from)) {
        book = own->Parent();
    } else {
        book = activeWorkbook_;
    }
    const Worksheet* s = book ? xl::Sheets(book).find(sheet) : nullptr;
    return s ? s->id() : 0;
}

QString Application::sheetName(SheetId sheet, SheetId from) const {
    const Worksheet* s = sheetById(sheet);
    if (!s) return {};
    const Worksheet* own = sheetById(from);
    if (own && own->Parent() != s->Parent()) return u'[' + s->Parent()->Name() + u']' + s->Name();
    return s->Name();
}

CellBlock Application::storedPart(const CellBlock& block) const {
    const Worksheet* s = sheetById(block.sheet);
    if (!s) return block;
    CellBlock out = block;
    out.last.row = std::min(out.last.row, s->grid().rowEnd() - 1);
    return out;
}

Worksheet* Application::sheetById(SheetId id) const {
    for (const auto& book : books_)
        if (Worksheet* s = book->sheetById(id)) return s;
    return nullptr;
}

void Application::closeWorkbook(Workbook* book) {
    if (clipboard.Worksheet() && clipboard.Worksheet()->Parent() == book) clipboard = Range();
    std::erase_if(books_, [book](const auto& b) { return b.get() == book; });
    if (activeWorkbook_ == book) activeWorkbook_ = books_.empty() ? nullptr : books_.back().get();
}

// ---- Workbooks ----

int Workbooks::Count() const {
    return static_cast<int>(app_->books().size());
}

Workbook& Workbooks::Item(int index) const {
    if (index < 1 || index > Count())
        throw vb::Error(vb::errSubscript, QStringLiteral("Нет книги с номером %1").arg(index));
    return *app_->books()[index - 1];
}

Workbook& Workbooks::Item(const QString& name) const {
    if (Workbook* b = find(name)) return *b;
    throw vb::Error(vb::errSubscript, QStringLiteral("Нет открытой книги ") + name);
}

Workbook* Workbooks::find(const QString& name) const {
    for (const auto& b : app_->books())
        if (b->Name().compare(name, Qt::CaseInsensitive) == 0) return b.get();
    return nullptr;
}

Workbook& Workbooks::Add() {
    auto book = std::make_unique<Workbook>(app_, QStringLiteral("Книга%1").arg(++app_->bookCounter_));
    for (int i = 0; i < std::max(1, app_->SheetsInNewWorkbook); ++i)
        book->insertSheet(i, book->nextSheetName());
    Workbook& ref = *book;
    app_->books().push_back(std::move(book));
    app_->setActiveWorkbook(&ref);
    return ref;
}

Workbook& Workbooks::Open(const QString& fileName, bool readOnly) {
    const QString full = QFileInfo(fileName).absoluteFilePath();
    for (const auto& b : app_->books())
        if (QFileInfo(b->FullName()).absoluteFilePath() == full) {
            app_->setActiveWorkbook(b.get());
            return *b;
        }
    // A list saved as text or as an OpenDocument spreadsheet is read as it is and never written over.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    const bool csv = suffix == u"csv", ods = suffix == u"ods";
    std::unique_ptr<Workbook> book = csv   ? readCsv(*app_, fileName)
                                     : ods ? readOds(*app_, fileName)
                                           : readXlsx(*app_, fileName, readOnly);
    book->setFile(full, readOnly || csv || ods);
    Workbook& ref = *book;
    app_->books().push_back(std::move(book));
    app_->setActiveWorkbook(&ref);
    app_->structureChanged(ref);
    return ref;
}

} // namespace xl
