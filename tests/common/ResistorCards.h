#pragma once
// A card form for the resistors of the loaded design, stored in the database as the editor's "КРР:"
// box stores it, and the card table read again.
#include "cards/WorkWithKR.h"
#include "core/GenerationSettings.h"
#include "core/Start.h"
#include "db/clsPCADMSEDB.h"
#include "model/clsComponentSCH.h"

#include <algorithm>

namespace testing_support {

// The card table with the form stored; false when the cards table holds no form for resistors.
inline bool storeResistorsCardForm(WorkWithKR::CardTable& table) {
    const CardsTable cards = Start::oPCADMSEDB->ArrayCards();
    const auto resistors = std::find_if(cards.cbegin(), cards.cend(), [](const QStringList& card) {
        return card.value(33).contains(QStringLiteral("резисторов постоянных непроволочных"));
    });
    if (resistors == cards.cend()) return false;
    for (const auto& comp : Common::arrComponents)
        if (comp && comp->RefDes.startsWith(u'R'))
            Start::oPCADMSEDB->CardNumberUpdate(
                comp->NaimForListView(QString(), ValueNotation::FromRecord()).remove(u' ').toUpper(),
                resistors->value(32), Start::sCmpu, Start::sUser);
    table = {Start::oPCADMSEDB->ArrayProperties(true), cards};
    return true;
}

// The same for the window: its properties table read again, as its editor does after storing.
inline bool storeResistorsCardFormInWindow() {
    WorkWithKR::CardTable table;
    if (!storeResistorsCardForm(table)) return false;
    Start::arrProperties = table.properties;
    return true;
}

} // namespace testing_support
