#include "core/WorkWithEX_plural.h"

#include "platform/vb/VbString.h"

#include <QVarLengthArray>

#include <utility>

namespace WorkWithEX {

void PluralEndingsInit() {
    arrPluralEndings = {
        {"вая ", "вые "},
        {"вой ", "вые "},
        {"вый ", "вые "},
        {"кая ", "кие "},
        {"кий ", "кие "},
        {"ная ", "ные "},
        {"ное ", "ные "},
        {"ной ", "ные "},
        {"ный ", "ные "},
        {"щая ", "щие "},
        {"щий ", "щие "},
        {"атарея ", "атареи "},
        {"абор ", "аборы "},
        {"ажим ", "ажимы "},
        {"азер ", "азеры "},
        {"азъем ", "азъемы "},
        {"ариконд ", "ариконды "},
        {"арикап ", "арикапы "},
        {"агнит ", "агниты "},
        {"бель ", "бели "},
        {"вка ", "вки "},
        {"вод ", "воды "},
        {"граф ", "графы "},
        {"гут ", "гуты "},
        {"дуль ", "дули "},
        {"илка ", "илки "},
        {"илька ", "ильки "},
        {"иод ", "иоды "},
        {"ильтр ", "ильтры "},
        {"корд ", "корды "},
        {"ксор-", "ксоры-"},
        {"ксор ", "ксоры "},
        {"лемент ", "лементы "},
        {"лемма ", "леммы "},
        {"лата ", "латы "},
        {"ллер ", "ллеры "},
        {"лок ", "локи "},
        {"мпа ", "мпы "},
        {"метр ", "метры "},
        {"нель ", "нели "},
        {"нтенна ", "нтенны "},
        {"ник ", "ники "},
        {"нездо ", "незда "},
        {"ность ", "ности "},
        {"онтакт ", "онтакты "},
        {"одка ", "одки "},
        {"озетка ", "озетки "},
        {"орка ", "орки "},
        {"опка ", "опки "},
        {"опара ", "опары "},
        {"ост ", "осты "},
        {"поль ", "поли "},
        {"рибор ", "риборы "},
        {"реход ", "реходы "},
        {"ровод ", "ровода "},
        {"сель ", "сели "},
        {"сюль ", "сюли "},
        {"схема ", "схемы "},
        {"стройство ", "стройства "},
        {"тель ", "тели "},
        {"тиль ", "тили "},
        {"тырь ", "тыри "},
        {"трон ", "троны "},
        {"тор ", "торы "},
        {"ушка ", "ушки "},
        {"ушко ", "ушки "},
        {"унт ", "унты "},
        {"уфта ", "уфты "},
        {"умблер ", "умблеры "},
        {"фон ", "фоны "},
        {"чик ", "чики "},
        {"ычка ", "ычки "},
    };
}

namespace {

// Each character of the text that a blank or a hyphen follows, with that one: an ending, which ends
// so, is found only where its own last two characters stand.
QVarLengthArray<std::pair<QChar, QChar>, 8> WordEnds(const QString& text) {
    QVarLengthArray<std::pair<QChar, QChar>, 8> ends;
    for (qsizetype i = 1; i < text.size(); ++i)
        if (text[i] == u' ' || text[i] == u'-') ends.append({text[i - 1], text[i]});
    return ends;
}

} // namespace

QString ToPlural(const QString& sTitle) {
    if (sTitle.isEmpty()) return {};
    // Folded once for the search through the table, again only after an ending is replaced; the
    // title itself is copied only for a replacement, so a title with no ending comes back shared.
    QString folded = (sTitle + u' ').toCaseFolded();
    QString s;
    auto ends = WordEnds(folded);
    for (const auto& [singular, plural] : arrPluralEndings) {
        if (singular.size() >= 2 && !ends.contains({singular[singular.size() - 2], singular.back()})) continue;
        if (!folded.contains(singular)) continue;
        s = vb::Replace(s.isNull() ? sTitle + u' ' : s, singular, plural, vb::Compare::Text);
        folded = s.toCaseFolded();
        ends = WordEnds(folded);
    }
    return vb::Trim(s.isNull() ? sTitle : s);
}

} // namespace WorkWithEX
