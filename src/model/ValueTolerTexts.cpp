#include "model/ValueTolerTexts.h"

#include "core/GenerationSettings.h"
#include "model/DbxUtils.h"
#include "model/clsComponentSCH.h"

#include "platform/vb/VbString.h"

namespace Start {

void ValueTolerTexts(const ValueNotation& notation, const clsComponentSCH& comp, const QString& sVN,
                     const QString& sRefDes, QString& sValue, QString& sToler, QString& sValueToler,
                     QString& sSortKey) {
    sValue = comp.ValueVarNum(sVN);
    sToler.clear();
    sValueToler.clear();
    sSortKey.clear();
    if (sValue.isEmpty()) {
        if (!comp.aAddit().isEmpty()) sSortKey = comp.ValueTolerSort(comp.aAddit());
        return;
    }
    QString toler = DbxUtils::ToleranceSplit(sValue);
    if (toler.isEmpty()) toler = comp.TolerVarNum(sVN);
    const QString value = DbxUtils::ValueNormalize(sRefDes, sValue);
    const QString tolerNorm = toler.isEmpty() ? QString() : DbxUtils::ToleranceNormalize(sRefDes, toler, notation);
    sSortKey = comp.ValueTolerSort(vb::Trim(value + tolerNorm));
    if (notation.convertValue) {
        sValue = value;
        sToler = tolerNorm;
        sValueToler = vb::Trim(value + tolerNorm);
    } else {
        sToler = toler;
        sValueToler = vb::Trim(sValue + QStringLiteral(" ") + toler);
    }
}

} // namespace Start
