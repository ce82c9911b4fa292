// Finding a component list among the open workbooks and reading one sheet of it into the
// component records.
#include "import/WorkWithEX.h"

#include "core/GenerationSettings.h"
#include "core/Start.h"
#include "import/LoadAccount.h"
#include "model/FixedNotes.h"
#include "model/WorkWithEX_model.h"
#include "model/clsComponentSCH.h"
#include "model/clsRefDes.h"
#include "platform/error/VbError.h"
#include "platform/excel/CsvReader.h"
#include "platform/excel/xl.h"
#include "platform/vb/VbString.h"

#include <QRegularExpression>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>

namespace WorkWithEX {

namespace {

// A heading's row joined to the row under it: a word broken by a hyphen ("перемен-" over "ные")
// made whole again.
QString JoinedLines(const QString& sUpper, const QString& sLower) {
    if (sUpper.endsWith(QLatin1Char('-')) && sUpper.size() > 1 && sUpper.at(sUpper.size() - 2).isLower() &&
        !sLower.isEmpty() && sLower.front().isLower())
        return sUpper.chopped(1) + sLower;
    return vb::Trim(sUpper + QLatin1Char(' ') + sLower);
}

// The workbook of that name (or full name), or the active one for an empty name.
xl::Workbook* BookByName(xl::Application& app, const QString& sBookName) {
    if (sBookName.isEmpty()) return app.ActiveWorkbook();
    if (xl::Workbook* book = app.Workbooks().find(sBookName)) return book;
    for (const auto& book : app.books())
        if (book->FullName().compare(sBookName, Qt::CaseInsensitive) == 0) return book.get();
    throw vb::Error(vb::errSubscript, QStringLiteral("Книга \"%1\" не открыта").arg(sBookName));
}

// The sheet a list is read from when none is named: the active one, or, when that holds no list,
// the first that does, since a workbook is often saved with another sheet (a title page) in front.
xl::Worksheet* SheetHoldingList(xl::Workbook& book) {
    int nRefDes = 0, nName = 0, nQty = 0, nOboz = 0, nNote = 0;
    xl::Worksheet* active = book.ActiveSheet();
    if (WorkWithPC::ListHeaderColumns(active, nRefDes, nName, nQty, nOboz, nNote)) return active;
    for (int i = 1; i <= book.Sheets().Count(); ++i) {
        xl::Worksheet* sheet = &book.Sheets().Item(i);
        if (WorkWithPC::ListHeaderColumns(sheet, nRefDes, nName, nQty, nOboz, nNote)) return sheet;
    }
    return active;
}

xl::Worksheet* SheetByName(xl::Workbook& book, const QString& sSheetName) {
    if (sSheetName.isEmpty()) return SheetHoldingList(book);
    return &book.Sheets().Item(sSheetName);
}

// The sheet rows the box's lines name ("строка 12: …"), in ranges: ", в строках 12–14, 20"; empty
// when none names its row.
QString RowsOf(const QStringList& lines) {
    static const QRegularExpression row(QStringLiteral("^строка (\\d+):"));
    QList<int> rows;
    for (const QString& line : lines)
        if (const QRegularExpressionMatch found = row.match(line); found.hasMatch()) {
            const int n = found.captured(1).toInt();
            if (rows.isEmpty() || rows.back() != n) rows << n;
        }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QStringList spans;
    for (qsizetype i = 0; i < rows.size();) {
        qsizetype j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        spans << (j == i ? QString::number(rows[i])
                         : QString::number(rows[i]) + QChar(0x2013) + QString::number(rows[j]));
        i = j + 1;
    }
    return spans.isEmpty() ? QString() : QStringLiteral(", в строках ") + spans.join(QStringLiteral(", "));
}

// The reading of one sheet: its table, the known names and documents, and the progress shown.
class ListReading {
public:
    ListReading(const CellTable& cells, const QStringList& names, const QStringList& documents,
                const Progress::Caption& label, const Progress::Caption& panel2, const QString& sheetText)
        : arrCells(cells), arrNames(names), arrDocums(documents), listRows(cells, arrNames), lblProgress(label),
          panel2(panel2), sSheetText(sheetText), nLastRow(cells.RowCount()),
          sOwnDesignation(cells.Sheet().Name().section(QLatin1Char(' '), 0, 0)),
          blocks(ExecutionBlocks(cells, sOwnDesignation)), groupColumns(GroupSpecColumns(cells)) {
        // Each entry begins on a row of its own that holds cells: room for all of them at once, so
        // the entries are neither moved nor held in pieces that are each allocated and freed.
        entries.reserve(cells.RowsWithCells().size());
    }

