/*
 * Checks that what a workbook holds survives being written to .xlsx and read back. Each builder
 * function fills a new workbook with one area of content, such as values, borders or page setup,
 * and kFeatures lists the builders as parameters of a single test. That test takes a dump() of the
 * workbook before saving and compares it with the dump after a normal and after a read-only open.
 * It also checks that writing twice gives the same bytes. The clock is fixed for the run, because
 * file content may depend on the time.
 */
#include "platform/excel/XlsxFile.h"
#include "platform/excel/xl.h"
#include "platform/vb/VbClock.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace xl;

namespace {

// An unreadable file gives empty bytes, so two missing files would compare equal; the test has to
// prove separately that its files exist.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One case of the round trip. The name ends up in the test's name, so it must be unique and made
// of letters, digits or underscores. The folder passed to build is the one the workbook is saved
// in, for builders that need files of their own.
struct Feature {
    const char* name;
    std::function<void(Workbook&, const QString& folder)> build;
};

void values(Workbook& b, const QString&) {
    Worksheet& s = *b.ActiveSheet();
    s.Range("A1").setValue(1.25);
    s.Range("A2").setValue(QStringLiteral("текст\nв две строки"));
    s.Range("A3").setValue(true);
    s.Range("A4").setValue(ErrorValue::NA);
    // The serial number 45363 is 12 March 2024, a date only through its type and format: in the
    // file it is a plain number.
    s.Range("B1").setNumberFormat("dd.mm.yy");
    s.Range("B1").setValue(DateValue{45363});
    s.Range("B2").setFormula("=A1*2");
    s.Range("B3").setFormula("=CONCATENATE(\"№\",A1)");
    s.Range("C1").setValue(QStringLiteral("Rн2"));
    // Characters counts from 1, so (3, 1) is the "2" of "Rн2". One cell then holds text in two
    // fonts.
    s.Range("C1").Characters(3, 1).Font().setSubscript(true);
    // The text format is set before the value: in Excel "00" entered into a cell of General format
    // would become the number 0.
    s.Range("C2").setNumberFormat("@");
    s.Range("C2").setValue(QStringLiteral("00"));
    s.Range("C3").setValue(QStringLiteral("12.03.2024"));
    s.Range("C4").setFormula("=A1>1");
    // B4 is empty and counts as 0, so the result is a division error, which has to be kept along
    // with the formula.
    s.Range("C5").setFormula("=B4/0");
}

void texts(Workbook& b, const QString&) {
    Worksheet& s = *b.ActiveSheet();
    // Spaces at the edges of a text are easily lost in XML, and the signs in the next cell have to
    // be escaped there.
    s.Range("A1").setValue(QStringLiteral("  с пробелами по краям "));
    s.Range("A2").setValue(QStringLiteral("<знаки> & \"кавычки\" 'и' ;"));
    // The same text in many cells is one entry of the file's table.
    s.Range("B1:B40").setValue(QStringLiteral("повтор"));
    s.Range("C1").setValue(QStringLiteral("R1 жирный, x2 степень"));
    // (1, 2) covers "R1" and (4, 6) covers the word "жирный", so the text breaks into several
    // runs, with plain ones between them.
    s.Range("C1").Characters(1, 2).Font().setBold(true);
    s.Range("C1").Characters(15, 1).Font().setSuperscript(true);
    s.Range("C1").Characters(4, 6).Font().setUnderline(xlUnderlineStyleDouble);
    s.Range("C1").Characters(4, 6).Font().setColor(0x0000FF);
    // The same characters as in C1 with other fonts. A table of shared texts that looked at the
    // characters alone would give both cells the same formatting.
    s.Range("C2").setValue(QStringLiteral("R1 жирный, x2 степень"));
    s.Range("C2").Characters(1, 2).Font().setBold(true);
    // Numbers that show lost precision: a fraction with no exact binary form, a very small value
    // and one with 15 significant digits.
    s.Range("D1").setValue(-0.1);
    s.Range("D2").setValue(1e-300);
    s.Range("D3").setValue(123456789012345.0);
    s.Range("D4").setValue(false);
    s.Range("D5").setValue(ErrorValue::Div0);
    // A formula whose result is an empty text, which is not the same as an empty cell. The next
    // one has a Boolean result, FALSE.
    s.Range("D6").setFormula("=\"\"");
    s.Range("D7").setFormula("=D4");
}

void formats(Workbook& b, const QString&) {
    // Cells in the default font keep it under another Normal font.
    b.setNormalFont(QStringLiteral("Courier New"), 10);
    Worksheet& s = *b.ActiveSheet();
    Range r = s.Range("A1:C3");
    r.setValue(7.0);
    // Name and size go to the whole block first; the lines after it change one property of a cell
    // at a time, so the cells need formats that differ in little.
    r.Font().setName("Arial");
    r.Font().setSize(14);
    s.Range("A1").Font().setBold(true);
    s.Range("A2").Font().setItalic(true);
    s.Range("A3").Font().setUnderline(xlUnderlineStyleSingle);
    s.Range("B1").Font().setStrikethrough(true);
    s.Range("B2").Font().setColor(0x0000FF);
    s.Range("B3").Interior().setColor(0xCCFFFF);
    s.Range("C1").setHorizontalAlignment(xlCenter);
    s.Range("C1").setVerticalAlignment(xlTop);
    s.Range("C2").setWrapText(true);
    s.Range("D2").setShrinkToFit(true);
    s.Range("C3").setOrientation(90);
    s.Range("C3").setHorizontalAlignment(xlLeft);
    // An indent works together with a horizontal alignment such as left, so the two are set on the
    // same cell.
    s.Range("C3").setIndentLevel(2);
    s.Range("C2").setReadingOrder(xlLTR);
    s.Range("D3").setHorizontalAlignment(xlDistributed);
    s.Range("D3").setAddIndent(true);
    // The standard width set as a column's own, which under this Normal font prints otherwise.
    s.Range("H:H").setColumnWidth(8.43);
    s.Range("D3").setReadingOrder(xlRTL);
    s.Range("D1").setNumberFormat("0.00");
    // A format of a whole column, followed by one of a whole row. They cross in E4, which has to
    // carry both.
    s.Range("E:E").Font().setBold(true);
    s.Range("4:4").setNumberFormat("0.0");
}

// Formats are laid from the widest to the narrowest: the whole sheet, then columns, rows and
// cells. F9 gets a format without a value, so an empty cell has to be written for its font alone.
void sheetFormat(Workbook& b, const QString&) {
    Worksheet& s = *b.ActiveSheet();
    s.Cells().Font().setName("Arial");
    s.Cells().Font().setSize(10);
    s.Range("C:C").setColumnWidth(30);
    s.Range("E:E").setNumberFormat("@");
    s.Range("B2").setValue(QStringLiteral("обычная ячейка"));
    s.Range("F9").Font().setBold(true);
    s.Range("3:3").Font().setBold(true);
    // All rows get 26 first and the exceptions follow. In the other order this line would
    // overwrite 43 in row 1 and 15 in rows 28 and 29.
    s.Rows().setRowHeight(26);
    s.Range("1:1").setRowHeight(43);
    s.Range("28:29").setRowHeight(15);
}

void borders(Workbook& b, const QString&) {
    Worksheet& s = *b.ActiveSheet();
    // Sets the lines of the whole block; the two calls after it replace the weight on its bottom
    // and top edges, so they have to come later.
    s.Range("B2:D4").Borders().setLineStyle(xlContinuous);
    s.Range("B2:D4").Borders(xlEdgeBottom).setWeight(xlMedium);
    s.Range("B2:D2").Borders(xlEdgeTop).setWeight(xlThick);
    s.Range("F2").Borders(xlEdgeLeft).setLineStyle(xlDash);
    s.Range("F2").Borders(xlEdgeRight).setLineStyle(xlDouble);
    s.Range("F2").Borders(xlEdgeRight).setWeight(xlThick);
    s.Range("F4").Borders(xlEdgeBottom).setColor(0x0000FF);
    s.Range("G6").Borders(xlDiagonalUp).setLineStyle(xlContinuous);
    s.Range("G8").Borders(xlDiagonalDown).setLineStyle(xlDashDot);
    s.Range("G8").Borders(xlDiagonalDown).setColor(0x00FF00);
    // The file format has one diagonal line per cell with a flag for each direction, so a cell
    // with both directions is a case of its own beside G6 and G8.
    s.Range("H8").Borders(xlDiagonalDown).setLineStyle(xlContinuous);
    s.Range("H8").Borders(xlDiagonalUp).setLineStyle(xlContinuous);
    // The file has no negative angles: a downward turn is stored as 90 plus the angle, so -45
    // becomes 135 and has to be turned back on loading.
    s.Range("H9").setOrientation(-45);
    s.Range("H9").Interior().setColor(0x00FFFF);
}

// Covers merged cells, widths, heights and hidden rows and columns. The merge A1:D1 reaches into
// the hidden column D. The loop gives 56 columns different widths, from 1.5 in column 5 to 7 in
// column 60.
void layout(Workbook& b, const QString&) {
    Worksheet& s = *b.ActiveSheet();
    s.Range("A1").setValue(QStringLiteral("шапка"));
    s.Range("A1:D1").Merge();
    s.Range("B3:C5").Merge();
    s.Range("A:A").setColumnWidth(13.5);
    s.Range("B:B").setColumnWidth(14.7);
    s.Range("C:C").setColumnWidth(20);
    s.Range("D:D").setHidden(true);
    // A formed sheet's many widths that the file's pixels cannot give back exactly.
    for (int c = 5; c <= 60; ++c)
        s.Columns(c).setColumnWidth(1 + c / 10.0);
    // At 96 dots per inch 20.25 points are 27 pixels and 0.75 points are a single pixel, the
    // lowest row that still shows.
    s.Range("2:2").setRowHeight(20.25);
    s.Range("3:3").setRowHeight(0.75);
    s.Range("6:6").setHidden(true);
}

// Covers links within the workbook, to the web and to another file, then names of the workbook and
// of a sheet, visible and hidden.
void namesAndLinks(Workbook& b, const QString&) {
    Worksheet& first = *b.ActiveSheet();
    Worksheet& second = b.Worksheets().Add(nullptr, &first);
    second.setName("Спецификация");
    first.Range("A1").setValue(QStringLiteral("к спецификации"));
    first.Hyperlinks().Add(first.Range("A1"), {}, "Спецификация!B2", QStringLiteral("перейти"));
    first.Hyperlinks().Add(first.Range("A3"), "https://example.org/docs?id=7", {}, {}, QStringLiteral("сайт"));
    first.Hyperlinks().Add(first.Range("A4"), QStringLiteral("../Блок/Блок.xlsx"), QStringLiteral("'список'!A1"), {},
                           QStringLiteral("Блок.xlsx"));
    // In a reference an apostrophe inside a quoted sheet name is doubled, so 'Д''Арк' means the
    // sheet Д'Арк. The workbook has no such sheet, and the link must be kept all the same.
    first.Hyperlinks().Add(first.Range("A6"), {}, QStringLiteral("'Д''Арк'!A1"), {}, QStringLiteral("Д'Арк"));
    // The link covers several cells. Its %41 has to stay as written and not be decoded to "A",
    // while "&" and the quotes need escaping in XML.
    first.Hyperlinks().Add(first.Range("A8:B9"), QStringLiteral("https://example.org/a?q=1&r=%41"),
                           QStringLiteral("часть"), QStringLiteral("подсказка <с> \"знаками\""));
    // In the file's order of names.
    second.Names().Add("DocName", "='Спецификация'!$P$22:$X$26", false);
    // DocName, Итого, Скрытое and Шапка are in ascending order although they belong to different
    // owners. Another order of adding could make the dumps before and after differ.
    b.Names().Add("Итого", "=Лист1!$B$2:$C$5");
    b.Names().Add("Скрытое", "=Лист1!$A$1", false);
    second.Names().Add("Шапка", "='Спецификация'!$A$1");
    // Has to be entered before row 9 is deleted, since the deletion is what breaks its reference.
    first.Range("B5").setFormula("=Спецификация!A9*2");
    second.Rows(9).Delete(); // B5 reads deleted cells: #ССЫЛКА!, also after loading
    first.Activate();
}

// Draws its own image, 40 by 20 pixels, and saves it beside the future workbook. Row 2 gets its
// height before the pictures are placed, because the top of E4 depends on it.
void pictures(Workbook& b, const QString& folder) {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString file = folder + "/logo.png";
    image.save(file);
    Worksheet& s = *b.ActiveSheet();
    s.Range("2:2").setRowHeight(30);
    s.Shapes().AddPicture(file, false, true, s.Range("C2").Left() + 7.5, s.Range("C2").Top() + 3, 60, 30);
    // As in Excel, -1 for width and height takes the size from the image itself. This picture also
    // gets a name of its own.
    s.Shapes().AddPicture(file, false, true, 0, 0, -1, -1).setName("Логотип");
    // Drawing offsets are stored in units of 1/12700 point: 1.1 points are 13970 and 2.2 points
    // are 27940, so these fractions can be kept.
    s.Shapes().AddPicture(file, false, true, s.Range("E4").Left() + 1.1, s.Range("E4").Top() + 2.2, 30, 15);
}

void pageSetUp(Workbook& b, const QString&) {
    Worksheet& s = *b.ActiveSheet();
    PageSetup& p = s.PageSetup();
    p.PrintArea = "$A$1:$H$40";
    // Margins are points here and inches in the file: 56.7/72 is 0.7875 and 14.4/72 is 0.2, so
    // each value passes through a division and back.
    p.LeftMargin = 56.7;
    p.RightMargin = 14.4;
    p.TopMargin = 18;
    p.BottomMargin = 36;
    p.HeaderMargin = 7.2;
    p.FooterMargin = 10.8;
    p.CenterHorizontally = true;
    p.Orientation = xlLandscape;
    p.PaperSize = xlPaperA3;
    p.Zoom = 85;
    Worksheet& fit = b.Worksheets().Add(nullptr, &s);
    // Zoom 0 stands for fitting to pages, here 1 wide and 3 tall, while the first sheet scales by
    // 85 percent. Two sheets are needed because a sheet uses one way or the other.
    fit.PageSetup().Zoom = 0;
    fit.PageSetup().FitToPagesWide = 1;
    fit.PageSetup().FitToPagesTall = 3;
    fit.PageSetup().CenterVertically = true;
    // A margin of zero has to come back as zero and not be taken for a missing value that gets the
    // default.
    fit.PageSetup().HeaderMargin = 0;
    fit.PageSetup().FooterMargin = 0;
    fit.PageSetup().PrintQuality = 300;
}

void breaks(Workbook& b, const QString&) {
    Worksheet& s = *b.ActiveSheet();
    // As in Excel, a break falls before the given cell: above row 30, above row 61 and left of
    // column I.
    s.HPageBreaks().Add(s.Range("A30"));
    s.HPageBreaks().Add(s.Range("A61"));
    s.VPageBreaks().Add(s.Range("I1"));
}

void views(Workbook& b, const QString&) {
    Worksheet& first = *b.ActiveSheet();
    Worksheet& second = b.Worksheets().Add(nullptr, &first);
    // The panes are frozen at the active cell, so C5 has to be selected before setFreezePanes: in
    // Excel that keeps rows 1 to 4 and columns A and B in place.
    second.Range("C5").Select();
    b.Window().setZoom(85);
    b.Window().setFreezePanes(true);
    b.Window().setDisplayGridlines(false);
    b.Window().setDisplayZeros(false);
    first.Range("B2").Select();
    b.Window().setZoom(130);
    second.Activate();
    // A formed document: page-break preview at its own zoom, without headings; and a sheet in
    // page-break preview at 100 %.
    Worksheet& formed = b.Worksheets().Add(nullptr, &second);
    b.Window().setZoom(75);
    b.Window().setView(xlPageBreakPreview);
    b.Window().setDisplayHeadings(false);
    b.Worksheets().Add(nullptr, &formed);
    b.Window().setView(xlPageBreakPreview);
    b.Window().setDisplayGridlines(false);
    // The active sheet is the second of four, so it cannot come back right by a default of the
    // first or the last sheet.
    second.Activate();
}

// A new builder is tested once it has an entry here; the test itself needs no change.
const Feature kFeatures[] = {
    {"values", values},   {"texts", texts},   {"formats", formats},     {"sheetFormat", sheetFormat},
    {"borders", borders}, {"layout", layout}, {"names", namesAndLinks}, {"pictures", pictures},
    {"page", pageSetUp},  {"breaks", breaks}, {"views", views},
};

class XlsxRoundTrip : public testing::TestWithParam<Feature> {};

TEST_P(XlsxRoundTrip, SavedWorkbookLoadsBackEqual) {
    QTemporaryDir folder;
    // The clock stands still, so SaveAs and writeXlsx below see the same moment; otherwise a time
    // written into the files could differ between them.
    vb::setNow(QDateTime(QDate(2024, 3, 12), QTime(10, 30), Qt::UTC));
    // Runs on every way out, including an ASSERT that returns early, so later tests do not inherit
    // the fixed time.
    const auto restore = qScopeGuard([] { vb::resetNow(); });
    Application app;
    Workbook& book = app.Workbooks().Add();
    GetParam().build(book, folder.path());
    const QString before = dump(book);
    const QString file = folder.filePath(QStringLiteral("книга.xlsx"));
    book.SaveAs(file);
    // The same workbook at the same moment is the same bytes.
    const QString again = folder.filePath(QStringLiteral("again.xlsx"));
    // Writes the file without making it the workbook's own: the name checked below is still that
    // of SaveAs.
    writeXlsx(book, again);
    EXPECT_EQ(bytesOf(again), bytesOf(file));
    // Proves that the second file was really written, as two unreadable files would also compare
    // equal, and clears it away before the folder is listed.
    ASSERT_TRUE(QFile::remove(again));
    EXPECT_EQ(book.Name(), QStringLiteral("книга.xlsx"));
    // Temporary files are usually created readable by their owner alone, and a save that renames
    // one into place would pass that on.
    EXPECT_TRUE(QFile::permissions(file) & QFile::ReadOther) << "a saved workbook is not private";
    book.Close();

    Workbook& loaded = app.Workbooks().Open(file);
    EXPECT_EQ(dump(loaded).toStdString(), before.toStdString());
    // The filter leaves out logo.png, which the pictures builder puts into the same folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).filter(".xlsx"), QStringList{"книга.xlsx"})
        << "no temporary file is left";
    // Needed for the read-only pass: while this workbook is open, Open would return it instead of
    // reading the file again.
    loaded.Close();

    // Read-only, sheets without formulas are read when first used: from the file as it was opened.
    Workbook& readOnly = app.Workbooks().Open(file, true);
    // The file is removed before dump() first uses the sheets, so their content has to come from
    // what was taken hold of at opening and not from the path.
    ASSERT_TRUE(QFile::remove(file));
    EXPECT_EQ(dump(readOnly).toStdString(), before.toStdString());
}

// Names each case after its feature instead of a number, so a failure shows at once which area of
// content was lost.
INSTANTIATE_TEST_SUITE_P(Features, XlsxRoundTrip, testing::ValuesIn(kFeatures),
                         [](const testing::TestParamInfo<Feature>& info) { return std::string(info.param.name); });

} // namespace
