#pragma once
// The pictures of component rows and documents: one per designator letter the lists know, the
// document types, and the few other keys (database state, no document, sorting). The main window
// and the compare window draw the same pictures, and either may be the first window opened.
#include <QIcon>
#include <QString>
#include <QStringList>

namespace RefDesIcons {

// The keys of the designator pictures and the other row pictures.
const QStringList& keys();
// The document types that have a picture: lower-case file extensions.
const QStringList& documentKeys();
// Hands the keys to the import layer (`Common::ilRefDesIcons`), which picks a row's key from them.
void registerKeys();
// The picture of a key; a key without a picture of its own shows its text in the frame.
QIcon draw(const QString& key);

} // namespace RefDesIcons
