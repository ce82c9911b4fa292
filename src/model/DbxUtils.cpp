#include "model/DbxUtils.h"

#include "core/GenerationSettings.h"
#include "core/Start.h"
#include "model/clsRefDes.h"

#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

#include <QRegularExpression>

#include <algorithm>
#include <string_view>

namespace DbxUtils {

namespace {

const QString kBlank = QStringLiteral(" ");

// One unit test: the value must begin with a digit and hold `form` (a pattern); `replaced` is
// then replaced everywhere, exactly or ignoring case, by the unit written with blanks around it.
struct UnitForm {
    const char16_t* form;
    const char16_t* replaced; // nullptr: the form itself
    bool anyCase;
    const char16_t* unit;
};

// Whether the form stands in the text at `at`: each of its characters, or one of a "[...]" set's.
bool formAt(QStringView text, qsizetype at, std::u16string_view form) {
    for (std::size_t f = 0; f < form.size(); ++f, ++at) {
        if (at >= text.size()) return false;
        const char16_t c = text[at].unicode();
        if (form[f] != u'[') {
            if (c != form[f]) return false;
            continue;
        }
        const std::size_t close = form.find(u']', f);
        if (form.substr(f + 1, close - f - 1).find(c) == std::u16string_view::npos) return false;
        f = close;
    }
    return true;
}

// The value begins with a digit and holds the form after it (the pattern "#**form*"), read
// without making a pattern text for every form tried.
bool holdsForm(QStringView value, std::u16string_view form) {
    if (value.isEmpty() || value[0].unicode() < u'0' || value[0].unicode() > u'9') return false;
    for (qsizetype at = 1; at < value.size(); ++at)
        if (formAt(value, at, form)) return true;
    return false;
}

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A unit letter written between the digits of a number stands for its decimal point ("4k7",
// "2R2", "1M5", "4n7"): the number is written with a comma and the unit after it.
bool writeLetterAsPoint(QString& value, const QString& replaced, Qt::CaseSensitivity cs, const QString& unit) {
    const qsizetype at = value.indexOf(replaced, 0, cs);
    const qsizetype after = at + replaced.size();
    if (at <= 0 || after >= value.size() || !isDigit(value.at(at - 1)) || !isDigit(value.at(after))) return false;
    for (qsizetype i = 0; i < at; ++i)
        if (!isDigit(value.at(i))) return false;
    qsizetype end = after;
    while (end < value.size() && isDigit(value.at(end)))
        ++end;
    if (end < value.size() && value.at(end) == QLatin1Char('%')) return false; // "100k5%": a tolerance
    value = value.left(at) + QLatin1Char(',') + value.mid(after, end - after) + kBlank + unit + kBlank + value.mid(end);
    return true;
}

// Runs the tests in order; the first that matches is applied. Returns whether one matched.
// The letters from `at` to the word's end name a unit of time, frequency, voltage, current or power.
bool beginsForeignUnit(const QString& value, qsizetype at) {
    qsizetype end = at;
    while (end < value.size() && value.at(end).isLetter())
        ++end;
    if (end == at) return false;
    static const QStringList foreign{QStringLiteral("s"), QStringLiteral("sec"), QStringLiteral("Hz"),
                                     QStringLiteral("V"), QStringLiteral("A"),   QStringLiteral("W"),
                                     QStringLiteral("с"), QStringLiteral("Гц"),  QStringLiteral("В"),
                                     QStringLiteral("А"), QStringLiteral("Вт")};
    const QStringView word = QStringView(value).sliced(at, end - at);
    return std::any_of(foreign.cbegin(), foreign.cend(),
                       [&](const QString& unit) { return word.compare(unit, Qt::CaseInsensitive) == 0; });
}

bool applyFirst(QString& value, const UnitForm* forms, std::size_t count, QString& unit) {
    for (std::size_t k = 0; k < count; ++k) {
        const UnitForm& f = forms[k];
        if (!holdsForm(value, f.form)) continue;
        const QString replaced = QString::fromUtf16(f.replaced ? f.replaced : f.form);
        const Qt::CaseSensitivity cs = f.anyCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
        // A multiplier that begins a unit of another quantity ("470ns" on a delay line drawn as an
        // inductor is no nanohenry) leaves the value as typed.
        if (beginsForeignUnit(value, value.indexOf(replaced, 0, cs) + replaced.size())) return false;
        unit = QString::fromUtf16(f.unit);
        if (writeLetterAsPoint(value, replaced, cs, unit)) return true;
        value =
            vb::Replace(value, replaced, kBlank + unit + kBlank, f.anyCase ? vb::Compare::Text : vb::Compare::Binary);
        return true;
    }
    return false;
}

template <std::size_t N>
bool applyFirst(QString& value, const UnitForm (&forms)[N], QString& unit) {
    return applyFirst(value, forms, N, unit);
}

const UnitForm kVoltage[] = {
    {u"кВ", nullptr, false, u"кВ"},
    {u"В", nullptr, false, u"В"},
    {u"[kK][vV]", u"kv", true, u"кВ"},
    {u"[vV]", u"v", true, u"В"},
};

const UnitForm kMicroFarad[] = {
    {u"мкФ", nullptr, false, u"мкФ"}, {u"мк", nullptr, false, u"мкФ"}, {u"MF", nullptr, false, u"мкФ"},
    {u"mkF", nullptr, false, u"мкФ"}, {u"mk", nullptr, false, u"мкФ"}, {u"uF", nullptr, false, u"мкФ"},
    {u"u", nullptr, false, u"мкФ"},   {u"UF", nullptr, false, u"мкФ"}, {u"U", nullptr, false, u"мкФ"},
};
const UnitForm kNanoFarad[] = {
    {u"нФ", nullptr, false, u"нФ"}, {u"н", nullptr, false, u"нФ"},  {u"nF", nullptr, false, u"нФ"},
    {u"n", nullptr, false, u"нФ"},  {u"NF", nullptr, false, u"нФ"}, {u"N", nullptr, false, u"нФ"},
};
const UnitForm kPicoFarad[] = {
    {u"пФ", nullptr, false, u"пФ"}, {u"п", nullptr, false, u"пФ"},  {u"pF", nullptr, false, u"пФ"},
    {u"p", nullptr, false, u"пФ"},  {u"PF", nullptr, false, u"пФ"}, {u"P", nullptr, false, u"пФ"},
};
const UnitForm kFarad[] = {
    {u"F", nullptr, false, u"Ф"},
    {u"f", nullptr, false, u"Ф"},
};

const UnitForm kFuse[] = {
    {u"мкА", nullptr, false, u"мкА"}, {u"мка", nullptr, false, u"мкА"}, {u"мк", nullptr, false, u"мкА"},
    {u"мА", nullptr, false, u"мА"},   {u"ма", nullptr, false, u"мА"},   {u"м", nullptr, false, u"мА"},
    {u"А", nullptr, false, u"А"},     {u"а", nullptr, false, u"А"},     {u"mkA", nullptr, false, u"мкА"},
    {u"mka", nullptr, false, u"мкА"}, {u"mk", nullptr, false, u"мкА"},  {u"uA", nullptr, false, u"мкА"},
    {u"ua", nullptr, false, u"мкА"},  {u"mA", nullptr, false, u"мА"},   {u"ma", nullptr, false, u"мА"},
    {u"m", nullptr, false, u"мА"},    {u"A", nullptr, false, u"А"},     {u"a", nullptr, false, u"А"},
};

const UnitForm kInductor[] = {
    {u"мкГн", nullptr, false, u"мкГн"}, {u"мГн", nullptr, false, u"мГн"}, {u"нГн", nullptr, false, u"нГн"},
    {u"Гн", nullptr, false, u"Гн"},     {u"nH", nullptr, false, u"нГн"},  {u"uH", nullptr, false, u"мкГн"},
    {u"mH", nullptr, false, u"мГн"},    {u"H", nullptr, false, u"Гн"},    {u"n", nullptr, false, u"нГн"},
    {u"u", nullptr, false, u"мкГн"},    {u"m", nullptr, false, u"мГн"},
};

// The written-out units come before the single letters they begin with ("kOhm" before "k").
const UnitForm kResistor[] = {
    {u"кОм", nullptr, false, u"кОм"},
    {u"к", nullptr, false, u"кОм"},
    {u"МОм", nullptr, false, u"МОм"},
    {u"Ом", nullptr, false, u"Ом"},
    {u"М", nullptr, false, u"МОм"},
    {u"[kK][oO]hm", u"kOhm", true, u"кОм"},
    {u"[kK]\u03A9", u"k\u03A9", true, u"кОм"},
    {u"[kK]\u2126", u"k\u2126", true, u"кОм"},
    {u"M[oO]hm", u"MOhm", true, u"МОм"},
    {u"M\u03A9", nullptr, false, u"МОм"},
    {u"M\u2126", nullptr, false, u"МОм"},
    {u"[oO]hm", u"Ohm", true, u"Ом"},
    {u"\u03A9", nullptr, false, u"Ом"},
    {u"\u2126", nullptr, false, u"Ом"},
    {u"[kK]Om", u"kOm", true, u"кОм"},
    {u"M[Oo]m", u"MOm", true, u"МОм"},
    {u"[oO]m", u"Om", true, u"Ом"},
    {u"R", nullptr, false, u"Ом"},
    {u"[kK]", u"k", true, u"кОм"},
    {u"M", nullptr, false, u"МОм"},
};

const UnitForm kFrequency[] = {
    {u"кГц", nullptr, false, u"кГц"}, {u"МГц", nullptr, false, u"МГц"}, {u"ГГц", nullptr, false, u"ГГц"},
    {u"ТГц", nullptr, false, u"ТГц"}, {u"Гц", nullptr, false, u"Гц"},   {u"kHz", nullptr, false, u"кГц"},
    {u"MHz", nullptr, false, u"МГц"}, {u"GHz", nullptr, false, u"ГГц"}, {u"THz", nullptr, false, u"ТГц"},
    {u"Hz", nullptr, false, u"Гц"},
};

void appendUnit(QString& value, QString& unit, const QString& written) {
    value += kBlank + written + kBlank;
    unit = written;
}

// The position (from 1) where the first number of the text starts, and the number text.
QString firstNumberAt(const QString& text, int& start) {
    start = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(',') || c == QLatin1Char('.')) {
            start = i + 1;
            break;
        }
    }
    if (start == 0) return QStringLiteral("0");
    QString number;
    bool separator = false;
    for (int i = start - 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            number += c;
        } else if ((c == QLatin1Char(',') || c == QLatin1Char('.')) && !separator) {
            separator = true;
            number += number.isEmpty() ? QStringLiteral("0,") : QStringLiteral(",");
        } else {
            break;
        }
    }
    if (number.endsWith(QLatin1Char(','))) number.chop(1);
    return number;
}

