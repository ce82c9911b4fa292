#include "platform/error/VbError.h"
#include "platform/excel/Application.h"
#include "platform/excel/FormulaRefText.h"

namespace xl {

namespace {

const DefinedName& entry(Workbook* book, int index) {
    if (index < 0 || index >= static_cast<int>(book->names().size()))
        throw vb::Error(vb::errSubscript, QStringLiteral("Нет такого имени"));
    return book->names()[index];
}

// The indexes of the names a collection shows: all of the workbook's, or one sheet's.
std::vector<int> visibleIndexes(Workbook* book, SheetId scope) {
    std::vector<int> out;
    for (size_t i = 0; i < book->names().size(); ++i)
        if (scope == 0 || book->names()[i].scope == scope) out.push_back(static_cast<int>(i));
    return out;
}

} // namespace

// Reads "=Лист1!$A$1:$B$2" (the sheet may be quoted, or left out for the scope sheet) into a
// block of cells; anything else stays a formula text.
DefinedName parseDefinedName(const Workbook& book, const QString& name, SheetId scope, const QString& refersTo) {
    DefinedName n{name, scope, 0, Rect{}, refersTo, true};
    QString text = refersTo.startsWith('=') ? refersTo.mid(1) : refersTo;
    const int bang = text.lastIndexOf('!');
    QString sheetName;
    if (bang > 0) {
        sheetName = text.left(bang);
        if (sheetName.size() >= 2 && sheetName.startsWith('\'') && sheetName.endsWith('\''))
            sheetName = sheetName.mid(1, sheetName.size() - 2).replace("''", "'");
        text = text.mid(bang + 1);
    }
    const Worksheet* sheet =
        bang > 0 ? xl::Sheets(const_cast<Workbook*>(&book)).find(sheetName) : book.sheetById(scope);
    if (!sheet) return n;
    try {
        const std::vector<Rect> areas = parseAddress(text);
        if (areas.size() != 1) return n;
        n.sheet = sheet->id();
        n.area = areas.front();
        n.formula.clear();
    } catch (const vb::Error&) {
        // Not a block of cells: kept as written.
    }
    return n;
}

QString definedNameText(const Workbook& book, const DefinedName& n) {
    if (!n.sheet) return n.formula;
    const Worksheet* sheet = book.sheetById(n.sheet);
    return "=" + fx::quotedSheetName(sheet ? sheet->Name() : QString()) + "!" + rectAddress(n.area);
}

QString NameItem::Name() const {
    return entry(book_, index_).name;
}
QString NameItem::RefersTo() const {
    return definedNameText(*book_, entry(book_, index_));
}
xl::Range NameItem::RefersToRange() const {
    const DefinedName& n = entry(book_, index_);
    Worksheet* sheet = book_->sheetById(n.sheet);
    if (!sheet) throw vb::Error(vb::errApplicationDefined, QStringLiteral("Имя не указывает на ячейки: ") + n.name);
    return xl::Range(sheet, n.area);
}
bool NameItem::Visible() const {
    return entry(book_, index_).visible;
}
void NameItem::setVisible(bool v) {
    entry(book_, index_);
    book_->names()[index_].visible = v;
}
void NameItem::Delete() {
    entry(book_, index_);
    book_->names().erase(book_->names().begin() + index_);
}

int Names::Count() const {
    return static_cast<int>(visibleIndexes(book_, scope_).size());
}

NameItem Names::Item(int index) const {
    const auto indexes = visibleIndexes(book_, scope_);
    if (index < 1 || index > static_cast<int>(indexes.size()))
        throw vb::Error(vb::errSubscript, QStringLiteral("Нет имени с номером %1").arg(index));
    return NameItem(book_, indexes[index - 1]);
}

NameItem Names::Item(const QString& name) const {
    // A sheet's own name hides a workbook name of the same spelling.
    int found = -1;
    for (int i : visibleIndexes(book_, scope_)) {
        const DefinedName& n = book_->names()[i];
        if (n.name.compare(name, Qt::CaseInsensitive) != 0) continue;
        if (found < 0 || n.scope != 0) found = i;
    }
    if (found < 0) throw vb::Error(vb::errApplicationDefined, QStringLiteral("Нет имени ") + name);
    return NameItem(book_, found);
}

NameItem Names::Add(const QString& name, const QString& refersTo, bool visible) {
    if (!fx::isDefinedNameText(name))
        throw vb::Error(vb::errApplicationDefined, QStringLiteral("Недопустимое имя: ") + name);
    DefinedName n = parseDefinedName(*book_, name, scope_, refersTo);
    n.visible = visible;
    auto& names = book_->names();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].scope == scope_ && names[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            names[i] = n;
            return NameItem(book_, static_cast<int>(i));
        }
    names.push_back(n);
    return NameItem(book_, static_cast<int>(names.size()) - 1);
}

} // namespace xl
