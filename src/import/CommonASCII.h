#pragma once
// Module CommonASCII: the record lines of ASCII schematic sheets (fields "KEY=value" separated by
// "|"), the header test of a sheet file and the rewriting of the project's designator script.
#include <QString>
#include <QStringList>

namespace CommonASCII {

// The value of the first field that contains the key (exact case) and is not a "%UTF8%" field:
// the rest of that field when it begins with the key (case ignored), else empty; empty when no
// field qualifies.
QString FieldGet(const QString& sLine, const QString& sKey);
// The position of the key (exact case) in the line from `from` on, or -1. Record keys are short
// and record lines shorter than the general search needs to pay off: the key's first character
// is looked for, then the rest compared.
qsizetype FindKey(QStringView sLine, QStringView sKey, qsizetype from = 0);
// The text after the key when the text begins with it (case ignored), else empty.
QString ValueAfterKey(const QString& sText, const QString& sKey);
// The key occurs anywhere in the line, case ignored.
bool LineHas(const QString& sLine, const QString& sKey);
// The record kind of a line: the number after "RECORD=" (case ignored) up to the next "|" or the
// line's end; -1 when the line has no such field or the kind is not a whole number.
int RecordKind(const QString& sLine);
// The line belongs to owner record `sOwner`: it holds "|OWNERINDEX=" the owner and "|".
QString OwnerKey(const QString& sOwner);

// True when the first line is the header of an ASCII schematic; otherwise shows the warning with
// the path and returns false.
bool IsSchAsciiText(const QString& sFirstLine, const QString& ffn);
// Reads the file and tests its first line; a file that cannot be read gets the same warning.
bool IsSchAsciiFile(const QString& ffn);

// Rewrites the selection condition of the designator script so that it selects the designators
// (joined by ","). Shows one message when there is nothing to do or the script cannot be changed.
void UpdateRefDesScript(const QString& sRefDesList);

} // namespace CommonASCII
