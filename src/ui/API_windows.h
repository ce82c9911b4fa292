#pragma once
// Module API (window part): the helpers that act on the program's own windows and combo boxes,
// kept with the windows so that no floor below them needs a widget.
class QComboBox;
class QTimer;
class QWidget;

namespace API {

// Keeps the form above all other windows, or puts it back among them, and shows it; non-zero.
int SetTopMost(QWidget* form, bool bOnTop);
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

} // namespace API
