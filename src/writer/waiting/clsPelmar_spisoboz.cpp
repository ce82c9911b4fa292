// Waits here: no window edits the registry sheet; the writer offers its look-ups.
// Designation look-ups in the registry sheet "список": the documents of a workbook, one document's
// designation and name, the sheet or workbook that holds a designation, and the top specification.
#include "core/Start.h"
#include "core/clsFunc.h"
#include "platform/excel/Workbook.h"
#include "platform/vb/VbClock.h"
#include "platform/vb/VbString.h"
#include "writer/RegistrySheets.h"
#include "writer/SpisColumns.h"
#include "writer/clsPelmar.h"

#include <QSet>

namespace {

using spis::kSpisName;

// The first cell of a registry column (or row 1) whose whole text is sWhat, letter case ignored.
xl::Range findWhole(const xl::Range& area, const QString& sWhat) {
    xl::FindOptions options;
    options.what = sWhat;
    options.lookIn = xl::xlValues;
    options.lookAt = xl::xlWhole;
    return area.Find(options);
}

} // namespace

// Returns one line, designation, blank and name, for each registry row whose "Файл" text equals
// the workbook's file name, case ignored. When no row matches, the list is not empty: it holds n +
// 1 empty strings, so a registry of 5 rows gives 6 of them, and a caller cannot test isEmpty() to
// learn that the workbook has no documents. A failure is shown in a message box and gives a truly
// empty list.
QStringList clsPelmar::ListObozNaimFromSpis(xl::Workbook& oActWkBk) {
    try {
        // 1
        const QString fn = FileNameWithExtention(oActWkBk.FullName());
        // 2
        xl::Worksheet* oSpis = SheetByName(oActWkBk, kSpisName);
        if (!oSpis) throw vb::Error(vb::errSubscript, QStringLiteral("Нет листа список"));
        const xl::ValueArray v = ContentValues(*oSpis);
        const int n = v.rows();
        // 3
        int cFile = 0, cOboz = 0, cNaim = 0;
        // The scan ends as soon as all three columns are known. A heading that repeats before that
        // point overwrites the earlier column number.
        for (int c = 1; c <= v.columns() && !(cFile && cOboz && cNaim); ++c) {
            const QString head = VarToText(v(1, c), false);
            if (head == QStringLiteral("Файл")) cFile = c;
            if (head == QStringLiteral("Обозначение")) cOboz = c;
            if (head == QStringLiteral("Наименование")) cNaim = c;
        }
        // A missing column is reported when a row needs it, not up front. A registry with just its
        // heading row therefore raises no error, and a missing "Наименование" goes unnoticed until
        // a row of this workbook is met.
        const auto at = [&](int r, int c, const char* head) {
            if (c == 0)
                throw vb::Error(vb::errSubscript, QStringLiteral("Нет столбца \"%1\"").arg(QString::fromUtf8(head)));
            return VarToText(v(r, c), false);
        };
        // 4
        QStringList result;
        // 5
        for (int r = 2; r <= n; ++r) {
            // The full file name counts here, extension included, so "Рама.xls" and "Рама.xlsm"
            // are different workbooks. SheetNameFromSpis and TopSpecObozNaim compare names cut by
            // BookFileName, where those two are the same.
            const QString file = at(r, cFile, "Файл");
            if (file.isEmpty() || file.compare(fn, Qt::CaseInsensitive) != 0) continue;
            result << at(r, cOboz, "Обозначение") + u' ' + at(r, cNaim, "Наименование");
        }
        // 6
        if (result.isEmpty())
            for (int i = 0; i <= n; ++i)
                result << QString();
        return result;
    } catch (const std::exception& e) {
        ProgramBox(QStringLiteral("ListObozNaimFromSpis: "), e);
        return {};
    }
}

