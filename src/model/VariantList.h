#pragma once
// The rules of the variants list of a loaded design, which the main window shows and edits and the
// generation reads: which variants it holds, which are in use, the spare one after the last.
#include "model/ProductVariants.h"

namespace ProductVariants {

// The list before a design's string is read: "00" and "01", neither ticked.
VariantList Initial();
// The string's variants ticked and in use, with its ciphers and literals; a number the list does
// not hold yet is added at its end. Answers the position of each segment's variant.
QList<int> Check(VariantList& variants, const QString& sProducts);
// One spare variant stays after the last ticked one: a ticked last variant gets the next number
// (up to 99), unticked variants at the end go down to the spare one (two variants stay at least).
void LastNumberAddOrDel(VariantList& variants);
// The list as a load leaves it: the initial list with the design's string checked in.
VariantList FromDesign(const QString& sProducts);
// Number, trimmed cipher and literal of each variant in use, in list order; one empty row when
// none is. `sProdVarNums` gets their numbers joined with ", ", `sXmlProds` their string.
ProductTable InUse(const VariantList& variants, QString* sProdVarNums = nullptr, QString* sXmlProds = nullptr);
// The last variant in use but the list's last row, with its position from 1 in `iVN`; the empty
// text when there is none.
QString LastNumber(const VariantList& variants, int& iVN);
// The position from 1 of the variant of that number; 0 when the list has none.
int PositionOf(const VariantList& variants, const QString& number);

} // namespace ProductVariants
