#pragma once
// Module API: window, process and system helpers. On Linux the program sees only its own
// top-level windows, so the P-CAD window list holds a window only when one of those carries a
// P-CAD title; there is no Windows folder and no keyboard layout to switch.
#include <QString>

class QWidget;
class QWindow;

namespace API {

// Keeps the form above all other windows, or puts it back among them, and shows it; non-zero.
int SetTopMost(QWidget* form, bool bOnTop);
// The keyboard layout is the desktop's business here; nothing is switched.
void ActivateUsKeyboard();
// There is no Windows folder: the empty text.
QString WindowsFolder();
// The computer name; the login name goes to `sUser`.
QString ComputerAndUserName(QString& sUser);
// Appends every top-level window with a P-CAD title to Start::arrPcadWindows (only while
// LastLoadECAD is "4") and sets Start::bPelmar for a window of the sibling add-in; non-zero.
int FindEcadWindows();
// One window of the enumeration; always 1, so the enumeration goes on.
int fEnumWindowsCallBack(QWindow* hwnd, long lParam);
// The executable of the process that owns the chosen P-CAD window; empty when there is none.
QString EcadExePath();
QString ExePathOfWindowProcess();

} // namespace API
