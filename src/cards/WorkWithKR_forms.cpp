/*
 * Answers which card form a component uses and how that form behaves. A component's name is looked
 * up in the properties table, ignoring blanks and case, and column 32 of the row found gives the
 * form. From the form come its sort key, its number of value rows and whether it is special. The
 * special list is shared state that KrrSpecialFormsInit has to fill before IsSpecialKrrForm is
 * asked.
 */
#include "cards/WorkWithKR.h"
#include "core/GenerationSettings.h"

#include <iterator>

namespace WorkWithKR {

namespace {

// Forms are matched exactly, letter included: "64" has 13 value rows and "64а" has 19.
struct FormRows {
    const char16_t* form;
    int rows;
};

// clang-format off
constexpr FormRows kFormRows[] = {
    {u"6", 27}, {u"7", 31}, {u"8", 20}, {u"9", 15},
    {u"13", 14}, {u"14", 13}, {u"15", 14}, {u"16", 12}, {u"17", 8}, {u"18", 7}, {u"19", 9}, {u"20", 12},
    {u"21", 10}, {u"22", 7}, {u"23", 28}, {u"24", 14}, {u"25", 18}, {u"26", 6}, {u"27", 20}, {u"28", 17},
    {u"29", 21}, {u"30", 15}, {u"31", 9}, {u"32", 12}, {u"33", 9}, {u"34", 17}, {u"35", 11}, {u"36", 14},
    {u"37", 19}, {u"38", 19}, {u"39", 20}, {u"40", 14}, {u"41", 10}, {u"42", 21}, {u"43", 23}, {u"44", 13},
    {u"45", 17}, {u"46", 19}, {u"47", 13}, {u"48", 14}, {u"49", 14}, {u"50", 13}, {u"51", 9}, {u"52", 9},
    {u"53", 17}, {u"54", 12}, {u"55", 11}, {u"56", 12}, {u"57", 8}, {u"58", 21}, {u"59", 10}, {u"60", 21},
    {u"61", 9}, {u"62", 28}, {u"63", 11}, {u"64", 13}, {u"64а", 19}, {u"64б", 13}, {u"64в", 10}, {u"65", 17},
    {u"66", 13}, {u"67", 15}, {u"68", 16}, {u"69", 13}, {u"70", 15}, {u"71", 9}, {u"72", 18}, {u"73", 11},
    {u"74", 15}, {u"75", 25}, {u"76", 27}, {u"77", 19}, {u"78", 16}, {u"79", 20}, {u"80", 17}, {u"81", 15},
    {u"82", 16}, {u"83", 17}, {u"84", 7}, {u"85", 8}, {u"86", 8}, {u"87", 10},
};
// clang-format on

// The component kind of a name: without blanks, in upper case.
QString kindOf(const QString& sNaim) {
    return QString(sNaim).remove(QLatin1Char(' ')).toUpper();
}

} // namespace

const QStringList* PropertiesRow(const PropertiesTable& properties, const QString& sNaim) {
    return properties.firstRowOfName(sNaim, kindOf);
}

// Prefers the component's own row if it names a form. Otherwise it tries the name under an empty
// variant number, then under each other variant in list order, and takes the first row with a
// form. For variant "01" of "01" and "02" that means the empty number, then "02". If none has a
// form, the own row is returned, which may be null.
const QStringList* CardRowOf(const PropertiesTable& properties, const ProductVariants::VariantList& variants,
                             const clsComponentSCH& comp, const QString& sVarNum, const ValueNotation& notation) {
    const QStringList* own = PropertiesRow(properties, comp.NaimForListView(sVarNum, notation));
    // Reading with value() makes a row shorter than 33 columns count as having no form instead of
    // failing.
    if (own && !own->value(32).isEmpty()) return own;
    QStringList others{QString()};
    for (const ProductVariants::Variant& variant : variants)
        others << variant.number;
    for (const QString& number : std::as_const(others)) {
        if (number == sVarNum) continue;
        const QStringList* row = PropertiesRow(properties, comp.NaimForListView(number, notation));
        if (row && !row->value(32).isEmpty()) return row;
    }
    return own;
}

// While this list is empty, form 64 would be treated as regular, with three slots on a page and no
// pin column.
void KrrSpecialFormsInit() {
    arrKrrSpecialForms = {QStringLiteral("63"),  QStringLiteral("64"), QStringLiteral("64а"), QStringLiteral("64б"),
                          QStringLiteral("64в"), QStringLiteral("65"), QStringLiteral("66")};
}

bool IsSpecialKrrForm(const QString& sForm) {
    return arrKrrSpecialForms.contains(sForm);
}

QString KrrFormByType(const PropertiesTable& properties, const QString& sNaim) {
    const QStringList* row = PropertiesRow(properties, sNaim);
    return row ? row->value(32) : QString();
}

QString KrrFormSortKey(const PropertiesTable& properties, const QString& sNaim) {
    return KrrFormKey(KrrFormByType(properties, sNaim));
}

// Makes keys of three characters so that text order follows form order: "8" becomes "080" and "13"
// becomes "130", while as plain text "13" would precede "8". "64" becomes "640" and stays ahead of
// "64а". A component without a form gets "999" and goes behind the numbered forms.
QString KrrFormKey(const QString& f) {
    switch (f.size()) {
    case 0:
        return QStringLiteral("999");
    case 1:
        return u'0' + f + u'0';
    case 2:
        return f + u'0';
    case 3:
        return f;
    default:
        return QString();
    }
}

// An unknown form gives 0, with which CardValuesPad clears every value of the card.
int KrrFormRows(const QString& sForm) {
    for (const FormRows& entry : kFormRows)
        if (sForm == QStringView(entry.form)) return entry.rows;
    return 0;
}

QStringList KrrCardForms() {
    QStringList forms;
    forms.reserve(int(std::size(kFormRows)));
    for (const FormRows& entry : kFormRows)
        forms << QString::fromUtf16(entry.form);
    return forms;
}

} // namespace WorkWithKR
