#pragma once
// Module Sorting: text files as lists of lines, in the one-byte windows-1251 form.
#include <QString>
#include <QStringList>

namespace Sorting {

// A line ends at CR LF, CR or LF; a last line without a line end counts; an empty file gives no
// lines. Error 53 for a missing file, 70 for one that cannot be read.
QStringList ReadTextLines(const QString& ffn);
// True when the file can be opened for reading.
bool CanOpenFile(const QString& ffn);
// Creates or replaces the file, every line followed by CR LF. Error 76 for a missing folder, 70
// when it cannot be written.
void WriteTextLines(const QString& ffn, const QStringList& lines);

} // namespace Sorting
