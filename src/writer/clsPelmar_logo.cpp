// Finishing touches of formed sheets: logo pictures in the title block and the joining of
// rolled-metal rows whose standard stands alone in the row below.
#include "core/clsFunc.h"
#include "writer/clsPelmar.h"

bool clsPelmar::LogoAdd(xl::Worksheet& oFirstPage, const QString& sLogoPath, double l, double t, double w, double h) {
    if (sLogoPath.isEmpty()) return true;
    QString fileName;
    QString found;
    if (!clsFunc().FileExists(sLogoPath, fileName, found)) return false;
    const double a = h * 0.04f;
    w -= 2 * a;
    h -= 2 * a;
    l += a;
    t += a;
    try {
        oFirstPage.Shapes().AddPicture(found, false, true, l, t, w, h).setName(QStringLiteral("LOGO"));
    } catch (const std::exception&) {
        // A file that is no picture leaves the box empty; the frame goes on.
    }
    return true;
}

void clsPelmar::FormingRolledMetal(xl::Worksheet& oSheet) {
    xl::FindOptions options;
    options.what = QStringLiteral("Поз.");
    options.lookIn = xl::xlValues;
    options.lookAt = xl::xlWhole;
    const xl::Range position = oSheet.Cells().Find(options);
    if (position.isNothing()) return;
    const int colPos = position.Column();

    options.what = QStringLiteral("ГОСТ");
    xl::Range current = oSheet.Cells().Find(options);
    if (current.isNothing()) return;
    const QString firstAddress = current.Address();
    const auto emptyAt = [&](int row) { return VarToText(oSheet.Cells(row, colPos).Value(), false).isEmpty(); };
    while (true) {
        const xl::Range next = oSheet.Cells().FindNext(current);
        const int p = current.Row();
        const int n = next.Row();
        if (n - p == 1 && emptyAt(p) && emptyAt(n)) {
            const xl::Rect from = current.MergeArea().area();
            const xl::Rect to = next.MergeArea().area();
            const xl::Rect both{std::min(from.top, to.top), std::min(from.left, to.left),
                                std::max(from.bottom, to.bottom), std::max(from.right, to.right)};
            xl::Range(&oSheet, both).Borders(xl::xlInsideHorizontal).setLineStyle(xl::xlLineStyleNone);
        }
        current = next;
        if (current.Address() == firstAddress) break;
    }
}
