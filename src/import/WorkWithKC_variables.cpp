// Text variables of a KiCad design: "${NAME}" in a text shown as KiCad shows it.
#include "import/WorkWithKC.h"

#include <array>

namespace WorkWithKC {

namespace {

// A text of a sheet's title block by the name KiCad gives it; false for another name, and for a text
// the block does not write, which leaves the name to the sheets above and to the project.
bool titleBlockText(const sexpr::Document& doc, const QString& token, QString& value) {
    static constexpr std::array<std::pair<const char*, const char*>, 4> texts{
        {{"TITLE", "title"}, {"REVISION", "rev"}, {"ISSUE_DATE", "date"}, {"COMPANY", "company"}}};
    const int block = doc.child(doc.root(), "title_block");
    if (block < 0) return false;
    for (const auto& [name, keyword] : texts)
        if (token == QLatin1String(name)) {
            value = doc.textAt(doc.child(block, keyword), 1);
            return !value.isEmpty();
        }
    // COMMENT1 to COMMENT9, as the block numbers its comments.
    if (token.size() != 8 || !token.startsWith(QLatin1String("COMMENT")) || token.back() < u'1' || token.back() > u'9')
        return false;
    for (const int comment : doc.children(block, "comment"))
        if (doc.textAt(comment, 1) == token.right(1)) {
            value = doc.textAt(comment, 2);
            return !value.isEmpty();
        }
    return false;
}

// Where the text a name stands for is read: a title block's own text reads the project's variables
// alone, as KiCad reads it.
struct Found {
    QString value;
    const Unit* unit = nullptr;
    int placement = -1;
};

bool lookUp(const QString& token, const Unit* unit, int placement, Found& found) {
    const auto named = [&](QStringView name) { return name.compare(token, Qt::CaseInsensitive) == 0; };
    found.unit = unit;
    found.placement = placement;
    if (unit) {
        if (named(u"REFERENCE")) {
            found.value = unit->reference;
            return true;
        }
        for (const Field& field : FieldsOf(*unit))
            if (named(field.name)) {
                found.value = FieldText(field.value);
                return true;
            }
    }
    for (int p = placement; p >= 0; p = oDesign.placements[p].parent) {
        const Placement& sheet = oDesign.placements[p];
        for (const Field& field : sheet.fields)
            if (named(field.name)) {
                found.value = field.value;
                return true;
            }
        if (p > 0 && named(u"SHEETNAME")) {
            found.value = sheet.name;
            return true;
        }
        if (token == u"#") {
            found.value = sheet.page;
            return true;
        }
        if (titleBlockText(oDesign.files[sheet.file].doc, token, found.value)) {
            found = {found.value, nullptr, -1};
            return true;
        }
    }
    if (placement >= 0 && token == u"##") {
        found.value = QString::number(oDesign.placements.size());
        return true;
    }
    for (const auto& [name, text] : std::as_const(oDesign.variables))
        if (name == token) {
            found.value = text;
            return true;
        }
    return false;
}

QString shown(const QString& text, const Unit* unit, int placement, QStringList& unresolved, int depth) {
    // Most texts hold no variable: a search for one character tells them at once.
    if (!text.contains(u'$') || !text.contains(u"${")) return text;
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(u"${", i);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'}', open + 2);
        if (close < 0) {
            out += QStringView(text).mid(i);
            break;
        }
        out += QStringView(text).mid(i, open - i);
        const QString token = text.mid(open + 2, close - open - 2);
        // A variable that names itself, however far round, is left as written.
        Found found;
        if (depth < 8 && lookUp(token, unit, placement, found)) {
            out += shown(found.value, found.unit, found.placement, unresolved, depth + 1);
        } else {
            out += QStringView(text).mid(open, close + 1 - open);
            if (!unresolved.contains(token)) unresolved << token;
        }
        i = close + 1;
    }
    return out;
}

} // namespace

const QString& FieldText(const QString& value) {
    // KiCad writes "~" for a field left empty.
    static const QString empty;
    return value.size() == 1 && value.front() == u'~' ? empty : value;
}

QString ShownText(const QString& text, const Unit* unit, int placement, QStringList& unresolved) {
    return shown(text, unit, placement, unresolved, 0);
}

} // namespace WorkWithKC
