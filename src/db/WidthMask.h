#pragma once
// The width classes of the characters of a record text: a record's line breaks are remembered
// under the mask of its text, in which every character stands for its class, so that any later
// text of the same shape gets the same breaks.
#include <QChar>
#include <QHash>
#include <QString>

namespace db {

// Character to its class mark; a character without an entry stands for itself.
const QHash<QChar, QChar>& widthClasses();
// The text with every character replaced by its class mark.
QString widthMask(const QString& text);

} // namespace db
