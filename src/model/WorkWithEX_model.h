#pragma once
// Module WorkWithEX (component-model part): compound designators through nested functional groups
// and the tidying of catalogue type names.
#include <QString>

namespace WorkWithEX {

// The title of the section of a list that holds one block of rows per execution: written by the
// documents, recognised by the list reader.
inline const QString kPeda = QStringLiteral("Переменные данные для исполнений");

// The designator of component `i` of `Common::arrComponents` with its functional groups: group
// first ("A1-R1") when `bCompFirst` is False, component first ("R1-A1") when True.
QString RefDesInFuncGroups(int i, bool bCompFirst);
// Extends `sRefDes` by the groups that contain component `i`, and theirs in turn. A group met
// again along the chain is not followed a second time.
void RefDesWithGroups(int i, QString& sRefDes, bool bCompFirst);
// Drops a final "." and closes the gaps inside the capacitor and resistor series names.
QString CatalogNameNormalize(const QString& sName);

} // namespace WorkWithEX
