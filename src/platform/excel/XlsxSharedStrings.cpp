/*
 * Builds the shared-string part while cells are being written: each index() call returns a text's
 * place in the table, adding it when it is new, and part() wraps the entries gathered so far.
 * Plain texts are looked up by the text itself, formatted ones by their finished XML, and both
 * kinds share one numbering. part() holds just what index() has already seen, so it belongs after
 * the last cell.
 */
#include "platform/excel/XlsxSharedStrings.h"
#include "platform/excel/XlsxStyleSheet.h"
#include "platform/excel/XmlText.h"

namespace xl::xlsx {

namespace {

// Blanks at either end are kept only when the text says so.
void appendText(QByteArray& out, QStringView text) {
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    const bool preserve = !text.isEmpty() && (blank(text.front()) || blank(text.back()));
    out += preserve ? "<t xml:space=\"preserve\">" : "<t>";
    appendXml(out, text);
    out += "</t>";
}

} // namespace

// Items are only appended, so the number handed out stays the item's zero-based place in the
// table.
int SharedStrings::add(const QByteArray& item) {
    items_ += item;
    return count_++;
}

int SharedStrings::index(const QString& text) {
    ++uses_;
    const auto found = plain_.constFind(text);
    if (found != plain_.cend()) return *found;
    QByteArray item = "<si>";
    appendText(item, text);
    item += "</si>";
    const int i = add(item);
    plain_.insert(text, i);
    return i;
}

int SharedStrings::index(const QString& text, const RichText& runs) {
    ++uses_;
    QByteArray item = "<si>";
    for (size_t i = 0; i < runs.size(); ++i) {
        // A run reaches to the next one's start, the last to the end of the text: runs at 0 and 2
        // over "abcde" give "ab" and "cde".
        const int start = runs[i].start;
        const int end = i + 1 < runs.size() ? runs[i + 1].start : int(text.size());
        item += "<r><rPr>";
        StyleSheet::appendFont(item, runs[i].font, true);
        item += "</rPr>";
        appendText(item, QStringView(text).mid(start, std::max(0, end - start)));
        item += "</r>";
    }
    item += "</si>";
    const auto found = rich_.constFind(item);
    if (found != rich_.cend()) return *found;
    const int i = add(item);
    rich_.insert(item, i);
    return i;
}

QByteArray SharedStrings::part() const {
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    appendAttribute(out, "count", uses_);
    appendAttribute(out, "uniqueCount", count_);
    out += '>';
    out += items_;
    out += "</sst>";
    return out;
}

} // namespace xl::xlsx
