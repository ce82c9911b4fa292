// The fixed notes are told by one rule wherever a note is looked at: blanks and letter case ignored.
#include "model/FixedNotes.h"

#include <gtest/gtest.h>

namespace {

TEST(FixedNotes, TellsTheNoteATextStandsForWithoutBlanksOrCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"Не устанавливается", "Не устанавливается"},
        {"не  устанавливается", "Не устанавливается"},
        {"Неустанавливается", "Не устанавливается"},
        {" ЭЛЕМЕНТ ПЕЧАТНОГО МОНТАЖА ", "Элемент печатного монтажа"},
        {"элемент конструкции", "Элемент конструкции"},
        {"Не устанавливается.", ""},
        {"<01>Не устанавливается</01>", ""},
        {"", ""},
    };
    for (const auto& [note, fixed] : cases)
        EXPECT_EQ(FixedNotes::Of(QString::fromUtf8(note)), QString::fromUtf8(fixed)) << note;
}

} // namespace
