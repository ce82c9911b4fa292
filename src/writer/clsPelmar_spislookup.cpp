// Finding a document's row on the registry sheet: the column map, the row look-up with its sorted
// insertion, and the small look-ups around them.
#include "core/Start.h"
#include "db/clsDesiDocDB.h"
#include "platform/excel/Workbook.h"
#include "platform/vb/VbString.h"
#include "writer/DocColumns.h"
#include "writer/Labels.h"
#include "writer/RegistrySheets.h"
#include "writer/SpisColumns.h"
#include "writer/clsPelmar.h"

namespace {

using spis::kSpisName;

// The values of one column over the rows 1 to nLastRow, as one transfer.
xl::ValueArray columnValues(xl::Worksheet& sheet, int col, int nLastRow) {
    if (col <= 0 || nLastRow <= 0) return xl::ValueArray(nLastRow > 0 ? nLastRow : 0, 1);
    return sheet.Cells(1, col).Resize(nLastRow, 1).Values2();
}

} // namespace

bool clsPelmar::ObozHasDocCode(const QString& sOboz, QString& sObozProd) {
    QString code, typeOne, typeMulti, naimen, withSpace, izme, izmRnd;
    if (Start::oDesiDocDB) {
        Start::oDesiDocDB->ObozFromString(sOboz, sObozProd, code, typeOne, typeMulti, naimen, withSpace, izme, izmRnd);
    } else {
        // Without the document database a document code is what follows the first blank.
        QString base, isp;
        BaseOboz(sOboz, base, isp, code);
        sObozProd = vb::Trim(sOboz).section(u' ', 0, 0);
    }
    return !code.isEmpty();
}

int clsPelmar::ColumnsFromSPIS(xl::Worksheet& oSpis, SpisColumnMap& cols) {
    try {
        // A map read before from another registry must not send writes to its columns.
        cols.fill(0);
        // 1
        const xl::Range used = oSpis.UsedRange();
        int n = used.isNothing() || used.Count() == 0 ? 0 : used.Column() + used.ColumnsCount() - 1;
        const xl::ValueArray head = n > 0 ? oSpis.Cells(1, 1).Resize(1, n).Values2() : xl::ValueArray();
        // 2
        for (int i = 1; i <= n; ++i) {
            const QString text = VarToText(head(1, i), true);
            if (text.isEmpty()) continue;
            for (int e = 0; e < spis::Count; ++e) {
                const spis::EntryInfo& info = spis::info(e);
                if (text == sArrSpisHead[info.head] || (info.also && text == QString::fromUtf8(info.also))) {
                    cols[e] = i;
                    break;
                }
            }
        }
        // 3
        for (spis::Entry e : spis::kLateEntries) {
            if (cols[e] != 0) continue;
            ++n;
            oSpis.Cells(1, n).setValue(sArrSpisHead[spis::info(e).head]);
            cols[e] = n;
        }
        // 4
        return n;
    } catch (const std::exception& e) {
        ProgramBox(QStringLiteral("ColumnsFromSPIS:") + vb::vbCrLf + vb::vbCrLf, e);
        return 0;
    }
}

