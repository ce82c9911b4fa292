#pragma once
// Module WorkWithPC (model part): the text form of a value, as a cell of a spreadsheet or a member
// of the attribute set given by name holds it.
#include <QString>
#include <QVariant>

namespace WorkWithPC {

// The empty text for a value never filled, else the value's text form.
QString VariantToText(const QVariant& value);

} // namespace WorkWithPC
