#pragma once
// Where a text layout draws the baseline of a raised or lowered text (a character format's
// baseline offset), which the glyph runs it gives leave out: found by drawing one character of
// the format and reading where its item went.
#include <QTextCharFormat>

class QPaintDevice;

namespace xl {

// How far below its line's baseline a text of `format` is drawn, in the units of a layout on
// `device`; 0 for a format without a baseline offset.
double drawnBaselineShift(const QTextCharFormat& format, const QPaintDevice* device);

} // namespace xl