// Takes the sheet's name as the designation and looks up the row with that name in the "Лист"
// column to get the document's name. sNaim is written when such a row is found; otherwise it keeps
// what the caller passed in, and that value goes into the returned text. With the two flags set,
// the same row is also stamped with today's date.
QString clsPelmar::ObozNaimFromSpis(xl::Worksheet* oSheetDoc, QString& sObozIzmRnd, QString& sNaim,
                                    bool bDesiDateUpdate, bool bChecDateUpdate) {
    // Every failing statement is passed over.
    // 1
    QString result;
    sObozIzmRnd.clear();
    // 2
    if (!oSheetDoc) return result;
    // 3: the registry of the document's own workbook, whichever is active
    xl::Worksheet* oSpis = SheetByName(*oSheetDoc->Parent(), kSpisName);
    // Both early exits come before the sheet name is stored, so without a document sheet or a
    // registry the result and sObozIzmRnd are both empty, and no "(-)" is added.
    if (!oSpis) return result;
    // 4
    sObozIzmRnd = oSheetDoc->Name();
    // 5
    SkipFailing([&] {
        ColumnsFromSPIS(*oSpis, mSpisColumns);
        const int cShee = mSpisColumns[spis::Shee];
        if (cShee <= 0) return;
        // The array's row number r is used further down as the sheet row for the date cells, so
        // the array has to begin at cell A1 of the registry.
        const xl::ValueArray v = ContentValues(*oSpis);
        // 6
        for (int r = 2; r <= v.rows(); ++r) {
            if (VarToText(v(r, cShee), true).compare(sObozIzmRnd, Qt::CaseInsensitive) != 0) continue;
            const int cNaim = mSpisColumns[spis::Naim];
            // The name and the two dates are each wrapped separately: a name that cannot be read
            // must not keep the dates from being written.
            SkipFailing([&] { sNaim = Start::oFunc.SingleString(VarToText(v(r, cNaim), true)); });
            // The date goes into the cell as text with a two-digit year, so 5 March 2024 becomes
            // "05.03.24".
            const QString today = vb::Date().toString(QStringLiteral("dd.MM.yy"));
            if (bDesiDateUpdate && mSpisColumns[spis::Desd] > 0)
                SkipFailing([&] { oSpis->Cells(r, mSpisColumns[spis::Desd]).setValue(today); });
            if (bChecDateUpdate && mSpisColumns[spis::Ched] > 0)
                SkipFailing([&] { oSpis->Cells(r, mSpisColumns[spis::Ched]).setValue(today); });
            // The first matching row ends the search. A second row for the same sheet name is
            // neither read nor stamped.
            break;
        }
    });
    // 7
    result = Start::oFunc.SingleString(sObozIzmRnd + u' ' + sNaim);
    // 8
    if (!vb::Like(sObozIzmRnd, QStringLiteral("*(*)"))) sObozIzmRnd += QStringLiteral("(-)");
    // The result was composed before the mark was added, so the two outputs differ. For a sheet
    // "АБВ.01" the returned text starts with "АБВ.01" while sObozIzmRnd becomes "АБВ.01(-)". A
    // sheet "АБВ.01(2)" already ends in brackets and stays as it is.
    return result;
}

// Searches the registry for the exact designation first and for the base designation second, then
// returns the sheet of oBookPj named in the "Лист" cell of the row found. The caller may supply
// the base in sBazeOboz; when that is empty it is derived from sOboz.
xl::Worksheet* clsPelmar::SheetSpecByOboz(xl::Workbook& oBookPj, const QString& sOboz, const QString& sBazeOboz,
                                          const QString& sFontName, bool bFontItalic) {
    // Any failure ends the look-up silently with no sheet.
    try {
        // 1
        bool bDisableEvents = false;
        xl::Worksheet* oSpis = FindSPISOK(oBookPj, sFontName, bFontItalic, bDisableEvents);
        if (!oSpis) return nullptr;
        // 2
        const xl::Range head = oSpis->Rows(1);
        const xl::Range oShee = findWhole(head, QStringLiteral("Лист"));
        const xl::Range oOboz = findWhole(head, QStringLiteral("Обозначение"));
        if (oShee.isNothing() || oOboz.isNothing()) return nullptr;
        // The search covers the whole column with its heading cell. That is why a hit in row 1 is
        // refused below: a designation equal to the heading text would land there and read the
        // word "Лист" as a sheet name.
        const xl::Range column = oSpis->Columns(oOboz.Column());
        // 3
        xl::Range found = findWhole(column, sOboz);
        // 4
        if (found.isNothing()) {
            // The base is tried after the exact designation has failed, so a row of its own wins
            // over the row of the base. An empty base is not searched for.
            QString sBase = sBazeOboz;
            if (sBase.isEmpty()) {
                QString base, isp, code;
                sBase = BaseOboz(sOboz, base, isp, code);
            }
            if (!sBase.isEmpty()) found = findWhole(column, sBase);
        }
        // 5
        if (found.isNothing() || found.Row() == 1) return nullptr;
        const QString sShee = VarToText(oSpis->Cells(found.Row(), oShee.Column()).Value2(), false);
        if (sShee.isEmpty()) return nullptr;
        return oBookPj.Worksheets().find(sShee);
    } catch (const std::exception&) {
        // A look-up that cannot be made finds nothing; the caller goes on without the sheet.
        return nullptr;
    }
}