    void run() {
        bool bMarked = false;
        int nMarkedRow = 0;
        // Rows without cells hold nothing to read: the pass steps from one row with cells to the next.
        for (int r = arrCells.NextRowWithCells(2); r <= nLastRow; r = arrCells.NextRowWithCells(r)) {
            // The rows of the entries read are asked no more: a heading is looked for below the last.
            listRows.Release(nLastEntryRow);
            showProgress(r, true);
            // A title block joins no entry: the list goes on below it, after the column headings
            // repeated on the next sheet where they are.
            if (IsTitleBlockRow(arrCells, r)) {
                const int nLast = pageBreakEnd(r);
                pageBreaks.emplace_back(r, nLast);
                r = nLast + 1;
                continue;
            }
            const ListRow& row = listRows.Row(r);
            // Step 3: underlined entries select the rows to read. The underlined row of a
            // functional group (its name begins with the group's number) selects nothing: the
            // program's own lists underline it.
            bool bFunctionalGroup = false;
            if (nColOboz == 0) {
                const bool bUnderlined = IsUnderlinedHeader(arrCells.Sheet(), arrCells.SheetRow(r),
                                                            arrCells.SheetColumn(nColName), row.bRefDes, row.bQty);
                bFunctionalGroup = bUnderlined && IsFunctionalGroupName(row.sName);
                const bool bThisMarked = bUnderlined && !bFunctionalGroup;
                if (bMarked && !bThisMarked) {
                    if (row.bRefDesText)
                        notLoaded(r, QStringLiteral("не подчёркнута, а строка %1 выше подчёркнута: читаются только "
                                                    "подчёркнутые")
                                         .arg(arrCells.SheetRow(nMarkedRow)));
                    ++r;
                    continue;
                }
                if (bThisMarked) nMarkedRow = r;
                bMarked = bMarked || bThisMarked;
            }
            keepHeadingRow(r, row);
            if (row.bHeading) {
                // A group heading ends the group above it; the entry below reads it upwards.
                group.clear();
                ++r;
                continue;
            }
            // A text where designators stand ends the entry above; one that says the parts are not
            // fitted marks those below it so, until another such text.
            if (row.bStopText) {
                bNotFittedBelow = row.bNotFittedText;
                ++r;
                continue;
            }
            // Step 4: designators and a name start an entry, whatever the quantity cell holds.
            if (!(row.bRefDes && row.bName)) {
                if (row.bRefDesText && row.bName)
                    RowDesignators(arrCells, r, row, unreadable);
                else if (row.bRefDes && bNotFittedBelow)
                    addNotFitted(r, row);
                else if (row.bRefDesText)
                    notLoaded(r, QStringLiteral("нет наименования"));
                else if (nColOboz == 0)
                    brokenRow(r, row);
                ++r;
                continue;
            }
            r = readEntry(r, row, bFunctionalGroup);
        }
    }

    // The entries against the records loaded for them; then the further values of adjustable
    // designators dropped and the executions' blocks made one component per designator.
    void check() {
        // A group specification's executions are its quantity columns: an entry's block is the
        // executions whose columns take it.
        std::vector<int> entryBlocks;
        const std::vector<ExecutionBlock> groupBlocks =
            groupColumns.empty() ? std::vector<ExecutionBlock>{}
                                 : GroupSpecBlocks(arrCells, groupColumns, entries, entryBlocks);
        const bool group = !groupColumns.empty();
        misread = unusedNoteColumns() + headless + UntiedExecutionHeadings(arrCells, sOwnDesignation) +
                  CheckHeadingRows(arrCells, headingRows, entries) +
                  loadedCheck.Lines(arrCells, entries, group ? groupBlocks : blocks, group ? &entryBlocks : nullptr);
        auto& arrComponents = Common::arrComponents;
        for (const ListEntry& entry : entries)
            for (size_t n = entry.nRecord; entry.bAlternative && n < entry.nRecord + size_t(entry.Count()); ++n)
                if (n < arrComponents.size()) arrComponents[n].reset();
        MergeExecutions(group ? groupBlocks : blocks, entries, group ? &entryBlocks : nullptr);
    }

    // A column headed as a note that the note is not read from: its texts would be lost in silence.
    QStringList unusedNoteColumns() const {
        const int nUsed = nColOboz > 0 ? nColRefDes : nColNote;
        QStringList lines;
        for (int c = 1; c <= arrCells.ColumnCount(); ++c) {
            const QString sHead = arrCells.Text(1, c);
            // The columns a stray cell far out adds have no heading.
            if (sHead.isEmpty()) continue;
            if (c != nUsed && IsNoteHeading(sHead))
                lines << QStringLiteral("графа «%1» не прочитана: примечания читаются из графы «%2»")
                             .arg(sHead.simplified(), arrCells.Text(1, nUsed).simplified());
        }
        return lines;
    }

    // The executions the list declares, as a design's reader gives its product variants.
    QString products() const {
        return groupColumns.empty() ? ExecutionsProducts(blocks) : GroupSpecProducts(groupColumns);
    }

