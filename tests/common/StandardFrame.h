#pragma once
// The standard's frame measured on every page of a PDF: 20 mm from the left edge of the paper and
// 5 mm from the others, within half a millimetre. An A4 form drawn at the left of a landscape page
// is judged by its width, 185 mm; a portrait form turned onto a landscape page by its 287 x 185 mm
// and its binding margin on the long side.
#include <QList>
#include <QString>

namespace standardframe {

// The report of every page: "page N (...):" and a line per measure, those off the standard ending
// with "!"; its last lines say what failed. `ok` tells whether every page but the `frameless` ones
// (from 1, e.g. a title page) has a frame within the tolerance.
QString measure(const QString& pdf, const QList<int>& frameless, bool& ok);

} // namespace standardframe