// Rewrites the capacitance written in nanofarads and returns the unit it wrote (empty for "0").
// What follows the capacitance, such as a voltage, is kept.
QString nanoFaradToPreferred(QString& text) {
    const int p = vb::InStr(text, QStringLiteral(" нФ"));
    if (p <= 1) {
        text = QStringLiteral("0");
        return {};
    }
    const QString head = vb::Trim(vb::Left(text, p - 1));
    const QString tail = vb::Mid(text, p + 3);
    int start = 0;
    const QString numberText = firstNumberAt(head, start);
    const QString prefix = start > 0 ? vb::Left(head, start - 1) : head;
    const float number = vb::CSng(numberText);
    if (number >= 10) {
        // Three decimals at most, without the zeros that end them: 47 нФ is 0,047 мкФ, 100 нФ 0,1 мкФ.
        QString micro = vb::Format(double(number) * 0.001, QStringLiteral("0.000"));
        while (micro.endsWith(QLatin1Char('0')) && micro.contains(QLatin1Char(',')))
            micro.chop(1);
        if (micro.endsWith(QLatin1Char(','))) micro.chop(1);
        text = prefix + micro + QStringLiteral(" мкФ") + tail;
        return QStringLiteral("мкФ");
    }
    text = prefix + vb::CStr(float(number * 1000.0f)) + QStringLiteral(" пФ") + tail;
    return QStringLiteral("пФ");
}

