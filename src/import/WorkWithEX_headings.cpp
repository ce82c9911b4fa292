// The column headings of a component list: an ESKD list or specification, or a bill of materials
// as CAD programs export it, found on whichever of the sheet's first rows holds them.
#include "import/WorkWithEX.h"

#include "platform/excel/xl.h"
#include "platform/vb/VbString.h"

#include <QString>
#include <algorithm>
#include <array>

namespace WorkWithEX {

namespace {

// A heading as it is compared: small letters, no blanks or line breaks.
QString Folded(const QString& sHead) {
    QString folded = sHead.toLower();
    folded.removeIf([](QChar c) { return c.isSpace(); });
    return folded;
}

bool OneOf(const QString& folded, std::initializer_list<const char16_t*> forms) {
    return std::any_of(forms.begin(), forms.end(), [&](const char16_t* form) { return folded == form; });
}

// Where a name column stands among several: "Наименование", then "Comment", "Part", "Value" and
// "Description"; -1 for a heading that names no name.
int NameRank(const QString& sHead, const QString& folded) {
    if (sHead.contains(QStringLiteral("Наименование"), Qt::CaseInsensitive)) return 0;
    if (folded == u"comment") return 1;
    if (folded == u"part") return 2;
    if (folded == u"value") return 3;
    if (folded == u"description") return 4;
    return -1;
}

// The mark's text read as a yes or a no; neither for any other text.
enum class Answer { Yes, No, Neither };
Answer AnswerOf(const QString& folded) {
    if (OneOf(folded, {u"1", u"yes", u"да", u"true", u"x", u"+"})) return Answer::Yes;
    if (OneOf(folded, {u"0", u"no", u"нет", u"false", u"-"})) return Answer::No;
    return Answer::Neither;
}

} // namespace

HeadingColumns HeadingColumnsOfRow(const xl::Worksheet& sheet, int nRow) {
    HeadingColumns found;
    int nColFormat = 0;
    int nameRank = 5;
    const xl::Range used = sheet.UsedRange();
    for (int c = 1; c <= used.ColumnsCount(); ++c) {
        const QString sHead = CellValueText(sheet, nRow, used.Column() + c - 1);
        if (sHead.isEmpty()) continue;
        const QString folded = Folded(sHead);
        const bool bNoteHead = IsNoteHeading(sHead);
        const int rank = NameRank(sHead, folded);
        if (sHead.contains(QStringLiteral("Формат"), Qt::CaseInsensitive)) {
            nColFormat = c;
        } else if (vb::Like(sHead, QStringLiteral("Поз*обоз*")) || (bNoteHead && nColFormat > 0)) {
            found.refDes = c;
        } else if (OneOf(folded, {u"designator", u"designators", u"reference", u"references", u"ref", u"refdes",
                                  u"ref.des.", u"позиционноеобозначение"})) {
            found.refDes = c;
            found.bill = true;
        } else if (sHead.contains(QStringLiteral("Обозначение"), Qt::CaseInsensitive)) {
            found.oboz = c;
        } else if (rank >= 0) {
            // The value and the description add to a name that stands beside them.
            if (rank == 3) found.value = c;
            if (rank == 4) found.description = c;
            if (rank <= nameRank) {
                found.name = c;
                nameRank = rank;
            }
            found.bill = found.bill || rank > 0;
        } else if (sHead.contains(QStringLiteral("Кол"), Qt::CaseInsensitive)) {
            found.qty = c;
        } else if (OneOf(folded, {u"quantity", u"qty", u"qty."})) {
            found.qty = c;
            found.bill = true;
        } else if (bNoteHead) {
            found.note = c;
        } else if (OneOf(folded, {u"dnp", u"donotplace", u"notfitted", u"неустанавливать"})) {
            found.fitted = c;
            found.bill = true;
        } else if (OneOf(folded, {u"fitted", u"fitted/notfitted"})) {
            found.fitted = c;
            found.fittedSaysFitted = found.bill = true;
        }
    }
    if (found.value == found.name) found.value = 0;
    if (found.description == found.name) found.description = 0;
    return found;
}

bool MarkedNotFitted(const QString& sMark, bool bColumnSaysFitted) {
    const QString folded = Folded(sMark);
    if (folded.isEmpty()) return false;
    if (folded.contains(u"notfitted") || folded.contains(u"dnp") || folded.contains(u"donotplace") ||
        folded.contains(u"неуст"))
        return true;
    const Answer answer = AnswerOf(folded);
    return bColumnSaysFitted ? answer == Answer::No : answer != Answer::No;
}

QString NoListHeadingsMessage(const xl::Worksheet& sheet) {
    const int rows = std::min(sheet.UsedRange().RowsCount(), kHeadingRowsLooked);
    return QStringLiteral("Документ с элементами схемы не обнаружен: ни в одной из первых %1 строк листа «%2» нет "
                          "заголовков граф позиционных обозначений (Поз. обозначение, Designator, Reference, "
                          "RefDes), наименования (Наименование, Comment, Value, Description, Part) и количества "
                          "(Кол., Количество, Quantity, Qty)")
        .arg(rows)
        .arg(sheet.Name());
}

} // namespace WorkWithEX
