// Waits here: no window keeps a project workbook's document sheets; the writer offers it.
// The project folder and its project workbook, and the document sheets of a project workbook.
#include "core/Start.h"
#include "core/clsFunc.h"
#include "platform/excel/Application.h"
#include "platform/system/MsgBox.h"
#include "platform/vb/VbString.h"
#include "writer/RegistrySheets.h"
#include "writer/clsPelmar.h"

#include <QFileInfo>

namespace {

// NewWorksheetName asks this twice: to refuse renaming these two sheets, and to pass over them
// when it looks for the left neighbour of a document sheet.
bool isRegistryOrTree(const QString& name) {
    return spis::isNamed(name, spis::kSpisName, spis::Match::Exactly) ||
           spis::isNamed(name, spis::kTreeName, spis::Match::Exactly);
}

// The kind folders of a project, looked for in this order.
const char* const kKindFolders[] = {"Чертежи", "Схемы", "Тексты"};

} // namespace

// There are three ways to a project name. The active workbook may itself be the project workbook;
// a project folder above it may have its workbook open; or that workbook is just a path on disk.
// In the last case oBookSpecs is not written, so the caller's value stays in it.
QString clsPelmar::ProjectName(xl::Application* oExcel, QString& ptProj, QString& ffnSpecs, xl::Workbook*& oBookSpecs) {
    // Every step runs with failures passed over; the outputs keep what they hold.
    QString result;
    SkipFailing([&] {
        // 1
        ptProj.clear();
        ffnSpecs.clear();
        // With no application or no active workbook, the result and both path outputs are empty.
        xl::Workbook* oActive = oExcel ? oExcel->ActiveWorkbook() : nullptr;
        if (!oActive) return;
        // 2
        QString sPath = oActive->Path();
        const QString sName = oActive->Name();
        // The last ".xls" is taken, so "AB.12.xlsm" gives "AB.12" and dots inside the name
        // survive. A name without it is used whole.
        const qsizetype x = sName.lastIndexOf(QStringLiteral(".xls"), -1, Qt::CaseInsensitive);
        const QString n = x >= 0 ? sName.left(x) : sName;
        // 3
        if (sPath.endsWith(n, Qt::CaseInsensitive)) {
            // The workbook lies in a folder that carries its own name, as /work/AB/AB.xlsm does.
            // ptProj stays empty on this path.
            result = n;
            ffnSpecs = oActive->FullName();
            oBookSpecs = oActive;
            return;
        }
        // 4: a kind folder counts only where a folder name begins with it
        ptProj = sPath;
        qsizetype k = -1;
        // The order of the list decides, not the position in the path: a match for the first kind
        // ends the search even if another kind stands further left.
        for (const char* kind : kKindFolders) {
            k = sPath.indexOf(u'/' + QString::fromUtf8(kind), 0, Qt::CaseInsensitive);
            if (k >= 0) break;
        }
        // Without a kind folder the result is empty, and ptProj is the folder of the active
        // workbook.
        if (k < 0) return;
        // 5
        ptProj = sPath.left(k);
        const QFileInfo folder(ptProj);
        // The last folder name is the project name: /work/AB/Схемы/x.xlsm leads to /work/AB and
        // then to AB. If that folder does not exist the name is empty, which switches off the
        // search among open workbooks.
        const QString sProj = folder.isDir() ? folder.fileName() : QString();
        // 6
        for (int i = 1; i <= oExcel->Workbooks().Count(); ++i) {
            xl::Workbook& book = oExcel->Workbooks().Item(i);
            const QString name = book.Name();
            // What follows the project name must be an Excel extension and nothing more. For AB,
            // "AB.xlsm" fits, while "AB.12.xlsm" leaves ".12.xlsm" and is refused. The project
            // name itself is compared with case.
            if (!sProj.isEmpty() && name.startsWith(sProj) &&
                (vb::Like(name.mid(sProj.size()), QStringLiteral(".[xX][lL][sS][bBmMxX]")) ||
                 vb::Like(name.mid(sProj.size()), QStringLiteral(".[xX][lL][sS]")))) {
                oBookSpecs = &book;
                ffnSpecs = book.FullName();
                result = sProj;
                return;
            }
        }
        // 7
        ptProj = ptProj + u'/' + sProj;
        // This is the default when none of the four files exists, so ffnSpecs may name a workbook
        // still to be created. Otherwise the first existing extension in the order below wins.
        ffnSpecs = ptProj + QStringLiteral(".xlsm");
        for (const char* ext : {".xlsb", ".xlsx", ".xls", ".xlsm"})
            if (QFileInfo::exists(ptProj + QString::fromUtf8(ext))) {
                ffnSpecs = ptProj + QString::fromUtf8(ext);
                break;
            }
        result = sProj;
    });
    return result;
}

