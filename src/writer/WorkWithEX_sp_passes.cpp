#include "core/Start.h"
#include "platform/vb/VbString.h"
#include "writer/DocumentName.h"
#include "writer/FormGeometry.h"
#include "writer/JoinedRecords.h"
#include "writer/RecordLines.h"
#include "writer/WorkWithEX_fill.h"

namespace WorkWithEX {

namespace {

QString SectionHeading(const QString& sSection) {
    if (sSection == u"2") return QStringLiteral("Сборочные единицы");
    if (sSection == u"3") return QStringLiteral("Детали");
    if (sSection == u"5") return QStringLiteral("Прочие изделия");
    return {};
}

// A heading above the first record of each section. An execution's block begins under the
// "Прочие изделия" its execution heading brings: a heading of its own there would stand above that
// heading, in the common part or at the end of the block before.
void SectionHeadingsInsert(const ColumnNumbers& cols, xl::Worksheet& sheet, int nFirstRow, bool bSeveral) {
    QString lastSeen, lastVariant;
    for (int r = nFirstRow - 2; ContentFrom(sheet, r); ++r) {
        Progress::YieldToEvents();
        const QString section = CellText(sheet, r, cols.section);
        if (section.isEmpty()) continue;
        const QString variant = CellText(sheet, r, cols.varNum);
        const bool blockStart = bSeveral && variant != u"_" && variant != lastVariant;
        lastVariant = variant;
        if (section == lastSeen) continue;
        lastSeen = section;
        if (blockStart && section == u"5") continue;
        RowsInsert(sheet, r, 2);
        CellValueSet(sheet.Cells(r, cols.name), SectionHeading(section), xl::xlCenter, xl::xlUnderlineStyleSingle);
    }
}

// Only the rows with a quantity stay, each with its columns from the format to the name merged.
void RowsWithoutQuantityDelete(const ColumnNumbers& cols, xl::Worksheet& sheet) {
    for (int r = UsedRows(sheet); r >= 2; --r) {
        Progress::YieldToEvents();
        if (!CellText(sheet, r, cols.qty).isEmpty()) {
            xl::Range cells = sheet.Range(sheet.Cells(r, cols.frmt), sheet.Cells(r, cols.name));
            cells.Merge();
            cells.setHorizontalAlignment(xl::xlLeft);
        } else {
            sheet.Rows(r).Delete();
        }
    }
}

void WorkingColumnsDelete(const GenerationSettings& settings, const ColumnNumbers& cols, xl::Worksheet& sheet,
                          bool bSP) {
    if (bSP && settings.spNoteToSp) {
        sheet.Columns(cols.compNote).setHorizontalAlignment(xl::xlLeft);
        sheet.Range(sheet.Columns(cols.compNote + 1), sheet.Columns(cols.last)).Delete();
        sheet.Range(sheet.Columns(cols.section), sheet.Columns(cols.compNote - 1)).Delete();
        return;
    }
    sheet.Range(sheet.Columns(cols.section), sheet.Columns(cols.last)).Delete();
}

void DocumentNotesWrite(const ColumnNumbers& cols, xl::Worksheet& sheet, QStringList& arrNotes) {
    QString first;
    int start = 0;
    const int last = int(arrNotes.size()) - 1;
    DocumNotesFormat(first, arrNotes, last, start);
    int r = LastContentRow(sheet) + 3;
    auto line = [&](const QString& text) {
        CellValueSet(sheet.Cells(r, cols.oboz), text, xl::xlLeft, xl::xlUnderlineStyleNone);
        sheet.Range(sheet.Cells(r, cols.oboz), sheet.Cells(r, cols.name)).Merge();
    };
    line("   " + first);
    if (last == 0) return;
    for (int i = start; i <= last; ++i) {
        ++r;
        line(arrNotes[i]);
    }
}

} // namespace

PassColumns SP_VP_PassColumns(const DocBuild& build, bool several, bool bSP) {
    const ColumnNumbers& cols = build.columns;
    const bool groups = !bSP && build.settings.vpWithSections;
    PassColumns passes;
    // Each is parted at only after a sort has read it; the first sort reads the section and the
    // designation of a specification only.
    if (several) passes.parted.push_back(cols.varNum);
    if (bSP) passes.parted.insert(passes.parted.end(), {cols.section, cols.oboz, cols.mark});
    passes.parted.insert(passes.parted.end(), {groups ? cols.group : cols.chars, cols.title, cols.docum});
    passes.sorted = passes.parted;
    passes.sorted.insert(passes.sorted.end(), {cols.typeKey, cols.subTypeKey, cols.valueKey});
    return passes;
}

void SP_VP_RowPasses(const DocBuild& build, xl::Worksheet& oWorksheet, ProdTable& arrProds, const QStringList& arrNotes,
                     int nFirstPos, int nFirstRow, int nLastRecord, bool bSP, const Progress::Caption& lblState) {
    const ColumnNumbers& cols = build.columns;
    auto progress = [&](const char* text) { Progress::Show(lblState, QString::fromUtf8(text)); };
    auto sortRecords = [&](std::vector<int> keys) {
        std::vector<xl::SortKey> sortKeys;
        for (int key : keys)
            sortKeys.push_back({oWorksheet.Cells(nFirstRow, key), xl::xlAscending});
        oWorksheet.Rows(QStringLiteral("%1:%2").arg(nFirstRow).arg(nLastRecord)).Sort(sortKeys, xl::xlNo, false);
    };
    const bool several = arrProds.size() > 1;
    const int colOboz = bSP ? cols.oboz : cols.docum;
    const QString sheetName = HeadingDesignation(build, oWorksheet);

    // 1
    if (several) {
        sortRecords({cols.varNum, cols.section, colOboz});
        progress("Разделение записей по исполнениям...");
        RowsSplitByColumn(build, oWorksheet, cols.varNum, nFirstRow);
    } else if (bSP) {
        sortRecords({cols.section, colOboz});
    }
    // 2, 3
    if (bSP) {
        progress("Разделение записей по разделам...");
        RowsSplitByColumn(build, oWorksheet, cols.section, nFirstRow);
        progress("Разделение записей по обозначениям...");
        RowsSplitByColumn(build, oWorksheet, cols.oboz, nFirstRow);
        progress("Встака названий разделов...");
        SectionHeadingsInsert(cols, oWorksheet, nFirstRow, several);
    }
    // 4
    const bool groups = !bSP && build.settings.vpWithSections;
    if (groups) {
        RowBlocksSort(oWorksheet, nFirstRow, cols.group, cols.docum, cols.title);
        progress("Разделение по разделам...");
        RowsSplitByColumn(build, oWorksheet, cols.group, nFirstRow);
    } else {
        RowBlocksSort(oWorksheet, nFirstRow, cols.chars, cols.title, cols.docum);
        progress("Разделение по букве...");
        RowsSplitByColumn(build, oWorksheet, cols.chars, nFirstRow);
    }
    // 5
    if (bSP) {
        RowBlocksSort(oWorksheet, nFirstRow, cols.mark, 0, 0);
        progress("Разделение по звездочке...");
        RowsSplitByColumn(build, oWorksheet, cols.mark, nFirstRow);
    }
    // 6
    if (groups) {
        progress("Разделение по документам...");
        RowsSplitByColumn(build, oWorksheet, cols.docum, nFirstRow);
        progress("Разделение по названиям...");
        RowsSplitByColumn(build, oWorksheet, cols.title, nFirstRow);
    } else {
        progress("Разделение по названиям...");
        RowsSplitByColumn(build, oWorksheet, cols.title, nFirstRow);
        progress("Разделение по документам...");
        RowsSplitByColumn(build, oWorksheet, cols.docum, nFirstRow);
    }
    // 7
    RowBlocksSort(oWorksheet, nFirstRow, cols.typeKey, cols.subTypeKey, cols.valueKey);
    progress("Разделение по типам...");
    RowsSplitByColumn(build, oWorksheet, cols.type, nFirstRow);
    // 8, 9
    SortingByRefDes(build, oWorksheet, nFirstRow, 0);
    progress("Суммирование...");
    Summing(build, oWorksheet, cols.refDes, nFirstRow, 0, !bSP, cols.adjQty);
    // 10
    if (several) {
        progress("Вставка заголовков исполнений...");
        SP_PedaSectionWrite(build, oWorksheet, arrProds, sheetName, nFirstRow, colOboz, cols.name, cols.varNum, bSP);
    }
    // 11, 12
    const bool grouping = bSP ? build.settings.spGrouping : build.settings.vpGrouping;
    if (!grouping) {
        progress("Разделение по наименованиям...");
        RowsSplitByColumn(build, oWorksheet, cols.name, nFirstRow);
    }
    progress(grouping ? "Группирование записей..." : "Формирование однострочных наименований...");
    SP_VP_TitleTypeDocumInsert(build, oWorksheet, nFirstRow, bSP);
    // 13
    if (bSP && build.settings.spRefDesByRows) {
        progress("Объединение БЦО...");
        SheetLocationNotes(build, oWorksheet, cols.refDes, nFirstRow);
    }
    // 14
    if (bSP ? build.settings.spNameByRows : build.settings.vpMultiline) {
        progress("Размещение наименований по строкам...");
        BreakLine(build, oWorksheet, cols.name, bSP ? QStringLiteral("SP") : QStringLiteral("VP"), nFirstRow, false);
    }
    if (!bSP && build.settings.vpMultiline) {
        if (build.settings.vpProdCode) {
            progress("Размещение кодов продукции по строкам...");
            BreakLine(build, oWorksheet, cols.prodCode, QStringLiteral("VP_CD"), 3, false);
        }
        if (build.settings.vpSupplier) {
            progress("Размещение поставщиков по строкам...");
            BreakLine(build, oWorksheet, cols.supplier, QStringLiteral("VP_SU"), 3, false);
        }
        BreakLine(build, oWorksheet, cols.docum, QStringLiteral("VP_DO"), 3, false);
    }
    if (bSP)
        ShrinkOrBreak(build, oWorksheet, cols.refDes,
                      recordlines::columnMm(doccolumns::Sp(), &ColumnNumbers::refDes, formgeometry::kA4ColumnsMm),
                      nFirstRow);
    // 15
    if (bSP && !build.settings.spGrouping && !build.settings.spNameByRows) {
        progress("Удаление пустых строк...");
        RowsWithoutQuantityDelete(cols, oWorksheet);
    }
    // 16, 17
    WorkingColumnsDelete(build.settings, cols, oWorksheet, bSP);
    if (!bSP) return;
    // 18
    SectionBlankRowsDelete(build, oWorksheet, nFirstRow);
    if (nFirstPos > 0) RowNumbersWrite(build, oWorksheet, nFirstPos, nFirstRow);
    // 19
    if (QStringList notes = PrintedNotes(arrNotes); !notes.isEmpty()) {
        progress("Вставка примечания к документу...");
        DocumentNotesWrite(cols, oWorksheet, notes);
    }
}

} // namespace WorkWithEX
