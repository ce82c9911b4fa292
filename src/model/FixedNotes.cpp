#include "model/FixedNotes.h"

namespace FixedNotes {

namespace {

QString withoutBlanks(const QString& text) {
    return QString(text).remove(u' ');
}

} // namespace

const QStringList& All() {
    static const QStringList notes{kNotMounted, kPrintedElement, kConstructionElement};
    return notes;
}

QString Of(const QString& note) {
    const QString bare = withoutBlanks(note);
    for (const QString& fixed : All())
        if (bare.compare(withoutBlanks(fixed), Qt::CaseInsensitive) == 0) return fixed;
    return {};
}

} // namespace FixedNotes
