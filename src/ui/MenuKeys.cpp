#include "ui/MenuKeys.h"

#include "ui/GuardedFilter.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

bool inMenu(const QWidget* menu, const QKeySequence& keys) {
    for (const QAction* action : menu->actions()) {
        if (!action->isEnabled()) continue;
        if (action->shortcuts().contains(keys)) return true;
        if (action->menu() && inMenu(action->menu(), keys)) return true;
    }
    return false;
}

} // namespace

void MenuKeys::putFirst(QMainWindow* window) {
    // A box takes a key for itself by accepting its override event, which only the box itself sees:
    // the application's filter answers first. Left unaccepted, the key goes to the menu's item.
    qApp->installEventFilter(new GuardedFilter(window, "MenuKeys", [window](QObject* watched, QEvent* event) {
        if (event->type() != QEvent::ShortcutOverride) return false;
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != window) return false;
        const QKeySequence keys(static_cast<QKeyEvent*>(event)->keyCombination());
        if (!inMenu(window->menuBar(), keys)) return false;
        event->ignore();
        return true;
    }));
}
