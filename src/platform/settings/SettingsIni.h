#pragma once
// The text of a settings file: sections in square brackets, each with key=value lines. Keys keep
// the order they were first saved in; section and key names ignore letter case, as the registry's
// do.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace vb::ini {

struct Section {
    QString name;
    QList<QPair<QString, QString>> entries;
};

using Ini = QList<Section>;

Ini parse(const QByteArray& bytes);
QByteArray format(const Ini& ini);

Section* findSection(Ini& ini, const QString& name);
const Section* findSection(const Ini& ini, const QString& name);
// The entry's index in the section, or -1.
qsizetype findKey(const Section& section, const QString& key);

} // namespace vb::ini
