#pragma once
// Module API: window, process and system helpers. On Linux the program sees only its own
// top-level windows and the P-CAD windows the CAD layer describes (Cad.h), so the P-CAD window list
// holds a window only when one of those carries a P-CAD title; there is no Windows folder and no
// keyboard layout to switch.
#include <QString>
#include <QStringList>

class QWidget;
class QWindow;

namespace API {

// The keyboard layout is the desktop's business here; nothing is switched.
void ActivateUsKeyboard();
// There is no Windows folder: the empty text.
QString WindowsFolder();
// The computer name; the login name goes to `sUser`.
QString ComputerAndUserName(QString& sUser);
// Appends every top-level window with a P-CAD title, then every window of the CAD layer (handle 0),
// to Start::arrPcadWindows (only while LastLoadECAD is "4") and sets Start::bPelmar for a window of
// the sibling add-in; non-zero.
int FindEcadWindows();
// One window of the enumeration; always 1, so the enumeration goes on.
int fEnumWindowsCallBack(QWindow* hwnd, long lParam);
// The executable of the process that owns the chosen P-CAD window; empty when there is none.
QString EcadExePath();
QString ExePathOfWindowProcess();

// ---- Sizes: forms keep twips, the screen counts pixels ----

// Twips per pixel of the primary screen, from its logical dots per inch.
double TwipsPerPixelX();
double TwipsPerPixelY();
// Twips to whole pixels, halves to the even one.
int TwipsToPixelsX(double twips);
int TwipsToPixelsY(double twips);
double PixelsToTwipsX(int pixels);
double PixelsToTwipsY(int pixels);

// ---- Dialog and combo-box helpers ----

// The list height the windows' drop-down helpers (ui/API_windows.h) apply: the wanted height, or
// the room below when smaller.
int DropDownHeight(int items, double f, int roomBelow);
// The chosen full file name, or the empty text. `filter` holds description and pattern list
// pairs, each part ended by a NUL except the last.
QString OpenFileDialog(QWidget* form, const QString& filter, const QString& folder, const QString& title);
// Collects the files of `folder` (a "/" is appended when missing) that match the pattern, depth
// first through the subfolders when `bSubFolders`. A plain name stops at the first folder holding
// it. Folder links are not followed. Depth 0 starts a new list of one empty slot.
void FindFiles(QString& folder, const QString& pattern, bool bSubFolders, QStringList& files, int depth = 0);

} // namespace API
