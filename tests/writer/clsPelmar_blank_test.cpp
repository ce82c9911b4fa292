/*
 * Checks the empty layouts the writer puts on a sheet: column widths, headings, merges, font sizes
 * and frozen rows, for the list of elements, the specification and the list of purchased items.
 * The tests mostly call DocumentBlank, read the cells back and let StateOfDocument recognise the
 * result, so that laying out and recognising stay in step. The writer remembers its current sheet,
 * and the ColWidthAndHead methods take no sheet of their own, so a Blank or DocumentBlank call has
 * to come before them. Closed or missing sheets end in an exception from Blank and DocumentBlank,
 * but in a box from the ColWidthAndHead methods.
 */
#include "platform/error/VbError.h"
#include "writer/SheetRows.h"
#include "writer/WriterTestSupport.h"

namespace {

class BlankSheet : public WriterTest {
protected:
    // A width or size the range does not give becomes -1, so a comparison fails with a readable
    // number instead of passing by chance.
    double width(const char* column) const { return at(column).ColumnWidth().value_or(-1); }
    double size(const char* cell) const { return at(cell).Font().Size().value_or(-1); }
    QStringList merges() const {
        QStringList out;
        for (const xl::Rect& m : sheet->merges().all())
            out << xl::Range(sheet, m).Address(false, false);
        // Sorted as text, so the order in which the sheet keeps its merges does not matter; an
        // expected list has to be in text order too.
        out.sort();
        return out;
    }
    // Returns the layout code StateOfDocument reads off the sheet and, on request, the number of
    // heading rows; the other three results are dropped.
    int recognised(int* headRows = nullptr) {
        xl::SheetRef ref(sheet);
        int rows = 0, frmt = 0, prim = 0, content = 0;
        const int sod = writer.StateOfDocument(ref, rows, frmt, prim, content);
        if (headRows) *headRows = rows;
        return sod;
    }
};

TEST(FontSizeByFontName, TheFamilySizeOrTheOtherOrTheArialOne) {
    const clsPelmar writer;
    // The sizes passed are 1 for Arial, 2 for Calibri, 3 for GOST type A and 4 for Arial Narrow,
    // so the result tells which was picked. A nonzero other size wins even over a known family:
    // "arial" with 9 gives 9, not 1. Letter case does not matter, and an empty name takes Arial's
    // 1.
    const std::tuple<const char*, float, float> cases[] = {
        {"Arial", 0, 1}, {"Calibri", 0, 2}, {"GOST type A", 0, 3},           {"Arial Narrow", 0, 4}, {"arial", 0, 1},
        {"arial", 9, 9}, {"", 0, 1},        {"Times New Roman", 7.5f, 7.5f},
    };
    for (const auto& [font, other, expected] : cases)
        EXPECT_EQ(writer.FontSizeByFontName(font, 1, 2, 3, 4, other), expected) << font;
}

TEST_F(BlankSheet, BlankResetsTheWholeSheetToTheBaseFormat) {
    // The sheet is first dirtied with a value, a merge, a border, bold type, a number format and a
    // selection away from A1, so that a reset which forgets one of them shows up below.
    at("C5").setValue(QString("старое"));
    at("B2:C3").Merge();
    at("A7").Borders().setLineStyle(xl::xlContinuous);
    at("D4").Font().setBold(true);
    at("E9").setNumberFormat("@");
    at("H12").Select();
    writer.Blank("GOST type A", true, sheet);

    EXPECT_EQ(writer.currentSheet(), sheet);
    EXPECT_EQ(sheet->UsedRange().Address(false, false), QString("A1")) << "no cell is left";
    EXPECT_TRUE(merges().isEmpty());
    EXPECT_EQ(at("1:1").RowHeight(), 43);
    EXPECT_EQ(at("2:2").RowHeight(), sheetrows::kContentRowPoints);
    // Row 70000 lies far below the rows touched above, so this holds the height to the whole sheet
    // and not just to rows in use.
    EXPECT_EQ(at("70000:70000").RowHeight(), sheetrows::kContentRowPoints);
    EXPECT_EQ(size("A1"), 16);
    EXPECT_EQ(size("C5"), 16);
    for (const char* cell : {"A1", "D4", "Z100"}) {
        const xl::Font font = at(cell).Font();
        EXPECT_EQ(font.Name(), QString("GOST type A")) << cell;
        EXPECT_EQ(font.Italic(), true) << cell;
        EXPECT_EQ(font.Bold(), false) << cell;
        EXPECT_EQ(at(cell).HorizontalAlignment(), xl::xlLeft) << cell;
        EXPECT_EQ(at(cell).VerticalAlignment(), xl::xlBottom) << cell;
        EXPECT_EQ(at(cell).NumberFormat(), QString("General")) << cell;
    }
    EXPECT_EQ(at("A7").Borders(xl::xlEdgeBottom).LineStyle(), xl::xlNone);
    EXPECT_EQ(book->Window().ActiveCell().Address(false, false), QString("A1"));

    at("D4").setValue(QString("новое"));
    writer.Blank("Arial", false);
    EXPECT_TRUE(text("D4").isEmpty()) << "without a sheet the current one is reset";
    // Arial gives the heading row 12 and the rows below 13, where GOST type A gave 16 to both.
    EXPECT_EQ(size("A1"), 12);
    EXPECT_EQ(size("A2"), 13);
}

TEST_F(BlankSheet, ListOfElementsWithoutZone) {
    writer.DocumentBlank(sheet, PE_EDIT, "Arial", false, 10);
    EXPECT_EQ(width("A1"), 11);
    EXPECT_EQ(width("B1"), 59);
    EXPECT_EQ(width("C1"), 5);
    EXPECT_EQ(width("D1"), 14.7);
    EXPECT_EQ(width("E1"), 8);
    EXPECT_EQ(text("A1"), QString("Поз.\nобозна-\nчение"));
    EXPECT_EQ(size("A1"), 11);
    EXPECT_EQ(at("A1").WrapText(), true);
    EXPECT_EQ(text("B1") + "|" + text("C1") + "|" + text("D1"), QString("Наименование|Кол.|Примечание"));
    EXPECT_EQ(at("1:1").RowHeight(), 43);
    EXPECT_EQ(at("2:2").RowHeight(), sheetrows::kContentRowPoints);
    EXPECT_EQ(text("E1"), QString("список"));
    EXPECT_EQ(sheet->Hyperlinks().Count(), 0) << "the workbook holds no registry sheet to link to";
    EXPECT_EQ(at("B5").HorizontalAlignment(), xl::xlLeft);
    EXPECT_EQ(at("C5").HorizontalAlignment(), xl::xlCenter);
    EXPECT_EQ(book->Window().FreezePanes(), true);
    EXPECT_EQ(book->Window().SplitRow(), 1);
    EXPECT_EQ(book->Window().Zoom(), 100);
    EXPECT_EQ(recognised(), PE_EDIT);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join("\n").toStdString();

    const QString before = dumpSheet();
    // The second call finds its layout already in place and must change nothing, hence the
    // comparison of whole dumps. A specification behaves otherwise: it is laid out anew and loses
    // its rows.
    writer.DocumentBlank(sheet, PE_EDIT, "Arial", false, 10);
    EXPECT_EQ(dumpSheet().toStdString(), before.toStdString()) << "a sheet that holds the layout is left alone";
}

TEST_F(BlankSheet, ListOfElementsWithZone) {
    // The zone adds a narrow column with an upright heading in front, so the other columns move
    // one to the right: the registry heading stands in F1 instead of E1, and the sheet is
    // recognised under a code of its own.
    writer.Blank_PE(sheet, true, "", false);
    EXPECT_TRUE(writer.zona());
    EXPECT_EQ(width("A1"), 3);
    EXPECT_EQ(at("A1").Orientation(), 90);
    EXPECT_EQ(size("A1"), 12) << "an empty font name takes the Arial sizes";
    EXPECT_EQ(size("B1"), 11);
    EXPECT_EQ(text("A1"), QString("Зона"));
    EXPECT_EQ(text("F1"), QString("список"));
    EXPECT_EQ(width("F1"), 8);
    EXPECT_EQ(recognised(), PE_EDIT_Z);
}

TEST_F(BlankSheet, SpecificationHeadingsFollowTheLabelLanguage) {
    struct Case {
        const char* language;
        QStringList heads;
        double a1Size;
    };
    const Case cases[] = {
        {"0", {"Формат", "Зона", "Поз.", "Обозначение", "Наименование", "Кол.", "Приме-\nчание"}, 9},
        {"1", {"Size", "Zone", "Item", "Designation", "Name", "Quant", "Remark"}, 11},
    };
    for (const Case& c : cases) {
        // The language has to be set before the layout, which writes the headings from it. A new
        // sheet for each case keeps the first language's headings out of the second.
        writer.Language(c.language);
        xl::Worksheet& spec = book->Worksheets().Add();
        writer.DocumentBlank(&spec, SPA_EDIT, "Arial", false, 10);
        QStringList heads;
        for (int col = 1; col <= 7; ++col)
            heads << spec.Cells(1, col).Text();
        EXPECT_EQ(heads, c.heads) << c.language;
        EXPECT_EQ(spec.Range("A1").Font().Size(), c.a1Size);
        EXPECT_EQ(spec.Range("G1").ColumnWidth(), 13.5);
        EXPECT_EQ(spec.Range("H1").Text(), QString("список"));
        EXPECT_TRUE(spec.Range("I1").Text().isEmpty()) << "no product-tree link on a new sheet";
        xl::SheetRef ref(&spec);
        int rows = 0, frmt = 0, prim = 0, content = 0;
        EXPECT_EQ(writer.StateOfDocument(ref, rows, frmt, prim, content), SPA_EDIT);
        // These two results are column numbers: Формат stands in column 1 and the remark in column
        // 7.
        EXPECT_EQ(frmt, 1);
        EXPECT_EQ(prim, 7);
        // Recognition goes by the exact heading text: the word without its hyphen and line break
        // is enough to make the sheet unknown.
        spec.Range("G1").setValue(QString("Примечание"));
        EXPECT_EQ(writer.StateOfDocument(&spec), SOD_UNKNOWN);
    }
}

TEST_F(BlankSheet, ASpecificationIsLaidOutAgainAndLosesItsRows) {
    writer.DocumentBlank(sheet, SPA_EDIT, "Arial", false, 10);
    at("D2").setValue(QString("АБВГ.123456.001"));
    writer.DocumentBlank(sheet, SPA_EDIT, "Arial", false, 10);
    EXPECT_TRUE(text("D2").isEmpty());
    EXPECT_EQ(text("D1"), QString("Обозначение"));

    at("D2").setValue(QString("АБВГ.123456.001"));
    // Called directly, the layout skips the reset that DocumentBlank makes, so D2 survives. It
    // also writes the product-tree heading in I1, which DocumentBlank leaves out on a new sheet.
    writer.ColWidthAndHead_SPA("Arial", false);
    EXPECT_EQ(text("D2"), QString("АБВГ.123456.001")) << "a layout over a filled sheet keeps its rows";
    EXPECT_EQ(text("I1"), QString("дерево"));
    EXPECT_EQ(sheet->Hyperlinks().Count(), 1);
}

// A project workbook holds the registry sheet: its documents' heading leads there.
TEST_F(BlankSheet, TheRegistryHeadingLinksOnlyToARegistryTheWorkbookHolds) {
    book->Worksheets().Add(nullptr, sheet).setName(QStringLiteral("список"));
    // The added registry sheet may have become the active one, so the document's sheet is brought
    // back to the front before it is laid out.
    sheet->Activate();
    writer.DocumentBlank(sheet, PE_EDIT, "Arial", false, 10);
    EXPECT_EQ(text("E1"), QString("список"));
    ASSERT_EQ(sheet->Hyperlinks().Count(), 1);
    EXPECT_EQ(sheet->Hyperlinks().Item(1).SubAddress(), QString("'список'!A1"));
    EXPECT_EQ(sheet->Hyperlinks().Item(1).Range().Address(false, false), QString("E1"));
}

TEST_F(BlankSheet, ListOfPurchasedItems) {
    writer.DocumentBlank(sheet, VPA_EDIT, "Arial", false, 10);
    // The heading takes two rows. Single columns are merged downwards over both, while G1:J1 is
    // merged across the four quantity columns, whose own headings stand in row 2. That is why two
    // rows are frozen and two heading rows are recognised below.
    EXPECT_EQ(merges(), QStringList({"A1:A2", "B1:B2", "C1:C2", "D1:D2", "E1:E2", "F1:F2", "G1:J1", "K1:K2", "L1:L2"}));
    EXPECT_EQ(text("G2") + "|" + text("H2") + "|" + text("I2") + "|" + text("J2"),
              QString("на из-\nделие|в ком-\nплекты|на ре-\nгулир.|всего"));
    EXPECT_EQ(size("G2"), 11);
    EXPECT_EQ(size("H2"), 10);
    EXPECT_EQ(size("A1"), 11);
    EXPECT_EQ(size("B1"), 12);
    EXPECT_EQ(at("1:1").RowHeight(), 24);
    EXPECT_EQ(at("2:2").RowHeight(), 50);
    EXPECT_EQ(width("D1"), 32.25);
    EXPECT_EQ(width("E1"), 26.7);
    EXPECT_EQ(width("L1"), 8);
    EXPECT_EQ(at("B1").HorizontalAlignment(), xl::xlCenter) << "headings end centred over left-aligned columns";
    EXPECT_EQ(at("B3").HorizontalAlignment(), xl::xlLeft);
    EXPECT_EQ(book->Window().SplitRow(), 2);
    int headRows = 0;
    EXPECT_EQ(recognised(&headRows), VPA_EDIT);
    EXPECT_EQ(headRows, 2);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join("\n").toStdString();
}

TEST_F(BlankSheet, GOSTFontTakesItsOwnSizesInThePurchasedItemsHeading) {
    writer.DocumentBlank(sheet, VPA_EDIT, "GOST type A", false, 10);
    // The sizes do not simply scale with the font: against Arial, A1 drops from 11 to 10 while H2
    // grows from 10 to 13.
    EXPECT_EQ(size("A1"), 10);
    EXPECT_EQ(size("A5"), 13);
    EXPECT_EQ(size("H2"), 13);
}

TEST_F(BlankSheet, PurchasedItemsOverAFilledSheetClearsOnlyTheLineNumbers) {
    writer.DocumentBlank(sheet, VPA_EDIT, "Arial", false, 10);
    // Row 3 is the first row below the two-row heading; column A there holds the line numbers.
    at("A3").setValue(1.0);
    at("B3").setValue(QString("Резистор"));
    writer.ColWidthAndHead_VPA("Arial", false);
    EXPECT_TRUE(text("A3").isEmpty());
    EXPECT_EQ(text("B3"), QString("Резистор"));
}

TEST_F(BlankSheet, ACodeWithoutLayoutResetsTheSheetAndFreezesNothing) {
    at("B4").setValue(QString("старое"));
    writer.DocumentBlank(sheet, PE_FORM, "Arial", false, 10);
    EXPECT_TRUE(text("B4").isEmpty());
    EXPECT_TRUE(text("A1").isEmpty());
    EXPECT_EQ(book->Window().SplitRow(), 0);
    EXPECT_EQ(at("2:2").RowHeight(), sheetrows::kContentRowPoints);
}

TEST_F(BlankSheet, AnEmptyFontNameLaysTheLayoutOverTheSheetWithoutResetting) {
    at("B4").setValue(QString("строка"));
    at("B4").Font().setBold(true);
    // Here the empty name makes DocumentBlank skip the reset, so the text and its bold type stay
    // and just the headings are laid over them.
    writer.DocumentBlank(sheet, PE_EDIT, "", true, 10);
    EXPECT_EQ(text("B4"), QString("строка"));
    EXPECT_EQ(at("B4").Font().Bold(), true);
    EXPECT_EQ(text("B1"), QString("Наименование"));
}

TEST_F(BlankSheet, BadSheetsReachTheCallerAsErrors) {
    xl::Workbook& other = app.Workbooks().Add();
    // The reference is taken while the workbook is open, so it outlives its sheet; the default
    // SheetRef further down is the other case, one that never had a sheet.
    const xl::SheetRef closed(other.ActiveSheet());
    other.Close();
    EXPECT_THROW(writer.Blank("Arial", false, closed), vb::Error);
    EXPECT_THROW(writer.DocumentBlank(closed, PE_EDIT, "Arial", false, 10), vb::Error);
    EXPECT_THROW(writer.DocumentBlank(xl::SheetRef(), PE_EDIT, "Arial", false, 10), vb::Error);
    clsPelmar fresh;
    EXPECT_THROW(fresh.Blank("Arial", false), vb::Error) << "no sheet and no current sheet";
    // The exceptions must not leave calculation switched to manual or the screen frozen.
    EXPECT_EQ(app.Calculation(), xl::xlCalculationAutomatic);
    EXPECT_TRUE(app.ScreenUpdating);
}

TEST_F(BlankSheet, ALayoutThatFailsShowsItsOwnBoxAndEnds) {
    struct Case {
        void (clsPelmar::*layout)(const QString&, bool);
        const char* text;
        // True where the writer gives no title, so the recorder puts the program's own, beginning
        // with "Зельт "; false where the title is " Pelmar".
        bool programBox;
    };
    const Case cases[] = {
        {&clsPelmar::ColWidthAndHead_PE_Zona, "ColWidthAndHead_PE_Zona: \r\n", true},
        {&clsPelmar::ColWidthAndHead_PE_NoZona, "ColWidthAndHead_PE_NoZona: ", false},
        {&clsPelmar::ColWidthAndHead_SPA, "ColWidthAndHead_SPA: ", false},
        {&clsPelmar::ColWidthAndHead_VPA, "ColWidthAndHead_VPA: ", false},
    };
    xl::Workbook& other = app.Workbooks().Add();
    // Blank makes the other workbook's sheet the current one, and closing the workbook then leaves
    // the layouts without a usable sheet.
    writer.Blank("Arial", false, other.ActiveSheet());
    other.Close();
    for (const Case& c : cases) {
        boxes.shown.clear();
        (writer.*c.layout)("Arial", true);
        ASSERT_EQ(boxes.shown.size(), 1) << c.text;
        EXPECT_TRUE(boxes.shown[0].prompt.startsWith(QString::fromUtf8(c.text))) << boxes.shown[0].prompt.toStdString();
        EXPECT_GT(boxes.shown[0].prompt.size(), QString::fromUtf8(c.text).size()) << "the description follows";
        EXPECT_EQ(boxes.shown[0].buttons, vb::vbExclamation);
        EXPECT_EQ(boxes.shown[0].title.startsWith("Зельт "), c.programBox) << boxes.shown[0].title.toStdString();
        if (!c.programBox) {
            EXPECT_EQ(boxes.shown[0].title, QString(" Pelmar"));
        }
    }
}

} // namespace