    // What could not be read as written, in one box after the reading: the designators not read
    // and the rows not loaded, then the entries loaded otherwise than the list says.
    void report(LoadAccount::Account& account) const {
        QStringList sections;
        const auto section = [&](const QString& title, const QStringList& items) {
            if (items.isEmpty()) return;
            constexpr int kShown = 20;
            QStringList lines = items.mid(0, kShown);
            if (items.size() > kShown)
                lines << QStringLiteral("и ещё ") + QString::number(items.size() - kShown) + RowsOf(items.mid(kShown));
            sections << title + lines.join(QLatin1Char('\n'));
        };
        if (const xl::Workbook* book = arrCells.Sheet().Parent())
            section(QStringLiteral("Файл «%1» прочитан не так, как записан:\n").arg(book->Name()),
                    book->ReadingFaults());
        section(QStringLiteral("Не прочитаны позиционные обозначения, эти компоненты не загружены:\n"), unreadable);
        for (const QString& row : unreadable)
            account.Name(LoadAccount::Reason::ListRow, row, arrCells.Sheet().Name());
        // A list of headings alone would open an empty window without a word; its headings, over
        // no entry, are not named one by one.
        const auto& arrComponents = Common::arrComponents;
        if (std::any_of(arrComponents.cbegin(), arrComponents.cend(), [](const auto& comp) { return comp != nullptr; }))
            section(QStringLiteral("Загружены не так, как записаны в списке:\n"), misread);
        else
            sections << QStringLiteral("На листе «%1» нет компонентов: ни одной строки с позиционным обозначением и "
                                       "наименованием под заголовками граф.")
                            .arg(arrCells.Sheet().Name());
        if (!sections.isEmpty()) Start::ShowError(sections.join(QStringLiteral("\n\n")));
    }

private:
    // One entry from row r: its rows joined, its name found, its records added; returns the row
    // where the pass goes on.
    int readEntry(int r, const ListRow& row, bool bFunctionalGroup) {
        ListEntry entry;
        entry.nFirstRow = entry.nLastRow = r;
        entry.nLook = NameLook(arrCells, r);
        const int nBefore = int(unreadable.size());
        entry.sRefDes = RowDesignators(arrCells, r, row, unreadable);
        entry.nUnreadable = int(unreadable.size()) - nBefore;
        entry.sRefDesTail = row.sRefDes;
        // A functional group is named without the number its list prints before the name.
        entry.sName = bFunctionalGroup ? row.sName.section(QLatin1Char(' '), 1) : row.sName;
        entry.sNote = row.sNote;
        entry.sMaker = row.sMaker;
        entry.sCode = row.sCode;
        if (row.bQty) entry.nQty = row.nQty;
        // Step 7, taken before the rows that continue the entry, as whether it names itself decides
        // how far they go. The name is read from a copy of the first row's text, whose plural it
        // turns singular: the entry keeps the text as typed.
        QString sFirstLine = entry.sName;
        const QString sName = NameFromLine(sFirstLine, arrNames);
        const bool bMember = sName.isEmpty() && !BeginsWithNameWord(entry.sName);
        int nNext = r + 1;
        ReadContinuationRows(listRows, nNext, nLastRow, entry, bMember, arrDocums, unreadable);
        // Step 6.
        QString sDocum = row.bOboz ? row.sOboz : DocumFromLine(entry.sName, arrDocums);
        const QString& sJoined = entry.sName;
        QString sRepeated;
        if (!row.bOboz && !bFunctionalGroup && IsDitto(sJoined, sRepeated) && !entries.empty()) {
            // "То же": the name of the entry above, its heading's words included, and what follows.
            repeatAbove(entry, sRepeated);
        } else if (row.bOboz || bFunctionalGroup) {
            // A row with its own designation is named by it and its own text, a functional group
            // by its own text; neither belongs to a group of components.
            if (bFunctionalGroup) group.clear();
            addAsTyped(entry, sDocum);
        } else if (!sName.isEmpty()) {
            // Step 8: a name of its own. A member the heading above names takes its type and document;
            // another entry interrupts the group, which goes on for the entries after it that begin
            // with one of its types.
            // A member: under its heading, or right under a member of the group.
            const bool bInGroup = !takeHeading(r).isEmpty() || (bLastWasMember && r == nLastEntryRow + 1);
            const HeaderTriple* member = bInGroup ? groupMember(sName, sJoined) : nullptr;
            if (member) {
                if (sDocum.isEmpty()) sDocum = (*member)[2];
                addMember(entry, sName, (*member)[1], sDocum);
            } else {
                if (!group.isEmpty()) bInterrupted = true;
                addComponents(entry, sName, {}, TypeFromLine(sJoined, sName, {}, sDocum), sDocum);
            }
        } else {
            // Step 9: the entry belongs to the group heading above it, unless it is plainly none of
            // the group's: then it is named by its own text. A text above it that names nothing
            // the library knows ends the group above and heads none.
            const QString sHeading = takeHeading(r);
            if (group.isEmpty() || !isMember(sJoined)) {
                addAsTyped(entry, sDocum);
                // Its own text holds no name: the heading it was typed under is one the library
                // does not know, and the user is told the name was loaded without it.
                if (group.isEmpty() && !sHeading.isEmpty() && !BeginsWithNameWord(sJoined)) {
                    headless << EntryRowText(arrCells, entry) +
                                    QStringLiteral(" — заголовок «%1» выше не прочитан: в нём нет известного "
                                                   "наименования, компоненты загружены без него")
                                        .arg(sHeading);
                    for (auto it = headingRows.rbegin(); it != headingRows.rend() && it->nRow > nLastEntryRow; ++it)
                        it->bNamed = true;
                }
            } else {
                HeaderTripleForLine(tripleFor(sJoined), sJoined, sGroupName, sGroupType, sDocum);
                addMember(entry, sGroupName, sGroupType, sDocum);
            }
        }
        if (bFunctionalGroup)
            sFuncGroup = entry.sRefDes;
        else
            entry.sFuncGroup = sFuncGroup;
        markAlternative(entry);
        bLastWasMember = !entry.sTyped.isEmpty();
        // Its heading's words, its text and its designation, parted by blanks and made in one piece;
        // an empty end part adds no blank, which the trimming would drop, so the text alone is kept
        // as it is.
        QString sTyped;
        if (entry.sTyped.isEmpty() && row.sOboz.isEmpty()) {
            sTyped = entry.sName;
        } else {
            sTyped.reserve(entry.sTyped.size() + entry.sName.size() + row.sOboz.size() + 2);
            if (!entry.sTyped.isEmpty()) sTyped.append(entry.sTyped).append(QLatin1Char(' '));
            sTyped.append(entry.sName);
            if (!row.sOboz.isEmpty()) sTyped.append(QLatin1Char(' ')).append(row.sOboz);
        }
        entry.sTyped = vb::Trim(sTyped);
        nLastEntryRow = entry.nLastRow;
        // The row its designators' tail is viewed in is let go of once the entry is read.
        entry.sRefDesTail = {};
        entries.push_back(std::move(entry));
        // Judged while its texts and its records are at hand, not in a walk through them all after.
        loadedCheck.Add(entries);
        return nNext;
    }

    // The variable data's title and the rows that head an execution's block: its designation,
    // literal and cipher, and "Отсутствуют" for a block without components.
    bool headsExecutions(const QString& sName) const {
        return sName == kPeda || sName == QStringLiteral("Отсутствуют") || IsExecutionHeading(sName, sOwnDesignation) ||
               sName.startsWith(QStringLiteral("Лит. "));
    }

    // A row typed as a group's heading, the text rows right under it and a type with its document
    // alone are kept for the check that their words landed in the records of the entries below.
    // The rows that head no group are not: a specification's section titles, the executions'
    // title, designations, literals and "Отсутствуют", and the list's notes.
    void keepHeadingRow(int r, const ListRow& row) {
        const bool bUnder = !headingRows.empty() && headingRows.back().nRow == r - 1;
        if (!row.bHeading && !(row.nameOnly() && (bUnder || IsTypeAndDocument(row.sName, arrDocums)))) return;
        if (IsSectionTitle(row.sName) || headsExecutions(row.sName) ||
            row.sName.startsWith(QStringLiteral("Примечани")) || row.sName.startsWith(QStringLiteral("Исполнени")))
            return;
        headingRows.push_back({r, row.sName});
    }

