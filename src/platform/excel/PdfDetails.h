#pragma once
// The PDF writer's bytes made exact where it leaves out: every embedded subset font named with its
// subset tag ("ABCDEF+Name"), and its capitals' height the font's own rather than its ascent. The
// objects move; the cross-reference table is written anew to match.
#include <QByteArray>

namespace xl {

// A file not laid out as the writer lays it (one cross-reference section from object 0) is left as
// it is.
void exactPdfDetails(QByteArray& pdf);

} // namespace xl
