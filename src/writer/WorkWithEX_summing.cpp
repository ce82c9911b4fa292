#include "core/Start.h"
#include "model/clsRefDes.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"
#include "writer/WorkWithEX_fill.h"

#include <QSet>
#include <algorithm>
#include <utility>
#include <vector>

namespace WorkWithEX {

namespace {

// A quantity cell as a number: a number as it is, a text through its digits, 0 when empty.
double CellNumber(const xl::Worksheet& sheet, int row, int col) {
    if (col < 1) return 0;
    const xl::Value v = sheet.Cells(row, col).Value2();
    if (const double* d = std::get_if<double>(&v)) return *d;
    if (const QString* s = std::get_if<QString>(&v)) return vb::CDbl(vb::Trim(*s).isEmpty() ? "0" : *s);
    return 0;
}

void PutNumber(xl::Worksheet& sheet, int row, int col, double m) {
    xl::Range cell = sheet.Cells(row, col);
    cell.setNumberFormat(NumberFormatByDecimals(m));
    cell.setValue(m);
}

bool ZoneHeld(const QString& zones, const QString& z) {
    return zones.contains("," + z + ",") || vb::Like(zones, z + ",*") || vb::Like(zones, "*," + z) || zones == z;
}

} // namespace

QString NumberFormatByDecimals(double number) {
    const QString text = vb::CStr(number);
    const qsizetype sep = std::max(text.indexOf(u'.'), text.indexOf(u','));
    if (sep < 0) return QStringLiteral("0");
    const qsizetype decimals = text.size() - sep - 1;
    return decimals == 0 ? QStringLiteral("0") : "0." + QString(decimals, u'0');
}

void Summing(const DocBuild& build, xl::Worksheet& oWorksheet, int colRefDes, int nFirstRow, int colNote, bool bVP,
             int colKoliAdj) {
    // The rows joined into the one above them, deleted together once all are joined: a run deleted
    // at a time shifts every row below it.
    std::vector<xl::Rect> joined;
    const auto deleteJoined = [&] {
        if (!joined.empty()) xl::Range(&oWorksheet, std::exchange(joined, {})).Delete();
    };
    try {
        const ColumnNumbers& cols = build.columns;
        const bool bPE = colNote > 0;
        const bool bSP = !bPE && !bVP;
        const bool bZone = bPE && cols.zona > 0 && build.settings.showLocation;
        const double p = vb::Val(build.settings.vpProductsCount);
        const int colSum = bSP ? cols.qty : bVP ? colKoliAdj : 0;
        for (int r = nFirstRow; ContentFrom(oWorksheet, r); ++r) {
            QString refDes = CellText(oWorksheet, r, colRefDes);
            if (refDes.isEmpty()) continue;
            double sum = colSum > 0 ? CellNumber(oWorksheet, r, colSum) : 0;
            int next = r + 1;
            QString nextRefDes = CellText(oWorksheet, next, colRefDes);
            const QString name = CellText(oWorksheet, r, cols.name);
            QString nextName = CellText(oWorksheet, next, cols.name);
            QString zones = bZone ? CellText(oWorksheet, r, cols.zona) : QString();
            const QString docum = bPE ? CellText(oWorksheet, r, cols.docum) : QString();
            const QString note = bPE ? CellText(oWorksheet, r, colNote) : QString();
            QString nextDocum = bPE ? CellText(oWorksheet, next, cols.docum) : QString();
            QString nextNote = bPE ? CellText(oWorksheet, next, colNote) : QString();
            // Two components of one designator stay two rows: joined they would read "DD10,DD10". The
            // designators joined so far are held as a set, made when a second row may join, so a long
            // run of equal components is not split again for every row it takes in.
            QSet<QString> held;
            const auto repeats = [&] {
                if (held.isEmpty())
                    for (const QString& d : refDes.split(u','))
                        held.insert(d);
                const QStringList next = nextRefDes.split(u',');
                return std::any_of(next.cbegin(), next.cend(), [&](const QString& d) { return held.contains(d); });
            };
            while (name == nextName && !nextRefDes.isEmpty() && (!bPE || (docum == nextDocum && note == nextNote)) &&
                   !repeats()) {
                if (colSum > 0 && !CellText(oWorksheet, next, colSum).isEmpty())
                    sum += CellNumber(oWorksheet, next, colSum);
                refDes += "," + nextRefDes;
                for (const QString& d : nextRefDes.split(u','))
                    held.insert(d);
                if (bZone) {
                    const QString z = CellText(oWorksheet, next, cols.zona);
                    if (!ZoneHeld(zones, z)) zones += (zones.isEmpty() ? "" : ",") + z;
                }
                ++next;
                nextRefDes = CellText(oWorksheet, next, colRefDes);
                nextName = CellText(oWorksheet, next, cols.name);
                if (bPE) {
                    nextDocum = CellText(oWorksheet, next, cols.docum);
                    nextNote = CellText(oWorksheet, next, colNote);
                }
            }
            if (next > r + 1) joined.push_back(xl::Rect{r + 1, 1, next - 1, xl::kMaxColumns});
            if (bZone) PutText(oWorksheet, r, cols.zona, zones);
            const QString qual = build.settings.qualSymbol;
            QString list = qual.isEmpty() ? refDes : QString(refDes).replace(qual, QStringLiteral("•"));
            const QStringList items = list.split(u',');
            list = Start::oRefDes.SingleToGroup(list, build.settings.refDesDelim, QStringLiteral("•"));
            if (!qual.isEmpty()) list.replace(QStringLiteral("•"), qual);
            PutText(oWorksheet, r, colRefDes, list);
            double m = items.size();
            if (bVP) {
                m = 0;
                for (const QString& item : items)
                    if (!vb::Like(item, QStringLiteral("*?[*]"))) ++m;
            }
            if (bSP && sum > 0) m = sum;
            if (bVP) m = p * m;
            PutNumber(oWorksheet, r, cols.qty, m);
            if (bVP) {
                double e = 0;
                if (sum > 0) {
                    e = p * sum;
                    PutNumber(oWorksheet, r, colKoliAdj, e);
                }
                if (!CellText(oWorksheet, r, cols.qty).isEmpty()) m = CellNumber(oWorksheet, r, cols.qty);
                PutNumber(oWorksheet, r, colKoliAdj + 1, e + m);
            }
            Progress::YieldToEvents();
            // Past the rows joined into this one.
            r = next - 1;
        }
        deleteJoined();
    } catch (const std::exception& e) {
        // The rows joined so far go, as they did before the failure; the box names that failure.
        try {
            deleteJoined();
        } catch (const std::exception&) {
        }
        build.report->failure(QStringLiteral("Summing: ") + ErrorDescription(e));
    }
}

} // namespace WorkWithEX