    // A specification lists each further value of adjustable designators ("R7*") after their own
    // rows, in the same block and functional group.
    void markAlternative(ListEntry& entry) {
        // A list of elements has none: its designators are not kept for it.
        if (nColOboz == 0) return;
        const QString sPlace = QLatin1Char('|') + QString::number(ExecutionBlockOf(blocks, entry.nFirstRow)) +
                               QLatin1Char('|') + entry.sFuncGroup;
        const QStringList singles = entry.sRefDes.split(QLatin1Char(','), Qt::SkipEmptyParts);
        entry.bAlternative =
            !singles.isEmpty() && std::all_of(singles.cbegin(), singles.cend(), [&](const QString& one) {
                return one.endsWith(QLatin1Char('*')) && readDesignators.contains(one + sPlace);
            });
        for (const QString& one : singles)
            readDesignators.insert(one + sPlace);
    }

    // A group's member: the name and type its heading gives, the rest of its text after them.
    void addMember(ListEntry& entry, const QString& sName, const QString& sHeadingType, const QString& sDocum) {
        entry.sTyped = sGroupHeading;
        const QString sLine = TypeFromLine(entry.sName, sName, {}, {});
        // A heading that gives only the start of a type ("КТ3102" over "КТ3102А"): the entry's own
        // word is the type, else the documents would print "КТ3102 А".
        QString sType = sHeadingType;
        if (!sType.isEmpty() && BeginsWithNoCase(sLine, sType)) {
            qsizetype end = sType.size();
            while (end < sLine.size() && sLine.at(end).isLetterOrNumber())
                ++end;
            if (end > sType.size()) sType = sLine.left(end);
        }
        // The rest after the type and the document, cut from the line its name is cut from already.
        QString sAddit = TypeFromLine(sLine, {}, sType, sDocum);
        // The rest keeps the blank that parts it from the type, unless typed right after it
        // ("С2-33Н-0,125"): the documents print the type and the rest as they stand.
        const bool bGlued =
            BeginsWithNoCase(sLine, sType) && sLine.size() > sType.size() && sLine.at(sType.size()) != QLatin1Char(' ');
        if (!sType.isEmpty() && !sAddit.isEmpty() && !bGlued) sAddit.prepend(QLatin1Char(' '));
        addComponents(entry, sName, sType, sAddit, sDocum);
    }

    // The heading above row r read into the group: a heading with a known name starts a group, a
    // type with its document under a group's entries a sub-group, a plural the program printed in
    // a heading's look a group of that name in the singular; any other text ends the group. Headings
    // of several names stacked over each other make one group. Returns the heading's text.
    QString takeHeading(int r) {
        bool bLook = false;
        const QStringList parts = headingAbove(r, bLook);
        if (parts.isEmpty()) return {};
        const QString sHeading = parts.join(QLatin1Char(' '));
        bInterrupted = false;
        if (parts.size() == 1 && !group.isEmpty() && IsTypeAndDocument(sHeading, arrDocums) &&
            headerTriples(sHeading).front()[0].isEmpty()) {
            const HeaderTriple sub = NaTyDoFromHeader(group.back()[0] + QLatin1Char(' ') + sHeading,
                                                      KnownNames({group.back()[0]}), arrDocums)
                                         .front();
            group.append(sub);
            sGroupHeading += QLatin1Char(' ') + sHeading;
            return sHeading;
        }
        group.clear();
        for (const QString& typed : parts) {
            QList<HeaderTriple> heading = headerTriples(typed);
            // An adjective before the noun is read as the names write it, after the noun: the noun
            // alone would be found, and the adjective lost.
            QString swapped = NounFirst(typed);
            if (!swapped.isEmpty()) {
                QList<HeaderTriple> nounFirst = headerTriples(swapped);
                if (heading.front()[0].isEmpty() || !nounFirst.front()[0].isEmpty())
                    heading = std::move(nounFirst);
                else
                    swapped.clear();
            }
            const QString& part = swapped.isEmpty() ? typed : swapped;
            const QString singular =
                bLook ? SingularOfPlural(part.section(QLatin1Char(' '), 0, 0), arrNames) : QString();
            if (heading.front()[0].isEmpty() && !singular.isEmpty())
                heading = NaTyDoFromHeader(part, KnownNames({singular}), arrDocums);
            if (!heading.front()[0].isEmpty()) group += heading;
        }
        sGroupHeading = group.isEmpty() ? QString() : sHeading;
        sGroupName.clear();
        sGroupType.clear();
        usedTriples.clear();
        return sHeading;
    }

    // The triples of a heading's text with the list's names. A list repeats its headings (a type's
    // group after others, the headings of each execution's block), and reading one takes long:
    // each text is read once.
    QList<HeaderTriple> headerTriples(const QString& sHeading) {
        auto at = readHeadings.constFind(sHeading);
        if (at == readHeadings.cend())
            at = readHeadings.insert(sHeading, NaTyDoFromHeader(sHeading, arrNames, arrDocums));
        return *at;
    }

    // The triples an entry of the group chooses from. Headings of several names over one type say
    // no more than the order in which their entries come: each takes the next heading not yet
    // taken, the last one taken keeping the entries after them.
    QList<HeaderTriple> tripleFor(const QString& sJoined) {
        qsizetype longest = -1;
        QVarLengthArray<int, 8> tied; // asked for every member: a heading names few types
        for (int i = 0; i < group.size(); ++i) {
            const QString& sType = group[i][1];
            if (sType.isEmpty() || !BeginsWithNoCase(sJoined, sType) || sType.size() < longest) continue;
            if (sType.size() > longest) tied.clear();
            longest = sType.size();
            tied << i;
        }
        const bool bNames = std::any_of(tied.cbegin(), tied.cend(), [&](int i) {
            return group[i][0].compare(group[tied.front()][0], Qt::CaseInsensitive) != 0;
        });
        if (!bNames) return group;
        int chosen = tied.front();
        if (const auto next = std::find_if(tied.cbegin(), tied.cend(), [&](int i) { return !usedTriples.contains(i); });
            next != tied.cend())
            chosen = *next;
        else if (!usedTriples.isEmpty() && tied.contains(usedTriples.back()))
            chosen = usedTriples.back();
        usedTriples.removeAll(chosen);
        usedTriples << chosen;
        return {group[chosen]};
    }

