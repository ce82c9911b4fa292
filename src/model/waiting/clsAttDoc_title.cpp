// Waits here: the title-page and approval fields as views: no caller in the program reaches them.
#include "model/clsAttDoc.h"

#include "platform/error/VbError.h"

namespace {
constexpr int kBlocks = 6;
}

QVariant clsAttDoc::arrayView(Field first) const {
    QStringList view;
    for (int i = 0; i < kBlocks; ++i)
        view << get(Field(first + i));
    return view;
}

void clsAttDoc::letArrayView(Field first, const QVariant& value) {
    if (value.typeId() != QMetaType::QStringList)
        throw vb::Error(vb::errTypeMismatch, QStringLiteral("Ожидался массив строк"), QStringLiteral("clsAttDoc"));
    const QStringList view = value.toStringList();
    if (view.size() < kBlocks)
        throw vb::Error(vb::errSubscript, QStringLiteral("В массиве меньше шести строк"), QStringLiteral("clsAttDoc"));
    for (int i = 0; i < kBlocks; ++i)
        let(Field(first + i), view.at(i));
}

QVariant clsAttDoc::Stamp() const {
    return arrayView(Stamp0);
}
void clsAttDoc::letStamp(const QVariant& value) {
    letArrayView(Stamp0, value);
}
QVariant clsAttDoc::Post() const {
    return arrayView(Post0);
}
void clsAttDoc::letPost(const QVariant& value) {
    letArrayView(Post0, value);
}
QVariant clsAttDoc::Postf() const {
    return arrayView(Postf0);
}
void clsAttDoc::letPostf(const QVariant& value) {
    letArrayView(Postf0, value);
}
QVariant clsAttDoc::Postd() const {
    return arrayView(Postd0);
}
void clsAttDoc::letPostd(const QVariant& value) {
    letArrayView(Postd0, value);
}
