#pragma once
// The progress that the design readers, the document generation and the card set show while a
// long step runs, keeping the window responsive; the windows register where it shows.
#include <QString>
#include <functional>

namespace Progress {

// Something that shows a text to the user while a step runs: a label or a status-bar panel. The
// windows register theirs; an unset caption shows nothing.
using Caption = std::function<void(const QString& text)>;

// The main window's state label, registered by the main window.
inline Caption lblState;

// Shows the text on the label and lets the event loop run once; without a label nothing happens.
void Show(const Caption& label, const QString& text);
// Lets the event loop run from inside a long step. Called for every line or row of a load, it
// processes events at most every few milliseconds, so that a large design is not slowed down by
// event processing while the window still answers.
void YieldToEvents();

} // namespace Progress
