// Waits here: no window rebuilds the product tree; the writer offers it.
// The product-tree sheet "дерево": the tree gathered from the top specification down through the
// specification sheets, written as one block and linked to the sheets and the registry rows.
#include "core/Start.h"
#include "platform/excel/Application.h"
#include "platform/vb/VbString.h"
#include "writer/RegistrySheets.h"
#include "writer/clsPelmar.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace {

using spis::kSpisName;

// Tells the two kinds of key from SheetNameFromSpis apart. "Рама.xls" and "Рама.XLSM" are
// workbooks; "СП" and "Рама.xls.bak" are not, because the extension has to end the text.
bool isBookKey(const QString& key) {
    return vb::Like(key, QStringLiteral("*.[xX][lL][sS]")) || vb::Like(key, QStringLiteral("*.[xX][lL][sS][bBmMxX]"));
}

// Another project workbook lies in a sibling folder named like it.
QString bookAddress(const QString& key) {
    // For "Рама.xlsx" this gives "../Рама/Рама.xlsx", a path relative to the folder of the linking
    // workbook.
    const qsizetype dot = key.lastIndexOf(u'.');
    return QStringLiteral("../") + key.left(dot) + u'/' + key;
}

// The registry cell of a designation in the "Обозначение" column, by the whole cell, letter
// case ignored.
xl::Range registryCell(xl::Worksheet& oSpis, int cOb, const QString& sOboz) {
    xl::FindOptions options;
    options.what = sOboz;
    options.lookIn = xl::xlValues;
    options.lookAt = xl::xlWhole;
    return oSpis.Columns(cOb).Find(options);
}

} // namespace

// Waits in steps of at most 10 ms and keeps the window alive meanwhile. Events are delivered
// inside the wait, so handlers may run in the middle of the caller's work. With mPauses off it
// returns at once.
void clsPelmar::Pause(int ms) const {
    if (!mPauses || ms <= 0) return;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(std::min<qint64>(10, std::max<qint64>(1, ms - timer.elapsed())));
    }
}

QString clsPelmar::SingleStringAndOneSpace(const QString& sStr) {
    QString s = vb::Trim(sStr);
    if (s.isEmpty()) return s;
    s.replace(u'\r', u' ').replace(u'\n', u' ');
    // One pass is not enough for a long run of blanks: four become two, and the next pass makes
    // one. A CR LF pair has just become two blanks and is reduced here as well.
    while (s.contains(QStringLiteral("  ")))
        s.replace(QStringLiteral("  "), QStringLiteral(" "));
    return s;
}

