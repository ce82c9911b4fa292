#include "core/Start.h"
#include "import/DesignSources.h"
#include "model/DbxUtils.h"
#include "model/FixedNotes.h"
#include "model/WorkWithEX_model.h"
#include "model/clsComponentSCH.h"
#include "platform/excel/Collation.h"
#include "platform/vb/VbString.h"
#include "writer/DocumentName.h"
#include "writer/JoinedDesignators.h"
#include "writer/RecordLines.h"
#include "writer/RegistrySheets.h"
#include "writer/WorkWithEX_fill.h"

#include <QSet>

#include <algorithm>
#include <deque>
#include <numeric>
#include <optional>
#include <vector>

namespace WorkWithEX {

namespace {

// One row of the working table: a component's record, or an execution's marker row (its number
// and first key alone).
struct Record {
    QString zone, refDes, name, qty, note;
    QString chars, sortKey, title, type, subType, value, addit, docum, varNum;
    QString constantFirst;
    // The quantity as the number its cell takes.
    int count = 0;
};

// The record's texts laid out by column as views of the record: row[c] is column c's text, null
// where none goes.
void LayRecord(const ColumnNumbers& cols, const Record& rec, std::vector<const QString*>& row) {
    const std::pair<int, const QString*> cells[] = {
        {cols.zona, &rec.zone},       {cols.refDes, &rec.refDes}, {cols.name, &rec.name},
        {cols.qty, &rec.qty},         {cols.note, &rec.note},     {cols.chars, &rec.chars},
        {cols.sortKey, &rec.sortKey}, {cols.title, &rec.title},   {cols.type, &rec.type},
        {cols.subType, &rec.subType}, {cols.value, &rec.value},   {cols.addit, &rec.addit},
        {cols.docum, &rec.docum},     {cols.varNum, &rec.varNum}, {cols.constantFirst, &rec.constantFirst},
    };
    std::fill(row.begin(), row.end(), nullptr);
    for (const auto& [col, text] : cells)
        if (col > 0) row[size_t(col)] = text;
}

// One record of the component in the variant whose texts `sVN` reads, under the functional group
// numbered `sGroupNumber`.
Record MakeRecord(const DocBuild& build, ValueTextMemo& memo, const clsComponentSCH& comp, const QString& sVN,
                  const QString& sVarCell, const QString& sGroupNumber) {
    const GenerationSettings& settings = build.settings;
    const ColumnNumbers& cols = build.columns;
    Record rec;
    // The sheets or zones a component lies on, which a design of sheet files prints in the zone column.
    QString location;
    if (build.design.source.sheetFiles) {
        if (settings.locationKind == u"0") location = comp.SheetsNumbers;
        if (settings.locationKind == u"1") location = comp.Zones;
    }
    QString title = comp.TitleVarNum(sVN);
    QString type1 = comp.PrintedType1(sVN);
    QString subType = comp.STypeVarNum(sVN);
    const ValueTexts& values = memo.of(settings.notation, comp, sVN);
    const QString& value = values.value;
    const QString& valueToler = values.valueToler;
    const QString addit = comp.AdditVarNum(sVN);
    const QString docum = comp.DocumVarNum(sVN);
    QString note = comp.NoteVarNum(sVN, false);
    // The broken form is made only for a note that holds the phrase: most hold none.
    for (const QString& fixed : FixedNotes::All())
        if (note.contains(fixed, Qt::CaseInsensitive)) note = NotePhraseBreak(note, fixed, FixedNoteBroken(fixed));
    const bool atSign = DbxUtils::SplitAtSign(type1, subType);

    QString name = type1 + subType;
    if (settings.notation.typeNaimen == u"0") {
        if (!atSign && !valueToler.isEmpty()) name += (settings.notation.spaceBeforeValue ? " " : "") + valueToler;
    } else if (settings.notation.typeNaimen == u"1") {
        if (!atSign) name = valueToler + " " + name;
    }
    if (DbxUtils::BlankBeforeAddit(!valueToler.isEmpty(), addit, settings.notation)) name += " ";
    name += addit;
    if (!settings.peGrouping) name = title + " " + name + " " + docum;
    rec.name = vb::Trim(DbxUtils::CollapseSpaces(name));

    if (cols.zona > 0 && settings.showLocation && !location.isEmpty()) rec.zone = location;
    QStringList items;
    for (const QString& item : comp.StringRefDes.split(u',', Qt::SkipEmptyParts))
        items << item;
    if (items.isEmpty()) {
        rec.refDes = comp.RefDes;
        rec.count = 1;
    } else {
        rec.refDes = items.join(u',');
        rec.count = int(items.size());
    }
    rec.qty = QString::number(rec.count);
    rec.note = note;
    rec.chars = comp.Char();
    rec.sortKey = comp.RefDesForSort;
    // Under a further place of its sheet the record takes that group's key.
    if (sGroupNumber != comp.FuncGroupNumber()) {
        const QString sKey = FuncGroupKey(sGroupNumber, comp.ThisFuncGroup);
        rec.sortKey = sKey + comp.RefDesForSort.mid(sKey.size());
    }
    rec.title = title;
    if (comp.ThisFuncGroup) {
        const QString number = sGroupNumber.isEmpty() ? QStringLiteral("0") : sGroupNumber;
        rec.title = number + "  " + title;
    }
    rec.type = type1;
    rec.subType = subType;
    rec.value = value;
    rec.addit = addit;
    rec.docum = docum;
    rec.varNum = sVarCell;
    return rec;
}

// One row of the working table written: texts as texts, the quantity as the number `quantity` below
// the headings, empty texts leave their cells empty.
void WriteRow(const ColumnNumbers& cols, xl::Worksheet& sheet, int r, const std::vector<const QString*>& row,
              double quantity = 0) {
    int last = int(row.size()) - 1;
    while (last > 0 && (!row[size_t(last)] || row[size_t(last)]->isEmpty()))
        --last;
    // The row's records made in one allocation, not one for each doubling.
    if (last > 0) sheet.grid().rowRecord(r).cells.reserve(static_cast<size_t>(last));
    for (int c = 1; c <= last; ++c) {
        const QString* text = row[size_t(c)];
        if (!text || text->isEmpty()) continue;
        if (c == cols.qty && r > 1)
            sheet.setCellValue({r, c}, quantity);
        else
            sheet.setCellValue({r, c}, recordlines::printableText(*text));
    }
}

// The order of the rows as the sheet's sort gives it (constant rows, then each variant's block,
// the marker row last in it): keys compared as plain texts, an empty key after every other. The
// designator keys are made for a plain comparison; a number-aware one refuses the 18-digit
// functional-group prefix that every component of an Altium design carries.
std::vector<int> SortedOrder(const std::deque<Record>& rows) {
    static constexpr QString Record::*keys[] = {&Record::constantFirst, &Record::varNum, &Record::sortKey};
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (const auto key : keys) {
            const QString& x = rows[size_t(a)].*key;
            const QString& y = rows[size_t(b)].*key;
            if (x == y) continue;
            if (x.isEmpty() || y.isEmpty()) return y.isEmpty();
            return x < y;
        }
        return false;
    });
    return order;
}

