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

// Texts of one row and what they say.
struct RowTexts {
    QString sRefDes, sName, sQty, sNote, sOboz;
    bool bRefDes = false, bName = false, bQty = false, bOboz = false;

    void read(const CellTable& arrCells, int nRow) {
        sNote.clear();
        sOboz.clear();
        ReadRow(arrCells, nRow, sRefDes, sName, sQty, sNote, sOboz);
        bRefDes = Start::oRefDes.StartsWithRefDes(sRefDes);
        bName = !sName.isEmpty();
        bQty = IsPositiveNumber(sQty);
        bOboz = !sOboz.isEmpty();
    }
};

// The reading of one sheet: its table, the known names and documents, and the progress shown.
class ListReading {
public:
    ListReading(const CellTable& cells, const QStringList& names, const QStringList& documents,
                const WorkWithPC::Caption& label, const WorkWithPC::Caption& panel2, const QString& sheetText)
        : arrCells(cells), arrNames(names), arrDocums(documents), lblProgress(label), panel2(panel2),
          sSheetText(sheetText), nLastRow(cells.RowCount()) {}

    void run() {
        bool bMarked = false;
        int r = 2;
        while (r <= nLastRow) {
            showProgress(r, true);
            if (arrCells.RowIsBlank(r)) {
                ++r;
                continue;
            }
            RowTexts row;
            row.read(arrCells, r);
            if (nColOboz == 0) {
                const bool bThisMarked = IsUnderlinedHeader(arrCells.Sheet(), arrCells.SheetRow(r),
                                                            arrCells.SheetColumn(nColName), row.bRefDes, row.bQty);
                if (bMarked && !bThisMarked) {
                    ++r;
                    continue;
                }
                bMarked = bThisMarked;
            }
            if (!(row.bRefDes && row.bName && row.bQty)) {
                if (row.bName && row.bQty) RowDesignators(arrCells, r, row.sRefDes, unreadable);
                ++r;
                continue;
            }
            QString sRefDes = RowDesignators(arrCells, r, row.sRefDes, unreadable);
            QString sJoined = row.sName;
            QString sNote = row.sNote;
            int nNext = r + 1;
            ReadContinuationRows(arrCells, nNext, nLastRow, sRefDes, sJoined, sNote, arrNames, unreadable);
            QString sDocum = row.bOboz ? row.sOboz : DocumFromLine(sJoined, arrDocums);
            QString sFirstName = row.sName;
            const QString sName = NameFromLine(sFirstName, arrNames);
            if (!sName.isEmpty()) {
                addComponents(sRefDes, sName, {}, TypeFromLine(sJoined, sName, {}, sDocum), sDocum, sNote);
                r = nNext;
                continue;
            }
            r = groupFrom(r, sRefDes, sJoined, sDocum, sNote);
        }
    }

    // Every designator text that could not be read, in one box after the reading.
    void reportUnreadable() const {
        if (unreadable.isEmpty()) return;
        constexpr int kShown = 20;
        QStringList lines = unreadable.mid(0, kShown);
        if (unreadable.size() > kShown) lines << QStringLiteral("и ещё ") + QString::number(unreadable.size() - kShown);
        Start::ShowError(QStringLiteral("Не прочитаны позиционные обозначения, эти компоненты не загружены:\n") +
                         lines.join(QLatin1Char('\n')));
    }

private:
    // The entry at row r belongs to a heading above it: reads it and the group's other entries;
    // returns the row where the outer pass goes on.
    int groupFrom(int r, const QString& sRefDes, const QString& sJoined, QString sDocum, const QString& sNote) {
        const QList<HeaderTriple> arrTriples = NaTyDoFromHeader(headingAbove(r), arrNames, arrDocums);
        QString sName, sType;
        HeaderTripleForLine(arrTriples, sJoined, sName, sType, sDocum);
        addComponents(sRefDes, sName, sType, TypeFromLine(sJoined, sName, sType, sDocum), sDocum, sNote);
        int i = r + 1;
        while (i <= nLastRow) {
            showProgress(i, false);
            if (arrCells.RowIsBlank(i)) {
                ++i;
                continue;
            }
            RowTexts row;
            row.read(arrCells, i);
            QString sLine = row.sName;
            sName = NameFromLine(sLine, arrNames);
            if (!sName.isEmpty()) return i;
            if (!(row.bRefDes && row.bName && !row.bOboz && row.bQty)) {
                if (row.bName && !row.bOboz && row.bQty) RowDesignators(arrCells, i, row.sRefDes, unreadable);
                ++i;
                continue;
            }
            QString sEntryRefDes = RowDesignators(arrCells, i, row.sRefDes, unreadable);
            QString sEntryName = row.sName;
            QString sEntryNote = row.sNote;
            int nNext = i + 1;
            ReadContinuationRows(arrCells, nNext, nLastRow, sEntryRefDes, sEntryName, sEntryNote, arrNames, unreadable);
            QString sEntryDocum = DocumFromLine(sEntryName, arrDocums);
            HeaderTripleForLine(arrTriples, sEntryName, sName, sType, sEntryDocum);
            addComponents(sEntryRefDes, sName, sType, TypeFromLine(sEntryName, sName, sType, sEntryDocum), sEntryDocum,
                          sEntryNote);
            i = nNext;
        }
        return nLastRow + 1;
    }

    // The names of the rows above r that form its group heading, joined upwards.
    QString headingAbove(int r) const {
        QString sHeader;
        for (int i = r - 1; i >= 2; --i) {
            RowTexts row;
            row.read(arrCells, i);
            if (!sHeader.isEmpty() &&
                (row.bRefDes || row.bQty || !(row.bRefDes || row.bQty || row.bName || !row.sNote.isEmpty())))
                break;
            sHeader = vb::Trim(row.sName + QStringLiteral(" ") + sHeader);
        }
        return sHeader;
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
    void addComponents(const QString& sRefDes, const QString& sName, const QString& sType, const QString& sAddit,
                       const QString& sDocum, const QString& sNote) {
        auto it = sections.constFind(sDocum);
        if (it == sections.cend()) it = sections.insert(sDocum, IsAssemblyOrPartDocument(sDocum));
        ComponentsAdd(sRefDes, sName, sType, sAddit, sDocum, sNote, *it);
    }

    QHash<QString, bool> sections;
    QStringList unreadable;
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
        reading.reportUnreadable();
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
