// clsFunc: designations, blanks and material quantities.
#include "core/clsFunc.h"

#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

#include <initializer_list>

namespace {

// The designation carries an execution number: a digit, a dash and two or three digits, maybe
// with a two-digit sub-number, at its end or before a blank and the document code.
bool hasExecution(const QString& s) {
    // Every form holds one of the dashes; most designations have none.
    if (!s.contains(u'-') && !s.contains(u'—')) return false;
    for (const char16_t* execution : {u"*#[-——]###.##", u"*#[-——]##.##", u"*#[-——]###", u"*#[-——]##"}) {
        const QString pattern = QString::fromUtf16(execution);
        if (vb::Like(s, pattern + QStringLiteral(" *")) || vb::Like(s, pattern)) return true;
    }
    return false;
}

struct Step {
    const char16_t* from;
    const char16_t* to;
    float factor;
};

// Applies the first step whose unit is the current one; false when there is none.
bool applyStep(std::initializer_list<Step> steps, float& val, QString& sUnit) {
    for (const Step& step : steps)
        if (sUnit == QString::fromUtf16(step.from)) {
            val *= step.factor;
            sUnit = QString::fromUtf16(step.to);
            return true;
        }
    return false;
}

// Applies the steps while the value keeps to the condition and the unit has a step.
template <class Condition>
void stepWhile(Condition condition, std::initializer_list<Step> steps, float& val, QString& sUnit) {
    while (condition(val) && applyStep(steps, val, sUnit)) {
    }
}

} // namespace

QString clsFunc::ZAGOTOV_DLYA() {
    return QStringLiteral(" (Заготовка для ");
}

QString clsFunc::FormatedMaterialQuantity(float val, QString& sUnit, bool bLenInMeters, bool bWieghtInKg) const {
    if (val == 0 || sUnit.isEmpty()) return QStringLiteral("0");
    const QString latin = QStringLiteral("mkcgdtlan");
    const QString cyrillic = QStringLiteral("мксгдтлан");
    for (qsizetype k = 0; k < latin.size(); ++k)
        sUnit.replace(latin.at(k), cyrillic.at(k));
    sUnit.remove(u'^');

    const auto atLeast = [](float limit) { return [limit](float v) { return v >= limit; }; };
    const auto atMost1 = [](float v) { return v <= 1; };
    if (sUnit.endsWith(QStringLiteral("м2"))) {
        if (val >= 1)
            stepWhile(
                atLeast(100),
                {{u"мм2", u"см2", 0.01f}, {u"см2", u"дм2", 0.01f}, {u"дм2", u"м2", 0.01f}, {u"м2", u"км2", 1e-6f}}, val,
                sUnit);
        else
            stepWhile(
                atMost1,
                {{u"км2", u"м2", 1e6f}, {u"м2", u"дм2", 100.0f}, {u"дм2", u"см2", 100.0f}, {u"см2", u"мм2", 100.0f}},
                val, sUnit);
    } else if (sUnit.endsWith(QStringLiteral("м3"))) {
        if (val >= 1)
            stepWhile(
                atLeast(1000),
                {{u"мм3", u"см3", 0.001f}, {u"см3", u"дм3", 0.001f}, {u"дм3", u"м3", 0.001f}, {u"м3", u"км3", 1e-9f}},
                val, sUnit);
        else
            stepWhile(
                atMost1,
                {{u"км3", u"м3", 1e9f}, {u"м3", u"дм3", 1000.0f}, {u"дм3", u"см3", 1000.0f}, {u"см3", u"мм3", 1000.0f}},
                val, sUnit);
    } else if (val < 0.1f) {
        stepWhile(atMost1,
                  {{u"мм", u"мкм", 1000.0f},
                   {u"см", u"мм", 10.0f},
                   {u"м", u"см", 100.0f},
                   {u"км", u"м", 1000.0f},
                   {u"г", u"мг", 1000.0f},
                   {u"кг", u"г", 1000.0f},
                   {u"т", u"кг", 1000.0f},
                   {u"л", u"мл", 1000.0f},
                   {u"мл", u"мкл", 1000.0f}},
                  val, sUnit);
    } else {
        stepWhile(atLeast(10), {{u"мм", u"см", 0.1f}}, val, sUnit);
        stepWhile(atLeast(100),
                  {{u"см", u"м", 0.01f},
                   {u"м", u"км", 0.001f},
                   {u"г", u"кг", 0.001f},
                   {u"кг", u"т", 0.001f},
                   {u"мл", u"л", 0.001f}},
                  val, sUnit);
    }

    // Only lengths go to metres and only masses to kilograms; other units keep their own.
    if (bLenInMeters)
        applyStep({{u"мкм", u"м", 1e-6f},
                   {u"мм", u"м", 0.001f},
                   {u"см", u"м", 0.01f},
                   {u"дм", u"м", 0.1f},
                   {u"км", u"м", 1000.0f}},
                  val, sUnit);
    if (bWieghtInKg && sUnit != QStringLiteral("м"))
        applyStep({{u"мг", u"кг", 1e-6f}, {u"г", u"кг", 0.001f}, {u"т", u"кг", 1000.0f}}, val, sUnit);
    return FormatedMaterialValue(val);
}

