#include "core/Start.h"
#include "model/DbxUtils.h"
#include "model/clsComponentSCH.h"
#include "platform/vb/VbString.h"
#include "writer/SameText.h"
#include "writer/WorkWithEX_fill.h"

namespace WorkWithEX {

namespace {

const QString kAssemblies = QStringLiteral("Сборочные единицы");
const QString kParts = QStringLiteral("Детали");

// The heading of a purchase group: its name without the order number and "__" of the key. It
// carries the variant of the group's first row, so that an execution's heading goes above it.
void GroupHeadingWrite(const ColumnNumbers& cols, xl::Worksheet& sheet, int nRow, const QString& sKey, int nGroupRow) {
    CellValueSet(sheet.Cells(nRow, cols.name), " " + vb::Trim(vb::Mid(sKey, 7)) + " ", xl::xlCenter,
                 xl::xlUnderlineStyleSingle);
    if (cols.varNum > 0) PutText(sheet, nRow, cols.varNum, CellText(sheet, nGroupRow, cols.varNum));
}

bool Underlined(const xl::Worksheet& sheet, int nRow, int nCol) {
    return nCol > 0 && sheet.Cells(nRow, nCol).Font().Underline() == xl::xlUnderlineStyleSingle;
}

} // namespace

void AlternativeValueApply(const GenerationSettings& settings, ValueTextMemo& memo, const QString& sRefDes,
                           QString sAlt, QString& sQty, QString& sSType, QString& sValue, const QString& sToler,
                           QString& sValueToler, QString& sValueSort, ValueTexts* own) {
    if (sAlt.isEmpty()) return;
    sQty = QStringLiteral("1");
    const int eq = vb::InStr(sAlt, QStringLiteral("="));
    if (eq > 0) {
        const QString count = vb::Mid(sAlt, eq + 1);
        double number = 0;
        if (Start::TryParseDouble(count, number)) sQty = count;
        sAlt = vb::Trim(vb::Left(sAlt, eq - 1));
    }
    if (vb::Trim(sValue).isEmpty()) {
        sSType = sAlt;
        return;
    }
    const AlternativeTexts& read = own ? ValueTextMemo::asAlternative(*own, sRefDes) : memo.alternative(sRefDes, sAlt);
    const QString& normalised = read.normalised;
    sValue = sAlt;
    sValueSort = vb::Trim(read.sortKey + sToler);
    if (settings.notation.convertValue) {
        sValue = normalised;
        sValueToler = vb::Trim(normalised + sToler);
    } else {
        sValueToler = vb::Trim(sValue + " " + sToler);
    }
}

void RowBlocksSort(xl::Worksheet& oWorksheet, int nStartRow, int nKey1, int nKey2, int nKey3) {
    int r = nStartRow;
    while (ContentFrom(oWorksheet, r)) {
        if (!RowShowsText(oWorksheet, r)) {
            ++r;
            continue;
        }
        int last = r;
        while (RowShowsText(oWorksheet, last + 1))
            ++last;
        if (last > r) {
            std::vector<xl::SortKey> keys{{oWorksheet.Cells(r, nKey1), xl::xlAscending}};
            if (nKey2 > 0) keys.push_back({oWorksheet.Cells(r, nKey2), xl::xlAscending});
            if (nKey2 > 0 && nKey3 > 0) keys.push_back({oWorksheet.Cells(r, nKey3), xl::xlAscending});
            if (nKey2 > 0 || nKey3 == 0)
                oWorksheet.Rows(QStringLiteral("%1:%2").arg(r).arg(last)).Sort(keys, xl::xlNo, false);
        }
        r = last + 2;
    }
}

void RowsSplitByColumn(const DocBuild& build, xl::Worksheet& oWorksheet, int nKeyCol, int nStartRow) {
    const ColumnNumbers& cols = build.columns;
    const bool groups = nKeyCol == cols.group;
    int b = nStartRow;
    // The first group is headed like the others: the walk starts on the empty row above it.
    if (groups && b > 1 && !RowShowsText(oWorksheet, b - 1)) --b;
    // The row after b is read again as row b on the next step: whether it shows and its key. The
    // walk only goes down, past any rows it inserts, so a row read is never asked for after them.
    struct Known {
        int row = 0;
        bool shows = false;
        QString key;
    } known;
    const auto read = [&](int r) {
        if (known.row != r) known = {r, RowShowsText(oWorksheet, r), CellText(oWorksheet, r, nKeyCol)};
        return known;
    };
    while (read(b).shows || ContentFrom(oWorksheet, b)) {
        Progress::YieldToEvents();
        if (nKeyCol == cols.type && vb::Trim(CellText(oWorksheet, b, cols.value)).isEmpty()) {
            ++b;
            continue;
        }
        const Known here = read(b);
        const bool rowB = here.shows;
        const QString& current = here.key;
        const Known following = read(b + 1);
        const bool rowNext = following.shows;
        const QString& next = following.key;
        if (rowB && rowNext && !SameText(next, current)) {
            if (groups) {
                RowsInsert(oWorksheet, b + 1, 4);
                GroupHeadingWrite(cols, oWorksheet, b + 3, next, b + 5);
                b += 5;
            } else {
                RowsInsert(oWorksheet, b + 1, 1);
                b += 2;
            }
        } else if (!rowB && rowNext && groups && !SameText(next, current)) {
            RowsInsert(oWorksheet, b + 1, 2);
            GroupHeadingWrite(cols, oWorksheet, b + 1, next, b + 3);
            b += 3;
        } else {
            ++b;
        }
    }
}

void SectionBlankRowsDelete(const DocBuild& build, xl::Worksheet& oWorksheet, int nStartRow) {
    const ColumnNumbers& cols = build.columns;
    int r = nStartRow;
    while (ContentFrom(oWorksheet, r)) {
        const QString name = CellText(oWorksheet, r, cols.name);
        if (name == kAssemblies || name == kParts) {
            r += 2;
            while (ContentFrom(oWorksheet, r)) {
                if (RowShowsText(oWorksheet, r)) {
                    ++r;
                    continue;
                }
                if (Underlined(oWorksheet, r + 1, cols.name) || Underlined(oWorksheet, r + 1, cols.oboz)) break;
                oWorksheet.Rows(r).Delete();
            }
        }
        ++r;
    }
}

void PositionWrite(xl::Worksheet& oWorksheet, int nRow, int nCol, int nNumber) {
    const QString number = QString::number(nNumber);
    PutText(oWorksheet, nRow, nCol, number);
    const int digits = int(number.size());
    const double size = digits == 1 ? 14 : digits == 2 ? 13 : digits == 3 ? 12 : digits == 4 ? 11 : 9;
    oWorksheet.Cells(nRow, nCol).Font().setSize(size);
}

void RowNumbersWrite(const DocBuild& build, xl::Worksheet& oWorksheet, int nFirstNumber, int nStartRow) {
    const ColumnNumbers& cols = build.columns;
    int n = nFirstNumber;
    for (int r = nStartRow; ContentFrom(oWorksheet, r); ++r) {
        if (CellText(oWorksheet, r, cols.qty).isEmpty()) continue;
        PositionWrite(oWorksheet, r, cols.pos, n);
        ++n;
    }
}

} // namespace WorkWithEX
