// Saving the active document workbook, its file name kept in step with the document's change.
#include "core/Start.h"
#include "core/clsFunc.h"
#include "db/clsDesiDocDB.h"
#include "platform/excel/Application.h"
#include "platform/system/MsgBox.h"
#include "platform/system/System.h"
#include "writer/clsPelmar.h"

#include <QFileInfo>

namespace {

// The program's wait pointer for the length of a save.
class WaitPointer {
public:
    // The destructor puts the pointer back on each way out of the save: the return after a
    // declined replacement and an exception from Save or SaveAs included.
    WaitPointer() { sys::waitPointer(true); }
    ~WaitPointer() { sys::waitPointer(false); }
    // A copy's destructor would end the waiting while the save still runs.
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;
};

} // namespace

// Saves in place, or under a new name if the document's change number is ahead of the file's. fn
// returns the name in use, and false means that nothing was saved or the new file was not found.
// Throws without an active workbook.
bool clsPelmar::SaveActiveDoc(xl::Application* oExcel, const QString& sIzmFromDoc, bool bAutoSave, QString& fn) {
    // 1
    bool result = false;
    fn.clear();
    if (!oExcel || !oExcel->ActiveWorkbook())
        throw vb::Error(vb::errObjectRequired, QStringLiteral("Нет активной книги"));
    xl::Workbook& book = *oExcel->ActiveWorkbook();
    const QString sFolder = book.Path();
    fn = book.Name();
    // 2
    QString sOboz, sNaimen, sIzme;
    bool bNewName = false;
    // A save by hand, or one without the database, skips the comparison and keeps the file's name.
    if (bAutoSave && Start::oDesiDocDB) {
        QString prod, code, typeOne, typeMulti, withSpace, izmRnd;
        sOboz =
            Start::oDesiDocDB->ObozFromString(fn, prod, code, typeOne, typeMulti, sNaimen, withSpace, sIzme, izmRnd);
        // An empty designation, or one equal to the whole file name, leaves no change number to
        // compare, so the book is saved in place.
        if (!sOboz.isEmpty() && sOboz.compare(fn, Qt::CaseInsensitive) != 0) {
            const int nDoc = Start::oFunc.StrToLong(sIzmFromDoc);
            const int nFile = Start::oFunc.StrToLong(sIzme);
            // Document 1 against file 2 is refused, 2 against 2 saves in place, and 3 against 2
            // saves under a new name with "(3)" after the designation.
            if (nDoc < nFile) {
                Start::ShowError(
                    QStringLiteral("Номер изменения в документе меньше\rномера изменения в имени файла: ") +
                    (sIzmFromDoc.isEmpty() ? QStringLiteral("0") : sIzmFromDoc) + QStringLiteral(" < ") + sIzme +
                    QStringLiteral("\r\rДокумент не будет автосохранен"));
                return false;
            }
            bNewName = nDoc > nFile;
        }
    }
    // 3
    const WaitPointer pointer;
    if (!bNewName) {
        // 4: a save that returns has written the file, whether its bytes changed or not
        book.Save();
        result = true;
    } else {
        // 5
        const QString sNewName = sOboz + u'(' + sIzmFromDoc + QStringLiteral(") ") + sNaimen;
        const QString sFull = sFolder + u'/' + sNewName;
        // An existing file is replaced only after a yes; any other answer returns false, with fn
        // still the old name.
        if (QFileInfo::exists(sFull) &&
            Start::ShowError(QStringLiteral("Файл ") + sNewName + QStringLiteral(" уже есть. Заменить его?"),
                             vb::vbYesNo) != vb::vbYes)
            return false;
        book.SaveAs(sFull);
        fn = sNewName;
        QString found, foundFull;
        // The result rests on finding the new file on disk, not on SaveAs having returned.
        result = Start::oFunc.FileExists(sFull, found, foundFull);
    }
    // 6
    if (!result) Start::ShowError(QStringLiteral("Не могу сохранить файл"));
    // 7
    return result;
}