// A number written with a decimal comma or point.
bool hasDecimals(QStringView number) {
    return number.contains(u',') || number.contains(u'.');
}

QString capacitor(QString value, bool isNumber, Reading reading, QString& unit) {
    applyFirst(value, kVoltage, unit);
    if (applyFirst(value, kMicroFarad, unit)) return value;
    if (applyFirst(value, kNanoFarad, unit)) {
        unit = nanoFaradToPreferred(value);
        return value;
    }
    if (applyFirst(value, kPicoFarad, unit) || applyFirst(value, kFarad, unit)) return value;
    // Drafting practice: a fraction of a farad is written in microfarads, a whole number in picofarads.
    const auto bareUnit = [&](QStringView number) {
        return reading == Reading::Value && hasDecimals(number) ? QStringLiteral("мкФ") : QStringLiteral("пФ");
    };
    if (isNumber) {
        appendUnit(value, unit, bareUnit(vb::Trim(value)));
    } else if (vb::Like(value, QStringLiteral("*# #*"))) {
        const int p = vb::InStr(value, kBlank);
        unit = bareUnit(QStringView(value).left(p - 1));
        value = vb::Left(value, p - 1) + kBlank + unit + kBlank + vb::Mid(value, p + 1);
    }
    return value;
}

bool signBeforeDigit(const QString& t) {
    return vb::Like(t, QStringLiteral("*[-()/+±]*#*"));
}

} // namespace

