#pragma once
// Import utilities shared by the design readers and the document generation: progress captions
// that keep the window responsive, whole-file text reading in a named character set and the text
// form of a spreadsheet cell value.
#include <QString>
#include <QVariant>
#include <functional>

namespace WorkWithPC {

// Something that shows a text to the user while a step runs: a label or a status-bar panel. The
// windows register theirs; an unset caption shows nothing.
using Caption = std::function<void(const QString& text)>;

// The main window's state label, registered by the main window.
inline Caption lblState;
// The main window's status-bar panel that names the document last written, given its full path;
// registered by the main window.
inline Caption stBarDocument;

// Shows the text on the label and lets the event loop run once; without a label nothing happens.
void ShowProgress(const Caption& label, const QString& text);
// Lets the event loop run from inside a long step. Called for every line or row of a load, it
// processes events at most every few milliseconds, so that a large design is not slowed down by
// event processing while the window still answers.
void YieldToEvents();
// The whole text of the file in the character set ("windows-1251" when empty or blank); the empty
// text when the file is missing, unreadable or the character set is unknown.
QString ReadTextFile(const QString& path, const QString& charset);
// The empty text for a value never filled, else the value's text form.
QString VariantToText(const QVariant& value);

} // namespace WorkWithPC
