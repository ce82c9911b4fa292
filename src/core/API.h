#pragma once
// Module API: window, process and system helpers. On Linux the program sees only its own
// top-level windows and the P-CAD windows the CAD layer describes (Cad.h), so the P-CAD window list
// holds a window only when one of those carries a P-CAD title; there is no Windows folder and no
// keyboard layout to switch.
#include <QString>
#include <QStringList>

class QComboBox;
class QTimer;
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

// Widens the drop-down list to its widest item (in the form's font) plus 50 pixels, at most the
// maximum less 3 pixels (a maximum of 0: no limit), then starts the timer with 30 ms. The load
// dialog has its own copy under the second name.
void ComboDropDownWidth(QWidget* form, QComboBox* cbo, QTimer* timer, double maxTwips);
void ComboDropDownWidth2(QWidget* form, QComboBox* cbo, QTimer* timer, double maxTwips);
// Lengthens an open drop-down list of 9 or more items to 50 / f pixels an item, as far as the
// screen below the combo box allows: f = 3.1 in the main window (frame `fraAttr`), 3.5 in the
// load dialog (the given frame).
void ComboDropDownHeight(QWidget* form, QComboBox* cbo);
void ComboDropDownHeight2(QWidget* form, QComboBox* cbo, QWidget* frame);
// The list height both height helpers apply: the wanted height, or the room below when smaller.
int DropDownHeight(int items, double f, int roomBelow);
// The chosen full file name, or the empty text. `filter` holds description and pattern list
// pairs, each part ended by a NUL except the last.
QString OpenFileDialog(QWidget* form, const QString& filter, const QString& folder, const QString& title);
// Collects the files of `folder` (a "/" is appended when missing) that match the pattern, depth
// first through the subfolders when `bSubFolders`. A plain name stops at the first folder holding
// it. Folder links are not followed. Depth 0 starts a new list of one empty slot.
void FindFiles(QString& folder, const QString& pattern, bool bSubFolders, QStringList& files, int depth = 0);

} // namespace API
