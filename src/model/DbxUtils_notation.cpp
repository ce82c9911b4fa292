// The notations designers type values in ("4k7", "0R15", "u1", "22pF NP0", "10uF/25V",
// "100n 16V X7R"), read as a whole for resistors, capacitors and inductors: the value with its
// multiplier and unit, then what follows it, each kept whole in its ESKD form.
#include "model/DbxUtils.h"

#include <QRegularExpression>

#include <span>

namespace DbxUtils {

namespace {

// A multiplier as typed (exactly, or whatever its case) and the unit it writes.
struct Multiplier {
    const char16_t* typed;
    bool anyCase;
    const char16_t* written;
};

// The spellings of a class: multipliers, longer ones first; the base unit typed after a multiplier
// or alone ("10kR", "4.7kΩ", "100nF", "47 Ohm"); the unit of a base unit alone and of a number alone.
struct Class {
    std::span<const Multiplier> multipliers;
    std::span<const char16_t* const> bases;
    const char16_t* base;
    const char16_t* bare; // nullptr: a capacitor's, told by the number
};

// "R" between or after digits is the ohm itself ("0R15", "100R"); a capital "M" is mega, a small one
// milli (a shunt's "10m").
const Multiplier kResistorMultipliers[] = {
    {u"k", true, u"кОм"},  {u"к", true, u"кОм"},  {u"M", false, u"МОм"}, {u"М", false, u"МОм"}, {u"m", false, u"мОм"},
    {u"м", false, u"мОм"}, {u"µ", true, u"мкОм"}, {u"μ", true, u"мкОм"}, {u"R", true, u"Ом"},
};
const char16_t* const kResistorBases[] = {u"ohm", u"Ω", u"Ω", u"ом", u"om", u"r"};
const Multiplier kCapacitorMultipliers[] = {
    {u"мк", true, u"мкФ"}, {u"mk", false, u"мкФ"}, {u"u", true, u"мкФ"}, {u"µ", true, u"мкФ"}, {u"μ", true, u"мкФ"},
    {u"n", true, u"нФ"},   {u"н", true, u"нФ"},    {u"p", true, u"пФ"},  {u"п", true, u"пФ"},
};
const char16_t* const kCapacitorBases[] = {u"f", u"ф"};
const Multiplier kInductorMultipliers[] = {
    {u"мк", true, u"мкГн"}, {u"u", true, u"мкГн"}, {u"µ", true, u"мкГн"}, {u"μ", true, u"мкГн"},
    {u"n", true, u"нГн"},   {u"н", true, u"нГн"},  {u"m", false, u"мГн"}, {u"м", false, u"мГн"},
};
const char16_t* const kInductorBases[] = {u"h", u"гн"};

bool typedAt(QStringView text, qsizetype at, QStringView typed, bool anyCase) {
    if (at + typed.size() > text.size()) return false;
    return text.sliced(at, typed.size()).compare(typed, anyCase ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

const Multiplier* multiplierAt(QStringView text, qsizetype at, const Class& cls) {
    for (const Multiplier& m : cls.multipliers)
        if (typedAt(text, at, m.typed, m.anyCase)) return &m;
    return nullptr;
}

qsizetype baseAt(QStringView text, qsizetype at, const Class& cls) {
    for (const char16_t* base : cls.bases)
        if (typedAt(text, at, base, true)) return QStringView(base).size();
    return 0;
}

bool isDigitAt(QStringView text, qsizetype at) {
    return at < text.size() && text[at] >= u'0' && text[at] <= u'9';
}

qsizetype digitsFrom(QStringView text, qsizetype at) {
    while (isDigitAt(text, at))
        ++at;
    return at;
}

// Where the value may end: the text's end, a blank, "/" before a rating, or the "*" of a value
// chosen at adjustment.
bool endsValue(QStringView text, qsizetype at) {
    return at >= text.size() || text[at] == u' ' || text[at] == u'/' || text[at] == u'*';
}

const QRegularExpression& tailItem() {
    // A rating, a dielectric or temperature coefficient, a tolerance, each a whole item.
    static const QRegularExpression item(
        QStringLiteral("^(?:(?<volts>\\d+(?:[.,]\\d+)?)\\s*(?<kilo>[kк])?(?:v|в)"
                       "|(?<amps>\\d+(?:[.,]\\d+)?)\\s*(?<milli>[mм])?(?:a|а)"
                       "|(?<watts>\\d+(?:[.,]\\d+)?|\\d+/\\d+)\\s*(?<mw>[mм])?(?:w|вт)"
                       "|(?<dielectric>x[5-8][rsptuv]|y5[uv]|z5u|np0|npo|c0g|cog|u2j|sl)"
                       "|(?<tcr>[±]?\\d+\\s*ppm(?:/°?[ck])?)"
                       "|(?<percent>[±+-]?\\d+(?:[.,]\\d+)?\\s*%))$"),
        QRegularExpression::CaseInsensitiveOption);
    return item;
}

// What follows the value, item by item in its ESKD form; nothing when an item is not one of them.
std::optional<QString> tailWritten(QStringView tail) {
    QString written;
    // "10uF/25V": a rating after "/" is an item of its own; "1/16W" is one item.
    const QStringList items = tail.toString().split(u' ', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < items.size(); ++i) {
        QString item = items[i].startsWith(u'/') ? items[i].mid(1) : items[i];
        // "50 V": a number and its unit apart.
        if (i + 1 < items.size() && !tailItem().match(item).hasMatch() &&
            tailItem().match(item + items[i + 1]).hasMatch())
            item += items[++i];
        const QRegularExpressionMatch m = tailItem().match(item);
        if (!m.hasMatch()) return std::nullopt;
        const auto comma = [](QString t) { return t.replace(u'.', u','); };
        QString itemWritten;
        if (m.hasCaptured(u"volts"))
            itemWritten =
                comma(m.captured(u"volts")) + (m.hasCaptured(u"kilo") ? QStringLiteral(" кВ") : QStringLiteral(" В"));
        else if (m.hasCaptured(u"amps"))
            itemWritten =
                comma(m.captured(u"amps")) + (m.hasCaptured(u"milli") ? QStringLiteral(" мА") : QStringLiteral(" А"));
        else if (m.hasCaptured(u"watts"))
            itemWritten =
                comma(m.captured(u"watts")) + (m.hasCaptured(u"mw") ? QStringLiteral(" мВт") : QStringLiteral(" Вт"));
        else if (m.hasCaptured(u"dielectric"))
            itemWritten = item.toUpper();
        else
            itemWritten = comma(item);
        written += QLatin1Char(' ') + itemWritten;
    }
    return written;
}

} // namespace

std::optional<QString> Ratings(QStringView typed) {
    std::optional<QString> written = tailWritten(typed);
    if (written) *written = written->trimmed();
    return written;
}

namespace {

std::optional<Class> classOf(QStringView letters) {
    if (letters.startsWith(u'R')) return Class{kResistorMultipliers, kResistorBases, u"Ом", u"Ом"};
    if (letters.startsWith(u'C')) return Class{kCapacitorMultipliers, kCapacitorBases, u"Ф", nullptr};
    if (letters.startsWith(u'L')) return Class{kInductorMultipliers, kInductorBases, u"Гн", u"мкГн"};
    return std::nullopt;
}

} // namespace

std::optional<QString> DesignerValue(QStringView letters, QStringView typed, Reading reading, QString& written) {
    const std::optional<Class> cls = classOf(letters);
    if (!cls) return std::nullopt;
    const QStringView text = typed.trimmed();
    qsizetype at = 0;
    QString number;
    QString unit;
    if (!isDigitAt(text, 0)) {
        // "u1", "n47", "R15": a multiplier first stands for "0,".
        const Multiplier* m = multiplierAt(text, 0, *cls);
        const qsizetype length = m ? QStringView(m->typed).size() : 0;
        if (!m || !isDigitAt(text, length)) return std::nullopt;
        at = digitsFrom(text, length);
        number = QStringLiteral("0,") + text.sliced(length, at - length).toString();
        unit = QString::fromUtf16(m->written);
    } else {
        at = digitsFrom(text, 0);
        number = text.first(at).toString();
        if (at + 1 < text.size() && (text[at] == u'.' || text[at] == u',') && isDigitAt(text, at + 1)) {
            const qsizetype end = digitsFrom(text, at + 1);
            number += QLatin1Char(',');
            number += text.sliced(at + 1, end - at - 1);
            at = end;
        }
        qsizetype unitAt = at;
        while (unitAt < text.size() && text[unitAt] == u' ')
            ++unitAt;
        if (const Multiplier* m = multiplierAt(text, unitAt, *cls)) {
            unit = QString::fromUtf16(m->written);
            at = unitAt + QStringView(m->typed).size();
            // "4k7", "0R15", "4u7": the digits after the letter are the decimals.
            if (unitAt == at - QStringView(m->typed).size() && unitAt == digitsFrom(text, 0) && isDigitAt(text, at)) {
                const qsizetype end = digitsFrom(text, at);
                number += QLatin1Char(',');
                number += text.sliced(at, end - at);
                at = end;
                if (unit != u"Ом") at += baseAt(text, at, *cls); // "5k1Ω"
            } else if (unit != u"Ом") {
                at += baseAt(text, at, *cls);
            }
        } else if (const qsizetype base = baseAt(text, unitAt, *cls)) {
            unit = QString::fromUtf16(cls->base);
            at = unitAt + base;
        }
    }
    if (!endsValue(text, at)) return std::nullopt;
    const bool chosen = at < text.size() && text[at] == u'*';
    const std::optional<QString> tail = tailWritten(text.sliced(chosen ? at + 1 : at));
    if (!tail) return std::nullopt;
    if (unit.isEmpty() && tail->isEmpty()) return std::nullopt; // a bare number: the class's own rule
    if (unit.isEmpty())
        unit = cls->bare                                            ? QString::fromUtf16(cls->bare)
               : reading == Reading::Value && number.contains(u',') ? QStringLiteral("мкФ")
                                                                    : QStringLiteral("пФ");
    QString value = number + u' ' + unit;
    if (unit == u"нФ") {
        NanoFaradToPreferred(value);
        unit = value.endsWith(u"мкФ") ? QStringLiteral("мкФ") : QStringLiteral("пФ");
    }
    written = unit;
    if (chosen) value += u'*';
    return value + *tail;
}

} // namespace DbxUtils
