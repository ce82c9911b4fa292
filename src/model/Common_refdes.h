#pragma once
// Module Common (designator part): comparing and sorting designators by left number, letter code
// and right number, and the order keys of the purchase groups of the list of purchased items.
#include "core/TextArray2D.h"

#include <QString>
#include <QStringList>

namespace Common {

// -1, 0 or 1; only the first item of a list counts and asterisks are ignored. A number too long
// for a whole number shows the error box and compares equal.
int CompareRefDes(const QString& sRefDes1, const QString& sRefDes2);
// Sorts positions iFirst..iLast in place; error 9 when the range leaves the list.
void SortRefDesArray(QStringList& arrRefDes, int iFirst, int iLast);
// The positions of the list in the order SortRefDesArray gives its items, the list left as it is.
QList<int> RefDesOrder(const QStringList& arrRefDes);
// Sorts records iFirst..iLast of a (field, record) table by the designator in field iField,
// moving every field of a record. Errors show the error box and end the sort.
void SortTwoDimArrRefDes(TextArray2D& arr, int iField, int iFirst, int iLast);
// Four digits of the group's position in `sections` (the list of purchased items' order), "__"
// and the group name; a group not listed goes under "Прочие изделия".
QString PurchaseGroupKey(const QString& sGroup, const QStringList& sections);
// The number padded with "0" to four digits; error 6 beyond 9999 or below 0.
QString ZeroPad4(int n);

} // namespace Common