// Returns one of two kinds of key: the sheet name when the row belongs to sBookName, or the row's
// file name when it belongs to another workbook. If the row says "Рама.xls" and "СП", a call for
// "Рама.xlsm" gives "СП" and a call for "Блок.xls" gives "Рама.xls". ObNaToTree tells the two
// apart with isBookKey. The three column numbers must be valid, as they are used without a check.
QString clsPelmar::SheetNameFromSpis(const QString& sBookName, const QString& sOboz, const xl::ValueArray& vSpis,
                                     int cFl, int cSh, int cOb) {
    try {
        // 1
        const QString sBook = BookFileName(sBookName);
        QString sKey = sOboz;
        for (int pass = 1; pass <= 2; ++pass) {
            // 2
            QString result;
            for (int r = 2; r <= vSpis.rows(); ++r) {
                // Designations are compared with letter case, unlike the file names below, and the
                // first equal row decides. If its cell is blank the result is empty, which leads
                // to the second pass just as a missing row does.
                if (VarToText(vSpis(r, cOb), true) != sKey) continue;
                const QString file = VarToText(vSpis(r, cFl), true);
                result =
                    BookFileName(file).compare(sBook, Qt::CaseInsensitive) == 0 ? VarToText(vSpis(r, cSh), true) : file;
                break;
            }
            // 3
            if (!result.isEmpty() || pass == 2) return result;
            // 4
            QString base, isp, code;
            // The second pass repeats the search with the base designation, so a variant without a
            // row of its own is led to the sheet of its base document.
            sKey = BaseOboz(sKey, base, isp, code);
        }
        return {};
    } catch (const std::exception& e) {
        ProgramBox(QStringLiteral("SheetNameFromSpis:") + RepeatChar(2, vb::vbCrLf), e);
        return {};
    }
}

// Cuts the text right after the last ".xls", so "Рама.xls", "Рама.xlsx" and "Рама.XLSM" compare as
// one workbook once letter case is ignored. Anything that follows the extension is dropped as
// well.
QString clsPelmar::BookFileName(const QString& sFileName) {
    // A name without ".xls" stays whole: cut short, "Блок" and "Блокнот" would be one workbook.
    const qsizetype p = sFileName.lastIndexOf(QStringLiteral(".xls"), -1, Qt::CaseInsensitive);
    return p < 0 ? sFileName : sFileName.left(p + 4);
}

