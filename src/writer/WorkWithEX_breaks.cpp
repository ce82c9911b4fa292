#include "core/Start.h"
#include "db/clsPCADMSEDB.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"
#include "writer/WorkWithEX_fill.h"

namespace WorkWithEX {

namespace {

void HeadingFormat(xl::Range cell, const QString& prefix) {
    CellFormatSet(cell, Start::FuncAlign, Start::FuncBold, Start::FuncItalic, Start::FuncUline);
    if (!prefix.isEmpty() && Start::FuncNumbNotUline && Start::FuncUline && vb::Like(cell.Text(), prefix + "*"))
        cell.Characters(1, prefix.size()).Font().setUnderline(xl::xlUnderlineStyleNone);
}

bool NotInstalledLine(const QString& line) {
    const QString bare = QString(line).remove(u' ');
    return bare.contains(QStringLiteral("вливается"), Qt::CaseInsensitive) ||
           bare.contains(QStringLiteral("Неустана"), Qt::CaseInsensitive);
}

} // namespace

void BreakLine(const DocBuild& build, xl::Worksheet& oWorksheet, int nCol, const QString& fldBR, int nFirstRow,
               bool bFuncGroups) {
    try {
        const ColumnNumbers& cols = build.columns;
        bool bPlural = false;
        for (int r = nFirstRow; ContentFrom(oWorksheet, r); ++r) {
            QString s = CellText(oWorksheet, r, nCol);
            if (s.isEmpty()) continue;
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
                q = Start::oPCADMSEDB ? Start::oPCADMSEDB->StringWithBreak(s, fldBR) : s;
                WorkWithPC::YieldToEvents();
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
                        ContinuationRowPrepare(build, oWorksheet, r);
                        if (bPlural)
                            line.replace(QStringLiteral("вается"), QStringLiteral("ваются"), Qt::CaseInsensitive);
                    }
                    PutText(oWorksheet, r, nCol, line);
                    xl::Range cell = oWorksheet.Cells(r, nCol);
                    if (line.compare(QStringLiteral("конструкции"), Qt::CaseInsensitive) == 0 &&
                        cell.Font().Name() == QStringLiteral("Arial Narrow"))
                        cell.Font().setSize(cell.Font().Size().value_or(12) - 2);
                    if (bHeading) HeadingFormat(cell, i == 0 ? prefix : QString());
                }
            } else if (bHeading) {
                PutText(oWorksheet, r, nCol, prefix + s);
                HeadingFormat(oWorksheet.Cells(r, nCol), prefix);
            }
        }
    } catch (const std::exception& e) {
        Start::ShowError(QStringLiteral("BreakLine: ") + ErrorDescription(e));
    }
}

} // namespace WorkWithEX
