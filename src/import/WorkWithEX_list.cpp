// Finding a component list among the open workbooks and reading one sheet of it into the
// component records.
#include "import/WorkWithEX.h"

#include "core/Start.h"
#include "import/Common_import.h"
#include "model/clsComponentSCH.h"
#include "model/clsRefDes.h"
#include "platform/excel/xl.h"
#include "platform/vb/VbError.h"
#include "platform/vb/VbString.h"

#include <algorithm>
#include <cmath>

namespace WorkWithEX {

namespace {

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

// The first word of a text written as a name ("Соединитель", "Чип-конденсатор"): letters and
// hyphens only, a capital first and a small letter after it; a type ("С2-33Н", "К10-17б") or a
// value ("10 кОм") is no name.
bool BeginsWithNameWord(const QString& text) {
    const QString word = text.section(QLatin1Char(' '), 0, 0);
    if (word.size() < 3 || !word.front().isUpper()) return false;
    bool small = false;
    for (const QChar c : word) {
        if (!(c.isLetter() || c == QLatin1Char('-'))) return false;
        small = small || c.isLower();
    }
    return small;
}

// The reading of one sheet: its table, the known names and documents, and the progress shown.
class ListReading {
public:
    ListReading(const CellTable& cells, const QStringList& names, const QStringList& documents,
                const WorkWithPC::Caption& label, const WorkWithPC::Caption& panel2, const QString& sheetText)
        : arrCells(cells), arrNames(names), arrDocums(documents), lblProgress(label), panel2(panel2),
          sSheetText(sheetText), nLastRow(cells.RowCount()) {}

    void run() {
        bool bMarked = false;
        int nMarkedRow = 0;
        int r = 2;
        while (r <= nLastRow) {
            showProgress(r, true);
            if (arrCells.RowIsBlank(r)) {
                ++r;
                continue;
            }
            const ListRow row = ReadListRow(arrCells, r, arrNames);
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
            if (row.bHeading) {
                // A group heading ends the group above it; the entry below reads it upwards.
                group.clear();
                ++r;
                continue;
            }
            // Step 4: designators and a name start an entry, whatever the quantity cell holds.
            if (!(row.bRefDes && row.bName)) {
                if (row.bRefDesText && row.bName)
                    RowDesignators(arrCells, r, row.sRefDes, unreadable);
                else if (row.bRefDesText)
                    notLoaded(r, QStringLiteral("нет наименования"));
                ++r;
                continue;
            }
            r = readEntry(r, row, bFunctionalGroup);
        }
    }