// Gathers the whole tree in memory first, then clears the sheet "дерево" and writes it in one
// block, and finally goes down the rows to add links and formats. The old tree is thus left alone
// until the walk has ended. mSheet takes oActiveSheet when it is unset and keeps it afterwards.
void clsPelmar::UpdateTree(bool& bDisableEvents, const QString& sFontName, StatusPanel* sbPanel,
                           xl::SheetRef oActiveSheet, const std::function<void()>& imgTreeYellow) {
    // 1
    const QString sPanelSaved = sbPanel ? sbPanel->text() : QString();
    // 2
    if (mSheet.isNothing()) mSheet = oActiveSheet;
    if (mSheet.isNothing()) return;
    xl::Worksheet& current = *mSheet.get();
    xl::Workbook& book = *current.Parent();
    // 3
    bool bSpisEvents = false;
    xl::Worksheet* oSpis = FindSPISOK(book, QString(), false, bSpisEvents);
    if (!oSpis) return; // FindSPISOK has said why
    // 4
    xl::Worksheet* oTree = SheetTree(book);
    if (!oTree) oTree = AddTree(book, bDisableEvents);
    if (!oTree || !oSpis) {
        Start::ShowError(QStringLiteral("Лист 'дерево' не доступен"));
        return;
    }
    // 5
    ExcelSpeedBracket bracket(*this, book.Application());
    try {
        // 6
        PanelText2(sbPanel, QStringLiteral("Поиск верхней спецификации"));
        QString obTop, naTop, shTop;
        xl::ValueArray vSpis;
        int cFl = 0, cSh = 0, cOb = 0;
        TopSpecObozNaim(*oSpis, obTop, naTop, book.Name(), shTop, vSpis, cFl, cSh, cOb);
        // 7
        TreeWalk walk;
        walk.table.assign(kTreeRows, std::array<QString, kTreeLevels>{});
        // The first table row holds the top specification's text in its first column. The top
        // sheet is also the first entry of the path, so a specification that lists it again is
        // recognised as a loop.
        walk.table[0][0] = obTop + u' ' + SingleStringAndOneSpace(naTop);
        walk.nRow = 1;
        walk.path.push_back(shTop);
        // 8
        PanelText2(sbPanel, QStringLiteral("Сбор данных..."));
        ObNaToTree(book, shTop, walk, 1, vSpis, cFl, cSh, cOb, sFontName, sbPanel);
        // A cut tree is reported but still written, with the rows that were gathered.
        if (walk.bCut)
            Start::ShowError(QStringLiteral("Дерево изделия показано не полностью: больше %1 уровней, больше %2 "
                                            "строк или спецификация, входящая сама в себя")
                                 .arg(kTreeLevels)
                                 .arg(kTreeRows));
        // 9
        if (imgTreeYellow) imgTreeYellow();
        // 10
        PanelText2(sbPanel, QStringLiteral("Обновление..."));
        bDisableEvents = true;
        // 11
        oTree->Cells().Clear();
        oTree->Cells().setRowHeight(20);
        // The value array counts from 1 and the table from 0, hence the + 1 on both indexes. Empty
        // entries are not copied, so their cells stay blank instead of holding empty texts.
        xl::ValueArray block(kTreeRows, kTreeLevels);
        for (int r = 0; r < kTreeRows; ++r)
            for (int c = 0; c < kTreeLevels; ++c)
                if (!walk.table[r][c].isEmpty()) block(r + 1, c + 1) = walk.table[r][c];
        oTree->Cells(1, 1).Resize(kTreeRows, kTreeLevels).setValues(block);
        // 12
        xl::Range a1 = oTree->Cells(1, 1);
        SetHyperlinkHead(a1, mFontName, {}, SheetSubAddress(shTop), walk.table[0][0]);
        // The top designation is the text before the first blank: "АБВ.00 Рама" is looked up as
        // "АБВ.00". Its registry row is needed both as link target and as source of the format, so
        // a missing one ends the update.
        const xl::Range topCell = registryCell(*oSpis, cOb, walk.table[0][0].section(u' ', 0, 0));
        if (topCell.isNothing())
            throw vb::Error(
                vb::errObjectRequired,
                QStringLiteral("Нет строки \"%1\" в листе список").arg(walk.table[0][0].section(u' ', 0, 0)));
        SetHyperlinkHead(a1.Offset(0, 1), mFontName, {}, kSpisName + u'!' + topCell.Address(), kSpisName);
        FormatCopy(topCell, a1);
        // 13
        QString sProgress;
        for (int r = 2; r <= kTreeRows; ++r) {
            const auto& row = walk.table[r - 1];
            // In each row below the first, the key stands in the first filled column and the text
            // one column to its right. An empty row runs c past kTreeLevels and ends the loop,
            // which works because rows are filled without gaps. The limit also keeps row[c] inside
            // the table.
            int c = 1;
            while (c <= kTreeLevels && row[c - 1].isEmpty())
                ++c;
            if (c >= kTreeLevels) break;
            // The key served to carry the link target up to this point and is removed from the
            // sheet. What stays visible is the indented text and the link cell to the right of it.
            oTree->Cells(r, c).setValue(xl::Value());
            const QString& key = row[c - 1];
            const QString& sText = row[c];
            sProgress += u'|';
            if (sbPanel) PanelText2(sbPanel, QStringLiteral("Обновление... ") + sProgress);
            xl::Range textCell = oTree->Cells(r, c + 1);
            QString sBase, sIsp, sDocCode;
            BaseOboz(sText, sBase, sIsp, sDocCode);
            const xl::Range regCell = registryCell(*oSpis, cOb, sBase);
            // An entry from another workbook links to that workbook's registry sheet and may lack
            // a row here. An entry of this workbook must have one, since its second link points at
            // the registry cell.
            if (isBookKey(key)) {
                const QString address = bookAddress(key);
                SetHyperlinkHead(textCell, mFontName, address, SheetSubAddress(kSpisName), sText);
                SetHyperlinkHead(textCell.Offset(0, 1), mFontName, address, SheetSubAddress(kSpisName), key);
            } else {
                if (regCell.isNothing())
                    throw vb::Error(vb::errObjectRequired,
                                    QStringLiteral("Нет строки \"%1\" в листе список").arg(sBase));
                SetHyperlinkHead(textCell, mFontName, {}, SheetSubAddress(key), sText);
                SetHyperlinkHead(textCell.Offset(0, 1), mFontName, {}, kSpisName + u'!' + regCell.Address(), kSpisName);
            }
            // The format is copied after the links are made, because adding a link changes the
            // cell's font.
            FormatCopy(regCell, textCell);
        }
        // 14
        oTree->Columns().AutoFit();
        oTree->Rows().AutoFit();
        // 15
        oTree->Activate();
        xl::Window window = book.Window();
        // Window settings apply to the sheet shown, so the tree has to be activated first. An old
        // freeze is released before the split is set; splitting after row 1 and freezing again
        // keeps the top product in view while scrolling.
        window.setDisplayGridlines(false);
        window.setFreezePanes(false);
        window.setSplitColumn(0);
        window.setSplitRow(1);
        window.setFreezePanes(true);
        oTree->Cells(1, 1).Select();
        // 16
        bracket.close();
        // 17
        current.Activate();
        // 18
        if (!imgTreeYellow) {
            // Without the callback, the panel is the sign that the work is done. The pause leaves
            // the message readable before the saved text is put back below.
            PanelText2(sbPanel, QStringLiteral("Дерево обновлено."));
            Pause(1000);
        }
    } catch (const std::exception& e) {
        ProgramBox(QStringLiteral("UpdateTree:") + RepeatChar(2, vb::vbCrLf), e);
        SkipFailing([&] { current.Activate(); });
        bracket.closeQuietly();
    }
    // 19: window updates are not locked on this platform
    if (sbPanel) sbPanel->setText(sPanelSaved);
    // Reached after success and after a caught failure alike, so the flag raised before the sheet
    // was cleared is lowered in both cases.
    bDisableEvents = false;
}

