#include "writer/WorkWithEX_fill.h"

#include "platform/error/VbError.h"
#include "platform/excel/DisplayText.h"
#include "platform/excel/Grid.h"
#include "writer/RecordLines.h"
#include "writer/SheetRows.h"

namespace WorkWithEX {

bool RowShowsText(const xl::Worksheet& oWorksheet, int nRow) {
    const xl::RowData* row = oWorksheet.grid().row(nRow);
    if (!row) return false;
    const xl::Application& app = *oWorksheet.Application();
    for (size_t i = 0; i < row->cells.size(); ++i) {
        const xl::Cell& c = row->cells[i];
        if (!c.hasContent()) continue;
        // A text shows as it is under any number format: its length tells, asked of every row.
        if (const std::optional<qsizetype> length = c.formula() ? std::nullopt : c.textLength()) {
            if (*length > 0) return true;
            continue;
        }
        const xl::CellPos p{nRow, int(i) + 1};
        const xl::Value v = c.formula() ? app.cellValue(oWorksheet.id(), p) : c.value();
        if (!xl::displayText(v, oWorksheet.styleAt(p).numberFormat).isEmpty()) return true;
    }
    return false;
}

bool ContentFrom(const xl::Worksheet& oWorksheet, int nRow) {
    for (int r = nRow; r <= nRow + 30; ++r)
        if (RowShowsText(oWorksheet, r)) return true;
    return false;
}

QString CellText(const xl::Worksheet& oWorksheet, int nRow, int nCol) {
    if (nCol < 1 || nRow < 1) return {};
    if (nRow > xl::kMaxRows || nCol > xl::kMaxColumns) return oWorksheet.Cells(nRow, nCol).Text();
    // A blank cell and a text are read from the record, without a range made to ask for them: a
    // text shows as it is under any number format.
    const xl::Cell* cell = oWorksheet.grid().cell({nRow, nCol});
    if (!cell || !cell->hasContent()) return QStringLiteral("");
    if (const std::optional<QString> text = cell->formula() ? std::nullopt : cell->text())
        return text->isEmpty() ? QStringLiteral("") : *text;
    return oWorksheet.Cells(nRow, nCol).Text();
}

void PutText(xl::Worksheet& oWorksheet, int nRow, int nCol, const QString& sText) {
    const xl::CellPos p{nRow, nCol};
    if (sText.isEmpty())
        oWorksheet.setCellValue(p, xl::Value());
    else
        oWorksheet.setCellValue(p, recordlines::printableText(sText));
    oWorksheet.Application()->contentChanged(oWorksheet, xl::Rect{nRow, nCol, nRow, nCol});
}

QString ErrorDescription(const std::exception& e) {
    const auto* vbError = dynamic_cast<const vb::Error*>(&e);
    return vbError ? vbError->description() : QString::fromLocal8Bit(e.what());
}

int UsedRows(const xl::Worksheet& oWorksheet) {
    return oWorksheet.UsedRange().RowsCount();
}

int LastContentRow(const xl::Worksheet& oWorksheet) {
    xl::FindOptions options;
    options.what = QStringLiteral("*");
    options.searchDirection = xl::xlPrevious;
    const xl::Range found = oWorksheet.Cells().Find(options, oWorksheet.Cells(1, 1));
    return found.isNothing() ? 0 : found.Row();
}

void RowsInsert(xl::Worksheet& oWorksheet, int nRow, int nCount) {
    if (nRow < 1 || nRow > xl::kMaxRows) throw vb::Error(vb::errOverflow, QStringLiteral("Номер строки вне границ"));
    for (int i = 0; i < nCount; ++i) {
        xl::Range row = oWorksheet.Rows(nRow);
        row.Insert();
        row.setRowHeight(sheetrows::kContentRowPoints);
        row.Interior().setColorIndex(xl::xlNone);
        row.setVerticalAlignment(xl::xlBottom);
        row.setOrientation(0);
        row.setWrapText(false);
        xl::Font font = row.Font();
        font.setUnderline(xl::xlUnderlineStyleNone);
        font.setBold(false);
        font.setColorIndex(0);
    }
}

void CellValueSet(xl::Range oCell, const QString& sText, int nHorAlign, int nUnderline) {
    oCell.Font().setUnderline(nUnderline);
    oCell.setHorizontalAlignment(nHorAlign);
    PutText(*oCell.Worksheet(), oCell.Row(), oCell.Column(), sText);
}

void CellFormatSet(xl::Range oCell, const QString& sAlign, bool bBold, bool bItalic, bool bUline) {
    xl::Font font = oCell.Font();
    font.setBold(bBold);
    font.setItalic(bItalic);
    font.setUnderline(bUline ? xl::xlUnderlineStyleSingle : xl::xlUnderlineStyleNone);
    oCell.setHorizontalAlignment(sAlign == u"1" ? xl::xlCenter : sAlign == u"2" ? xl::xlRight : xl::xlLeft);
}

void ContinuationRowPrepare(const DocBuild& build, xl::Worksheet& oWorksheet, int nRow) {
    const ColumnNumbers& cols = build.columns;
    const bool hasName = !CellText(oWorksheet, nRow, cols.name).isEmpty();
    const bool hasQty = !CellText(oWorksheet, nRow, cols.qty).isEmpty();
    if (!RowShowsText(oWorksheet, nRow) || (hasName && hasQty)) oWorksheet.Rows(nRow).Insert();
}

} // namespace WorkWithEX