    // What could not be read as written, in one box after the reading: the designators not read
    // and the rows not loaded, then the entries loaded otherwise than the list says.
    void report() const {
        const QStringList misread = headless + CheckLoadedEntries(arrCells, entries);
        QStringList sections;
        const auto section = [&](const QString& title, const QStringList& items) {
            if (items.isEmpty()) return;
            constexpr int kShown = 20;
            QStringList lines = items.mid(0, kShown);
            if (items.size() > kShown) lines << QStringLiteral("и ещё ") + QString::number(items.size() - kShown);
            sections << title + lines.join(QLatin1Char('\n'));
        };
        section(QStringLiteral("Не прочитаны позиционные обозначения, эти компоненты не загружены:\n"), unreadable);
        section(QStringLiteral("Загружены не так, как записаны в списке:\n"), misread);
        if (!sections.isEmpty()) Start::ShowError(sections.join(QStringLiteral("\n\n")));
    }

private:
    // One entry from row r: its rows joined, its name found, its records added; returns the row
    // where the pass goes on.
    int readEntry(int r, const ListRow& row, bool bFunctionalGroup) {
        ListEntry entry;
        entry.nFirstRow = entry.nLastRow = r;
        const int nBefore = int(unreadable.size());
        entry.sRefDes = RowDesignators(arrCells, r, row.sRefDes, unreadable);
        entry.nUnreadable = int(unreadable.size()) - nBefore;
        entry.sRefDesTail = row.sRefDes;
        entry.typed.append({r, arrCells.Text(r, nColRefDes).simplified()});
        // A functional group is named without the number its list prints before the name.
        entry.sName = bFunctionalGroup ? row.sName.section(QLatin1Char(' '), 1) : row.sName;
        entry.sNote = row.sNote;
        if (row.bQty) entry.nQty = QuantityOf(row.sQty);
        int nNext = r + 1;
        ReadContinuationRows(arrCells, nNext, nLastRow, entry, arrNames, unreadable);
        // Step 6.
        QString sDocum = row.bOboz ? row.sOboz : DocumFromLine(entry.sName, arrDocums);
        // Step 7.
        entry.sFirstName = bFunctionalGroup ? row.sName.section(QLatin1Char(' '), 1) : row.sName;
        const QString sName = NameFromLine(entry.sFirstName, arrNames);
        const QString& sJoined = entry.sName;
        if (!sName.isEmpty()) {
            // Step 8: a known name of its own ends the group above.
            group.clear();
            addComponents(entry, sName, {}, TypeFromLine(sJoined, sName, {}, sDocum), sDocum);
        } else if (row.bOboz || bFunctionalGroup) {
            // A row with its own designation is named by it and its own text, a functional group
            // by its own text; neither belongs to a group of components.
            if (bFunctionalGroup) group.clear();
            addAsTyped(entry, sDocum);
        } else {
            // Step 9: the entry belongs to the group heading above it, unless it is plainly none of
            // the group's: then it is named by its own text. A text above it that names nothing
            // the library knows ends the group above and heads none.
            const QString sHeading = headingAbove(r);
            if (!sHeading.isEmpty() || group.isEmpty() || !isMember(sJoined)) {
                const QList<HeaderTriple> heading = NaTyDoFromHeader(sHeading, arrNames, arrDocums);
                if (!heading.front()[0].isEmpty()) {
                    group = heading;
                    sGroupName.clear();
                    sGroupType.clear();
                } else if (!sHeading.isEmpty()) {
                    group.clear();
                }
            }
            if (group.isEmpty() || !isMember(sJoined)) {
                addAsTyped(entry, sDocum);
                // Its own text holds no name: the heading it was typed under is one the library
                // does not know, and the user is told the name was loaded without it.
                if (group.isEmpty() && !sHeading.isEmpty() && !BeginsWithNameWord(sJoined))
                    headless << EntryRowText(arrCells, entry) +
                                    QStringLiteral(" — заголовок «%1» выше не прочитан: в нём нет известного "
                                                   "наименования, компоненты загружены без него")
                                        .arg(sHeading);
            } else {
                HeaderTripleForLine(group, sJoined, sGroupName, sGroupType, sDocum);
                QString sAddit = TypeFromLine(sJoined, sGroupName, sGroupType, sDocum);
                // The rest keeps the blank that parts it from the type, unless typed right after it
                // ("С2-33Н-0,125"): the documents print the type and the rest as they stand.
                const bool bGlued = BeginsWithNoCase(sJoined, sGroupType) && sJoined.size() > sGroupType.size() &&
                                    sJoined.at(sGroupType.size()) != QLatin1Char(' ');
                if (!sGroupType.isEmpty() && !sAddit.isEmpty() && !bGlued) sAddit.prepend(QLatin1Char(' '));
                addComponents(entry, sGroupName, sGroupType, sAddit, sDocum);
            }
        }
        nLastEntryRow = entry.nLastRow;
        entries.push_back(std::move(entry));
        return nNext;
    }

    // An entry that begins with a name word of its own belongs to a group only through one of the
    // types its heading gives: under a bare "Конденсаторы" the list's own "Индуктивность …" after
    // a blank row is no capacitor.
    bool isMember(const QString& sJoined) const {
        if (!BeginsWithNameWord(sJoined)) return true;
        for (const HeaderTriple& triple : group)
            if (!triple[1].isEmpty() && BeginsWithNoCase(sJoined, triple[1])) return true;
        return false;
    }

    // The names of the rows above r that form its group heading, joined upwards: the text rows
    // right above it (blank rows between them and the entry aside), never a row of an entry.
    QString headingAbove(int r) const {
        QString sHeader;
        for (int i = r - 1; i >= 2 && i > nLastEntryRow; --i) {
            const ListRow row = ReadListRow(arrCells, i, arrNames);
            if (row.bRefDesText || row.bQtyText || row.bOboz) break;
            if (row.blank()) {
                if (!sHeader.isEmpty()) break;
                continue;
            }
            sHeader = vb::Trim(row.sName + QStringLiteral(" ") + sHeader);
            if (row.bHeading) break;
        }
        return sHeader;
    }

