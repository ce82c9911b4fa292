#pragma once
// The name of a part the design gives no ESKD title: composed from its fields as an engineer writes
// it. The type is the design's Type1, else the maker's part number, else a comment that is neither
// the value nor a generic symbol, never a library symbol, library reference or footprint; the value
// comes from the value or a separate field with its ratings; the maker becomes the supplier; a
// distributor's order code is kept beside the name, never in it. A part with its own title keeps
// the name the design gives it.
#include "import/LoadAccount.h"

#include <QString>
#include <QStringList>

#include <span>

class clsComponentSCH;

namespace MadeNames {

// A field of the part as the design names and holds it, in the order the reader meets them.
struct Field {
    QString name;
    QString value;
};

// Composes the part's type, value, tolerance and supplier from its fields and sets them on the
// record as the design's texts (no write-back asks for them), after the import layer filled it.
// `libraryNames`: the part's library symbol, library reference and footprint, which never print.
// A comment and a value that give two values: the value is taken, and the account tells the part
// on the sheet `where`.
void Give(clsComponentSCH& comp, std::span<const Field> fields, const QStringList& libraryNames,
          LoadAccount::Account& account, const QString& where);

// A bill of materials' row's name from its name, value and description columns, in that order
// (`sRefDes`: the row's first designator): a value in ESKD notation, once; a symbol's generic name
// or a fitting remark dropped; every other text once, as typed.
QString BillName(const QString& sRefDes, const QStringList& columns);

// Where a made name's type came from, and its order code, as the window tells them; empty for a
// name the design gives.
QString TypeSource(const clsComponentSCH& comp);

// Whether the text names no part: a library's GUID, or a fitting remark ("DNP", "not mounted").
bool NamesNoPart(const QString& text);

} // namespace MadeNames