// Walks one specification sheet from top to bottom and goes into each entry before the next, so
// children stand directly under their parent in the table. nLevel is 1 for the top sheet, and M is
// the table column, counted from 1, for the texts of its entries. Errors are caught on each level,
// so one unreadable sheet does not end the walk of its parent.
void clsPelmar::ObNaToTree(xl::Workbook& oBook, const QString& sSheetName, TreeWalk& walk, int nLevel,
                           const xl::ValueArray& vSpis, int cFl, int cSh, int cOb, const QString& sFontName,
                           StatusPanel* sbPanel) {
    QString sPanelSaved;
    try {
        // 1
        const int M = nLevel + 1;
        // 2
        xl::Worksheet* oSheet = SheetByName(oBook, sSheetName);
        // The recursion also arrives here with keys that are workbook file names. No sheet of that
        // name is found, so another workbook becomes a leaf of the tree.
        if (!oSheet) return;
        // 3
        if (sbPanel) sPanelSaved = sbPanel->text();
        // 4
        const xl::ValueArray v = ContentValues(*oSheet);
        if (v.rows() == 0) return;
        // 5
        int cOboz = 0, cNaim = 0, cKol = 0;
        const auto readHeads = [&](int r, const QString& sKol) {
            for (int c = 1; c <= v.columns() && !(cOboz && cNaim && cKol); ++c) {
                const QString head = VarToText(v(r, c), true);
                if (head == QStringLiteral("Обозначение")) cOboz = c;
                if (head == QStringLiteral("Наименование")) cNaim = c;
                if (head == sKol) cKol = c;
            }
        };
        readHeads(1, QStringLiteral("Кол."));
        // A second table layout has its headings in row 3 with a different quantity heading. It is
        // tried when row 1 has neither a designation nor a name column. A sheet that fits neither
        // layout is not a specification and adds no children.
        if (!cOboz && !cNaim && v.rows() >= 3) readHeads(3, QStringLiteral("Кол. на исполн."));
        if (!cOboz || !cNaim || !cKol) return;
        // 6
        QString sProgress;
        int r = 2;
        while (r <= v.rows()) {
            // r is moved on before any of the continue statements can run, otherwise a skipped row
            // would be read forever. Step 6.6 may move it further.
            const int rThis = r;
            r = rThis + 1;
            // 6.1
            const QString sOboz = VarToText(v(rThis, cOboz), true);
            if (sOboz.isEmpty()) continue;
            // 6.2
            const QString key = SheetNameFromSpis(oBook.Name(), sOboz, vSpis, cFl, cSh, cOb);
            if (key.isEmpty()) continue;
            // 6.3
            if (InTreePath(walk, M - 1, key)) continue;
            // 6.4
            const bool bBook = isBookKey(key);
            // The walk also changes the specification sheets: the designation cell becomes a link
            // to the sheet, or to the registry of the other workbook.
            SetHyperlinkOboz(oSheet->Cells(rThis, cOboz), bBook ? bookAddress(key) : QString(),
                             bBook ? SheetSubAddress(kSpisName) : SheetSubAddress(key), sOboz);
            // 6.5
            sProgress += u'|';
            if (sbPanel) PanelText2(sbPanel, sPanelSaved + u' ' + sProgress);
            Pause(50);
            // 6.6
            QString sNaim = VarToText(v(rThis, cNaim), true);
            // A long name runs over several rows. Rows below that have a name but no quantity are
            // joined to it: "Плита" with quantity 2 in row 5, then "верхняя" without one in row 6
            // and a blank row 7, give "Плита верхняя", and reading goes on at row 7.
            for (int k = rThis + 1; k <= v.rows(); ++k) {
                const QString next = VarToText(v(k, cNaim), true);
                if (next.isEmpty() || !VarToText(v(k, cKol), true).isEmpty()) {
                    r = k;
                    break;
                }
                sNaim += u' ' + next;
            }
            // 6.7
            sNaim = SingleStringAndOneSpace(sNaim);
            // 6.8: the table has room for kTreeLevels levels and kTreeRows rows, and a sheet on the
            // path from the top would be walked without end
            if (M > kTreeLevels || walk.nRow >= kTreeRows ||
                std::find(walk.path.begin(), walk.path.end(), key) != walk.path.end()) {
                // The entry is left out with its whole branch, but the remaining rows of this
                // sheet are still read. UpdateTree turns the flag into a message.
                walk.bCut = true;
                continue;
            }
            ++walk.nRow;
            // nRow counts rows from 1, so the new row has index nRow - 1. For entries of the top
            // sheet M is 2: the key goes to index 0 and the text to index 1. This is the layout
            // UpdateTree reads back.
            walk.table[walk.nRow - 1][M - 2] = key;
            walk.table[walk.nRow - 1][M - 1] = sOboz + u' ' + sNaim;
            // 6.9
            walk.path.push_back(key);
            // The panel is not passed down, so the progress bars count entries of the top sheet.
            // The call catches its own errors, which keeps the push and pop of the path in step.
            ObNaToTree(oBook, key, walk, M, vSpis, cFl, cSh, cOb, sFontName, nullptr);
            walk.path.pop_back();
        }
        // 7
        if (sbPanel) sbPanel->setText(sPanelSaved);
    } catch (const std::exception& e) {
        ProgramBox(QStringLiteral("ObNaToTree:") + RepeatChar(2, vb::vbCrLf), e);
    }
}

