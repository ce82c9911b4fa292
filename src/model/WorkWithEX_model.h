#pragma once
// Module WorkWithEX (component-model part): compound designators through nested functional groups
// and the tidying of catalogue type names.
#include "model/clsComponentSCH.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace WorkWithEX {

// The title of the section of a list that holds one block of rows per execution: written by the
// documents, recognised by the list reader.
inline const QString kPeda = QStringLiteral("Переменные данные для исполнений");

// The designator of component `i` of `design` with its functional groups: group first ("A1-R1")
// when `bCompFirst` is False, component first ("R1-A1") when True.
QString RefDesInFuncGroups(DesignComponents design, int i, bool bCompFirst);
// Both of them: group first, then component first.
std::pair<QString, QString> RefDesInFuncGroupsBothWays(DesignComponents design, int i);
// Extends `sRefDes` by the groups that contain component `i`, and theirs in turn. A group met
// again along the chain is not followed a second time.
void RefDesWithGroups(DesignComponents design, int i, QString& sRefDes, bool bCompFirst);
// The functional-group part of a sort key: each level of the group number in two digits, padded
// to 12, then 0 for the group's own row and 1 for a member's.
QString FuncGroupKey(const QString& sFuncGroupNumber, bool bThisFuncGroup);
// The functional groups that hold component `i` itself, by their indexes, each once.
QList<int> GroupsHolding(DesignComponents design, int i);
// The group numbers component `i` stands under, one for each place of the sheets that hold it:
// a member under every group of its `FuncGroupsIndexes`, a group under each place of its own
// groups. Its own `FuncGroupNumber` alone when it is in no group or in one place only.
QStringList FuncGroupNumbersOf(DesignComponents design, int i);
// Drops a final "." and closes the gaps inside the capacitor and resistor series names.
QString CatalogNameNormalize(const QString& sName);

} // namespace WorkWithEX
