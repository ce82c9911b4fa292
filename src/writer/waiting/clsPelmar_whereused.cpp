// Waits here: only the registry reader, which no window calls, looks up where a product is used.
// Where the product of a document sheet is used: its own designation, the product tree, or the
// specification sheets and the registry of the project workbook.
#include "platform/excel/Application.h"
#include "platform/vb/VbString.h"
#include "writer/RegistrySheets.h"
#include "writer/clsPelmar.h"

namespace {

using spis::kSpisName;
using spis::kTreeName;

QString withoutBlanks(QString s) {
    return s.remove(u' ');
}

} // namespace

xl::ValueArray clsPelmar::ContentValues(xl::Worksheet& oSheet) {
    // The block from A1 to the last row and column that hold a value: a used range stretched by a
    // stray format would cost memory in proportion to its rectangle.
    int nRows = 0, nCols = 0;
    const xl::Range used = oSheet.UsedRange();
    if (!used.isNothing() && used.Count() > 0)
        oSheet.grid().forEachCell(used.area(), [&](xl::CellPos p, const xl::Cell& c) {
            if (!c.hasContent()) return;
            nRows = std::max(nRows, p.row);
            nCols = std::max(nCols, p.col);
        });
    if (nRows == 0) return xl::ValueArray();
    return oSheet.Cells(1, 1).Resize(nRows, nCols).Values2();
}

QString clsPelmar::WhereUsedObNa(xl::Application* oExcel, const QString& sObozDoc) {
    // 1
    if (!oExcel) return {};
    QString result;
    xl::Workbook* oOpened = nullptr;
    xl::Workbook* oWasActive = oExcel->ActiveWorkbook();
    // 11: a workbook opened here is closed on every way out
    const auto closeOpened = [&] {
        if (!oOpened) return;
        const bool bAlerts = oExcel->DisplayAlerts;
        oExcel->DisplayAlerts = false;
        oOpened->Close(false);
        oOpened = nullptr;
        oExcel->DisplayAlerts = bAlerts;
        if (oWasActive) oWasActive->Activate();
    };
    try {
        // 2
        QString s = sObozDoc;
        const qsizetype p = s.indexOf(u'(');
        if (p >= 1) s = s.left(p);
        // 3
        const qsizetype b = s.lastIndexOf(u' ') + 1;
        // 4
        if (!vb::Like(s, QStringLiteral("????.7[1-6]*")) && b > 0) return vb::Trim(s.left(b - 1));
        xl::Workbook* oBook = nullptr;
        xl::Worksheet* oAside = nullptr;
        if (b > 0) {
            // 5
            QString ptProj, ffnSpecs;
            xl::Workbook* oBookSpecs = nullptr;
            ProjectName(oExcel, ptProj, ffnSpecs, oBookSpecs);
            if (ffnSpecs.isEmpty()) return {};
            if (!oBookSpecs) {
                oOpened = &oExcel->Workbooks().Open(ffnSpecs, true);
                oBookSpecs = oOpened;
                oExcel->WindowState = xl::xlMinimized;
            }
            oBook = oBookSpecs;
        } else {
            // 6
            oBook = oExcel->ActiveWorkbook();
            if (!oBook) return {};
            oAside = oBook->ActiveSheet();
        }
        // 7
        result = ParentFromTree(*oBook, s);
        if (result.isEmpty()) {
            // 8
            QString sFound;
            const QString sKey = withoutBlanks(s);
            for (const auto& owned : oBook->sheets()) {
                xl::Worksheet& sheet = *owned;
                if (&sheet == oAside || spis::isNamed(sheet.Name(), kSpisName, spis::Match::Exactly) ||
                    spis::isNamed(sheet.Name(), kTreeName, spis::Match::Exactly))
                    continue;
                const xl::ValueArray v = ContentValues(sheet);
                if (v.rows() == 0) continue;
                int cOboz = 0, cNaim = 0;
                bool bError = false;
                for (int c = 1; c <= v.columns() && !(cOboz && cNaim); ++c) {
                    if (std::holds_alternative<xl::ErrorValue>(v(1, c))) {
                        bError = true;
                        break;
                    }
                    const QString head = VarToText(v(1, c), false);
                    if (head.compare(QStringLiteral("Обозначение"), Qt::CaseInsensitive) == 0) cOboz = c;
                    if (head.compare(QStringLiteral("Наименование"), Qt::CaseInsensitive) == 0) cNaim = c;
                }
                if (bError || !cOboz || !cNaim) continue;
                for (int r = 2; r <= v.rows() && sFound.isEmpty(); ++r) {
                    const QString oboz = VarToText(v(r, cOboz), false);
                    if (!oboz.isEmpty() && withoutBlanks(oboz).compare(sKey, Qt::CaseInsensitive) == 0)
                        sFound = sheet.Name();
                }
                if (!sFound.isEmpty()) break;
            }
            // 9
            if (!sFound.isEmpty()) {
                xl::Worksheet* oSpis = SheetByName(*oBook, kSpisName);
                if (!oSpis) throw vb::Error(vb::errSubscript, QStringLiteral("Нет листа список"));
                const xl::ValueArray v = ContentValues(*oSpis);
                int cShee = 0, cOboz = 0, cNaim = 0;
                for (int c = 1; c <= v.columns(); ++c) {
                    const QString head = VarToText(v(1, c), false);
                    if (head == QStringLiteral("Лист")) cShee = c;
                    if (head == QStringLiteral("Обозначение")) cOboz = c;
                    if (head == QStringLiteral("Наименование")) cNaim = c;
                }
                if (!cShee || !cOboz || !cNaim)
                    throw vb::Error(vb::errSubscript, QStringLiteral("Нет столбца Лист, Обозначение или Наименование"));
                for (int r = 2; r <= v.rows(); ++r) {
                    const QString shee = VarToText(v(r, cShee), false);
                    if (!shee.isEmpty() && shee == sFound) {
                        result = vb::Trim(VarToText(v(r, cOboz), false) + u' ' + VarToText(v(r, cNaim), false));
                        break;
                    }
                }
            }
        }
        // 11
        closeOpened();
    } catch (const std::exception& e) {
        SkipFailing(closeOpened);
        ProgramBox(QStringLiteral("WhereUsedObNa:") + vb::vbCrLf, e);
    }
    return result;
}

QString clsPelmar::ParentFromTree(xl::Workbook& oWorkbook, const QString& sText) {
    // 1
    xl::Worksheet* oTree = SheetByName(oWorkbook, kTreeName);
    if (!oTree) return {};
    const xl::ValueArray v = ContentValues(*oTree);
    if (v.rows() == 0) return {};
    // 2
    for (int r = 2; r <= v.rows(); ++r)
        for (int c = 2; c <= v.columns(); ++c) {
            if (!VarToText(v(r, c), true).startsWith(sText)) continue;
            // 3
            for (int k = r - 1; k >= 1; --k) {
                const QString parent = VarToText(v(k, c - 1), true);
                if (!parent.isEmpty()) return parent;
            }
            return {};
        }
    // 4
    return {};
}