QString clsFunc::FormatedMaterialValue(float val) const {
    if (val < 0.001f) val = 0.001f;
    const QString s = vb::CStr(val);
    const char* format = "0";
    if (vb::Like(s, QStringLiteral("[0-9][.,][0-9][0-9][1-9]")))
        format = "0.000";
    else if (vb::Like(s, QStringLiteral("[0-9][.,][0-9][1-9]")) ||
             vb::Like(s, QStringLiteral("[1-9][0-9][.,][0-9][1-9]")))
        format = "0.00";
    else if (vb::Like(s, QStringLiteral("[0-9][.,][1-9]")) || vb::Like(s, QStringLiteral("[1-9][0-9][.,][1-9]")) ||
             vb::Like(s, QStringLiteral("[1-9][0-9][0-9][.,][1-9]")))
        format = "0.0";
    return vb::Format(double(val), QString::fromLatin1(format));
}

QString clsFunc::BaseOboz(const QString& sObozIsp, QString& sBase, QString& sIsp, QString& sDocCode) const {
    sBase.clear();
    sIsp.clear();
    sDocCode.clear();
    const QString s = vb::Trim(sObozIsp);
    if (s.isEmpty()) return {};

    if (vb::Like(s, QStringLiteral("RU.????.#####*"))) {
        sBase = s;
        if (s.contains(u' ')) sDocCode = vb::Trim(vb::Mid(s, vb::InStrRev(s, QStringLiteral(" "))));
        return s;
    }

    const int b = vb::InStr(s, QStringLiteral(" "));
    if (hasExecution(s)) {
        // The trimmed text has no blank at its start, so b is 0 or at least 2.
        const int searchFrom = b > 0 ? b - 1 : -1;
        int d = vb::InStrRev(s, QStringLiteral("-"), searchFrom);
        if (d == 0) d = vb::InStrRev(s, QStringLiteral("—"), searchFrom);
        if (d > 0 && b > 0) {
            sBase = vb::Left(s, d - 1);
            sDocCode = vb::Trim(vb::Mid(s, b));
            sIsp = vb::Trim(vb::Mid(s, d + 1, b - d - 1));
            return sBase + u' ' + sDocCode;
        }
        if (d > 0) {
            sBase = vb::Left(s, d - 1);
            sIsp = vb::Mid(s, d + 1);
            return sBase;
        }
        if (b > 0) {
            sBase = vb::Left(s, b - 1);
            sDocCode = vb::Trim(vb::Mid(s, b));
        }
        return s;
    }

    if (b > 0) {
        sBase = vb::Left(s, b - 1);
        sDocCode = vb::Trim(vb::Mid(s, b));
    } else {
        sBase = vb::Left(s, 15);
    }
    return s;
}

QString clsFunc::BaseOboz(const QString& sObozIsp) const {
    QString sBase, sIsp, sDocCode;
    return BaseOboz(sObozIsp, sBase, sIsp, sDocCode);
}

QString clsFunc::NaimFrom_WD_Zagot(const QString& sNaim, QString& sAfterNaim) const {
    sAfterNaim.clear();
    if (!sNaim.contains(u' ')) return sNaim;
    const QStringList words = vb::Split(sNaim, QStringLiteral(" "));
    QString sName = words.first();
    for (qsizetype k = 1; k < words.size(); ++k) {
        const QString& word = words.at(k);
        if (word.size() > 3 && vb::Like(word, QStringLiteral("[А-ЯЁA-Z(][а-яЗё][а-яё]*"))) {
            sAfterNaim = vb::Trim(vb::Join(words.mid(k), QStringLiteral(" ")));
            break;
        }
        sName += u' ' + word;
    }
    return sName;
}
