// Waits here: no window refreshes the list of documents on data media; the writer offers it.
#include "core/API.h"
#include "core/Start.h"
#include "core/clsFunc.h"
#include "db/clsDesiDocDB.h"
#include "platform/error/VbError.h"
#include "platform/safe/FileAccess.h"
#include "platform/system/MsgBox.h"
#include "platform/system/System.h"
#include "platform/vb/VbString.h"
#include "writer/clsPelmar.h"
#include <QCoreApplication>
#include <QFileInfo>

namespace {

// Paths may mix both separators, so the later one counts. The result is -1 when there is none, and
// the callers build on that value.
qsizetype lastSeparator(const QString& ffn) {
    return std::max(ffn.lastIndexOf(u'\\'), ffn.lastIndexOf(u'/'));
}

struct VersionTag {
    const char* tag;
    const char* release;
};

// In this order: the first tag found anywhere in the file decides.
const VersionTag kVersionTags[] = {
    {"AC1032", "2023"}, {"AC1027", "2017"}, {"AC1024", "2012"},
    {"AC1021", "2009"}, {"AC1018", "2006"}, {"AC1015", "2002"},
};

} // namespace

// "/a/b/c.dwg" gives "b", and so does "b/c.dwg", because the inner -1 plus 1 starts at the first
// character. An empty path gives an empty name, but a bare file name throws.
QString clsPelmar::LastFolderName(const QString& ffn) {
    if (ffn.isEmpty()) return {};
    const qsizetype cut = lastSeparator(ffn);
    if (cut < 0) throw vb::Error(vb::errInvalidCall, QStringLiteral("В пути нет папки: ") + ffn);
    const QString folder = ffn.left(cut);
    return folder.mid(lastSeparator(folder) + 1);
}

// The closing separator is kept: "/a/b/c.dwg" gives "/a/b/". Without a separator, -1 plus 1 is 0
// and the result is empty.
QString clsPelmar::LastFolderPath(const QString& ffn) {
    return ffn.left(lastSeparator(ffn) + 1);
}

// The whole drawing is read into memory and searched for the tags. A file of another type, or one
// without a listed tag, gives an empty text.
QString clsPelmar::AutoCADVer(const QString& ffn) {
    if (!ffn.endsWith(QStringLiteral(".dwg"), Qt::CaseInsensitive)) return {};
    const QByteArray content = vb::readFile(ffn, vb::FileKind::Drawing);
    for (const VersionTag& v : kVersionTags)
        if (content.contains(v.tag)) return QString::fromLatin1(v.release);
    return {};
}