    // Named by the text typed on its rows: the name is the text before its document.
    void addAsTyped(ListEntry& entry, const QString& sDocum) {
        addComponents(entry, TypeFromLine(entry.sName, {}, {}, sDocum), {}, {}, sDocum);
    }

    void notLoaded(int r, const QString& why) {
        unreadable << QStringLiteral("строка ") + QString::number(arrCells.SheetRow(r)) + QStringLiteral(": ") +
                          arrCells.Text(r, nColRefDes).simplified() + QStringLiteral(" — ") + why;
    }

    void showProgress(int r, bool bStatusBar) const {
        if (!lblProgress && !(bStatusBar && panel2)) return;
        const QString p = QString::number(std::nearbyint(double(r) / nLastRow * 100));
        WorkWithPC::ShowProgress(lblProgress, QStringLiteral("Обработано строк...") + p + QStringLiteral(" % "));
        if (bStatusBar && panel2) {
            panel2(sSheetText + p + QStringLiteral(" % "));
            WorkWithPC::YieldToEvents();
        }
    }

    // ComponentsAdd with the section of each document asked once per reading.
    void addComponents(ListEntry& entry, const QString& sName, const QString& sType, const QString& sAddit,
                       const QString& sDocum) {
        const auto& arrComponents = Common::arrComponents;
        entry.nRecord = arrComponents.size() == 1 && !arrComponents.front() ? 0 : arrComponents.size();
        auto it = sections.constFind(sDocum);
        if (it == sections.cend()) it = sections.insert(sDocum, IsAssemblyOrPartDocument(sDocum));
        ComponentsAdd(entry.sRefDes, sName, sType, sAddit, sDocum, entry.sNote, *it);
    }

    QHash<QString, bool> sections;
    QStringList unreadable;
    QStringList headless; // entries under a heading that names nothing known
    std::vector<ListEntry> entries;
    // The group being read: its heading's triples, and the name and type its last entry took.
    QList<HeaderTriple> group;
    QString sGroupName, sGroupType;
    int nLastEntryRow = 0;
    const CellTable& arrCells;
    const KnownNames arrNames;
    const KnownDocuments arrDocums;
    const WorkWithPC::Caption& lblProgress;
    const WorkWithPC::Caption& panel2;
    const QString sSheetText;
    const int nLastRow;
};

} // namespace

const xl::Worksheet* ListSheet(QString& sBookName, QString& sSheetName) {
    try {
        if (!oExcelApp) oExcelApp = &WorkWithPC::xlRunning;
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
            Start::ShowError(QStringLiteral("Документ с элеметами схемы не обнаружен"));
            return nullptr;
        }
        sSheetName = sheet->Name();
        return sheet;
    } catch (const vb::Error& e) {
        Start::ShowError(QStringLiteral("AttributesFromEX_2\n\n") + e.description());
        return nullptr;
    }
}

void AttributesFromEX_2(const QStringList& arrNames, const QStringList& arrDocums,
                        const WorkWithPC::Caption& lblProgress, QString& sBookName, QString& sSheetName,
                        const WorkWithPC::Caption& panel1, const WorkWithPC::Caption& panel2) {
    try {
        const xl::Worksheet* sheet = ListSheet(sBookName, sSheetName);
        if (!sheet) return;
        const QString sSheetText = QStringLiteral("Лист ") + sSheetName + QStringLiteral("...");
        if (panel1) panel1(QStringLiteral("Книга ") + oExcelBook->Name());
        if (panel2) panel2(sSheetText);
        const CellTable arrCells(*sheet);
        ListReading reading(arrCells, arrNames, arrDocums, lblProgress, panel2, sSheetText);
        reading.run();
        Common::SetCompoundRefDesTexts();
        if (panel1) panel1({});
        if (panel2) panel2({});
        if (panel1 || panel2) WorkWithPC::YieldToEvents();
        reading.report();
    } catch (const vb::Error& e) {
        Start::ShowError(QStringLiteral("AttributesFromEX_2\n\n") + e.description());
    }
}

void ComponentsAdd(const QString& sRefDes, const QString& sName, const QString& sType, const QString& sAddit,
                   const QString& sDocum, const QString& sNote) {
    ComponentsAdd(sRefDes, sName, sType, sAddit, sDocum, sNote, IsAssemblyOrPartDocument(sDocum));
}