QString ValueWithUnits(const QString& sRefDes, const QString& sValue, QString& unit, Reading reading) {
    const QString cls = Start::oRefDes.Char(sRefDes);
    double number = 0;
    const bool isNumber = Start::TryParseDouble(vb::Trim(sValue), number);
    QString value = sValue;
    if (cls.startsWith(QLatin1Char('C')) || cls.startsWith(QLatin1Char('L')) || cls.startsWith(QLatin1Char('F')))
        value.replace(QChar(u'\u00B5'), QLatin1Char('u')).replace(QChar(u'\u03BC'), QLatin1Char('u'));
    QString written;
    if (std::optional<QString> read = DesignerValue(cls, value, reading, written)) {
        unit = written;
        return *read;
    }
    if (cls.startsWith(QLatin1Char('C'))) {
        value = capacitor(value, isNumber, reading, written);
    } else if (cls.startsWith(QLatin1Char('F'))) {
        if (!applyFirst(value, kFuse, written) && isNumber) appendUnit(value, written, QStringLiteral("А"));
    } else if (cls.startsWith(QLatin1Char('L'))) {
        if (!applyFirst(value, kInductor, written) && isNumber) appendUnit(value, written, QStringLiteral("мкГн"));
    } else if (cls.startsWith(QLatin1Char('R'))) {
        if (!applyFirst(value, kResistor, written) && isNumber) appendUnit(value, written, QStringLiteral("Ом"));
    } else {
        QString frequencyUnit;
        applyFirst(value, kFrequency, frequencyUnit);
    }
    if (!written.isEmpty()) unit = written;
    return CollapseSpaces(value);
}

QString ValueNormalize(const QString& sRefDes, const QString& sValue) {
    if (sValue.isEmpty()) return {};
    QString unit;
    QString value = ValueWithUnits(sRefDes, vb::Replace(sValue, QStringLiteral("."), QStringLiteral(",")), unit);
    value = vb::Replace(value, QStringLiteral("-"), QStringLiteral(" - "));
    return vb::Trim(value);
}

