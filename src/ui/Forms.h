#pragma once
// The program's windows as VB knew them: a window is loaded from its creation until it is
// unloaded, visible or not. Unloading runs the window's own closing and may be refused by it.
#include <QList>

class QWidget;

namespace Forms {

// The loaded windows of the program: top-level windows without an owner that were not unloaded.
QList<QWidget*> loaded();
// True when any loaded window is visible.
bool anyVisible();
// Closes the window (its closing handlers run and mark it unloaded); false when it refused.
bool unload(QWidget* form);
// Called by a window's closing once it agreed: it is no longer loaded and goes away when control
// returns to the event loop.
void markUnloaded(QWidget* form);
// The window exists and was not unloaded.
bool isLoaded(const QWidget* form);

} // namespace Forms