    // The triple of the group whose name the entry's own name is, when its type (if any) begins
    // the rest of the entry's text.
    const HeaderTriple* groupMember(const QString& sName, const QString& sJoined) const {
        if (bInterrupted) return nullptr;
        const QString sRest = TypeFromLine(sJoined, sName, {}, {});
        for (const HeaderTriple& triple : group)
            if (triple[0].compare(sName, Qt::CaseInsensitive) == 0 &&
                (triple[1].isEmpty() || BeginsWithNoCase(sRest, triple[1])))
                return &triple;
        return nullptr;
    }

    // The entry repeats the name of the entry above it, the words typed after "То же" added.
    void repeatAbove(ListEntry& entry, const QString& sMore) {
        entry.nRepeats = int(entries.size()) - 1;
        const ListEntry& above = entries.back();
        const auto& arrComponents = Common::arrComponents;
        const clsComponentSCH* comp =
            above.nRecord < arrComponents.size() ? arrComponents[above.nRecord].get() : nullptr;
        if (!comp) {
            addAsTyped(entry, {});
            return;
        }
        const QString sAddit = sMore.isEmpty() ? comp->aAddit() : vb::Trim(comp->aAddit() + QLatin1Char(' ') + sMore);
        addComponents(entry, comp->aTitle(), comp->aType1(), sAddit, comp->aDocum());
    }

    // An entry that begins with a name word of its own belongs to a group only through one of the
    // types its heading gives: under a bare "Конденсаторы" the list's own "Индуктивность …" after
    // a blank row is no capacitor. After an entry of another name has interrupted the group, only
    // an entry that begins with one of its types belongs to it.
    bool isMember(const QString& sJoined) const {
        if (!bInterrupted && !BeginsWithNameWord(sJoined)) return true;
        for (const HeaderTriple& triple : group)
            if ((!triple[1].isEmpty() && BeginsWithNoCase(sJoined, triple[1])) ||
                (!bInterrupted && BeginsWithNoCase(sJoined, triple[0] + QLatin1Char(' '))))
                return true;
        return false;
    }

    // The names of the rows above r that form its group heading, joined upwards: the text rows
    // right above it (blank rows between them and the entry aside), never a row of an entry. Heading
    // rows of one name stacked over each other are one heading with several types, and each name
    // stacked over another gives a heading of its own (top to bottom); a page break between a heading
    // and its entries is passed over. `bLook`: a row of it is set apart by its look.
    QStringList headingAbove(int r, bool& bLook) const {
        bLook = false;
        QStringList parts;
        QString sHeadName; // the name of the heading row taken last
        QString sPending;  // rows above a heading row, taken if a heading heads them
        bool bPendingLook = false;
        for (int i = r - 1; i >= 2 && i > nLastEntryRow; --i) {
            // A page break, or the column headings repeated under one, is passed over with the
            // title block's rows above it, which hold nothing of the list.
            if (const auto skip = pageBreakEndingAt(i); skip > 0 || IsColumnHeadingRow(arrCells, i)) {
                i = skip > 0 ? skip : i;
                while (i - 1 >= 2 && i - 1 > nLastEntryRow && ListColumnsBlank(arrCells, i - 1))
                    --i;
                continue;
            }
            const ListRow& row = listRows.Row(i);
            // A blank row is asked nothing more: one stands above most entries.
            if (row.blank()) {
                if (!parts.isEmpty()) break;
                continue;
            }
            // Nor the rows that head an execution's block.
            if (row.bRefDesText || row.bQtyText || row.bOboz || headsExecutions(row.sName)) break;
            const QString sText = JoinedLines(row.sName, sPending);
            if (sHeadName.isEmpty()) {
                if (parts.isEmpty()) parts << QString();
                parts.front() = JoinedLines(sText, parts.front());
                bLook = bLook || row.nLook != 0;
                if (row.bHeading) sHeadName = headName(row.sName);
                continue;
            }
            if (!row.bHeading) {
                sPending = sText;
                bPendingLook = bPendingLook || row.nLook != 0;
                continue;
            }
            const QString sName = headName(row.sName);
            if (sName.compare(sHeadName, Qt::CaseInsensitive) == 0)
                parts.front() = JoinedLines(sText, parts.front());
            else
                parts.prepend(sText);
            sHeadName = sName;
            bLook = bLook || bPendingLook || row.nLook != 0;
            sPending.clear();
            bPendingLook = false;
        }
        return parts;
    }

    // The name a heading row begins with, as the library or the plural table gives it.
    QString headName(const QString& sText) const {
        QString sLine = sText;
        const QString sName = NameFromLine(sLine, arrNames);
        return sName.isEmpty() ? sText.section(QLatin1Char(' '), 0, 0) : sName;
    }

    // The last row of the page break whose title block begins at row r: the column headings repeated
    // on the next sheet when no entry or group heading stands between (the frame's own texts do: the
    // product's name, the sheet's number under "Лист" in the quantity column), else the title
    // block's own rows and the blank and heading rows right after them.
    int pageBreakEnd(int r) const {
        for (int i = r + 1; i <= nLastRow; ++i) {
            if (IsColumnHeadingRow(arrCells, i)) return i;
            const ListRow& row = listRows.Row(i);
            if (row.bRefDes || row.bHeading) break;
        }
        while (r < nLastRow && !IsColumnHeadingRow(arrCells, r) &&
               (IsTitleBlockRow(arrCells, r + 1) || arrCells.RowIsBlank(r + 1) || IsColumnHeadingRow(arrCells, r + 1)))
            ++r;
        return r;
    }

    // The first row of the page break (title block and repeated column headings) whose last row is
    // `nRow`; 0 when none ends there.
    int pageBreakEndingAt(int nRow) const {
        for (const auto& [first, last] : pageBreaks)
            if (last == nRow) return first;
        return 0;
    }

