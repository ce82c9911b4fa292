#include "import/MadeNames.h"

#include "core/Start.h"
#include "model/DbxUtils.h"
#include "model/FixedNotes.h"
#include "model/PartFields.h"
#include "model/clsComponentSCH.h"

#include <QRegularExpression>

#include <algorithm>

namespace MadeNames {

namespace {

const QString kComment = QStringLiteral("Comment");

bool sameName(const QString& a, const QString& b) {
    return PartFields::Folded(a) == PartFields::Folded(b);
}

// The first filled field of the role, with its name.
const Field* firstOf(std::span<const Field> fields, PartFields::Role role) {
    for (const Field& field : fields)
        if (!field.value.trimmed().isEmpty() && PartFields::RoleOf(field.name) == role) return &field;
    return nullptr;
}

const Field* named(std::span<const Field> fields, const QString& name) {
    for (const Field& field : fields)
        if (!field.value.trimmed().isEmpty() && sameName(field.name, name)) return &field;
    return nullptr;
}

// A symbol's kind word, alone or before a package or variant ("C_Small", "Cap_0402", "RES 0 OHM
// 1/16W 0402", "CAPACITOR-NONPOL", "Resistor 100Kohm"): what a library calls the symbol, no type.
bool isGenericSymbol(const QString& text) {
    static const QRegularExpression generic(
        QStringLiteral("^((r|c|l|d|q)|(res|resistor|cap|capacitor|cpol|ind|inductor|diode|led|fuse|crystal|xtal|"
                       "ferrite|bead|fb|pot|potentiometer|trimmer|jumper|conn|connector|testpoint|tp|sw|switch|"
                       "relay|transformer|header)\\d*)([ _\\-.:/].*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    return generic.match(text.trimmed()).hasMatch();
}

// Whether the text reads as a value of the designator's class.
bool readsAsValue(const QString& sRefDes, const QString& text) {
    QString unit;
    const QString typed = QString(text).replace(u'.', u',');
    return DbxUtils::ValueWithUnits(sRefDes, typed, unit) != typed.trimmed() || !unit.isEmpty();
}

bool sameValue(const QString& sRefDes, const QString& a, const QString& b) {
    return DbxUtils::ValueNormalize(sRefDes, a).compare(DbxUtils::ValueNormalize(sRefDes, b), Qt::CaseInsensitive) == 0;
}

bool holdsText(const QString& whole, const QString& part) {
    const auto bare = [](QString t) { return t.remove(u' ').replace(u',', u'.'); };
    return bare(whole).contains(bare(part), Qt::CaseInsensitive);
}

// A library text, whole or after its library's name ("Device:R", "Resistor_SMD:R_0402").
bool isLibraryName(const QString& text, const QStringList& libraryNames) {
    const QString t = text.trimmed();
    for (const QString& name : libraryNames) {
        if (name.isEmpty()) continue;
        if (t.compare(name, Qt::CaseInsensitive) == 0 ||
            t.compare(name.mid(name.lastIndexOf(u':') + 1), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// A tolerance typed without its sign of per cent ("5", "±0.1") is one in per cent.
QString percentTolerance(const QString& toler) {
    static const QRegularExpression bare(QStringLiteral("^[±+-]?\\s*\\d+([.,]\\d+)?$"));
    const QString t = toler.trimmed();
    return bare.match(t).hasMatch() ? t + u'%' : toler;
}

} // namespace

QString BillName(const QString& sRefDes, const QStringList& columns) {
    QStringList before;
    QString value;
    QStringList after;
    for (const QString& column : columns) {
        const QString text = column.simplified();
        if (text.isEmpty() || NamesNoPart(text) || isGenericSymbol(text)) continue;
        if (readsAsValue(sRefDes, text)) {
            // The value column, after the name, says the value where the two differ.
            if (value.isEmpty() || !sameValue(sRefDes, text, value)) value = text;
            continue;
        }
        const auto holds = [&](const QStringList& texts) {
            return std::any_of(texts.cbegin(), texts.cend(),
                               [&](const QString& t) { return t.contains(text, Qt::CaseInsensitive); });
        };
        if (holds(before) || holds(after)) continue;
        (value.isEmpty() ? before : after) << text;
    }
    if (!value.isEmpty()) before << (Start::ConvertValue ? DbxUtils::ValueNormalize(sRefDes, value) : value);
    // A row that names its part only by a generic description (a distributor's "RES 1M OHM 0603")
    // keeps it: dropped, the part would have no name at all.
    if (before.isEmpty() && after.isEmpty())
        for (const QString& column : columns)
            if (const QString text = column.simplified(); !text.isEmpty() && !NamesNoPart(text)) return text;
    return (before + after).join(u' ');
}

QString TypeSource(const clsComponentSCH& comp) {
    if (comp.ThisFuncGroup || !comp.aTitleFile().isEmpty()) return {};
    QString text = comp.TypeMadeFrom().isEmpty()
                       ? QStringLiteral("Предложено при загрузке: тип не найден ни в одном поле компонента")
                       : QStringLiteral("Предложено при загрузке: тип — из поля «") + comp.TypeMadeFrom() + u'»';
    if (!comp.OrderCode().isEmpty()) text += QStringLiteral("; код заказа ") + comp.OrderCode();
    return text;
}

bool NamesNoPart(const QString& text) {
    static const QRegularExpression guid(QStringLiteral("^\\{?[0-9a-f]{8}-?[0-9a-f]{4}-?[0-9a-f]{4}-?[0-9a-f]{4}-?"
                                                        "[0-9a-f]{12}\\}?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (guid.match(text.trimmed()).hasMatch()) return true;
    static const QStringList remarks{
        QStringLiteral("dnp"),
        QStringLiteral("dnf"),
        QStringLiteral("dni"),
        QStringLiteral("nc"),
        QStringLiteral("nf"),
        QStringLiteral("nm"),
        QStringLiteral("nopop"),
        QStringLiteral("notmounted"),
        QStringLiteral("notfitted"),
        QStringLiteral("notpopulated"),
        QStringLiteral("notinstalled"),
        QStringLiteral("noload"),
        QStringLiteral("donotpopulate"),
        QStringLiteral("donotplace"),
        QStringLiteral("donotfit"),
        QStringLiteral("donotmount"),
        QStringLiteral("nostuff"),
        QStringLiteral("неустанавливать"),
    };
    const QString folded = PartFields::Folded(text);
    return remarks.contains(folded) || !FixedNotes::Of(text).isEmpty();
}

void Give(clsComponentSCH& comp, std::span<const Field> fields, const QStringList& libraryNamesGiven,
          LoadAccount::Account& account, const QString& where) {
    // A part with its own title keeps the name its design gives; a group is no part.
    if (comp.ThisFuncGroup || !comp.aTitleFile().isEmpty()) return;
    const QString& sRefDes = comp.RefDes;
    QStringList libraryNames = libraryNamesGiven;
    for (const Field& field : fields)
        if (PartFields::RoleOf(field.name) == PartFields::Role::Library) libraryNames << field.value.trimmed();

    QString value = comp.aValue();
    // A value left as the symbol's generic name says none; one left as the library's name of a part
    // says less than the part number beside it.
    if (!readsAsValue(sRefDes, value) &&
        (isGenericSymbol(value) || NamesNoPart(value) ||
         (isLibraryName(value, libraryNames) && firstOf(fields, PartFields::Role::PartNumber))))
        value.clear();
    if (value.isEmpty())
        if (const Field* apart = firstOf(fields, PartFields::Role::Value)) value = apart->value.trimmed();

    // The comment: a value, or a type where it is neither that value nor a symbol's name.
    QString comment;
    if (const Field* field = named(fields, kComment)) {
        comment = field->value.trimmed();
        // "=Value": the text of that field.
        if (comment.startsWith(u'=')) {
            const Field* ref = named(fields, comment.mid(1).trimmed());
            comment = ref ? ref->value.trimmed() : QString();
        }
    }
    if (!comment.isEmpty() && readsAsValue(sRefDes, comment)) {
        if (value.isEmpty())
            value = comment;
        else if (!sameValue(sRefDes, comment, value))
            account.Tell(LoadAccount::Reason::ValueTaken, sRefDes, where,
                         QStringLiteral("в Comment ") + comment + QStringLiteral(", в Value ") + value);
        comment.clear();
    }
    const auto printable = [&](const QString& text) {
        return !text.isEmpty() && !isLibraryName(text, libraryNames) && !NamesNoPart(text) && !isGenericSymbol(text) &&
               !(!value.isEmpty() && sameValue(sRefDes, text, value));
    };

    QString type;
    QString from;
    if (const Field* type1 = named(fields, Start::arrAttrNames[6][1])) {
        type = comp.aType1();
        from = type1->name;
    } else if (const Field* number = firstOf(fields, PartFields::Role::PartNumber)) {
        type = number->value.trimmed();
        from = number->name;
    } else if (printable(comment)) {
        type = comment;
        from = kComment;
    }
    comp.aType1Loaded(type);
    comp.TypeMadeFrom(from);

    // Ratings held apart follow the value and its tolerance, each once.
    QStringList ratings;
    for (const Field& field : fields) {
        const QString rating = field.value.trimmed();
        if (rating.isEmpty() || PartFields::RoleOf(field.name) != PartFields::Role::Rating || holdsText(value, rating))
            continue;
        const QString written = DbxUtils::Ratings(rating).value_or(rating);
        if (!ratings.contains(written)) ratings << written;
    }
    if (!ratings.isEmpty() && comp.aAddit().isEmpty()) comp.aAdditLoaded(ratings.join(u' '));
    if (value != comp.aValue()) comp.aValueLoaded(value);
    if (const QString toler = percentTolerance(comp.aToler()); toler != comp.aToler()) {
        comp.aToler(toler);
        comp.aTolerFile(toler);
    }
    // The design's own supplier wins over its maker.
    if (const Field* maker = firstOf(fields, PartFields::Role::Maker); maker && comp.aSupp().isEmpty()) {
        comp.aSupp(maker->value.trimmed());
        comp.aSuppFile(maker->value.trimmed());
    }
    if (const Field* code = firstOf(fields, PartFields::Role::SupplierCode))
        comp.OrderCode(code->name.trimmed() + QStringLiteral(": ") + code->value.trimmed());
}

} // namespace MadeNames
