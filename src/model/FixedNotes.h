#pragma once
// The three notes that keep a component in every variant in use and out of the specification.
#include <QString>
#include <QStringList>

namespace FixedNotes {

inline const QString kNotMounted = QStringLiteral("Не устанавливается");
inline const QString kPrintedElement = QStringLiteral("Элемент печатного монтажа");
inline const QString kConstructionElement = QStringLiteral("Элемент конструкции");

// The notes in the order the note pop-up offers them.
const QStringList& All();
// The fixed note a note text stands for, blanks and letter case ignored; empty for any other.
QString Of(const QString& note);

} // namespace FixedNotes