// True means that oNewWorkSheet points to a sheet with the wanted name, either one already in the
// workbook or one just added at the end. sNaim is rewritten only if a specification flag is set
// and the selected cell gives a designation.
bool clsPelmar::DocumentIsNew(xl::Worksheet& oActiveWorksheet, const QString& sFontName, bool bFontItalic,
                              xl::Worksheet*& oNewWorkSheet, bool bNewSpecA, bool bNewSpecB, QString& sNaim) {
    xl::Workbook& book = *oActiveWorksheet.Parent();
    xl::Application* app = book.Application();
    // 1
    bool result = false;
    QString sName = QStringLiteral("Новый");
    ExcelSpeedBracket bracket(*this, app);
    try {
        // 2
        if (bNewSpecA || bNewSpecB) {
            const xl::Range sel = app->Selection();
            QString sOboz;
            // A block and a single cell are read differently below: a block by stored values, a
            // single cell by its text as displayed.
            const bool bBlock = !sel.isNothing() && sel.Count() > 1;
            if (!sel.isNothing()) {
                const xl::Value first = sel.Cells(1, 1).Value2();
                if (!VarToText(first, false).isEmpty())
                    sOboz = vb::Trim(bBlock ? VarToText(first, false) : sel.Cells(1, 1).Text());
            }
            if (!sOboz.isEmpty()) {
                sName = sOboz;
                sNaim.clear();
                // The name is read from the column to the right of the designation, going down. It
                // ends at an empty cell or at a row whose next column is filled, because such a
                // row is no longer a plain continuation of the name.
                xl::Range right = sel.Offset(0, 1);
                if (!bBlock) {
                    if (!VarToText(right.Value2(), false).isEmpty()) {
                        // The first cell is taken before the next column is looked at. The block
                        // branch tests that column first, so there a filled neighbour in the first
                        // row leaves the name empty.
                        do {
                            sNaim += u' ' + right.Text();
                            right = right.Offset(1, 0);
                        } while (!right.Text().isEmpty() && right.Offset(0, 1).Text().isEmpty());
                    }
                } else {
                    // Offset moves the whole block, so the top left cell of the moved range stands
                    // for the current row.
                    while (!VarToText(right.Cells(1, 1).Value2(), false).isEmpty() &&
                           VarToText(right.Offset(0, 1).Cells(1, 1).Value2(), false).isEmpty()) {
                        sNaim += u' ' + VarToText(right.Cells(1, 1).Value2(), false);
                        right = right.Offset(1, 0);
                    }
                }
                sNaim = Start::oFunc.SingleString(sNaim);
            }
            // The starting name still being here means no designation was found. A cell that
            // literally holds this word is treated the same way.
            if (sName == QStringLiteral("Новый")) sName = QStringLiteral("ОБОЗ.НАЧЕНИЯ.НЕТ");
        }
        // 3
        const QString sBook = book.Name();
        // A workbook that has not been saved has no extension in its name. It gets the message,
        // and the result stays false.
        if (!vb::Like(sBook, QStringLiteral("*.[xX][lL][sS]")) &&
            !vb::Like(sBook, QStringLiteral("*.[xX][lL][sS][bBmMxX]"))) {
            Start::ShowError(QStringLiteral("Для продолжения сохраните один раз файл"));
        } else {
            // 4
            bool bSpisEvents = false;
            FindSPISOK(book, sFontName, bFontItalic, bSpisEvents);
            // 5: failing steps are passed over, but a sheet that cannot bear the name goes again
            oNewWorkSheet = nullptr;
            SkipFailing([&] {
                oNewWorkSheet = book.Worksheets().find(sName);
                // An existing sheet of that name is handed back as it is, and nothing is added.
                if (oNewWorkSheet) return;
                xl::Worksheet& added =
                    book.Worksheets().Add(nullptr, &book.Worksheets().Item(book.Worksheets().Count()));
                try {
                    added.setName(sName);
                    // Set only once the name has been accepted. A refused name leaves the pointer
                    // null, and the method returns false.
                    oNewWorkSheet = &added;
                } catch (const std::exception&) {
                    // The removal has its own guard, so the user still gets the message about the
                    // name if the deletion fails too.
                    SkipFailing([&] { added.Delete(); });
                    Start::ShowError(QStringLiteral("Недопустимое имя листа: ") + sName);
                }
            });
            // 6
            result = oNewWorkSheet != nullptr;
        }
        // 7
        bracket.close();
    } catch (const std::exception& e) {
        // The bracket is closed before the message box opens, and quietly, since an error is
        // already being reported.
        bracket.closeQuietly();
        ProgramBox(QStringLiteral("DocumentIsNew") + RepeatChar(2, vb::vbCrLf), e);
    }
    return result;
}

