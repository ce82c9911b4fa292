#pragma once
// The keys of a window's menus come before the editing keys of its boxes: under X11 a text box
// binds Ctrl+U, Ctrl+K, Ctrl+D and more, which the menus use too, and would take them while it has
// the focus.
class QMainWindow;

namespace MenuKeys {

// From now on a key of `window`'s menu bar runs its item from any box of the window.
void putFirst(QMainWindow* window);

} // namespace MenuKeys