    // Named by the text typed on its rows: the name is the text before its document.
    void addAsTyped(ListEntry& entry, const QString& sDocum) {
        addComponents(entry, TypeFromLine(entry.sName, {}, {}, sDocum), {}, {}, sDocum);
    }

    // A row of a list of elements that holds a component but no designator where it belongs: named,
    // never passed over in silence. A specification's document and detail rows have a quantity and
    // no designators of right; they are not read here.
    void brokenRow(int r, const ListRow& row) {
        const auto name = [&](const QString& text, const QString& why) {
            unreadable << QStringLiteral("строка ") + QString::number(arrCells.SheetRow(r)) + QStringLiteral(": ") +
                              text + QStringLiteral(" — ") + why;
        };
        if (row.bDesignatorsInName)
            name(row.sName, QStringLiteral("позиционные обозначения в графе наименования"));
        else if (row.bName && row.qtyNotNumber())
            name(row.sName, QStringLiteral("в графе количества текст «%1»").arg(vb::Trim(row.sQty)));
        else if (row.bName && row.bQty)
            name(row.sName, QStringLiteral("нет позиционного обозначения"));
    }

    // Designators without a name under a text that says they are not fitted: loaded so, untitled.
    void addNotFitted(int r, const ListRow& row) {
        ListEntry entry;
        entry.nFirstRow = entry.nLastRow = r;
        entry.sRefDes = RowDesignators(arrCells, r, row, unreadable);
        addComponents(entry, {}, {}, {}, {});
    }

    void notLoaded(int r, const QString& why) {
        unreadable << QStringLiteral("строка ") + QString::number(arrCells.SheetRow(r)) + QStringLiteral(": ") +
                          arrCells.Text(r, nColRefDes).simplified() + QStringLiteral(" — ") + why;
    }

    void showProgress(int r, bool bStatusBar) const {
        if (!lblProgress && !(bStatusBar && panel2)) return;
        const QString p = QString::number(std::nearbyint(double(r) / nLastRow * 100));
        Progress::Show(lblProgress, QStringLiteral("Обработано строк...") + p + QStringLiteral(" % "));
        if (bStatusBar && panel2) {
            panel2(sSheetText + p + QStringLiteral(" % "));
            Progress::YieldToEvents();
        }
    }

    // ComponentsAdd, the index of the entry's first record kept by the entry.
    void addComponents(ListEntry& entry, const QString& sName, const QString& sType, const QString& sAddit,
                       const QString& sDocum) {
        const auto& arrComponents = Common::arrComponents;
        entry.nRecord = arrComponents.size() == 1 && !arrComponents.front() ? 0 : arrComponents.size();
        if (bNotFittedBelow) entry.sNote = FixedNotes::kNotMounted;
        ComponentsAdd(entry.sRefDes, sName, sType, sAddit, sDocum, entry.sNote, sLastChar);
        if (entry.sMaker.isEmpty() && entry.sCode.isEmpty()) return;
        for (size_t n = entry.nRecord; n < arrComponents.size(); ++n) {
            clsComponentSCH& comp = *arrComponents[n];
            comp.aSupp(entry.sMaker);
            comp.aSuppFile(entry.sMaker);
            comp.aCode(entry.sCode);
            comp.aCodeFile(entry.sCode);
        }
    }

