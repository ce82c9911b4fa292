#include "platform/vb/VbString.h"
#include "model/BaseExecution.h"
#include "writer/WorkWithEX_fill.h"

namespace WorkWithEX {

namespace {

const QString kNone = QStringLiteral("Отсутствуют");

void Centered(xl::Worksheet& sheet, int r, int c, const QString& text, bool underlined) {
    CellValueSet(sheet.Cells(r, c), text, xl::xlCenter,
                 underlined ? xl::xlUnderlineStyleSingle : xl::xlUnderlineStyleNone);
}

} // namespace

void ExecLiteralRows(const DocBuild& build, xl::Worksheet& oWorksheet, const ProdTable& arrProds,
                     const QString& sVarNum, int& nRow) {
    const ColumnNumbers& cols = build.columns;
    for (const auto& prod : arrProds) {
        if (prod[0] != sVarNum) continue;
        const QString& literal = prod[2];
        const QString& cipher = prod[1];
        if (!literal.isEmpty()) {
            RowsInsert(oWorksheet, ++nRow, 1);
            Centered(oWorksheet, nRow, cols.name, QStringLiteral("Лит. \"") + literal + "\"", false);
            RowsInsert(oWorksheet, ++nRow, 1);
        }
        if (!cipher.isEmpty()) {
            if (literal.isEmpty()) RowsInsert(oWorksheet, ++nRow, 1);
            RowsInsert(oWorksheet, ++nRow, 1);
            Centered(oWorksheet, nRow, cols.name, cipher, true);
            RowsInsert(oWorksheet, ++nRow, 1);
        }
    }
}

void PE_PedaSectionWrite(const DocBuild& build, xl::Worksheet& oWorksheet, const ProdTable& arrProds,
                         const QString& sOboz, int nFirstRow, int colName, int colVar) {
    int pending = 0;
    // The heading of the block of `b` at row r (after the section's title when `first`); leaves r
    // on the empty row under it.
    const auto openBlock = [&](int& r, const QString& b, bool first) {
        if (first) {
            Centered(oWorksheet, r, colName, kPeda, true);
            for (int i = 0; i < 2; ++i)
                RowsInsert(oWorksheet, ++r, 1);
        }
        Centered(oWorksheet, r, colName, execution::designation(sOboz, b), true);
        ExecLiteralRows(build, oWorksheet, arrProds, b, r);
        RowsInsert(oWorksheet, ++r, 1);
        pending = r + 1;
    };
    int r = nFirstRow;
    // Without constant rows the list begins with the first execution's block, which takes the
    // section's title and its heading as after constant rows: left without them, its rows would
    // read as common to every execution.
    if (const QString first = CellText(oWorksheet, r, colVar); !first.isEmpty() && first != u"_") {
        RowsInsert(oWorksheet, r, 1);
        openBlock(r, first, true);
        ++r;
    }
    for (; ContentFrom(oWorksheet, r); ++r) {
        const QString a = CellText(oWorksheet, r, colVar);
        const QString b = CellText(oWorksheet, r + 1, colVar);
        if (pending > 0 && !vb::Trim(CellText(oWorksheet, r, colName)).isEmpty()) pending = 0;
        if (a != b) {
            if (pending > 0) {
                Centered(oWorksheet, pending, colName, kNone, false);
                pending = 0;
            }
            for (int i = 0; i < 2; ++i)
                RowsInsert(oWorksheet, ++r, 1);
            if (!b.isEmpty()) openBlock(r, b, a == u"_" || a.isEmpty());
        }
        Progress::YieldToEvents();
    }
}

void SP_PedaSectionWrite(const DocBuild& build, xl::Worksheet& oWorksheet, const ProdTable& arrProds,
                         const QString& sOboz, int nFirstRow, int colOboz, int colName, int colVar, bool bSp) {
    int r = nFirstRow;
    for (; ContentFrom(oWorksheet, r); ++r) {
        const QString v = CellText(oWorksheet, r, colVar);
        if (!v.isEmpty() && v != u"_") break;
    }
    if (ContentFrom(oWorksheet, r)) {
        RowsInsert(oWorksheet, r, 1);
        xl::Range head = oWorksheet.Cells(r, colName);
        if (bSp) {
            head = oWorksheet.Range(oWorksheet.Cells(r, colOboz), oWorksheet.Cells(r, colName));
            head.Merge();
        } else {
            head.Font().setSize(12);
        }
        CellValueSet(head, kPeda, xl::xlCenter, xl::xlUnderlineStyleSingle);
        RowsInsert(oWorksheet, ++r, 1);
        ++r;
    }
    while (ContentFrom(oWorksheet, r)) {
        const QString v = CellText(oWorksheet, r, colVar);
        if (v.isEmpty()) {
            ++r;
            continue;
        }
        RowsInsert(oWorksheet, r, 1);
        Centered(oWorksheet, r, colName, execution::designation(sOboz, v), true);
        ExecLiteralRows(build, oWorksheet, arrProds, v, r);
        RowsInsert(oWorksheet, ++r, 1);
        const int i = r + 1;
        if (bSp) {
            RowsInsert(oWorksheet, i, 1);
            Centered(oWorksheet, i, colName, QStringLiteral("Прочие изделия"), true);
            RowsInsert(oWorksheet, i + 1, 1);
        }
        bool hasRows = false;
        int k = bSp ? r + 2 : i;
        for (; ContentFrom(oWorksheet, k); ++k) {
            const QString kv = CellText(oWorksheet, k, colVar);
            if (kv.isEmpty()) continue;
            if (kv != v) break;
            if (!vb::Trim(CellText(oWorksheet, k, colName)).isEmpty()) hasRows = true;
        }
        if (!hasRows) Centered(oWorksheet, i, colName, kNone, false);
        r = k;
    }
}

} // namespace WorkWithEX
