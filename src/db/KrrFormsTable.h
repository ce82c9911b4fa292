#pragma once
// The table of card forms in data/cards/forms.tsv: per form its number, card name, component class
// and parameter captions. It gives the CARDS rows of a new database and the captions of the
// forms workbook.
#include <QList>
#include <QString>
#include <QStringList>

namespace KrrForms {

struct Entry {
    QString form;
    QString name;
    QString kind;
    QStringList captions; // parameters 1, 2, … in order
};

// The entries in file order; lines starting with "#" and empty lines are skipped. vb::Error 53
// for a missing file, 1004 for a line without form and name or with more than 31 captions.
QList<Entry> Read(const QString& path);

} // namespace KrrForms
