#pragma once
// Qt's own texts (the standard dialogs' labels and buttons) in Russian, as the rest of the program.

namespace sys {

// Loads Qt's Russian translations from Qt's translations folder into the running application;
// false when they are not installed there (the standard dialogs then speak English).
bool installQtTranslations();

} // namespace sys
