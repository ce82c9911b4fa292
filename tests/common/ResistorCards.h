#pragma once
// A card form for the resistors of the loaded design, stored in the database as the editor's "КРР:"
// box stores it, and the program's properties read again.
#include "core/GenerationSettings.h"
#include "core/Start.h"
#include "db/clsPCADMSEDB.h"
#include "model/clsComponentSCH.h"

#include <algorithm>

namespace testing_support {

// The cards table the form was taken from; false when it holds no form for resistors.
inline bool storeResistorsCardForm(QList<QStringList>& cards) {
    cards = Start::oPCADMSEDB->ArrayCards();
    const auto resistors = std::find_if(cards.cbegin(), cards.cend(), [](const QStringList& card) {
        return card.value(33).contains(QStringLiteral("резисторов постоянных непроволочных"));
    });
    if (resistors == cards.cend()) return false;
    for (const auto& comp : Common::arrComponents)
        if (comp && comp->RefDes.startsWith(u'R'))
            Start::oPCADMSEDB->CardNumberUpdate(
                comp->NaimForListView(QString(), ValueNotation::FromRecord()).remove(u' ').toUpper(),
                resistors->value(32), Start::sCmpu, Start::sUser);
    Start::arrProperties = Start::oPCADMSEDB->ArrayProperties(true);
    return true;
}

} // namespace testing_support