QString ToleranceSplit(QString& sValue) {
    if (sValue.isEmpty()) return {};
    static const QString numberChars = QStringLiteral("0123456789,.()/+-");
    auto stripSign = [](QString v) {
        if (v.endsWith(QChar(u'±'))) v.chop(1);
        return v;
    };
    if (sValue.endsWith(u'%') && vb::Like(sValue, QStringLiteral("* *%"))) {
        qsizetype k = sValue.size() - 1; // the final "%"
        while (k > 0 && (numberChars.contains(sValue.at(k - 1)) || sValue.at(k - 1) == QLatin1Char('%')))
            --k;
        const QString run = sValue.mid(k, sValue.size() - 1 - k);
        sValue = k == 0 ? QString() : vb::Trim(stripSign(vb::Trim(sValue.left(k))));
        return run + QStringLiteral("%");
    }
    // Each of the other forms holds a digit: a value of words alone is not matched against them.
    const bool digit = std::any_of(sValue.cbegin(), sValue.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (digit && (vb::Like(sValue, QStringLiteral("*#* [()/+-±]*#*[!%]")) ||
                  vb::Like(sValue, QStringLiteral("*#*±*[!%]")) || vb::Like(sValue, QStringLiteral("*# *#")))) {
        qsizetype k = sValue.size();
        while (k > 0 && sValue.at(k - 1).unicode() < 128 && sValue.at(k - 1).isLetter())
            --k;
        if (k == 0) return {};
        const QString letters = sValue.mid(k);
        const qsizetype letterStart = k;
        while (k > 0 && numberChars.contains(sValue.at(k - 1)))
            --k;
        const QString number = sValue.mid(k, letterStart - k);
        // A tolerance stands apart after its value, in a unit of the value or none: the digits of a
        // dielectric ("X7R", "NP0") or a rating ("16V", "0.125W") are none.
        static const QRegularExpression tolerUnit(QStringLiteral("^(|p|pf|n|nf|u|uf|ohm|r|nh|uh)$"),
                                                  QRegularExpression::CaseInsensitiveOption);
        if (number.isEmpty() || (k > 0 && sValue.at(k - 1) != u' ' && sValue.at(k - 1) != u'±') ||
            !tolerUnit.match(letters).hasMatch())
            return {};
        sValue = k == 0 ? QString() : vb::Trim(stripSign(vb::Trim(sValue.left(k))));
        return vb::Trim(number + letters);
    }
    return {};
}

QString ToleranceNormalize(const QString& sRefDes, const QString& sToler, const ValueNotation& notation) {
    if (sToler.isEmpty()) return {};
    QString t = vb::Replace(sToler, QStringLiteral("."), QStringLiteral(","));
    QString unit;
    if (vb::Like(t, QStringLiteral("*#%")) || vb::Like(t, QStringLiteral("*# %"))) {
        if (!signBeforeDigit(t)) t = QStringLiteral("±") + t;
        if (notation.spaceBeforeProc) t = vb::RTrim(vb::Replace(t, QStringLiteral("%"), QStringLiteral(" % ")));
    } else if (double number = 0; Start::TryParseDouble(vb::Trim(t), number)) {
        t = QStringLiteral("±") + ValueWithUnits(sRefDes, t, unit, Reading::Tolerance);
    } else if (vb::Like(t, QStringLiteral("*[()/+-±]*#*[!%]"))) {
        t = ValueWithUnits(sRefDes, t, unit, Reading::Tolerance);
    } else {
        t.clear();
    }
    if (notation.spaceBeforePlusMinus) {
        if (!t.contains(QLatin1Char('+')) && !t.contains(QChar(u'±')) && !t.contains(QLatin1Char('-'))) {
            t = kBlank + t;
        } else {
            for (const QString& sign : {QStringLiteral("±"), QStringLiteral("+"), QStringLiteral("-")})
                t = vb::Replace(t, sign, kBlank + sign);
        }
    }
    if (notation.spaceBeforeToler) {
        for (const QString& sign : {QStringLiteral("±"), QStringLiteral("+"), QStringLiteral("-")})
            t = vb::Replace(t, sign, sign + kBlank);
    }
    return t;
}

void NanoFaradToPreferred(QString& text) {
    nanoFaradToPreferred(text);
}

QString FirstNumber(const QString& text) {
    if (text.isEmpty()) return {};
    int start = 0;
    return firstNumberAt(text, start);
}

bool BlankBeforeAddit(bool bAfterValue, const QString& sAddit, const ValueNotation& notation) {
    if (sAddit.isEmpty()) return false;
    return (bAfterValue && notation.spaceBeforeAddit) || sAddit.front().isLetter();
}

QString CollapseSpaces(const QString& text) {
    QString s = text;
    const QString two = QStringLiteral("  ");
    while (s.contains(two))
        s.replace(two, kBlank);
    return vb::Trim(s);
}

QString TidyLineBreaks(const QString& text, const QString& replacement) {
    const QString& crlf = vb::vbCrLf;
    QString s = text;
    if (s.contains(kBlank + crlf))
        s.replace(kBlank + crlf, replacement);
    else
        s.replace(crlf + kBlank, replacement);
    while (s.contains(crlf + crlf))
        s.replace(crlf + crlf, crlf);
    if (s.startsWith(crlf)) s.remove(0, crlf.size());
    if (s.endsWith(crlf)) s.chop(crlf.size());
    return s;
}

bool SplitAtSign(QString& before, QString& text) {
    const int p = vb::InStr(text, QStringLiteral("@"));
    if (p == 0) return false;
    before = vb::Left(text, p - 1);
    text = vb::Mid(text, p + 1);
    return true;
}

QString FirstDigitRun(const QString& text, QString& before, QString& after) {
    before.clear();
    after.clear();
    if (text.isEmpty()) return {};
    qsizetype start = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) >= QLatin1Char('1') && text.at(i) <= QLatin1Char('9')) {
            start = i;
            break;
        }
    }
    if (start < 0) {
        before = after = text;
        return {};
    }
    qsizetype end = start + 1;
    while (end < text.size() && end - start < 512 && text.at(end) >= QLatin1Char('0') &&
           text.at(end) <= QLatin1Char('9'))
        ++end;
    before = text.left(start);
    after = text.mid(end);
    return text.mid(start, end - start);
}

QString NumericSortKey(const QString& text) {
    if (text.isEmpty()) return {};
    QString rest = vb::Replace(text, kBlank, QString());
    QString key;
    QString before, after;
    for (QString run = FirstDigitRun(rest, before, after); !run.isEmpty(); run = FirstDigitRun(rest, before, after)) {
        key += before + vb::Format(vb::CDbl(run), QStringLiteral("00000000"));
        rest = after;
    }
    return key + rest;
}

} // namespace DbxUtils
