#pragma once
// Two PDFs of the same pages side by side: the program's own and the spreadsheet program's print
// of one workbook, line by line and word by word.
#include "common/FormMeasure.h"
#include "common/PdfWords.h"
#include "common/StandardFrame.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace pdfcompare {

// The frame measured on every page of the PDF: empty when every frame is within 0.5 mm of the
// standard's, else the measurement's report. The pages `frameless` (from 1, a title page) have none.
inline QString frameDeviations(const QString& pdf, const QList<int>& frameless = {}) {
    bool ok = false;
    const QString report = standardframe::measure(pdf, frameless, ok);
    return ok ? QString() : report;
}

// The pages (from 1) the report finds off the standard.
inline QList<int> pagesOffTheStandard(const QString& report) {
    QList<int> pages;
    int page = 0;
    for (const QString& line : report.split(u'\n')) {
        if (line.startsWith(QStringLiteral("page "))) page = line.section(u' ', 1, 1).remove(u':').toInt();
        if (line.endsWith(QStringLiteral("!")) && (pages.isEmpty() || pages.back() != page)) pages << page;
    }
    return pages;
}

// The lines of one page at least `thick` wide that have no like line on the other: along the same
// axis within `tol` of it and covering the same span but `tol` at either end. A line's ends may
// lie half its width further where one program runs it through the line it meets and the other
// caps it there.
inline int unmatchedThickLines(const formmeasure::PdfPage& page, const formmeasure::PdfPage& other, double thick,
                               double tol) {
    int unmatched = 0;
    for (const formmeasure::Stroke& s : page.strokes) {
        if (s.width < thick || !(s.vertical() || s.horizontal())) continue;
        const double cap = s.width / 2;
        const bool found = s.vertical()
                               ? formmeasure::hasVerticalLine(other, s.x1, s.y1 + cap, s.y2 - cap, thick, tol)
                               : formmeasure::hasHorizontalLine(other, s.y1, s.x1 + cap, s.x2 - cap, thick, tol);
        if (!found) ++unmatched;
    }
    return unmatched;
}

// The words of the first PDF that the second has not on the same page within `tol` of the same
// place, as "page: word (left, top)" lines. A word the first cut at its cell's edge (its text
// layer leaves out the glyphs it clipped) matches the same word whole. The second keeps a cut
// text whole in its layer, so that it is found, and the hidden glyphs may reach the next cell's
// text: a word there matches the end of the run they make, ending where it ends.
inline QStringList movedWords(const std::vector<pdfwords::Word>& words, const std::vector<pdfwords::Word>& other,
                              double tol) {
    QStringList moved;
    for (const pdfwords::Word& w : words) {
        const bool found = std::any_of(other.begin(), other.end(), [&](const pdfwords::Word& o) {
            if (o.page != w.page || std::abs(o.top - w.top) > tol) return false;
            return (o.text.startsWith(w.text) && std::abs(o.left - w.left) <= tol) ||
                   (o.text.size() > w.text.size() && o.text.endsWith(w.text) && std::abs(o.right - w.right) <= tol);
        });
        if (!found) moved << QStringLiteral("%1: %2 (%3, %4)").arg(w.page).arg(w.text).arg(w.left).arg(w.top);
    }
    return moved;
}

} // namespace pdfcompare