// Whether the sheet's sort keeps the rows written in this order where they are: no key out of the
// sheet's order, and no text it would read otherwise than the record holds.
bool SheetKeepsOrder(const std::deque<Record>& rows, const std::vector<int>& order) {
    static constexpr QString Record::*keys[] = {&Record::constantFirst, &Record::varNum, &Record::sortKey};
    const auto plain = [](const QString& text) { return recordlines::printableText(text) == text; };
    for (size_t k = 0; k < order.size(); ++k) {
        const Record& rec = rows[size_t(order[k])];
        if (!plain(rec.refDes) ||
            !std::all_of(std::begin(keys), std::end(keys), [&](auto key) { return plain(rec.*key); }))
            return false;
        if (k == 0) continue;
        const Record& before = rows[size_t(order[k - 1])];
        for (const auto key : keys) {
            const int c = xl::compareSortTexts(before.*key, rec.*key);
            if (c < 0) break;
            if (c > 0) return false;
        }
    }
    return true;
}

// Whether record `b` joins the run that record `a` heads as the summing would join their rows: both
// are components' records, equal in every text the passes before the summing read, so that no empty
// row parts them. A note, which may part them, leaves them to the summing.
bool JoinsRun(const Record& a, const Record& b) {
    const auto same = [&](QString Record::*text) { return a.*text == b.*text; };
    return !a.refDes.isEmpty() && !b.refDes.isEmpty() && a.note.isEmpty() && b.note.isEmpty() && same(&Record::name) &&
           same(&Record::docum) && same(&Record::chars) && same(&Record::title) && same(&Record::type) &&
           same(&Record::subType) && same(&Record::value) && same(&Record::addit) && same(&Record::zone) &&
           same(&Record::varNum) && same(&Record::constantFirst) &&
           (a.value.isEmpty() || !vb::Trim(recordlines::printableText(a.type)).isEmpty());
}

