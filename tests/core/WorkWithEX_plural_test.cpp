// Plural group titles.
#include "core/WorkWithEX_plural.h"

#include <gtest/gtest.h>

namespace {

TEST(ToPlural, Titles) {
    WorkWithEX::PluralEndingsInit();
    ASSERT_EQ(WorkWithEX::arrPluralEndings.size(), 72);
    // A singular ending with a capital, or ending otherwise than a word does, would never be found in
    // the folded title.
    for (const auto& [singular, plural] : WorkWithEX::arrPluralEndings) {
        EXPECT_EQ(singular, singular.toCaseFolded()) << singular.toStdString();
        EXPECT_TRUE(singular.endsWith(u' ') || singular.endsWith(u'-')) << singular.toStdString();
    }
    const std::pair<const char*, const char*> cases[] = {
        {"Резистор", "Резисторы"},
        {"Резистор постоянный", "Резисторы постоянные"},
        {"Конденсатор", "Конденсаторы"},
        {"Микросхема", "Микросхемы"},
        {"Устройство", "Устройства"},
        {"Гнездо", "Гнезда"},
        {"Дроссель", "Дроссели"},
        {"Вилка приборная", "Вилки приборные"},
        {"Диод-ксор-сборка", "Диод-ксоры-сборки"},
        {"РЕЗИСТОР ПОСТОЯННЫЙ", "РЕЗИСторы ПОСТОЯНные"}, // endings matched in any case, written in lower case
        {"Торцевой", "Торцевые"},                        // "тор" inside a word stays
        {"  Кварц  ", "Кварц"},
        {"", ""},
    };
    for (const auto& [title, plural] : cases)
        EXPECT_EQ(WorkWithEX::ToPlural(QString::fromUtf8(title)), QString::fromUtf8(plural)) << title;
}

} // namespace