    QStringList unreadable;
    QStringList headless; // entries under a heading that names nothing known
    std::vector<HeadingRow> headingRows;
    QStringList misread;
    ListEntries entries;
    LoadedEntriesCheck loadedCheck;
    // The group being read: its heading's triples, and the name and type its last entry took.
    QList<HeaderTriple> group;
    QString sGroupName, sGroupType;
    QString sGroupHeading;                            // the text of the group's heading rows
    QList<int> usedTriples;                           // the triples of the group its entries took
    QString sFuncGroup;                               // the functional group whose members are being read
    QSet<QString> readDesignators;                    // designator, block and functional group of every entry
    QHash<QString, QList<HeaderTriple>> readHeadings; // the triples of each heading text read
    bool bInterrupted = false;                        // an entry of another name stands among the group's entries
    bool bLastWasMember = false;                      // the entry read last is a member of the group
    bool bNotFittedBelow = false;                     // a text above says the parts below are not fitted
    std::vector<std::pair<int, int>> pageBreaks;      // first and last row of each title block passed over
    int nLastEntryRow = 0;
    // The designators' letters of the record made last: the records of a list mostly share a few
    // letters, and so share the text of them.
    QString sLastChar;
    const CellTable& arrCells;
    const KnownNames arrNames;
    const KnownDocuments arrDocums;
    ListRows listRows;
    const Progress::Caption& lblProgress;
    const Progress::Caption& panel2;
    const QString sSheetText;
    const int nLastRow;
    const QString sOwnDesignation; // the designation the sheet is named by
    const std::vector<ExecutionBlock> blocks;
    // The quantity columns of a group specification; none for any other sheet.
    const std::vector<GroupColumn> groupColumns;
};

// The texts of the list's column headings as the columns now found stand.
QStringList ListHeadingTexts(const xl::Worksheet& sheet) {
    QStringList texts;
    const int left = sheet.UsedRange().Column();
    for (const int c : {nColRefDes, nColName, nColQty, nColOboz, nColNote})
        texts << (c > 0 ? CellValueText(sheet, nHeadRow, left + c - 1).simplified() : QString());
    return texts;
}

// The sheets of the book besides the one read that hold a list: one that follows it under the same
// headings with none of its designators read already goes on with the list and is read; any other
// that holds designators not read is named, so that nothing of the book is lost in silence. A
// specification beside its list of elements holds the same designators and is neither.
void ReadFurtherSheets(const xl::Worksheet& first, const QStringList& arrNames, const QStringList& arrDocums,
                       LoadAccount::Account& account) {
    xl::Workbook& book = *first.Parent();
    const QStringList firstHeadings = ListHeadingTexts(first);
    const bool bSpecification = nColOboz > 0;
    const int nFirstHeadRow = nHeadRow;
    auto& arrComponents = Common::arrComponents;
    QSet<QString> read;
    for (const auto& comp : arrComponents)
        if (comp) read.insert(comp->RefDes);
    const Progress::Caption none;
    QStringList named;
    bool bAfter = false;
    for (int i = 1; i <= book.Sheets().Count(); ++i) {
        const xl::Worksheet& sheet = book.Sheets().Item(i);
        if (&sheet == &first) {
            bAfter = true;
            continue;
        }
        int nRefDes = 0, nName = 0, nQty = 0, nOboz = 0, nNote = 0;
        // A document of the other kind (a specification beside a list of elements) is another
        // document of the same product, not a part of this one.
        if (!WorkWithPC::ListHeaderColumns(&sheet, nRefDes, nName, nQty, nOboz, nNote) || (nOboz > 0) != bSpecification)
            continue;
        nColRefDes = nRefDes;
        nColName = nName;
        nColQty = nQty;
        nColOboz = nOboz;
        nColNote = nNote;
        const bool bSameHeadings = ListHeadingTexts(sheet) == firstHeadings;
        const auto before = arrComponents;
        const CellTable cells(sheet, nHeadRow);
        ListReading further(cells, arrNames, arrDocums, none, none, {});
        further.run();
        further.check();
        QStringList added, repeated, unread;
        for (size_t n = 0; n < arrComponents.size(); ++n) {
            const auto& comp = arrComponents[n];
            if (!comp || (n < before.size() && before[n] == comp)) continue;
            added << comp->RefDes;
            (read.contains(comp->RefDes) ? repeated : unread) << comp->RefDes;
        }
        if (bAfter && bSameHeadings && repeated.isEmpty() && !added.isEmpty()) {
            further.report(account);
            for (const QString& one : added)
                read.insert(one);
            continue;
        }
        arrComponents = before;
        if (unread.isEmpty()) continue;
        const QString why = !bAfter ? QStringLiteral("стоит перед читаемым листом")
                            : !bSameHeadings
                                ? QStringLiteral("заголовки граф не те, что на листе «%1»").arg(first.Name())
                                : QStringLiteral("позиционные обозначения %1 есть и на листе «%2»")
                                      .arg(repeated.mid(0, 5).join(QStringLiteral(", ")), first.Name());
        constexpr int kShown = 10;
        const QString line =
            QStringLiteral("лист «%1» (%2): %3%4")
                .arg(sheet.Name(), why, unread.mid(0, kShown).join(QStringLiteral(", ")),
                     unread.size() > kShown ? QStringLiteral(" и ещё %1").arg(unread.size() - kShown) : QString());
        named << line;
        account.Name(LoadAccount::Reason::ListRow, line, sheet.Name());
    }
    // The columns of the sheet read first stand for the list, as its callers ask them.
    int nRefDes = 0, nName = 0, nQty = 0, nOboz = 0, nNote = 0;
    WorkWithPC::ListHeaderColumns(&first, nRefDes, nName, nQty, nOboz, nNote);
    nColRefDes = nRefDes;
    nColName = nName;
    nColQty = nQty;
    nColOboz = nOboz;
    nColNote = nNote;
    nHeadRow = nFirstHeadRow;
    if (!named.isEmpty())
        Start::ShowError(QStringLiteral("Не прочитаны листы книги с компонентами, которых нет на листе «%1» (лист "
                                        "выбирают при загрузке):\n")
                             .arg(first.Name()) +
                         named.join(QLatin1Char('\n')));
}

} // namespace

const xl::Worksheet* ListSheet(QString& sBookName, QString& sSheetName) {
    try {
        if (!oExcelApp) oExcelApp = &Spreadsheet::xlRunning;
        xl::Application& app = *oExcelApp;
        if (app.Workbooks().Count() == 0) {
            Start::ShowError(QStringLiteral("Загруженные файлы Excel не обнаружены"));
            return nullptr;
        }
        oExcelBook = BookByName(app, sBookName);
        if (!oExcelBook || oExcelBook->Sheets().Count() == 0) {
            Start::ShowError(QStringLiteral("Листы Excel не обнаружены"));
            return nullptr;
        }
        sBookName = oExcelBook->FullName();
        const xl::Worksheet* sheet = SheetByName(*oExcelBook, sSheetName);
        if (!WorkWithPC::ListHeaderColumns(sheet, nColRefDes, nColName, nColQty, nColOboz, nColNote)) {
            Start::ShowError(sheet ? NoListHeadingsMessage(*sheet)
                                   : QStringLiteral("Документ с элементами схемы не обнаружен"));
            return nullptr;
        }
        sSheetName = sheet->Name();
        return sheet;
    } catch (const vb::Error& e) {
        Start::ShowError(QStringLiteral("AttributesFromEX_2\n\n") + e.description());
        return nullptr;
    }
}

void AttributesFromEX_2(const QStringList& arrNames, const QStringList& arrDocums, const Progress::Caption& lblProgress,
                        QString& sBookName, QString& sSheetName, LoadAccount::Account& account,
                        const Progress::Caption& panel1, const Progress::Caption& panel2, QString* sXmlProds) {
    try {
        // A sheet the caller names is read alone.
        const bool bChosen = !sSheetName.isEmpty();
        const xl::Worksheet* sheet = ListSheet(sBookName, sSheetName);
        if (!sheet) return;
        const QString sSheetText = QStringLiteral("Лист ") + sSheetName + QStringLiteral("...");
        if (panel1) panel1(QStringLiteral("Книга ") + oExcelBook->Name());
        if (panel2) panel2(sSheetText);
        const CellTable arrCells(*sheet, nHeadRow);
        ListReading reading(arrCells, arrNames, arrDocums, lblProgress, panel2, sSheetText);
        reading.run();
        reading.check();
        if (sXmlProds) *sXmlProds += reading.products();
        if (panel1) panel1({});
        if (panel2) panel2({});
        if (panel1 || panel2) Progress::YieldToEvents();
        reading.report(account);
        if (!bChosen) ReadFurtherSheets(*sheet, arrNames, arrDocums, account);
    } catch (const vb::Error& e) {
        Start::ShowError(QStringLiteral("AttributesFromEX_2\n\n") + e.description());
    }
}

void ComponentsAdd(const QString& sRefDes, const QString& sName, const QString& sType, const QString& sAddit,
                   const QString& sDocum, const QString& sNote, QString& sChar) {
    // Asked of the document once for all its designators; both answers are quick, so a reading
    // keeps no table of the documents it met.
    const QString sDocumFile = CatalogNameQuote(sDocum);
    const bool bAssemblyOrPart = IsAssemblyOrPartDocument(sDocum);
    auto& arrComponents = Common::arrComponents;
    for (const QStringView one : QStringView(sRefDes).tokenize(u',', Qt::SkipEmptyParts)) {
        // An entry of one designator lends its own text.
        const QString sOne = one.size() == sRefDes.size() ? sRefDes : one.toString();
        if (arrComponents.empty()) arrComponents.emplace_back();
        if (arrComponents.front()) arrComponents.emplace_back();
        const int n = arrComponents.front() ? int(arrComponents.size()) - 1 : 0;
        auto oComp = std::make_shared<clsComponentSCH>();
        oComp->Index = n;
        if (const QStringView letters = clsRefDes::Letters(sOne); letters.isEmpty())
            sChar = Start::oRefDes.Char(sOne);
        else if (letters != sChar)
            sChar = letters.toString();
        oComp->Char(sChar);
        oComp->RefDes = sOne;
        oComp->StringRefDes = sOne;
        // A list's records stand in no functional group: their compound designators are their own,
        // in both orders, which a new record holds without a text of its own for the second.
        oComp->StringCompoundRefDes = sOne;
        oComp->RefDesForSort = Start::oRefDes.RefDesForSort(sOne);
        oComp->aTitleLoaded(sName);
        oComp->aType1Loaded(sType);
        oComp->aAdditLoaded(sAddit);
        oComp->aDocumLoaded(sDocumFile, sDocum);
        // The note as read is the loaded one too: a list read and closed unedited asks nothing.
        oComp->aNoteLoaded(sNote);
        // The list's own designation gives an assembly's or part's subtype: it is read, not edited.
        if (bAssemblyOrPart) oComp->aSTypeLoaded(QStringLiteral("@"));
        arrComponents[n] = std::move(oComp);
    }
}

bool IsAssemblyOrPartDocument(const QString& sDocum) {
    const QString sSect = clsComponentSCH::SectByOboz(sDocum, Start::arrFirmCodes);
    return sSect == QStringLiteral("2") || sSect == QStringLiteral("3");
}

void FindListSheets(QString& sBook1, QString& sSheet1, QString& sBook2, QString& sSheet2, const xl::Workbook* first) {
    sBook1.clear();
    sSheet1.clear();
    sBook2.clear();
    sSheet2.clear();
    std::vector<xl::Workbook*> order;
    for (const auto& book : Spreadsheet::xlRunning.books())
        order.push_back(book.get());
    std::stable_partition(order.begin(), order.end(), [first](const xl::Workbook* book) { return book == first; });
    int nRefDes = 0, nName = 0, nQty = 0, nOboz = 0, nNote = 0;
    for (xl::Workbook* book : order) {
        if (book->Sheets().Count() == 0) continue;
        const xl::Worksheet* sheet = SheetHoldingList(*book);
        if (!WorkWithPC::ListHeaderColumns(sheet, nRefDes, nName, nQty, nOboz, nNote)) continue;
        if (sBook1.isEmpty()) {
            sBook1 = book->Name();
            sSheet1 = sheet->Name();
        } else {
            sBook2 = book->Name();
            sSheet2 = sheet->Name();
            return;
        }
    }
}

} // namespace WorkWithEX

