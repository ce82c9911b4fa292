#pragma once
// Whether a window shows its captions whole: each control's caption against the width its frames
// leave in view, measured in the screen's font, and each list heading and cell against its column.
#include <QRect>
#include <QString>
#include <QStringList>

class QTreeWidget;
class QWidget;

namespace captionfit {

// A control's name, place and size, for messages.
QString where(const QWidget* w);
// The width a control's caption needs, 0 for a control without one.
int captionWidth(const QWidget* w);
// The part of the control its frames leave in view, in `top`'s coordinates.
QRect inView(const QWidget* w, const QWidget* top);
// Every visible control inside `top` whose caption is cut; controls named in `dataLabels` show data
// rather than a caption and are left out.
QStringList cutCaptions(const QWidget* top, const QStringList& dataLabels = {});
// Every visible list box inside `top` (not an editable one, nor one named in `dataBoxes`) whose
// current text is cut.
QStringList cutComboTexts(const QWidget* top, const QStringList& dataBoxes = {});
// Every visible label inside `top` whose text runs up to the box beside it, on its right in the
// same row, leaving less than `gap` pixels between them.
QStringList touchingLabels(const QWidget* top, int gap = 2);
// Every heading of the list cut by its column; with `texts` also every cell text so cut and every
// column that runs past what the list shows without scrolling.
QStringList cutColumns(const QTreeWidget* list, bool texts = true);

} // namespace captionfit
