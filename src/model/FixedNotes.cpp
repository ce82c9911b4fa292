#include "model/FixedNotes.h"

namespace FixedNotes {

namespace {

// Equal once the blanks of both are skipped, letter case ignored; the test runs for every note of
// every row, so it makes no copies.
bool sameWithoutBlanks(QStringView a, QStringView b) {
    qsizetype i = 0, j = 0;
    for (;;) {
        while (i < a.size() && a[i] == u' ')
            ++i;
        while (j < b.size() && b[j] == u' ')
            ++j;
        if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
        if (a[i].toCaseFolded() != b[j].toCaseFolded()) return false;
        ++i;
        ++j;
    }
}

} // namespace

const QStringList& All() {
    static const QStringList notes{kNotMounted, kPrintedElement, kConstructionElement};
    return notes;
}

QString Of(const QString& note) {
    if (note.isEmpty()) return {};
    for (const QString& fixed : All())
        if (sameWithoutBlanks(note, fixed)) return fixed;
    return {};
}

} // namespace FixedNotes