namespace WorkWithPC {

QString AttachExcelActiveBook(QString& sBook1, QString& sSheet1, QString& sBook2, QString& sSheet2,
                              const xl::Workbook* first) {
    WorkWithEX::oExcelApp = &Spreadsheet::xlRunning;
    if (Spreadsheet::xlRunning.Workbooks().Count() == 0) return QStringLiteral("Загруженные файлы Excel не обнаружены");
    WorkWithEX::FindListSheets(sBook1, sSheet1, sBook2, sSheet2, first);
    WorkWithEX::oExcelBook = Spreadsheet::xlRunning.ActiveWorkbook();
    if (!WorkWithEX::oExcelBook) return QStringLiteral("Не удалось обнаружить активный файл Excel");
    return WorkWithEX::oExcelBook->Name();
}

bool ListHeaderColumns(const xl::Worksheet* sheet, int& nColRefDes, int& nColName, int& nColQty, int& nColOboz,
                       int& nColNote) {
    if (!sheet) return false;
    const auto take = [&](int r) {
        const WorkWithEX::HeadingColumns found = WorkWithEX::HeadingColumnsOfRow(*sheet, r);
        nColRefDes = found.refDes;
        nColName = found.name;
        nColQty = found.qty;
        nColOboz = found.oboz;
        nColNote = found.note;
        WorkWithEX::nColValue = found.value;
        WorkWithEX::nColDescription = found.description;
        WorkWithEX::nColFitted = found.fitted;
        WorkWithEX::bColFittedSaysFitted = found.fittedSaysFitted;
        WorkWithEX::nColPartNumber = found.partNumber;
        WorkWithEX::nColMaker = found.maker;
        WorkWithEX::nColCode = found.code;
        WorkWithEX::bBillHeadings = found.bill;
        WorkWithEX::nHeadRow = r;
        return found.complete();
    };
    const xl::Range used = sheet->UsedRange();
    const int rows = std::min(used.RowsCount(), WorkWithEX::kHeadingRowsLooked);
    for (int r = used.Row(); r < used.Row() + rows; ++r)
        if (take(r)) return true;
    // Without a row of headings the first row's reading stands.
    take(used.Row());
    return false;
}

} // namespace WorkWithPC