// Tries four rules in turn on the rows of workbook fn and stops at the first that yields both a
// designation and a name. vSpis and the three column numbers are outputs too: UpdateTree hands
// them on to ObNaToTree, so the registry is read once. The column numbers must be 0 on entry,
// because 0 is how a missing heading is recognised.
void clsPelmar::TopSpecObozNaim(xl::Worksheet& oSh, QString& obTopSP, QString& naTopSP, const QString& fn,
                                QString& shTopSP, xl::ValueArray& vSpis, int& cFl, int& cSh, int& cOb) {
    try {
        // 1
        const QString sBook = BookFileName(fn);
        obTopSP.clear();
        naTopSP.clear();
        shTopSP.clear();
        vSpis = ContentValues(oSh);
        // 2
        int cNa = 0, cPerv = 0;
        for (int c = 1; c <= vSpis.columns(); ++c) {
            const QString head = VarToText(vSpis(1, c), true);
            if (head.isEmpty()) continue;
            if (head == QStringLiteral("Файл"))
                cFl = c;
            else if (head == QStringLiteral("Лист"))
                cSh = c;
            else if (head == QStringLiteral("Обозначение"))
                cOb = c;
            else if (head == QStringLiteral("Наименование"))
                cNa = c;
            else if (head.startsWith(QStringLiteral("Перв")))
                cPerv = c;
        }
        // 3
        const std::pair<int, const char*> needed[] = {
            {cFl, "'Файл'"}, {cSh, "'Лист'"}, {cOb, "'Обозначение'"}, {cNa, "'Наименование'"}, {cPerv, "'ПервПримен'"}};
        for (const auto& [c, name] : needed)
            if (c == 0) {
                Start::ShowError(QStringLiteral("Не найден столбец ") + QString::fromUtf8(name));
                return;
            }
        const int nLast = vSpis.rows();
        const auto text = [&](int r, int c) { return VarToText(vSpis(r, c), true); };
        // Row numbers are gathered in rising order, so the reverse loops below run from the bottom
        // of the registry upwards and the last rule runs from the top down.
        std::vector<int> bookRows;
        for (int r = 2; r <= nLast; ++r)
            if (BookFileName(text(r, cFl)).compare(sBook, Qt::CaseInsensitive) == 0) bookRows.push_back(r);
        // 4: false when the rule must end
        const auto take = [&](int r, const QString& naim) {
            // A second candidate makes the rule ambiguous: both texts are cleared and the loop
            // ends, so found() fails and the next rule gets its turn. With candidates in rows 9
            // and 4, row 9 is taken first and row 4 wipes it.
            if (!obTopSP.isEmpty() || !naTopSP.isEmpty()) {
                obTopSP.clear();
                naTopSP.clear();
                return false;
            }
            shTopSP = text(r, cSh);
            obTopSP = text(r, cOb);
            naTopSP = naim;
            return true;
        };
        const auto found = [&] { return !obTopSP.isEmpty() && !naTopSP.isEmpty(); };
        // 5: the designations of every workbook, cut before the first blank, found in one set
        QSet<QString> designations;
        for (int r = 2; r <= nLast; ++r)
            designations.insert(text(r, cOb).section(u' ', 0, 0).toLower());
        for (auto it = bookRows.rbegin(); it != bookRows.rend(); ++it) {
            const QString perv = text(*it, cPerv);
            // A row is a candidate when its "Перв…" cell names a designation that the registry
            // does not hold. If "АБВ.01" was first used in "АБВ.00" and "АБВ.00" has a row,
            // "АБВ.01" is not the top. Both sides are lowered, which makes the set look-up ignore
            // letter case.
            if (perv.isEmpty() || designations.contains(perv.toLower())) continue;
            if (!take(*it, clsAttDoc::SingleLine(text(*it, cNa)))) break;
        }
        // 6
        if (found()) return;
        // 7
        for (auto it = bookRows.rbegin(); it != bookRows.rend(); ++it) {
            const QString oboz = text(*it, cOb);
            // The second rule takes rows that name no first use at all. A designation with a blank
            // is passed over unless it contains П followed by O, which the pattern accepts as the
            // Latin or the Cyrillic letter.
            if (!text(*it, cPerv).isEmpty() || oboz.isEmpty()) continue;
            if (oboz.contains(u' ') && !vb::Like(oboz, QStringLiteral("*П[OО]*"))) continue;
            if (!take(*it, text(*it, cNa))) break;
        }
        if (found()) return;
        // 8
        const qsizetype dot = sBook.lastIndexOf(u'.');
        // The third rule needs the workbook name without its extension, and a part cut off at "__"
        // as well: "Рама__2.xls" gives "Рама". The two limits of 1 keep sBase from becoming empty,
        // since every name contains the empty text.
        if (dot < 1) return;
        QString sBase = sBook.left(dot);
        const qsizetype twin = sBase.lastIndexOf(QStringLiteral("__"));
        if (twin >= 1) sBase = sBase.left(twin);
        for (auto it = bookRows.rbegin(); it != bookRows.rend(); ++it) {
            const QString oboz = text(*it, cOb);
            // Here the lowest matching row is taken without asking whether others match too, hence
            // the break after the first one.
            if (!text(*it, cNa).contains(sBase, Qt::CaseInsensitive) || oboz.isEmpty() || oboz.contains(u' ')) continue;
            take(*it, text(*it, cNa));
            break;
        }
        if (found()) return;
        // 9
        for (int r : bookRows) {
            const QString oboz = text(r, cOb);
            // The last rule relies on formatting: the first row from the top with a bold
            // designation and no blank in it. A cell of mixed weight reports no value and counts
            // as not bold.
            if (oboz.isEmpty() || oboz.contains(u' ') || !oSh.Cells(r, cOb).Font().Bold().value_or(false)) continue;
            take(r, text(r, cNa));
            return;
        }
    } catch (const std::exception& e) {
        ProgramBox(QStringLiteral("TopSpecObozNaim: "), e);
    }
}
