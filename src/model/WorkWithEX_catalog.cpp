#include "model/WorkWithEX_model.h"

#include "platform/vb/VbString.h"

#include <algorithm>
#include <iterator>

namespace WorkWithEX {

QString CatalogNameNormalize(const QString& sName) {
    static const std::pair<const char16_t*, const char16_t*> kReplacements[] = {
        {u"К53-68-\"", u"К53-68\""}, {u"К53-68 \"", u"К53-68\""}, {u"К53-71-\"", u"К53-71\""},
        {u"К53-71 \"", u"К53-71\""}, {u"К10-84в- ", u"К10-84в-"}, {u"К10-84в -", u"К10-84в-"},
        {u"К10-84в ", u"К10-84в-"},  {u"Р1-12- ", u"Р1-12-"},     {u"Р1-12 -", u"Р1-12-"},
        {u"Р1-12 ", u"Р1-12-"},
    };
    QString name = sName;
    if (name.size() >= 2 && name.endsWith(QLatin1Char('.'))) name.chop(1);
    // Most names hold none of them: the texts are made only for one that is there. Each begins
    // with К or Р, so a name is compared with them only where one of those letters stands.
    const QStringView view(name);
    const auto seriesAt = [&](qsizetype at) {
        return (view[at] == u'К' || view[at] == u'Р') &&
               std::any_of(std::cbegin(kReplacements), std::cend(kReplacements),
                           [&](const auto& replacement) { return view.sliced(at).startsWith(replacement.first); });
    };
    bool bSeries = false;
    for (qsizetype at = 0; !bSeries && at < view.size(); ++at)
        bSeries = seriesAt(at);
    if (!bSeries) return name;
    for (const auto& [from, to] : kReplacements)
        if (name.contains(QStringView(from)))
            name = vb::Replace(name, QString::fromUtf16(from), QString::fromUtf16(to));
    return name;
}

} // namespace WorkWithEX
