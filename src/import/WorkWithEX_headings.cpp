// The column headings of a component list: an ESKD list or specification, or a bill of materials
// as CAD programs export it, found on whichever of the sheet's first rows holds them.
#include "import/WorkWithEX.h"

#include "core/Start.h"
#include "model/PartFields.h"
#include "model/clsRefDes.h"
#include "platform/excel/xl.h"
#include "platform/vb/VbString.h"

#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <array>
#include <optional>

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

// Where a name column stands among several: "Наименование", then "Comment" or "Name", "Part",
// "Value", "Description" and "Device"; -1 for a heading that names no name.
int NameRank(const QString& sHead, const QString& folded) {
    if (sHead.contains(QStringLiteral("Наименование"), Qt::CaseInsensitive)) return 0;
    if (OneOf(folded, {u"comment", u"name"})) return 1;
    if (folded == u"part") return 2;
    if (folded == u"value") return 3;
    if (folded == u"description") return 4;
    if (folded == u"device") return 5;
    return -1;
}

// The column under the heading holds designators: of its first texts, most begin with one. A
// heading such as "Part" names designators in one layout and names in another.
bool HoldsDesignators(const xl::Worksheet& sheet, int nRow, int nCol) {
    constexpr int kLooked = 10;
    int texts = 0, designators = 0;
    const xl::Range used = sheet.UsedRange();
    for (int r = nRow + 1; r < used.Row() + used.RowsCount() && texts < kLooked; ++r) {
        const QString text = vb::Trim(CellValueText(sheet, r, nCol));
        if (text.isEmpty()) continue;
        ++texts;
        if (Start::oRefDes.StartsWithRefDes(text)) ++designators;
    }
    return texts > 0 && designators * 2 > texts;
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
    int nameRank = 6;
    int partDesignators = 0; // a "Part" column of designators, taken when no other heading names them
    const xl::Range used = sheet.UsedRange();
    for (int c = 1; c <= used.ColumnsCount(); ++c) {
        const QString sHead = CellValueText(sheet, nRow, used.Column() + c - 1);
        if (sHead.isEmpty()) continue;
        const QString folded = Folded(sHead);
        const bool bNoteHead = IsNoteHeading(sHead);
        const int rank = NameRank(sHead, folded);
        const std::optional<PartFields::Role> role = PartFields::RoleOf(sHead);
        if (sHead.contains(QStringLiteral("Формат"), Qt::CaseInsensitive)) {
            nColFormat = c;
        } else if (vb::Like(sHead, QStringLiteral("Поз*обоз*")) || (bNoteHead && nColFormat > 0)) {
            found.refDes = c;
        } else if (OneOf(folded, {u"designator", u"designators", u"reference", u"references", u"ref", u"refs",
                                  u"refdes", u"ref.des.", u"customerreference", u"позиционноеобозначение"})) {
            found.refDes = c;
            found.bill = true;
        } else if (sHead.contains(QStringLiteral("Обозначение"), Qt::CaseInsensitive)) {
            found.oboz = c;
        } else if (folded == u"part" && HoldsDesignators(sheet, nRow, used.Column() + c - 1)) {
            partDesignators = c;
            found.bill = true;
        } else if (rank >= 0) {
            // The value and the description add to a name that stands beside them.
            if (rank == 3) found.value = c;
            if (rank == 4) found.description = c;
            if (rank <= nameRank) {
                found.name = c;
                nameRank = rank;
            }
            found.bill = found.bill || rank > 0;
        } else if (role && (*role == PartFields::Role::PartNumber || *role == PartFields::Role::Maker ||
                            *role == PartFields::Role::SupplierCode)) {
            // A maker's part number names a part that has no other name; the maker and a
            // supplier's order code go to the purchased items.
            (*role == PartFields::Role::PartNumber ? found.partNumber
             : *role == PartFields::Role::Maker    ? found.maker
                                                   : found.code) = c;
            found.bill = true;
        } else if (sHead.contains(QStringLiteral("Кол"), Qt::CaseInsensitive)) {
            found.qty = c;
        } else if (OneOf(folded, {u"quantity", u"qty", u"qty.", u"quantityperpcb", u"qtyperpcb", u"qtyperboard",
                                  u"quantityperboard"})) {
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
    if (found.refDes == 0) found.refDes = partDesignators;
    // A part known by its part number alone is named by it.
    if (found.name == 0) found.name = found.partNumber;
    if (found.value == found.name) found.value = 0;
    if (found.description == found.name) found.description = 0;
    return found;
}

bool SaysNotFitted(const QString& sText) {
    const QString folded = Folded(sText);
    for (const char16_t* form :
         {u"notfitted", u"donotplace", u"donotinstall", u"donotpopulate", u"donotfit", u"notinstalled", u"неуст"})
        if (folded.contains(QStringView(form))) return true;
    static const QRegularExpression marks(QStringLiteral("\\b(DNP|DNI|DNF)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return marks.match(sText).hasMatch();
}

bool MarkedNotFitted(const QString& sMark, bool bColumnSaysFitted) {
    const QString folded = Folded(sMark);
    if (folded.isEmpty()) return false;
    if (folded.contains(u"dnp") || SaysNotFitted(sMark)) return true;
    const Answer answer = AnswerOf(folded);
    return bColumnSaysFitted ? answer == Answer::No : answer != Answer::No;
}

QString NoListHeadingsMessage(const xl::Worksheet& sheet) {
    const int rows = std::min(sheet.UsedRange().RowsCount(), kHeadingRowsLooked);
    return QStringLiteral("Документ с элементами схемы не обнаружен: ни в одной из первых %1 строк листа «%2» нет "
                          "заголовков граф позиционных обозначений (Поз. обозначение, Designator, Reference, "
                          "RefDes, Part), наименования (Наименование, Comment, Name, Value, Description, Part, "
                          "Part Number, MPN) и количества (Кол., Количество, Quantity, Qty; в спецификации CAD "
                          "количество может не быть)")
        .arg(rows)
        .arg(sheet.Name());
}

} // namespace WorkWithEX
