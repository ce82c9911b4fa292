#pragma once
// Windows drawn for a larger screen than the user's (a laptop at 150 or 200 %): their content
// scrolls inside them instead of running past the screen's edge, and their frame is brought onto
// the screen once the window system has framed it.
#include <QSize>

class QScrollArea;
class QWidget;

namespace ScreenFit {

// `content` in a frameless scroll area that asks for room to show it whole: where the screen has
// the room nothing scrolls.
QScrollArea* scrolled(QWidget* content);
// The size the window may take on its screen: the available area less the window's frame.
QSize room(const QWidget* window);
// When the window is shown and again once the window system has framed it, its frame is fitted
// into the screen's available area, the window and its least size shrunk to the room there. The
// frame is looked for this long after each show; after that the place is the user's.
constexpr int kFramingMs = 1000;
void keepOnScreen(QWidget* window);
// The same for a dialog that opens at the size its content asks, up to the room on its screen: Qt
// opens a window at no more than two thirds of the screen, where its content would scroll.
void openWhole(QWidget* window);

} // namespace ScreenFit