xl::Range clsPelmar::RowWithAttribs(xl::SheetRef& oWorksheet, SpisColumnMap& cols, const bool& bInsert, bool& bLookOnly,
                                    int& nLastCol, bool& bDisableEvents) {
    // 1 to 3: failures are passed over
    xl::Worksheet* oSpis = nullptr;
    try {
        if (oWorksheet.isNothing())
            oWorksheet = mSheet;
        else
            mSheet = oWorksheet;
        xl::Worksheet* sheet = mSheet.get();
        if (sheet) {
            xl::Workbook& book = *sheet->Parent();
            oSpis = bLookOnly ? SheetByName(book, kSpisName) : FindSPISOK(book, QString(), false, bDisableEvents);
        }
    } catch (const std::exception&) {
        // No registry to be had is no failure here: the caller sees none and writes plain values.
        oSpis = nullptr;
    }
    bLookOnly = oSpis != nullptr;
    if (!oSpis) return {};
    try {
        // 4
        nLastCol = ColumnsFromSPIS(*oSpis, cols);
        // 5: the file key is that of the sheet's own workbook, which the row will name, not of
        // whichever workbook happens to be active
        xl::Worksheet& sheet = *mSheet.get();
        const QString sName = sheet.Name();
        const QString sFileKey = SpisFileName(*sheet.Parent());
        // 6: only the key columns are taken, whatever the width of the used range
        const xl::Range used = oSpis->UsedRange();
        const int m = used.isNothing() || used.Count() == 0 ? 0 : used.Row() + used.RowsCount() - 1;
        const xl::ValueArray shee = columnValues(*oSpis, cols[spis::Shee], m);
        // 7
        for (int i = 2; i <= m; ++i)
            if (VarToText(shee(i, 1), true).compare(sName, Qt::CaseInsensitive) == 0) return oSpis->Rows(i);
        // 8
        if (!bInsert) return {};
        // 9
        const xl::ValueArray file = columnValues(*oSpis, cols[spis::File], m);
        int i = 2;
        for (; i <= m; ++i)
            if (VarToText(file(i, 1), true).compare(sFileKey, Qt::CaseInsensitive) == 0 &&
                VarToText(shee(i, 1), true) > sName)
                break;
        // 10
        xl::Application* app = oSpis->Application();
        app->clipboard = xl::Range();
        oSpis->Rows(i).Insert(xl::xlShiftDown);
        oSpis->Rows(i + 1).Copy();
        oSpis->Rows(i).PasteSpecial(xl::xlPasteFormats);
        app->clipboard = xl::Range();
        oSpis->Rows(i).Font().setBold(false);
        return oSpis->Rows(i);
    } catch (const std::exception& e) {
        DefaultTitleBox(QStringLiteral("RowWithAttribs: "), e);
        return {};
    }
}

QString clsPelmar::SpisFileName(const xl::Workbook& oWorkbook) {
    const QString sBookName = oWorkbook.Name();
    const bool bExcelName = vb::Like(sBookName, QStringLiteral("*.[xX][lL][sS][bBmMxX]")) ||
                            vb::Like(sBookName, QStringLiteral("*.[xX][lL][sS]"));
    return bExcelName ? sBookName : sBookName + QStringLiteral(".xlsx");
}

xl::Worksheet* clsPelmar::SheetByName(xl::Workbook& oWorkbook, const QString& sName) {
    try {
        return spis::sheetNamed(oWorkbook, sName, spis::Match::IgnoringCase);
    } catch (const std::exception&) {
        // A sheet that cannot be looked up is a missing sheet to every caller.
        return nullptr;
    }
}

xl::Range clsPelmar::SpisSheetCell(xl::SheetRef& oWorksheet, bool& bDisableEvents) {
    bool bLookOnly = true;
    int nLastCol = 0;
    const xl::Range row = RowWithAttribs(oWorksheet, mSpisColumns, false, bLookOnly, nLastCol, bDisableEvents);
    if (row.isNothing()) return {};
    return row.Cells(1, mSpisColumns[spis::Shee]);
}

void clsPelmar::ColumnsOfSP(xl::Worksheet& oSheet, SpisColumnsOfSP& cols) {
    const xl::Range used = oSheet.UsedRange();
    if (used.isNothing() || used.Count() == 0) return;
    const xl::ValueArray head = used.Rows(1).Values2();
    // The specification's headings in its table's order, in either language.
    const std::vector<doccolumns::Heading> headings = doccolumns::Headings(doccolumns::Sp());
    for (int i = 1; i <= head.columns(); ++i) {
        const QString text = VarToText(head(1, i), true);
        for (size_t entry = 0; entry < headings.size() && entry < cols.size(); ++entry) {
            const QString heading = QString::fromUtf8(headings[entry].text);
            if (text == labels::InLanguage(heading, true) || text == labels::InLanguage(heading, false)) {
                cols[entry] = static_cast<short>(i);
                break;
            }
        }
    }
}

void clsPelmar::PanelText2(StatusPanel* sbPanel, const QString& sText) {
    PanelText(sbPanel, sText);
}