// The records to write, in order, each run of records the summing would join made one record: its
// designators listed, its quantity summed.
std::vector<int> JoinedRuns(std::deque<Record>& rows, const std::vector<int>& order) {
    std::vector<int> kept;
    kept.reserve(order.size());
    std::optional<JoinedDesignators> held;
    for (const int i : order) {
        Record& rec = rows[size_t(i)];
        if (!kept.empty()) {
            Record& head = rows[size_t(kept.back())];
            if (!held) held.emplace(head.refDes);
            if (JoinsRun(head, rec) && !held->repeats(rec.refDes)) {
                head.refDes += u',' + rec.refDes;
                head.count += rec.count;
                head.qty = QString::number(head.count);
                held->add(rec.refDes);
                continue;
            }
        }
        held.reset();
        kept.push_back(i);
    }
    return kept;
}

void WriteDocumNotes(const GenerationSettings& settings, const ColumnNumbers& cols, xl::Worksheet& sheet,
                     QStringList& arrNotes) {
    QString first;
    int start = 0;
    DocumNotesFormat(first, arrNotes, int(arrNotes.size()) - 1, start);
    int r = LastContentRow(sheet) + 3;
    // Each note in as many rows as it takes in the name field.
    const double fieldMm = recordlines::fieldMm(settings, QStringLiteral("PE"));
    const auto write = [&](const QString& note) {
        const xl::FontFormat font = sheet.styleAt({r, cols.name}).font;
        for (const QString& line : recordlines::fittedLines(note, fieldMm, font, xl::programFonts()))
            CellValueSet(sheet.Cells(r++, cols.name), line, xl::xlLeft, xl::xlUnderlineStyleNone);
    };
    write(first);
    if (arrNotes.size() > 1)
        for (int i = start; i < arrNotes.size(); ++i)
            write(arrNotes[i]);
}

} // namespace

QString NotePhraseBreak(const QString& sNote, const QString& sPhrase, const QString& sBroken) {
    if (!sNote.contains(sPhrase, Qt::CaseInsensitive)) return sNote;
    const QStringList pieces = sNote.split(sPhrase, Qt::KeepEmptyParts, Qt::CaseInsensitive);
    for (const QString& piece : pieces)
        if (!piece.isEmpty()) return sBroken + vb::vbCrLf + vb::Trim(pieces.join(u' '));
    return sBroken;
}

QString FixedNoteBroken(const QString& sNote) {
    if (sNote == FixedNotes::kNotMounted) return "Не устана-" + vb::vbCrLf + "вливается";
    if (sNote == FixedNotes::kPrintedElement) return "Элемент" + vb::vbCrLf + "печатного" + vb::vbCrLf + "монтажа";
    if (sNote == FixedNotes::kConstructionElement) return "Элемент" + vb::vbCrLf + "конструкции";
    return sNote;
}

