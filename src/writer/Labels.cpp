#include "writer/Labels.h"

namespace labels {

namespace {

struct LabelPair {
    const char* rus;
    const char* eng;
};

// Looked up in this order; "Approved" is the English of two labels and finds "Утв." first.
const LabelPair kLabels[] = {
    {"Перв. примен.", "Primary app."},
    {"Справ. №", "Referential №"},
    {"Инв. № подл.", "Inv. № orig."},
    {"Подп. и дата", "Sign. & date"},
    {"Инв. № дубл.", "Inv. № dupl."},
    {"Взам. инв. №", "Insted inv. №"},
    {"Формат", "Size"},
    {"Зона", "Zone"},
    {"Поз.", "Item"},
    {"Обозначение", "Designation"},
    {"Наименование", "Name"},
    {"Кол.", "Quant"},
    {"Приме-\nчание", "Remark"},
    {"Изм.", "Rev."},
    {"№ докум.", "№ docum."},
    {"Подп.", "Sign."},
    {"Дата", "Date"},
    {"Разраб.", "Designed"},
    {"Пров.", "Checked"},
    {"Н. контр.", "Inspector"},
    {"Утв.", "Approved"},
    {"Лит.", "Letter"},
    {"Лист", "Page"},
    {"Листов", "Pages"},
    {"Копировал", "Copied"},
    {"Формат А4", "Size A4"},
    {"Утвержден", "Approved"},
};

} // namespace

QString InLanguage(const QString& sName, bool russian) {
    for (const LabelPair& pair : kLabels) {
        const QString rus = QString::fromUtf8(pair.rus);
        const QString eng = QString::fromUtf8(pair.eng);
        if (sName == rus || sName == eng) return russian ? rus : eng;
    }
    return sName;
}

} // namespace labels
