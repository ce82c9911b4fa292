#include "platform/vb/VbDecimal.h"
#include "platform/vb/VbNumber.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vb {

namespace {

using detail::Decimal;

// Rounds the digits of `d` to `decimals` places after the point, halves away from zero, and
// returns the whole part and exactly `decimals` fraction digits.
std::pair<std::string, std::string> fixedDigits(const Decimal& d, int decimals) {
    std::string whole;
    std::string fraction;
    const int count = static_cast<int>(d.digits.size());
    if (d.isZero()) {
        whole = "0";
    } else if (d.exponent >= 0) {
        whole = d.digits.substr(0, std::min(count, d.exponent + 1));
        if (count < d.exponent + 1) whole.append(d.exponent + 1 - count, '0');
        if (count > d.exponent + 1) fraction = d.digits.substr(d.exponent + 1);
    } else {
        whole = "0";
        fraction = std::string(-d.exponent - 1, '0') + d.digits;
    }
    const bool roundUp = static_cast<int>(fraction.size()) > decimals && fraction[decimals] >= '5';
    fraction.resize(decimals, '0');
    if (roundUp) {
        std::string all = whole + fraction;
        int i = static_cast<int>(all.size()) - 1;
        for (; i >= 0 && all[i] == '9'; --i)
            all[i] = '0';
        if (i < 0)
            all.insert(all.begin(), '1');
        else
            ++all[i];
        whole = all.substr(0, all.size() - decimals);
        fraction = all.substr(all.size() - decimals);
    }
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    return {whole, fraction};
}

QString formatNumber(double value, const QString& pattern) {
    static const QString placeholders = QStringLiteral("0#");
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (placeholders.contains(pattern[i])) {
            if (first < 0) first = i;
            last = i;
        }
    }
    if (first < 0) return pattern;
    if (first > 0 && pattern[first - 1] == u'.') --first;
    const QString prefix = pattern.left(first);
    const QString suffix = pattern.mid(last + 1);
    const QString number = pattern.mid(first, last - first + 1);
    const qsizetype point = number.indexOf(u'.');
    const QString wholePattern = point < 0 ? number : number.left(point);
    const QString fractionPattern = point < 0 ? QString() : number.mid(point + 1);
    const int decimals = static_cast<int>(fractionPattern.count(u'0') + fractionPattern.count(u'#'));
    const int minWhole = static_cast<int>(wholePattern.count(u'0'));
    const int minFraction = static_cast<int>(fractionPattern.lastIndexOf(u'0') + 1);

    const Decimal d = detail::toDecimal(value, 15);
    auto [whole, fraction] = fixedDigits(d, decimals);
    if (static_cast<int>(whole.size()) < minWhole) whole.insert(0, minWhole - whole.size(), '0');
    while (static_cast<int>(fraction.size()) > minFraction && fraction.back() == '0')
        fraction.pop_back();
    const bool zero =
        whole.find_first_not_of('0') == std::string::npos && fraction.find_first_not_of('0') == std::string::npos;
    QString out = d.negative && !zero ? QStringLiteral("-") : QString();
    out += prefix + QString::fromLatin1(whole.data(), static_cast<qsizetype>(whole.size()));
    if (point >= 0) out += u',' + QString::fromLatin1(fraction.data(), static_cast<qsizetype>(fraction.size()));
    return out + suffix;
}

} // namespace

QString Format(double value, const QString& pattern) {
    if (!std::isfinite(value)) throw detail::overflow();
    if (pattern.isEmpty()) return CStr(value);
    return formatNumber(value, pattern);
}

} // namespace vb