void PE_Create(DocBuild& build, xl::Worksheet& oWorksheet, ProdTable& arrProds, const QStringList& arrNotes,
               const Progress::Caption& lblState, int nFirstRow) {
    try {
        // Start
        const std::vector<doccolumns::Column> columns = doccolumns::Pe(build.settings.peWithZona);
        build.columns = doccolumns::Numbered(columns);
        const ColumnNumbers& cols = build.columns;
        const int nVars = int(arrProds.size());
        const auto& comps = build.design.components;
        // A component on a sheet placed under several groups is listed under each of them. A
        // functional group printed once for all executions is printed again, at each of its
        // places, in the blocks of the executions whose own rows hold its members.
        std::vector<QStringList> places(comps.size());
        int nPlaces = 0;
        int nGroups = 0;
        for (size_t i = 0; i < comps.size(); ++i) {
            if (comps[i]) places[i] = FuncGroupNumbersOf(comps, int(i));
            nPlaces += std::max(int(places[i].size()), 1);
            if (nVars > 1 && comps[i] && comps[i]->ThisFuncGroup) nGroups += int(places[i].size());
        }
        const int R = nFirstRow + 1 + (nVars - 1) + nPlaces * nVars + nGroups;
        // The rows from nFirstRow on, each execution's marker row first. The first sort key keeps
        // the constant rows above the executions whatever the order of "_". Held in a deque's
        // small pieces, which the heap keeps for the sheet once they go: one block of megabytes
        // would go back to the system, and the sheet's cells take fresh pages in its place.
        std::deque<Record> records(static_cast<size_t>(nVars));
        for (int l = 0; l < nVars; ++l) {
            records[size_t(l)].varNum = arrProds[l][0];
            records[size_t(l)].constantFirst = QStringLiteral("1");
        }

        // Record building
        bool anyFuncGroup = false;
        QSet<std::pair<int, int>> groupsInBlocks; // (group, execution) whose block holds the group's row
        ValueTextMemo memo;
        const auto put = [&](const clsComponentSCH& comp, const QString& v, const QString& varCell,
                             const QString& sGroupNumber) {
            Record& rec = records.emplace_back(MakeRecord(build, memo, comp, v, varCell, sGroupNumber));
            rec.constantFirst = varCell == u"_" ? QStringLiteral("0") : QStringLiteral("1");
        };
        // The groups around a member in an execution's block, every group holding it and those
        // holding them, each once per block at each of its places, so that the member stands
        // under each of its groups with their quantity as in the rows common to all.
        const auto putGroupsOf = [&](int i, int l) {
            QList<int> pending = GroupsHolding(comps, i);
            while (!pending.isEmpty()) {
                const int g = pending.takeLast();
                if (groupsInBlocks.contains({g, l})) continue;
                groupsInBlocks.insert({g, l});
                const clsComponentSCH& group = *comps[size_t(g)];
                QString v = arrProds[l][0];
                if ((group.ConstantData || group.VariableData) && group.CompToPE(comps, v))
                    for (const QString& sGroupNumber : places[size_t(g)])
                        put(group, v, arrProds[l][0], sGroupNumber);
                pending << GroupsHolding(comps, g);
            }
        };
        for (size_t i = 0; i < comps.size(); ++i) {
            const clsComponentSCH* comp = comps[i].get();
            if (!comp || (!comp->ConstantData && !comp->VariableData)) continue;
            if (comp->ThisFuncGroup) anyFuncGroup = true;
            for (int l = 0; l < nVars; ++l) {
                QString v = arrProds[l][0];
                if (!comp->CompToPE(comps, v)) continue;
                if (i % 10 == 0) Progress::YieldToEvents();
                const QString varCell = comp->ConstantData && nVars > 1 ? QStringLiteral("_") : arrProds[l][0];
                if (varCell != u"_" && nVars > 1) {
                    if (comp->ThisFuncGroup) groupsInBlocks.insert({int(i), l});
                    putGroupsOf(int(i), l);
                }
                for (const QString& sGroupNumber : places[i])
                    put(*comp, v, varCell, sGroupNumber);
                if (comp->ConstantData) break;
            }
        }

        // Writing to the sheet
        oWorksheet.Cells().setNumberFormat(QStringLiteral("General"));
        const QString sOboz = HeadingDesignation(build, oWorksheet);
        if (records.size() <= size_t(nVars)) return;
        build.entries = true;
        std::vector<const QString*> row(size_t(cols.last) + 1);
        {
            std::vector<QString> headings(size_t(cols.last) + 1);
            for (const ColumnLook& c : doccolumns::Laid(columns))
                headings[size_t(c.column)] = QString::fromUtf8(c.heading);
            headings[size_t(cols.spis)] = spis::kLinkHeading;
            std::transform(headings.begin(), headings.end(), row.begin(), [](const QString& h) { return &h; });
            WriteRow(cols, oWorksheet, 1, row);
        }
        std::vector<int> order = SortedOrder(records);
        // Under one execution, equal components joined into one line take one row of the sheet, not
        // one each to be joined and deleted again; where the sheet would sort the rows anew or read
        // their texts otherwise, the summing joins them on the sheet.
        if (build.settings.peGrouping && build.settings.peEqualsOneLine && nVars == 1 &&
            SheetKeepsOrder(records, order))
            order = JoinedRuns(records, order);
        for (size_t k = 0; k < order.size(); ++k) {
            const Record& rec = records[size_t(order[k])];
            LayRecord(cols, rec, row);
            WriteRow(cols, oWorksheet, nFirstRow + int(k), row, rec.count);
        }
        oWorksheet.Application()->contentChanged(oWorksheet, xl::Rect{1, 1, std::max(R, nFirstRow), cols.last});
        // The records go before the sheet's passes; their texts live on in the cells.
        std::deque<Record>().swap(records);
        oWorksheet.Rows(QStringLiteral("%1:%2").arg(nFirstRow).arg(R))
            .Sort({{oWorksheet.Cells(nFirstRow, cols.constantFirst), xl::xlAscending},
                   {oWorksheet.Cells(nFirstRow, cols.varNum), xl::xlAscending},
                   {oWorksheet.Cells(nFirstRow, cols.sortKey), xl::xlAscending}},
                  xl::xlNo, false);

        // Sheet passes
        if (nVars > 1) {
            Progress::Show(lblState, QStringLiteral("Разделение записей по исполнениям..."));
            PE_PedaSectionWrite(build, oWorksheet, arrProds, sOboz, 3, cols.name, cols.varNum);
        }
        PE_SplitAndHead(build, oWorksheet, lblState);
        Progress::YieldToEvents();
        Progress::Show(lblState, QStringLiteral("Объединение БЦО..."));
        SheetLocationNotes(build, oWorksheet, cols.refDes, 3);
        Progress::Show(lblState, QStringLiteral("Размещение наименований по строкам..."));
        BreakLine(build, oWorksheet, cols.name, QStringLiteral("PE"), 3, anyFuncGroup);
        Progress::Show(lblState, QStringLiteral("Размещение примечаний по строкам..."));
        BreakLine(build, oWorksheet, cols.note, QStringLiteral("PE_NT"), 3, false);
        oWorksheet.Range(oWorksheet.Columns(cols.chars), oWorksheet.Columns(cols.varNum)).Delete();
        if (QStringList notes = PrintedNotes(arrNotes); !notes.isEmpty()) {
            Progress::Show(lblState, QStringLiteral("Вставка примечания к документу..."));
            WriteDocumNotes(build.settings, cols, oWorksheet, notes);
        }
        Progress::YieldToEvents();
    } catch (const std::exception& e) {
        build.report->failure(QStringLiteral("PE_Create: ") + ErrorDescription(e));
    }
}

} // namespace WorkWithEX
