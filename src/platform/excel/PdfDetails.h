#pragma once
// The PDF writer's bytes made exact where it leaves out: every embedded subset font named with its
// subset tag ("ABCDEF+Name"), its capitals' height the font's own rather than its ascent, and
// every page as large as its paper rather than rounded to whole points. The objects move; the
// cross-reference table is written anew to match.
#include <QByteArray>
#include <QSizeF>
#include <vector>

namespace xl {

// Each page's media box is made its paper's exact size, `paperMm` page by page. A file not laid out
// as the writer lays it (one cross-reference section from object 0) is left as it is.
void exactPdfDetails(QByteArray& pdf, const std::vector<QSizeF>& paperMm = {});

} // namespace xl
