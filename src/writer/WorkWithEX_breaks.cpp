#include "core/Start.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"
#include "writer/RecordLines.h"
#include "writer/WorkWithEX_fill.h"

#include <QHash>
#include <optional>
#include <tuple>

namespace WorkWithEX {

namespace {

void HeadingFormat(const GenerationSettings& settings, xl::Range cell, const QString& prefix) {
    CellFormatSet(cell, settings.funcAlign, settings.funcBold, settings.funcItalic, settings.funcUline);
    if (!prefix.isEmpty() && settings.funcNumberNotUlined && settings.funcUline && vb::Like(cell.Text(), prefix + "*"))
        cell.Characters(1, prefix.size()).Font().setUnderline(xl::xlUnderlineStyleNone);
}

bool NotInstalledLine(const QString& line) {
    const QString bare = QString(line).remove(u' ');
    return bare.contains(QStringLiteral("вливается"), Qt::CaseInsensitive) ||
           bare.contains(QStringLiteral("Неустана"), Qt::CaseInsensitive);
}

// Row r made free for the next line of the text in column nCol above it: a row that holds a text of
// that column already, a heading or the next record, stays below the new line.
void NextLineRow(const DocBuild& build, xl::Worksheet& oWorksheet, int r, int nCol) {
    if (!CellText(oWorksheet, r, nCol).isEmpty())
        oWorksheet.Rows(r).Insert();
    else
        ContinuationRowPrepare(build, oWorksheet, r);
}

} // namespace

void BreakLine(const DocBuild& build, xl::Worksheet& oWorksheet, int nCol, const QString& fldBR, int nFirstRow,
               bool bFuncGroups) {
    try {
        const ColumnNumbers& cols = build.columns;
        const double fieldMm = recordlines::fieldMm(build.settings, fldBR);
        xl::FontResolver& fonts = xl::programFonts();
        xl::TextWidths widths(fonts);
        // The least scale follows the cell's font, which changes seldom down a column.
        std::optional<xl::FontFormat> scaledFont;
        double scale = 1;
        // A column repeats its texts (a document code on every row, a name on each of its
        // values' rows): each is broken once for the font, lead and scale it was broken in.
        QHash<QString, QString> broken;
        std::tuple<xl::FontFormat, double, double> brokenFor;
        bool bPlural = false;
        for (int r = nFirstRow; ContentFrom(oWorksheet, r); ++r) {
            QString s = CellText(oWorksheet, r, nCol);
            if (s.isEmpty()) continue;
            const int top = r;
            QString prefix;
            bool bNotInstalled = false;
            const bool bHeading = bFuncGroups && vb::Like(s, QStringLiteral("#*  *?*"));
            if (bHeading) {
                const int two = vb::InStr(s, QStringLiteral("  "));
                const QString number = vb::Left(s, two - 1);
                if (number != u"0") prefix = number + QStringLiteral("  ");
                s = vb::Mid(s, two + 2);
                PutText(oWorksheet, r, nCol, s);
            }
            QString q = s;
            if (!s.isEmpty()) {
                const xl::FontFormat& font = oWorksheet.styleAt({r, nCol}).font;
                const double lead = prefix.isEmpty() ? 0 : widths.points(font, prefix);
                if (scaledFont != font) {
                    scale = recordlines::leastScale(build.settings, fldBR, font, fonts);
                    scaledFont = font;
                }
                if (const auto now = std::make_tuple(font, lead, scale); now != brokenFor) {
                    broken.clear();
                    brokenFor = now;
                }
                auto known = broken.constFind(s);
                if (known == broken.cend())
                    known = broken.insert(s, recordlines::withBreaks(s, fldBR, fieldMm, font, widths, lead, scale));
                q = *known;
                Progress::YieldToEvents();
            }
            if (q.contains(vb::vbCrLf)) {
                const QStringList lines = q.split(vb::vbCrLf);
                for (int i = 0; i < lines.size(); ++i) {
                    QString line = vb::Trim(lines[i]);
                    if (!bNotInstalled) bNotInstalled = NotInstalledLine(line);
                    if (bNotInstalled) {
                        oWorksheet.Cells(r, cols.name).Font().setColorIndex(2);
                        oWorksheet.Cells(r, cols.qty).Font().setColorIndex(2);
                    }
                    if (i == 0) {
                        line = prefix + line;
                        const QString qty = CellText(oWorksheet, r, cols.qty);
                        bPlural = !qty.isEmpty() && vb::Val(qty) > 1;
                    } else {
                        ++r;
                        NextLineRow(build, oWorksheet, r, nCol);
                        if (bPlural)
                            line.replace(QStringLiteral("вается"), QStringLiteral("ваются"), Qt::CaseInsensitive);
                    }
                    PutText(oWorksheet, r, nCol, line);
                    xl::Range cell = oWorksheet.Cells(r, nCol);
                    if (line.compare(QStringLiteral("конструкции"), Qt::CaseInsensitive) == 0 &&
                        cell.Font().Name() == QStringLiteral("Arial Narrow"))
                        cell.Font().setSize(cell.Font().Size().value_or(12) - 2);
                    if (bHeading) HeadingFormat(build.settings, cell, i == 0 ? prefix : QString());
                }
            } else if (bHeading) {
                PutText(oWorksheet, r, nCol, prefix + s);
                HeadingFormat(build.settings, oWorksheet.Cells(r, nCol), prefix);
            }
            for (int k = top; k <= r; ++k) {
                xl::Range cell = oWorksheet.Cells(k, nCol);
                if (recordlines::shrunkDesignation(CellText(oWorksheet, k, nCol), fieldMm,
                                                   oWorksheet.styleAt({k, nCol}).font, widths))
                    cell.setShrinkToFit(true);
            }
        }
    } catch (const std::exception& e) {
        build.report->failure(QStringLiteral("BreakLine: ") + ErrorDescription(e));
    }
}

void ShrinkOrBreak(const DocBuild& build, xl::Worksheet& oWorksheet, int nCol, double fieldMm, int nFirstRow) {
    xl::FontResolver& fonts = xl::programFonts();
    for (int r = nFirstRow; ContentFrom(oWorksheet, r); ++r) {
        const QString s = CellText(oWorksheet, r, nCol);
        const xl::Style& style = oWorksheet.styleAt({r, nCol});
        if (s.isEmpty() || !style.shrinkToFit) continue;
        const xl::FontFormat font = style.font;
        if (recordlines::shrinksReadably(s, fieldMm, font, fonts)) continue;
        const QStringList lines = recordlines::fittedLines(s, fieldMm, font, fonts);
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0) {
                ++r;
                NextLineRow(build, oWorksheet, r, nCol);
            }
            PutText(oWorksheet, r, nCol, lines[i]);
            // A whole designator wider than the field still shrinks into it.
            oWorksheet.Cells(r, nCol).setShrinkToFit(fonts.widthPoints(font, lines[i]) >
                                                     recordlines::pointsInside(fieldMm));
        }
    }
}

} // namespace WorkWithEX
