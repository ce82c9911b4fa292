#include "core/Start.h"
#include "model/clsRefDes.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"
#include "writer/JoinedDesignators.h"
#include "writer/WorkWithEX_fill.h"

#include <algorithm>
#include <cmath>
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

// The texts that decide whether a row joins the run above it, read once for each row; a column
// numbered 0 reads as empty.
struct JoinTexts {
    QString refDes, name, docum, note;
};

JoinTexts ReadJoinTexts(const xl::Worksheet& sheet, int row, int colRefDes, int colName, int colDocum, int colNote) {
    return {CellText(sheet, row, colRefDes), CellText(sheet, row, colName), CellText(sheet, row, colDocum),
            CellText(sheet, row, colNote)};
}

} // namespace

QString NumberFormatByDecimals(double number) {
    // A whole number shows no decimals; most quantities are whole.
    if (std::abs(number) < 1e15 && number == std::floor(number)) return QStringLiteral("0");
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
        const int colDocum = bPE ? cols.docum : 0;
        const int colJoinNote = bPE ? colNote : 0;
        const auto read = [&](int row) {
            return ReadJoinTexts(oWorksheet, row, colRefDes, cols.name, colDocum, colJoinNote);
        };
        // The row that ended the last run, read then: the next run starts on it.
        int readRow = 0;
        JoinTexts readTexts;
        for (int r = nFirstRow; ContentFrom(oWorksheet, r); ++r) {
            const JoinTexts row = r == readRow ? std::move(readTexts) : read(r);
            if (row.refDes.isEmpty()) continue;
            QString refDes = row.refDes;
            double sum = colSum > 0 ? CellNumber(oWorksheet, r, colSum) : 0;
            int next = r + 1;
            JoinTexts following = read(next);
            QString zones = bZone ? CellText(oWorksheet, r, cols.zona) : QString();
            JoinedDesignators held(refDes);
            while (row.name == following.name && !following.refDes.isEmpty() &&
                   (!bPE || (row.docum == following.docum && row.note == following.note)) &&
                   !held.repeats(following.refDes)) {
                if (colSum > 0 && !CellText(oWorksheet, next, colSum).isEmpty())
                    sum += CellNumber(oWorksheet, next, colSum);
                refDes += "," + following.refDes;
                held.add(following.refDes);
                if (bZone) {
                    const QString z = CellText(oWorksheet, next, cols.zona);
                    if (!ZoneHeld(zones, z)) zones += (zones.isEmpty() ? "" : ",") + z;
                }
                ++next;
                following = read(next);
            }
            readRow = next;
            readTexts = std::move(following);
            if (next > r + 1) joined.push_back(xl::Rect{r + 1, 1, next - 1, xl::kMaxColumns});
            if (bZone) PutText(oWorksheet, r, cols.zona, zones);
            const QString qual = build.settings.qualSymbol;
            QString list = qual.isEmpty() ? refDes : QString(refDes).replace(qual, QStringLiteral("•"));
            // Counted before the list is grouped into ranges.
            double m = double(list.count(u',') + 1);
            if (bVP) {
                m = 0;
                for (const QString& item : list.split(u','))
                    if (!vb::Like(item, QStringLiteral("*?[*]"))) ++m;
            }
            list = Start::oRefDes.SingleToGroup(list, build.settings.refDesDelim, QStringLiteral("•"));
            if (!qual.isEmpty()) list.replace(QStringLiteral("•"), qual);
            PutText(oWorksheet, r, colRefDes, list);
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
