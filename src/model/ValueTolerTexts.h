#pragma once
// The value, tolerance, combined text and value sort key of one component variant, as the
// document writers and the main window's record rows show them.
#include <QString>

class clsComponentSCH;
struct ValueNotation;
struct ValueNotation;

namespace Start {

void ValueTolerTexts(const ValueNotation& notation, const clsComponentSCH& comp, const QString& sVN,
                     const QString& sRefDes, QString& sValue, QString& sToler, QString& sValueToler, QString& sSortKey);

} // namespace Start