// Renames a sheet after its designation, carries the new name into its registry cell, and then
// moves the sheet to its place in the name order. Callers learn of a refused step through
// nObozForeColor, which is written only on refusal.
void clsPelmar::NewWorksheetName(xl::Worksheet& oSheetSpec, clsAttDoc& oAD, const QString& sOboz, const QString& sIzme,
                                 const QString& /*sShee*/, int& nObozForeColor, bool bExcelDocIsNew,
                                 const QString& sFontName, bool& bDisableEvents) {
    // A step the spreadsheet refuses with its error 1004 turns the designation red and the
    // routine goes on; any other failure ends it.
    const auto step = [&](auto&& statement) {
        try {
            statement();
        } catch (const vb::Error& e) {
            if (e.number() != vb::errApplicationDefined) throw;
            nObozForeColor = 255;
            bDisableEvents = false;
        }
    };
    try {
        xl::Workbook& book = *oSheetSpec.Parent();
        // 1
        if (isRegistryOrTree(oSheetSpec.Name())) return;
        // 2
        xl::SheetRef ref(&oSheetSpec);
        // The cell is looked up before step 5 changes the sheet's name, and the same cell is then
        // rewritten in step 6.
        xl::Range oCell = SpisSheetCell(ref, bDisableEvents);
        // 3
        if (!bExcelDocIsNew && oCell.isNothing()) return;
        // 4
        QString sNewName = sOboz;
        // Designation "AB.01" with change "2" gives "AB.01(2)".
        if (!sIzme.isEmpty()) sNewName += u'(' + sIzme + u')';
        // 5
        if (!sOboz.isEmpty()) {
            step([&] { oSheetSpec.setName(sNewName); });
            // The name is read back from the sheet, so after a refused rename the attribute holds
            // the name the sheet really has.
            oAD.let(clsAttDoc::aShee, oSheetSpec.Name());
        } else {
            step([&] { oSheetSpec.setName(QStringLiteral("Ничего")); });
            sNewName = QStringLiteral("Ничего");
            step([&] { oSheetSpec.Move(nullptr, spis::sheetNamed(book, spis::kSpisName, spis::Match::IgnoringCase)); });
            // When a tree sheet exists, this second move overrides the first, and the sheet ends
            // up behind the tree.
            if (xl::Worksheet* oTree = SheetTree(book)) step([&] { oSheetSpec.Move(nullptr, oTree); });
        }
        // 6
        bDisableEvents = true;
        // The flag is up while the registry cell is rewritten. The text and the link both use the
        // sheet's actual name, so the link leads to an existing sheet even after a refused rename.
        if (!oCell.isNothing()) {
            const QString sName = oSheetSpec.Name();
            step([&] { oCell.setValue(sName); });
            step([&] { oCell.Worksheet()->Hyperlinks().Add(oCell, {}, SheetSubAddress(sName), {}, sName); });
            step([&] {
                xl::Font font = oCell.Font();
                font.setItalic(mFontItalic);
                font.setName(sFontName);
                font.setSize(FontSizeByFontName(sFontName, 14, 12, 15, 14, 14));
            });
            step([&] { oCell.EntireColumn().AutoFit(); });
        }
        bDisableEvents = false;
        // 7
        const int n = book.Worksheets().Count();
        for (int i = 1; i <= n; ++i) {
            const QString at = book.Worksheets().Item(i).Name();
            if (isRegistryOrTree(at)) continue;
            // The place is after a smaller name whose right neighbour is greater, or after a
            // smaller name at the very end. With A1, A3, A2 the new A2 moves behind A1. In A1, A2,
            // A3 nothing moves, since A2 is not smaller than itself. Without a smaller name the
            // sheet stays where it is.
            if (sNewName > at && (i == n || sNewName < book.Worksheets().Item(i + 1).Name())) {
                step([&] { oSheetSpec.Move(nullptr, &book.Worksheets().Item(i)); });
                break;
            }
        }
    } catch (const std::exception&) {
        // Reported by nobody: the caller sees the sheet's name as it stands.
    }
    // 8
    bDisableEvents = false;
}