namespace {

const QString kCr = QStringLiteral("\r");
constexpr int kListRows = 150;
// The list starts at sheet row 3 and takes 150 rows, so it ends at row 152.
constexpr int kListFirstRow = 3;

// The text may hold a line break; UpdateVN splits it there and puts the parts in neighbouring
// rows.
struct ProgramRow {
    const char* extension;
    const char* text;
};

// Drawings get their release from the file itself; every other program by its extension alone.
const ProgramRow kPrograms[] = {
    {".PCBDOC", "AD 2019"},
    {".PCB", "P-CAD"},
    {".DOC", "Word"},
    {".DOCX", "Word"},
    {".DOCM", "Word"},
    {".XLS", "Excel"},
    {".XLSX", "Excel"},
    {".XLSB", "Excel"},
    {".XLSM", "Excel"},
    {".ZIP", "WinZip"},
    {".7Z", "7-Zip"},
    {".STL", "3D-печать"},
    {".STP", "3D-модель\r\nизделия"},
    {".STEP", "3D-модель\r\nизделия"},
};

// A file without extension belongs to no program.
QString programText(const QString& ffn, const QString& name) {
    // The last dot counts, so "a.b.dwg" is a drawing.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0) return {};
    const QString extension = name.mid(dot);
    if (extension.compare(QStringLiteral(".DWG"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("AutoCAD ") + clsPelmar::AutoCADVer(ffn);
    // The extension is compared whole and without case, so ".PCB" does not catch ".PCBDOC" and the
    // order of the table does not matter.
    for (const ProgramRow& p : kPrograms)
        if (extension.compare(QLatin1String(p.extension), Qt::CaseInsensitive) == 0) return QString::fromUtf8(p.text);
    return {};
}

clsDesiDocDB& designationParser() {
    if (!Start::oDesiDocDB)
        throw vb::Error(vb::errObjectRequired, QStringLiteral("Нет базы документов для чтения обозначений"));
    return *Start::oDesiDocDB;
}

// The designation a name begins with, with its change number in parentheses; a file whose key is
// its folder's key is the medium's own document and stays off the list.
QString designationKey(const QString& text, QString* name = nullptr) {
    // The parser fills eight outputs; just the name and the rounded-bracket change number are used
    // here.
    QString product, code, typeOne, typeMulti, naimen, withSpace, izme, izmRnd;
    const QString oboz =
        designationParser().ObozFromString(text, product, code, typeOne, typeMulti, naimen, withSpace, izme, izmRnd);
    if (name) *name = naimen;
    return oboz + izmRnd;
}

// The position of the separator that starts the folder "Тексты" in a workbook path, -1 when the
// path holds none.
qsizetype textsFolderAt(const QString& path) {
    // The same separator must stand on both sides, so a folder that merely begins with this word
    // does not count. Forward slashes are tried over the whole path first.
    for (const QChar sep : {u'/', u'\\'}) {
        const QString folder = sep + QStringLiteral("Тексты") + sep;
        const qsizetype at = path.indexOf(folder, 0, Qt::CaseInsensitive);
        if (at >= 0) return at;
    }
    return -1;
}

// The list in memory: list row k is sheet row k + 2; a row outside the 150 is a list that does
// not fit.
class MediaList {
public:
    // Indexes are 1-based, as on the sheet. The width is the number of the last column the list
    // needs.
    explicit MediaList(int columns) : values_(kListRows, columns) {}
    void put(int row, int column, const xl::Value& value) {
        // The throw comes while the list is still in memory, so a list that is too long leaves the
        // sheet as it was.
        if (row > kListRows)
            throw vb::Error(vb::errSubscript,
                            QStringLiteral("Ведомость длиннее %1 строк и не будет обновлена").arg(kListRows));
        values_(row, column) = value;
    }
    // Each value goes in as it is: texts such as "00000000" stay texts.
    void writeTo(xl::Worksheet& sheet) const {
        // The whole block is written, including cells that were not filled. The change is then
        // reported once for the block instead of cell by cell.
        for (int r = 1; r <= values_.rows(); ++r)
            for (int c = 1; c <= values_.columns(); ++c)
                sheet.setCellValue({r + kListFirstRow - 1, c}, values_(r, c));
        sheet.Application()->contentChanged(
            sheet, xl::Rect{kListFirstRow, 1, kListFirstRow + kListRows - 1, values_.columns()});
    }

private:
    xl::ValueArray values_;
};

// Zero means the heading has not been found; real column numbers start at 1.
struct ListColumns {
    int oboz = 0;
    int naim = 0;
    int prim = 0;
};

// The three columns by their headings in the first row of the used range; nullopt when one is
// missing.
std::optional<ListColumns> listColumnsOf(const xl::Range& used) {
    const QString obozHead = QStringLiteral("Обозначение, имя файла,\nразмер файла (байт), контрольная сумма");
    const xl::ValueArray values = used.Values();
    ListColumns found;
    for (int c = 1; c <= values.columns(); ++c) {
        const QString* text = std::get_if<QString>(&values(1, c));
        // The used range may not start at column A: if it starts at column 2, its third column is
        // sheet column 4.
        const int column = used.Column() + c - 1;
        if (text && *text == obozHead)
            found.oboz = column;
        else if (text && *text == QStringLiteral("Наименование"))
            found.naim = column;
        else if (text && *text == QStringLiteral("Примечание"))
            found.prim = column;
        if (found.oboz && found.naim && found.prim) return found;
    }
    return std::nullopt;
}

} // namespace

// Rebuilds the list of documents on data media from the files in the matching technical folder.
// Checks, questions and the building of the list come first, and the sheet is cleared and written
// at the very end, so an early return or a failure while building leaves it untouched.
void clsPelmar::UpdateVN(xl::Worksheet* oWorksheet) {
    if (!oWorksheet) return;
    try {
        const int sod = StateOfDocument(xl::SheetRef(oWorksheet));
        if (sod != VN_EDIT && sod != VN_FORM) {
            Start::ShowError(QStringLiteral("Загрузите ") +
                             QStringLiteral("Ведомость документов на носителях данных").toLower());
            return;
        }
        // The rows of the list would overwrite the frame of a finished form.
        if (sod == VN_FORM) {
            Start::ShowError(QStringLiteral("Ведомость оформлена и не будет обновлена:") + kCr +
                             QStringLiteral("обновите ведомость в виде для правки"));
            return;
        }

        const QString W = oWorksheet->Parent()->FullName();
        const qsizetype textsAt = textsFolderAt(W);
        if (textsAt < 0) return;
        // For /work/AB/Тексты/X.xlsm this gives /work/AB, and the folder looked for is
        // /work/AB/ТЕХФАЙЛЫ/X*. D then holds the name of the folder that was found.
        const QString P = W.left(textsAt);
        const QString B = FileNameWithoutExtention(W);

        const QString techFolder = sys::findFileCaseBlind(P + QStringLiteral("/ТЕХФАЙЛЫ"));
        QString D;
        const clsFunc& func = mFunc ? *mFunc : Start::oFunc;
        if (techFolder.isEmpty() || !func.DirectoryExists(techFolder + u'/' + B + u'*', D)) {
            Start::ShowError(QStringLiteral("Папка") + RepeatChar(2, kCr) + P + QStringLiteral("/ТЕХФАЙЛЫ/") + B +
                             RepeatChar(2, kCr) + QStringLiteral("не обнаружена") + vb::vbCrLf +
                             QStringLiteral("Ведомость не будет обновлена"));
            return;
        }
        const QString S = techFolder + u'/' + D;

        // FindFiles gets a copy, so S stays intact for the message further down.
        QString folderToList = S;
        QStringList files;
        API::FindFiles(folderToList, QStringLiteral("*"), true, files);
        // This counts on FindFiles leaving one empty entry when nothing is found, since first()
        // needs a list that is not empty.
        if (files.first().isEmpty()) {
            Start::ShowError(QStringLiteral("Файлы в папке") + RepeatChar(2, kCr) + D + RepeatChar(2, kCr) +
                             QStringLiteral("не обнаружены") + RepeatChar(2, kCr) +
                             QStringLiteral("Ведомость не будет обновлена"));
            return;
        }

        QStringList kept;
        QString L;
        QString previousFolder;
        for (const QString& ffn : files) {
            const QString name = FileNameWithExtention(ffn);
            const QString folder = LastFolderName(ffn);
            // Both sides go through the same parser, so differences in the rest of the name do not
            // matter, just the designation and change number.
            if (designationKey(folder).compare(designationKey(name), Qt::CaseInsensitive) == 0) continue;
            kept << ffn;
            const int n = int(kept.size());
            // Two spaces before a one-digit number roughly line it up with two-digit ones in the
            // message.
            const QString number = n < 10 ? QStringLiteral("  ") + QString::number(n) : QString::number(n);
            // Only neighbours are compared, so a folder gets one heading as long as its files
            // follow each other in the list.
            if (folder.compare(previousFolder, Qt::CaseInsensitive) != 0) {
                L += RepeatChar(2, kCr) + folder;
                previousFolder = folder;
            }
            L += kCr + QStringLiteral("   ") + number + u' ' + name;
        }

        QCoreApplication::processEvents();

        if (kept.isEmpty()) {
            Start::ShowError(QStringLiteral("В папке") + vb::vbCrLf + S + vb::vbCrLf +
                             QStringLiteral("файлов для обновления ведомости не обнаружено"));
            return;
        }

        const int answer = Start::ShowError(QStringLiteral("В папке") + vb::vbCrLf + D + RepeatChar(2, kCr) +
                                                QStringLiteral("обнаружены файлы для ведомости в количестве ") +
                                                QString::number(kept.size()) + QStringLiteral(" шт.") + kCr + L +
                                                RepeatChar(2, kCr) + QStringLiteral("Обновить ведомость?"),
                                            vb::vbYesNo);
        if (answer != vb::vbYes) return;

        const xl::Range used = oWorksheet->UsedRange();
        const std::optional<ListColumns> columns = listColumnsOf(used);
        if (!columns) return;
        // The list is exactly as wide as the note column, so the other two columns must lie within
        // that width or their values would have no place.
        if (columns->prim < columns->oboz || columns->prim < columns->naim)
            throw vb::Error(vb::errInvalidCall, QStringLiteral("Столбец «Примечание» стоит левее столбцов "
                                                               "обозначения и наименования"));

        // The list is built whole before the sheet is touched.
        MediaList list(columns->prim);
        // Each new medium adds 2, so the first starts at list row 1. Without name lines its
        // heading takes rows 1 and 2, row 3 stays empty, and the first file takes rows 4 to 6. r
        // is then 7, the gap row, and the next file starts at 8.
        int r = -1;
        QString mediumOboz;
        for (const QString& ffn : kept) {
            const QString name = FileNameWithExtention(ffn);
            const QString program = programText(ffn, name);

            const QString folder = SingleSpaces(LastFolderName(ffn));
            QString oboz = folder;
            QString mediumName;
            // A folder name without a space is taken whole as the designation, and its medium gets
            // no name lines.
            if (folder.contains(u' ')) oboz = designationKey(folder, &mediumName);
            if (oboz.compare(mediumOboz, Qt::CaseInsensitive) != 0) {
                r += 2;
                mediumOboz = oboz;
                QStringList nameLines;
                // A name "A_B" gives three lines: A, B and the fixed closing line.
                if (!mediumName.isEmpty()) nameLines = mediumName.split(u'_') << QStringLiteral("Носитель данных");
                list.put(r, columns->oboz, oboz);
                list.put(r, columns->prim, QStringLiteral("Оптический"));
                list.put(r + 1, columns->prim, QStringLiteral("диск"));
                for (int i = 0; i < nameLines.size(); ++i)
                    list.put(r + i, columns->naim, nameLines[i]);
                r += 1;
                // The heading has two rows anyway, so just the lines beyond two push the files
                // down: with four lines r goes 1, 2, 4, 5 and the first file starts at row 6.
                if (nameLines.size() > 2) r += int(nameLines.size()) - 2;
                r += 1;
            }
            // An empty designation on the first folder equals the empty starting value, so no
            // heading was written and r is still -1. Writing on would address rows outside the
            // list.
            if (r < 1)
                throw vb::Error(vb::errInvalidCall,
                                QStringLiteral("Папка первого носителя не называет его обозначения: ") + folder);

            // A file block does not run over the end of the first sheet.
            if (r == 19)
                r += 3;
            else if (r == 20)
                r += 2;

            ++r;
            list.put(r, columns->oboz, name);
            const QStringList programLines = program.split(vb::vbCrLf, Qt::SkipEmptyParts);
            // At most two program lines fit, beside the file name and the size; the third row of
            // the block is needed for the checksum label.
            for (int i = 0; i < std::min<int>(2, programLines.size()); ++i)
                list.put(r + i, columns->prim, programLines[i]);
            ++r;
            // The size goes in as a number, not as text, and double also holds sizes beyond 32
            // bits.
            list.put(r, columns->oboz, double(QFileInfo(ffn).size()));
            ++r;
            const std::optional<qint32> checksum = mCRC.CalculateFile(ffn);
            // The unsigned cast keeps a minus sign out of the hex text: -1 prints as FFFFFFFF.
            // Small values are padded to eight digits, so 0xAB12 prints as 0000AB12.
            list.put(r, columns->oboz,
                     QStringLiteral("%1").arg(quint32(checksum.value_or(0)), 8, 16, QLatin1Char('0')).toUpper());
            list.put(r, columns->prim, QStringLiteral("CRC32"));
            ++r;
        }

        ExcelSpeedBracket bracket(*this, oWorksheet->Application());
        // The old list may be longer than the new block, so clearing runs to the end of the range
        // in use before the update. Rows 1 and 2 and the columns right of the note column keep
        // their contents.
        const int lastRow = used.Row() + used.RowsCount() - 1;
        if (lastRow >= kListFirstRow)
            oWorksheet->Range(oWorksheet->Cells(kListFirstRow, 1), oWorksheet->Cells(lastRow, columns->prim))
                .ClearContents();
        list.writeTo(*oWorksheet);
        bracket.close();
    } catch (const std::exception& e) {
        ProgramBox(QStringLiteral("UpdateVN") + RepeatChar(2, kCr), e);
    }
}
