#pragma once
// The program's own dialogs for the boxes of platform/system: the message box, the input box, the
// open-file dialog and the warning sound. Only the windows' program installs them; without them a
// box answers as no one were there to ask (its default button, Cancel, no file, silence).
#include "platform/system/InputBox.h"
#include "platform/system/MsgBox.h"
#include "platform/system/OpenFileDialog.h"

namespace sys {

// Installs the dialogs as the handlers of platform/system, once the program has its windows.
void installDialogs();

// The handlers one by one, for a test that shows one of them.
vb::MsgBoxHandler& messageBoxDialog();
InputBoxHandler& inputDialog();
OpenFileHandler& fileDialog();

} // namespace sys
