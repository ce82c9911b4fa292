#include "writer/Labels.h"

namespace labels {

namespace {

struct LabelPair {
    QStringView rus;
    QStringView eng;
};

// Looked up in this order; "Approved" is the English of two labels and finds "Утв." first.
constexpr LabelPair kLabels[] = {
    {u"Перв. примен.", u"Primary app."},
    {u"Справ. №", u"Referential №"},
    {u"Инв. № подл.", u"Inv. № orig."},
    {u"Подп. и дата", u"Sign. & date"},
    {u"Инв. № дубл.", u"Inv. № dupl."},
    {u"Взам. инв. №", u"Insted inv. №"},
    {u"Формат", u"Size"},
    {u"Зона", u"Zone"},
    {u"Поз.", u"Item"},
    {u"Обозначение", u"Designation"},
    {u"Наименование", u"Name"},
    {u"Кол.", u"Quant"},
    {u"Приме-\nчание", u"Remark"},
    {u"Изм.", u"Rev."},
    {u"№ докум.", u"№ docum."},
    {u"Подп.", u"Sign."},
    {u"Дата", u"Date"},
    {u"Разраб.", u"Designed"},
    {u"Пров.", u"Checked"},
    {u"Н. контр.", u"Inspector"},
    {u"Утв.", u"Approved"},
    {u"Лит.", u"Letter"},
    {u"Лист", u"Page"},
    {u"Листов", u"Pages"},
    {u"Копировал", u"Copied"},
    {u"Формат А4", u"Size A4"},
    {u"Утвержден", u"Approved"},
};

} // namespace

QString InLanguage(const QString& sName, bool russian) {
    for (const LabelPair& pair : kLabels)
        if (sName == pair.rus || sName == pair.eng) return (russian ? pair.rus : pair.eng).toString();
    return sName;
}

} // namespace labels
