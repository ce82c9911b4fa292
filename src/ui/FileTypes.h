#pragma once
// The types of file the program's open dialogs offer, in one table: each dialog's list of
// descriptions and patterns, so that every dialog names a type alike. The designs' files are the
// sources' table's (import/DesignSources.h).
#include <QList>
#include <QString>

#include <utility>

enum class FileTypes {
    Workbook,      // a workbook to open, with or without macros, or a list saved as CSV
    SavedWorkbook, // a document the program wrote, as its user knows it
    Picture,
};

// The filter text of an open dialog offering `types`: each description and its patterns ended by a
// NUL.
QString fileFilter(FileTypes types);
// The same of each description and its patterns ("*.a;*.b"), in order.
QString fileFilter(const QList<std::pair<QString, QString>>& kinds);