// Looks through one column of the whole table, not just the path to the current sheet. Since that
// column holds the keys of one level, a sheet used by two specifications on the same level appears
// once, under the first. Loops across levels are caught by walk.path instead. Empty table entries
// equal an empty key, so the caller has to drop empty keys first.
bool clsPelmar::InTreePath(const TreeWalk& walk, int nCol, const QString& sKey) {
    if (nCol < 1 || nCol > kTreeLevels) return false;
    for (const auto& row : walk.table)
        if (row[nCol - 1] == sKey) return true;
    return false;
}

void clsPelmar::FormatCopy(const xl::Range& oSource, const xl::Range& oTarget) const {
    // A missing range on either side is accepted quietly. UpdateTree relies on this for entries of
    // other workbooks that have no row in the registry.
    if (oSource.isNothing() || oTarget.isNothing()) return;
    try {
        const xl::Font from = oSource.Font();
        xl::Font to = oTarget.Font();
        to.setUnderline(from.Underline().value_or(xl::xlUnderlineStyleNone));
        to.setBold(from.Bold().value_or(false));
        to.setColor(from.Color().value_or(0));
        to.setSize(from.Size().value());
        const xl::Interior fill = oSource.Interior();
        xl::Interior target = oTarget.Interior();
        target.setPattern(fill.Pattern().value_or(xl::xlPatternNone));
        target.setPatternColorIndex(fill.PatternColorIndex().value_or(xl::xlAutomatic));
        target.setColor(fill.Color().value_or(xl::kWhite));
        target.setTintAndShade(fill.TintAndShade().value_or(0));
        target.setPatternTintAndShade(fill.PatternTintAndShade().value_or(0));
        xl::Border borders = oTarget.Borders();
        // Borders are not taken from the source: the target gets a thin continuous frame whatever
        // the registry cell has.
        borders.setLineStyle(xl::xlContinuous);
        borders.setColorIndex(0);
        borders.setWeight(xl::xlThin);
    } catch (const std::exception& e) {
        ProgramBox(QStringLiteral("FormatCopy:") + RepeatChar(2, vb::vbCrLf), e);
    }
}
