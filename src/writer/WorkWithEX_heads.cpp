#include "core/Start.h"
#include "core/WorkWithEX_plural.h"
#include "platform/vb/VbString.h"
#include "writer/SameText.h"
#include "writer/WorkWithEX_fill.h"

namespace WorkWithEX {

namespace {

// Removes every occurrence of the prefix, letter case ignored, when the text begins with it.
void StripLeading(QString& text, const QString& prefix) {
    if (text.startsWith(prefix, Qt::CaseInsensitive)) text.remove(prefix, Qt::CaseInsensitive);
}

// The last row of the block of content rows that starts at nRow.
int BlockEnd(const xl::Worksheet& sheet, int nRow) {
    int last = nRow;
    while (RowShowsText(sheet, last + 1))
        ++last;
    return last;
}

} // namespace

bool IsImportDocum(const GenerationSettings& settings, const QString& sDocum) {
    if (!settings.vpImportDocumToName || sDocum.isEmpty()) return false;
    QString s = QString(sDocum).remove(u' ');
    if (s.isEmpty()) return false;
    StripLeading(s, QStringLiteral("Ф."));
    StripLeading(s, QStringLiteral("ФИРМА"));
    StripLeading(s, QStringLiteral("Каталог"));
    if (vb::InStr(2, s, QStringLiteral(",")) > 0) s = vb::Left(s, vb::InStrRev(s, QStringLiteral(",")) - 1);
    return !vb::Like(s, QStringLiteral("*[А-Яа-я]*"));
}

void SP_VP_TitleTypeDocumInsert(const DocBuild& build, xl::Worksheet& oWorksheet, int nFirstRow, bool bSP) {
    try {
        const ColumnNumbers& cols = build.columns;
        int r = nFirstRow;
        while (ContentFrom(oWorksheet, r)) {
            if (!RowShowsText(oWorksheet, r)) {
                ++r;
                continue;
            }
            QString title = vb::Trim(CellText(oWorksheet, r, cols.title));
            QString type = vb::Trim(CellText(oWorksheet, r, cols.type));
            const QString value = vb::Trim(CellText(oWorksheet, r, cols.value));
            const QString docum = vb::Trim(CellText(oWorksheet, r, cols.docum));
            const QString name = CellText(oWorksheet, r, cols.name);
            const bool foreign = !bSP && IsImportDocum(build.settings, docum);
            const int last = BlockEnd(oWorksheet, r);
            if (foreign)
                for (int k = r; k <= last + 1; ++k)
                    PutText(oWorksheet, k, cols.docum, QString());
            const bool withDocum = bSP || foreign;
            if (last == r) {
                QString text = vb::Trim(title + " " + name);
                if (withDocum) text = vb::Trim(text + " " + docum);
                PutText(oWorksheet, r, cols.name, text);
                oWorksheet.Cells(r, cols.name).setVerticalAlignment(xl::xlBottom);
                r = last + 2;
                continue;
            }
            // A part named by its kind word alone has no text of its own under the group's heading:
            // it is named by that word, never left a bare quantity under the line above it.
            for (int k = r; k <= last; ++k)
                if (vb::Trim(CellText(oWorksheet, k, cols.name)).isEmpty()) PutText(oWorksheet, k, cols.name, title);
            title = ToPlural(title);
            if (value.isEmpty()) type.clear();
            QString heading = vb::Trim(title + " " + type);
            if (withDocum) heading = vb::Trim(heading + " " + docum);
            oWorksheet.Rows(r).Insert();
            xl::Range cell = oWorksheet.Cells(r, cols.name);
            PutText(oWorksheet, r, cols.name, heading);
            cell.setVerticalAlignment(xl::xlBottom);
            CellFormatSet(cell, build.settings.groupAlign, build.settings.groupBold, build.settings.groupItalic,
                          build.settings.groupUline);
            r = last + 3;
        }
    } catch (const std::exception& e) {
        build.report->failure(QStringLiteral("SP_VP_TitleTypeDocumInsert: ") + ErrorDescription(e));
    }
}

void SortingByRefDes(const DocBuild& build, xl::Worksheet& oWorksheet, int nFirstRow, int nLastRow) {
    try {
        const ColumnNumbers& cols = build.columns;
        const int end = nLastRow > 0 ? nLastRow : UsedRows(oWorksheet);
        for (int i = nFirstRow; i <= end; ++i) {
            if (!RowShowsText(oWorksheet, i)) continue;
            int j = i;
            // Each row's name read once: the row below's is the next step's own.
            QString name = CellText(oWorksheet, j, cols.name);
            while (RowShowsText(oWorksheet, j)) {
                QString below = CellText(oWorksheet, j + 1, cols.name);
                if (!SameText(below, name)) break;
                name = std::move(below);
                ++j;
            }
            if (j > i)
                oWorksheet.Range(oWorksheet.Rows(i), oWorksheet.Rows(j))
                    .Sort({{oWorksheet.Cells(i, cols.sortKey), xl::xlAscending}}, xl::xlNo, false);
            i = j;
        }
    } catch (const std::exception& e) {
        build.report->failure(QStringLiteral("SortingByRefDes: ") + ErrorDescription(e));
    }
}

} // namespace WorkWithEX