// Removes a document after confirmation: its row in the registry and its sheet. A missing registry
// or heading throws to the caller, while a missing row or a refusal returns false with the
// workbook unchanged.
bool clsPelmar::DocumentIsDelete(xl::Worksheet& oWorksheet) {
    xl::Workbook& book = *oWorksheet.Parent();
    // 1
    xl::Worksheet* oSpis = spis::sheetNamed(book, spis::kSpisName, spis::Match::IgnoringCase);
    if (!oSpis) throw vb::Error(vb::errSubscript, QStringLiteral("Нет листа список"));
    xl::FindOptions options;
    options.lookIn = xl::xlValues;
    options.lookAt = xl::xlWhole;
    // Finds a heading as a whole cell value in row 1. It shares options with the search for the
    // sheet name below, so options.what must be set again after the last heading.
    const auto column = [&](const QString& head) {
        options.what = head;
        const xl::Range found = oSpis->Rows(1).Find(options);
        if (found.isNothing()) throw vb::Error(vb::errObjectRequired, QStringLiteral("Нет столбца ") + head);
        return found.Column();
    };
    const int cShee = column(QStringLiteral("Лист"));
    const int cOboz = column(QStringLiteral("Обозначение"));
    const int cNaim = column(QStringLiteral("Наименование"));
    // 2
    options.what = oWorksheet.Name();
    const xl::Range found = oSpis->Columns(cShee).Find(options);
    // A hit in row 1 is the heading itself: a sheet called "Лист" would match it, and without this
    // test the heading row would be deleted.
    if (found.isNothing() || found.Row() == 1) {
        Start::ShowError(QStringLiteral("Строка атрибутов в листе список не найдена"));
        return false;
    }
    // 3
    const int r = found.Row();
    const QString sOboz = VarToText(oSpis->Cells(r, cOboz).Value2(), false);
    const QString sNaim = VarToText(oSpis->Cells(r, cNaim).Value2(), false);
    // 4
    if (Start::ShowError(QStringLiteral("Вы действительно хотите") + vb::vbCrLf + vb::vbCrLf +
                             QStringLiteral("безвозвратно удалить документ") + vb::vbCrLf + vb::vbCrLf + sOboz + u' ' +
                             sNaim + u'?',
                         vb::vbOKCancel) != vb::vbOK)
        return false;
    // 5
    xl::Application* app = book.Application();
    const bool bAlerts = app->DisplayAlerts;
    // Excel would otherwise ask its own question when the sheet is deleted, after the user has
    // already agreed. The earlier setting is put back afterwards, not simply true.
    app->DisplayAlerts = false;
    oSpis->Rows(r).Delete();
    oWorksheet.Delete();
    app->DisplayAlerts = bAlerts;
    return true;
}