void ComponentsAdd(const QString& sRefDes, const QString& sName, const QString& sType, const QString& sAddit,
                   const QString& sDocum, const QString& sNote, bool bAssemblyOrPart) {
    auto& arrComponents = Common::arrComponents;
    const QString sDocumFile = CatalogNameQuote(sDocum);
    for (const QString& sOne : sRefDes.split(QLatin1Char(','))) {
        if (sOne.isEmpty()) continue;
        if (arrComponents.empty()) arrComponents.emplace_back();
        if (arrComponents.front()) arrComponents.emplace_back();
        const int n = arrComponents.front() ? int(arrComponents.size()) - 1 : 0;
        auto oComp = std::make_shared<clsComponentSCH>();
        oComp->Index = n;
        oComp->Char(Start::oRefDes.Char(sOne));
        oComp->RefDes = sOne;
        oComp->StringRefDes = sOne;
        oComp->RefDesForSort = Start::oRefDes.RefDesForSort(sOne);
        oComp->aTitleFile(sName);
        oComp->aTitle(sName);
        oComp->aType1File(sType);
        oComp->aType1(sType);
        oComp->aAdditFile(sAddit);
        oComp->aAddit(sAddit);
        oComp->aDocumFile(sDocumFile);
        oComp->aDocum(sDocum);
        // The note as read is the loaded one too: a list read and closed unedited asks nothing.
        oComp->aNoteFile(sNote);
        oComp->aNote(sNote);
        if (bAssemblyOrPart) oComp->aSType(QStringLiteral("@"));
        arrComponents[n] = std::move(oComp);
    }
}

bool IsAssemblyOrPartDocument(const QString& sDocum) {
    const QString sSect = clsComponentSCH().SectByOboz(sDocum);
    return sSect == QStringLiteral("2") || sSect == QStringLiteral("3");
}

void FindListSheets(QString& sBook1, QString& sSheet1, QString& sBook2, QString& sSheet2, const xl::Workbook* first) {
    sBook1.clear();
    sSheet1.clear();
    sBook2.clear();
    sSheet2.clear();
    std::vector<xl::Workbook*> order;
    for (const auto& book : WorkWithPC::xlRunning.books())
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
    WorkWithEX::oExcelApp = &xlRunning;
    if (xlRunning.Workbooks().Count() == 0) return QStringLiteral("Загруженные файлы Excel не обнаружены");
    WorkWithEX::FindListSheets(sBook1, sSheet1, sBook2, sSheet2, first);
    WorkWithEX::oExcelBook = xlRunning.ActiveWorkbook();
    if (!WorkWithEX::oExcelBook) return QStringLiteral("Не удалось обнаружить активный файл Excel");
    return WorkWithEX::oExcelBook->Name();
}

bool ListHeaderColumns(const xl::Worksheet* sheet, int& nColRefDes, int& nColName, int& nColQty, int& nColOboz,
                       int& nColNote) {
    if (!sheet) return false;
    nColRefDes = nColName = nColQty = nColOboz = nColNote = 0;
    int nColFormat = 0;
    const xl::Range used = sheet->UsedRange();
    const int top = used.Row();
    for (int c = 1; c <= used.ColumnsCount(); ++c) {
        const QString sHead = WorkWithEX::CellValueText(*sheet, top, used.Column() + c - 1);
        if (sHead.isEmpty()) continue;
        const bool bNoteHead = vb::Like(sHead, QStringLiteral("*Приме*чание*"));
        if (sHead.contains(QStringLiteral("Формат"), Qt::CaseInsensitive))
            nColFormat = c;
        else if (vb::Like(sHead, QStringLiteral("Поз*обоз*")) || (bNoteHead && nColFormat > 0))
            nColRefDes = c;
        else if (sHead.contains(QStringLiteral("Обозначение"), Qt::CaseInsensitive))
            nColOboz = c;
        else if (sHead.contains(QStringLiteral("Наименование"), Qt::CaseInsensitive))
            nColName = c;
        else if (sHead.contains(QStringLiteral("Кол"), Qt::CaseInsensitive))
            nColQty = c;
        else if (bNoteHead)
            nColNote = c;
    }
    return nColRefDes > 0 && nColName > 0 && nColQty > 0;
}

} // namespace WorkWithPC
