#pragma once
// A design read from its file alone, without the load dialog: the kind is told by the file's
// extension, and the table in DesignSources.cpp is the one place a new kind of design joins
// (its extensions, the title attribute its tab reads, its reader).
#include "import/LoadAccount.h"

#include <QString>
#include <QStringList>

namespace DesignSources {

// The extensions the readers take, without the point, in the table's order.
QStringList Extensions();
// True when some reader takes a file of that name (the extension's letter case aside).
bool Known(const QString& path);
// The extensions of the workbooks a component list is read from, and whether the file is one.
QStringList ListExtensions();
bool IsList(const QString& path);
// A workbook in the older binary format (.xls), which is not read, and the words that refuse it.
bool IsOldWorkbook(const QString& path);
QString OldWorkbookRefusal(const QString& path);
// True when the file is a book whose sheet to read may be named.
bool TakesSheet(const QString& path);
// The title attribute's built-in name that the load dialog's tab of the file's kind reads; empty
// when no reader takes the file.
QString TitleAttribute(const QString& path);

// Reads the design of `path` as the load dialog's tab of its kind and the main window read it:
// the loaded design reset, the source set, the components, the notes and the document attributes
// read, the variants list made from the design's string. `sheet` names the sheet of a component
// list (empty: the sheet the window would read) and is ignored by the other kinds. Failures are
// said in boxes; false when no reader takes the file or the reader failed outright. The load's
// account comes back in `account`, for the caller to tell.
bool Load(const QString& path, const QString& sheet, LoadAccount::Account* account = nullptr);

// The workbook of that file open in the running spreadsheet, opened when it is not yet, made the
// active one; its full name. vb::Error when the file cannot be opened.
QString OpenWorkbook(const QString& path);

} // namespace DesignSources
