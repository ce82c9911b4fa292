#include "model/WorkWithEX_model.h"

#include "platform/vb/VbString.h"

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
    // Most names hold none of them: the texts are made only for one that is there. Every series
    // above begins "К5", "К1" or "Р1", which one pass over the name looks for.
    const auto seriesAt = [&](qsizetype i) {
        const QChar next = name.at(i + 1);
        return (name.at(i) == u'К' && (next == u'5' || next == u'1')) || (name.at(i) == u'Р' && next == u'1');
    };
    bool bSeries = false;
    for (qsizetype i = 0; !bSeries && i + 1 < name.size(); ++i)
        bSeries = seriesAt(i);
    if (!bSeries) return name;
    for (const auto& [from, to] : kReplacements)
        if (name.contains(QStringView(from)))
            name = vb::Replace(name, QString::fromUtf16(from), QString::fromUtf16(to));
    return name;
}

} // namespace WorkWithEX
