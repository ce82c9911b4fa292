// The group specification: each chosen execution's specification built on a sheet of its own by
// the specification's passes, its entries merged in document order into one sheet, where a record
// takes a quantity column per execution and a dash where the execution does not take it.
#include "model/GroupSpecColumns.h"
#include "platform/excel/Workbook.h"
#include "writer/DocColumns.h"
#include "writer/DocumentBuilders.h"
#include "writer/DocumentName.h"
#include "writer/RecordLines.h"
#include "writer/clsPelmar.h"

#include <algorithm>
#include <vector>

namespace WorkWithEX {

namespace {

using DocumentKinds::BookFill;

// One entry of an execution's specification: a record with the rows its texts run over, a
// heading, a text line or an empty row.
struct Entry {
    xl::Worksheet* sheet;
    int first;
    int rows;
    QString key;
    bool positioned;
    bool blank;
    // The row of the entry's quantity, counted from its first; -1 for an entry without one.
    int qtyRow;
};

// The entries of the specification built on the sheet, from below its heading row down.
std::vector<Entry> Entries(xl::Worksheet& sheet) {
    const ColumnNumbers cols = doccolumns::Numbered(doccolumns::Sp());
    std::vector<Entry> entries;
    const int last = LastContentRow(sheet);
    QString heading;
    for (int r = 2; r <= last; ++r) {
        const QString pos = CellText(sheet, r, cols.pos);
        const QString qty = CellText(sheet, r, cols.qty);
        QString text;
        for (int c : {cols.frmt, cols.zona, cols.oboz, cols.name, cols.refDes})
            text += CellText(sheet, r, c) + u'\t';
        const bool blank = text.count(u'\t') == text.size() && pos.isEmpty() && qty.isEmpty();
        // A row with neither position nor format right under a record carries on its texts; it
        // may hold the record's quantity when its first row does not.
        const Entry* previous = entries.empty() ? nullptr : &entries.back();
        const bool carriesOn = !blank && pos.isEmpty() && CellText(sheet, r, cols.frmt).isEmpty() && previous &&
                               (previous->positioned || previous->qtyRow >= 0) &&
                               previous->first + previous->rows == r && (qty.isEmpty() || previous->qtyRow < 0);
        if (carriesOn) {
            Entry& entry = entries.back();
            entry.key += u'\n' + CellText(sheet, r, cols.oboz) + u'\t' + CellText(sheet, r, cols.name) + u'\t' +
                         CellText(sheet, r, cols.refDes);
            if (!qty.isEmpty()) entry.qtyRow = entry.rows;
            ++entry.rows;
            continue;
        }
        // The empty rows above the first section are the sheet's, not the document's.
        if (blank && entries.empty()) continue;
        // One row holds one note: a record is the same in two executions only with the same
        // designators, and only under the same heading, which may carry its document.
        const QString own = CellText(sheet, r, cols.frmt) + u'\t' + CellText(sheet, r, cols.oboz) + u'\t' +
                            CellText(sheet, r, cols.name) + u'\t' + CellText(sheet, r, cols.refDes);
        const bool record = !pos.isEmpty() || !qty.isEmpty();
        if (!record && !blank) heading = own;
        entries.push_back(
            {&sheet, r, 1, record ? heading + u'\n' + own : own, !pos.isEmpty(), blank, qty.isEmpty() ? -1 : 0});
    }
    return entries;
}

// One entry of the group specification: where its texts come from and, for a record, the entry
// of each execution that takes it.
struct Merged {
    Entry texts;
    std::vector<const Entry*> byExecution;
};

// The execution's entries taken into the merged ones in their order: an entry met again where the
// order allows takes its place there, a new one follows the last entry matched.
void Merge(std::vector<Merged>& merged, const std::vector<Entry>& entries, size_t execution, size_t executions) {
    size_t cursor = 0;
    for (const Entry& entry : entries) {
        // An empty row parts what stands round it: it matches only the one at the cursor, never one
        // beyond entries this execution lacks.
        const auto from = merged.begin() + std::ptrdiff_t(cursor);
        const auto found =
            entry.blank ? (from != merged.end() && from->texts.blank ? from : merged.end())
                        : std::find_if(from, merged.end(), [&](const Merged& m) { return m.texts.key == entry.key; });
        if (found != merged.end()) {
            found->byExecution[execution] = &entry;
            cursor = size_t(found - merged.begin()) + 1;
            continue;
        }
        Merged added{entry, std::vector<const Entry*>(executions, nullptr)};
        added.byExecution[execution] = &entry;
        merged.insert(merged.begin() + std::ptrdiff_t(cursor), std::move(added));
        ++cursor;
    }
}

// The printed millimetres of the formed designation column F:H, after Формат A:B, Зона C:D and
// Поз. E.
double DesignationFieldMm() {
    constexpr int first = 5, last = 7;
    double mm = 0;
    for (int c = first; c <= last; ++c)
        mm += groupspec::kFormColumnsMm[c];
    return mm;
}

// A note to the document, which the specification writes over its designation and name merged:
// here its lines in the designation column, each on its row, as wide as the column lets them.
// Returns the rows taken; 0 for an entry that is no note.
int WriteNote(xl::Worksheet& sheet, int row, const Entry& e, const ColumnNumbers& from, int to) {
    xl::Worksheet& source = *e.sheet;
    const xl::Rect* merge = source.mergeAt({e.first, from.oboz});
    if (!merge || merge->right < from.name || e.positioned || e.qtyRow >= 0) return 0;
    const xl::Range cell = source.Cells(e.first, from.oboz);
    const QStringList lines = recordlines::fittedLines(cell.Text(), DesignationFieldMm(),
                                                       source.styleAt({e.first, from.oboz}).font, xl::programFonts());
    for (int i = 0; i < lines.size(); ++i) {
        xl::Range line = sheet.Cells(row + i, to);
        cell.Copy(line);
        line.UnMerge();
        line.setShrinkToFit(false);
        line.setWrapText(false);
        PutText(sheet, row + i, to, lines[i]);
    }
    return int(lines.size());
}

// The merged entries written from the group specification's first content row.
void WriteMerged(xl::Worksheet& sheet, const std::vector<Merged>& merged, size_t executions) {
    const ColumnNumbers from = doccolumns::Numbered(doccolumns::Sp());
    const groupspec::Columns to = groupspec::Of(int(executions));
    int row = groupspec::kFirstContentRow;
    int position = 0;
    for (const Merged& m : merged) {
        const Entry& e = m.texts;
        xl::Worksheet& source = *e.sheet;
        if (const int lines = WriteNote(sheet, row, e, from, to.oboz)) {
            row += lines;
            continue;
        }
        const auto block = [&](int col) {
            return xl::Range(&source, xl::Rect{e.first, col, e.first + e.rows - 1, col});
        };
        for (const auto& [source, target] : {std::pair{from.frmt, to.frmt},
                                             {from.zona, to.zona},
                                             {from.oboz, to.oboz},
                                             {from.name, to.name},
                                             {from.refDes, to.note}})
            block(source).Copy(sheet.Cells(row, target));
        if (e.positioned) {
            if (position == 0) position = CellText(source, e.first, from.pos).toInt();
            PositionWrite(sheet, row, to.pos, position++);
        }
        if (e.qtyRow >= 0)
            for (size_t x = 0; x < executions; ++x) {
                const xl::Range target = sheet.Cells(row + e.qtyRow, to.Quantity(int(x)));
                if (const Entry* own = m.byExecution[x])
                    xl::Range(own->sheet,
                              xl::Rect{own->first + own->qtyRow, from.qty, own->first + own->qtyRow, from.qty})
                        .Copy(target);
                else
                    PutText(sheet, row + e.qtyRow, to.Quantity(int(x)), groupspec::kNotTaken);
            }
        row += e.rows;
    }
}

} // namespace

void BuildGroupSP(BookFill& fill) {
    Say(fill, QStringLiteral("Заполнение групповой спецификации ..."));
    const size_t executions = size_t(fill.executions.size());
    xl::Workbook& book = *fill.sheet.Parent();
    // Each execution's specification on a sheet of its own, gone when the merge is written.
    std::vector<xl::Worksheet*> parts;
    std::vector<std::vector<Entry>> entries;
    std::vector<Merged> merged;
    for (size_t x = 0; x < executions; ++x) {
        xl::Worksheet& part = book.Worksheets().Add(nullptr, &fill.sheet);
        parts.push_back(&part);
        DocBuild one{.columns = {},
                     .settings = fill.build.settings,
                     .design = fill.build.design,
                     .name = fill.build.name,
                     .report = fill.build.report};
        ProdTable single{fill.executions[qsizetype(x)]};
        BookFill partFill{
            .writer = fill.writer, .build = one, .sheet = part, .executions = single, .progress = fill.progress};
        BuildSP(partFill);
        // Each part's records as its own specification has them, tidied by its page markers.
        clsPelmar::SkipFailing([&] { PageMarkers(fill.writer, part); });
        fill.build.entries = fill.build.entries || one.entries;
        entries.push_back(Entries(part));
    }
    for (size_t x = 0; x < executions; ++x)
        Merge(merged, entries[x], x, executions);
    fill.sheet.Activate();
    Blank(fill, clsPelmar::SPB_EDIT, int(executions));
    clsPelmar::SkipFailing([&] {
        const groupspec::Columns cols = groupspec::Of(int(executions));
        const xl::Range base = fill.sheet.Range(groupspec::kBaseCell);
        PutText(fill.sheet, base.Row(), base.Column(), HeadingDesignation(fill.build, fill.sheet) + u'-');
        for (size_t x = 0; x < executions; ++x)
            PutText(fill.sheet, groupspec::kNumberRow, cols.Quantity(int(x)), fill.executions[qsizetype(x)][0]);
        WriteMerged(fill.sheet, merged, executions);
    });
    for (xl::Worksheet* part : parts)
        clsPelmar::SkipFailing([&] { part->Delete(); });
    fill.sheet.Activate();
}

} // namespace WorkWithEX
