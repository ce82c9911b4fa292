// Sections started on sheets of their own before an edit sheet is formed: one row moved to the
// first content row of a later sheet, and the variable-data and installation sections found and
// moved, the installation ones with a reference in the note of the document they name.
#include "platform/error/VbError.h"
#include "platform/excel/Application.h"
#include "platform/vb/VbString.h"
#include "writer/SheetRows.h"
#include "writer/clsPelmar.h"

namespace {

const QString kUsta = QStringLiteral("Устанавливают п");
const QString kUstaPo = QStringLiteral("Устанавливают по ");
const QString kUstaElectric = QStringLiteral("Устанавливают при электромонтаже");
const QString kReference = QStringLiteral("См. лист ");

// Restores the alerts switch on every way out.
class AlertsOff {
public:
    explicit AlertsOff(xl::Application* app) : app_(app), was_(app && app->DisplayAlerts) {
        if (was_) app_->DisplayAlerts = false;
    }
    ~AlertsOff() {
        if (was_) app_->DisplayAlerts = true;
    }
    AlertsOff(const AlertsOff&) = delete;
    AlertsOff& operator=(const AlertsOff&) = delete;

private:
    xl::Application* app_;
    bool was_;
};

// The designation pattern an installation heading refers to; other texts keep the pattern.
void derivePattern(const QString& sHead, QString& sPattern) {
    if (sHead.contains(kUstaPo))
        sPattern = QString(sHead).remove(kUstaPo).trimmed();
    else if (sHead.contains(kUstaElectric))
        sPattern = QStringLiteral("*[ 0-9]Э3");
}

int lastUsedRow(xl::Worksheet& sheet) {
    const xl::Range used = sheet.UsedRange();
    return used.Row() + used.RowsCount() - 1;
}

} // namespace

int clsPelmar::CarryOverOnNewPage(xl::Worksheet& oWorksheet, int& r, int nSod, int Rmin) {
    const sheetrows::SheetRows* pages = sheetrows::editRowsOf(nSod);
    if (!pages) throw vb::Error(vb::errInvalidCall, QStringLiteral("Лист неизвестного вида: %1").arg(nSod));
    // 1
    AlertsOff alerts(oWorksheet.Application());
    // 2
    const int r0 = r;
    int p = r0 - 1;
    while (IsBlankRow(oWorksheet, p) && p > Rmin)
        --p;
    const int f = p + 1;
    // 3
    if (f < r0) oWorksheet.Rows(QStringLiteral("%1:%2").arg(f).arg(r0 - 1)).Delete();
    // 4, 5: the sheets start where the page markers of the kind count them
    const int target = pages->sheetStartAtOrBelow(f);
    if (target > f) {
        oWorksheet.Rows(QStringLiteral("%1:%2").arg(f).arg(target - 1)).Insert(xl::xlShiftDown);
        xl::Range fillers = oWorksheet.Rows(QStringLiteral("%1:%2").arg(f).arg(target - 1));
        fillers.setRowHeight(sheetrows::kContentRowPoints);
        fillers.setOrientation(0);
    }
    // 6 to 8
    r = target;
    return pages->sheetOfRow(r);
}

void clsPelmar::MovingSectionsOnNewPage(xl::Worksheet& oWorksheet, const QString& sColOboz, const QString& sPeda,
                                        int nSod, int Rmin, const QString& sUsta, const QString& sColPrim,
                                        const QString& sColHead) {
    try {
        const xl::Range used = oWorksheet.UsedRange();
        const auto findIn = [&](const xl::Range& where, const QString& what, const xl::Range& after) {
            xl::FindOptions options;
            options.what = what;
            options.lookIn = xl::xlValues;
            options.lookAt = xl::xlPart;
            options.matchCase = true;
            return after.isNothing() ? where.Find(options) : where.Find(options, after);
        };

        if (sUsta.isEmpty()) {
            // Heading mode: the first cell that holds the heading
            xl::Range found = findIn(used, sPeda, {});
            if (sPeda.isEmpty() || found.isNothing()) return;
            found.Font().setUnderline(xl::xlUnderlineStyleSingle);
            found.setHorizontalAlignment(xl::xlCenter);
            int r = found.Row();
            CarryOverOnNewPage(oWorksheet, r, nSod, Rmin);
            return;
        }

        // Installation mode
        const QString colHead = sColHead.isEmpty() ? sColOboz : sColHead;
        const int cOboz = oWorksheet.Range(sColOboz + u'1').Column();
        const int cHead = oWorksheet.Range(colHead + u'1').Column();
        const int cPrim = oWorksheet.Range(sColPrim + u'1').Column();
        // 1
        QString sPattern;
        xl::Range found = findIn(used, kUsta, {});
        if (!found.isNothing()) derivePattern(found.Text(), sPattern);
        // 2
        int referring = 0;
        for (int i = 2; i <= lastUsedRow(oWorksheet); ++i) {
            // 3
            const QString sOboz = oWorksheet.Cells(i, cOboz).Text();
            const QString sHead = oWorksheet.Cells(i, cHead).Text();
            if (sOboz.isEmpty() && sHead.isEmpty()) continue;
            if (!sOboz.isEmpty() && !sPattern.isEmpty() && vb::Like(sOboz.toUpper(), sPattern.toUpper())) {
                referring = i;
            } else if (!sPeda.isEmpty() && sHead.contains(sPeda)) {
                CarryOverOnNewPage(oWorksheet, i, nSod, Rmin);
            } else if (sHead.contains(kUsta)) {
                // 3.1: the document's first note line that is empty or holds a reference
                int j = 0;
                if (referring >= 1) {
                    j = referring;
                    QString note = oWorksheet.Cells(j, cPrim).Text().trimmed();
                    while (!note.isEmpty() && !note.startsWith(kReference, Qt::CaseInsensitive))
                        note = oWorksheet.Cells(++j, cPrim).Text().trimmed();
                    if (note.isEmpty() && j > referring) {
                        oWorksheet.Rows(j).Insert(xl::xlShiftDown);
                        ++i;
                    }
                    // Held by the reference, so the carry-over takes the row for the document's.
                    oWorksheet.Cells(j, cPrim).setValue(kReference);
                }
                // 3.2, 3.3
                const int N = CarryOverOnNewPage(oWorksheet, i, nSod, Rmin);
                if (j >= 1) {
                    oWorksheet.Cells(j, cPrim).setValue(kReference + QString::number(N));
                    referring = 0;
                }
                // 3.4: the heading after this one, first in its column
                if (!found.isNothing()) {
                    const xl::Range after = oWorksheet.Cells(i, cHead);
                    found = findIn(oWorksheet.Columns(cHead), kUsta, after);
                    if (found.isNothing()) found = findIn(oWorksheet.UsedRange(), kUsta, after);
                    if (!found.isNothing()) derivePattern(found.Text(), sPattern);
                }
            }
        }
    } catch (const std::exception& e) {
        PelmarBox(QStringLiteral("MovingSectionsOnNewPage: "), e);
    }
}
