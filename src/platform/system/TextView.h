#pragma once
// Stands in for viewing a file in Notepad: the desktop's text editor opens it as text. A file the
// desktop would run (a program, a launcher) is never handed over.
#include <QString>

namespace sys {

// False when the file is missing, not text, or could not be opened.
bool openAsText(const QString& path);

} // namespace sys
