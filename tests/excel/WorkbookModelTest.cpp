/*
 * Drives the spreadsheet object model the way calling code would: text addresses become ranges,
 * properties are set through them, and the results are read back through the same or a
 * neighbouring range. The WorkbookModel tests start from a new application with one open workbook.
 * The CellRecord tests need no workbook and exercise a single Cell directly. Three expectations
 * recur: an optional property reads as std::nullopt when the cells of a range disagree, refused
 * input raises vb::Error, and row, column and sheet numbers start at 1.
 */
#include "platform/error/VbError.h"
#include "platform/excel/Grid.h"
#include "platform/excel/SheetName.h"
#include "platform/excel/xl.h"
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

using namespace xl;

namespace {

// GoogleTest builds a new fixture for each test, so formats, names and switches set in one test
// never reach the next. The sheet pointer is borrowed from app and is usable only while the
// workbook added in SetUp stays open.
class WorkbookModel : public testing::Test {
protected:
    void SetUp() override { sheet = app.Workbooks().Add().ActiveSheet(); }
    // Addresses go through fromUtf8 so that a Cyrillic one arrives intact. A malformed address
    // throws out of this call, which the EXPECT_THROW checks rely on.
    xl::Range at(const char* address) const { return sheet->Range(QString::fromUtf8(address)); }

    Application app;
    Worksheet* sheet = nullptr;
};

TEST_F(WorkbookModel, AddressesReadBackInBothStyles) {
    // The same range is expected in both notations. A column's letters count in base 26, so AA is
    // 26 + 1 = 27 and $AA$10 becomes R10C27. Whole rows and columns keep only the half of the
    // address they have, and the parts of a union stay in the order written.
    const struct {
        const char* written;
        const char* a1;
        const char* r1c1;
    } cases[] = {
        {"b3", "$B$3", "R3C2"},
        {"A1:C2", "$A$1:$C$2", "R1C1:R2C3"},
        {"3:5", "$3:$5", "R3:R5"},
        {"B:D", "$B:$D", "C2:C4"},
        {"A1:B2,D4", "$A$1:$B$2,$D$4", "R1C1:R2C2,R4C4"},
        {"$AA$10", "$AA$10", "R10C27"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(at(c.written).Address(), QString(c.a1)) << c.written;
        EXPECT_EQ(at(c.written).Address(true, true, xlR1C1), QString(c.r1c1)) << c.written;
    }
    // Each address breaks one rule: a row or a column alone needs a colon, rows start at 1, XFE is
    // one past the last column XFD, a corner may not lack its row, and an area has only two
    // corners.
    for (const char* bad : {"", "A", "1", "A0", "XFE1", "A1:B", "A1:B2:C3", "Лист"})
        EXPECT_THROW(at(bad), vb::Error) << bad;
    // Offset moves B2 down 1 and right 2 to D3, then Resize makes it 2 rows by 3 columns, ending
    // at F4.
    EXPECT_EQ(at("B2").Offset(1, 2).Resize(2, 3).Address(false, false), QString("D3:F4"));
    EXPECT_EQ(at("B2:C3").Cells(2, 2).Address(), QString("$C$3"));
    EXPECT_EQ(at("B2:C3").EntireRow().Address(), QString("$2:$3"));
    // SubRange reads its address as if the outer range's first cell were A1. C:D begins at C1, so
    // A1:A2 becomes C1:C2; below, B2 inside B3:E9 is one right and one down from B3, which is C4.
    EXPECT_EQ(at("C:D").SubRange("A1:A2").Address(false, false), QString("C1:C2"));
    EXPECT_EQ(at("B3:E9").SubRange("B2").Address(false, false), QString("C4"));
    EXPECT_EQ(at("B2:C3").Count(), 4);
}

TEST_F(WorkbookModel, ARangeThatIsNothingRaisesError424) {
    const xl::Range nothing;
    // The failure has to come at the latest when a property is read or set, also through Font,
    // Borders and Interior. The Delete case runs on a copy, so copying must keep a range nothing.
    const std::function<void()> uses[] = {
        [&] { nothing.Value(); },
        [&] { nothing.Font().setBold(true); },
        [&] { nothing.Borders(xlEdgeTop).LineStyle(); },
        [&] { nothing.Interior().Color(); },
        [&] { xl::Range(nothing).Delete(); },
        [&] { nothing.Copy(at("A1")); },
    };
    for (const auto& use : uses) {
        // ADD_FAILURE records a failure without throwing, so it is reached only when the use
        // raised no error. An exception of another type is not caught here and fails the test by
        // itself.
        try {
            use();
            ADD_FAILURE();
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), vb::errObjectRequired);
        }
    }
}

TEST_F(WorkbookModel, BlocksOfValuesGoInAndOutInOneCall) {
    // Elements (1, 3) and (2, 2) are left unset on purpose, and (2, 2) must come back as an empty
    // value.
    ValueArray block(2, 3);
    block(1, 1) = 1.5;
    block(1, 2) = true;
    block(2, 3) = ErrorValue::NA;
    block(2, 1) = DateValue{45363};
    at("B2:D3").setValues(block);
    const ValueArray back = at("B2:D3").Values2();
    EXPECT_EQ(back(1, 1), xl::Value(1.5));
    EXPECT_EQ(back(1, 2), xl::Value(true));
    EXPECT_TRUE(isEmpty(back(2, 2)));
    EXPECT_EQ(back(2, 3), xl::Value(ErrorValue::NA));
    EXPECT_EQ(back(2, 1), xl::Value(45363.0)) << "Value2 gives dates as serial numbers";
    // B3 holds element (2, 1). Value keeps the date type, while Values2 above returned the same
    // cell as the plain number 45363.
    EXPECT_EQ(at("B3").Value(), xl::Value(DateValue{45363}));
    // A bigger range than the array: the rest shows #N/A, as the application fills it.
    at("F1:F3").setValues(ValueArray(2, 1));
    EXPECT_EQ(at("F3").Value(), xl::Value(ErrorValue::NA));
}

TEST_F(WorkbookModel, ColumnFormatReachesExistingCellsAndRowFormatWins) {
    at("B5").setValue(1.0);
    // B5 already has a record when the column is formatted and B900 has none, so the format must
    // be written into existing cells and also be found for cells that have nothing of their own.
    at("B:B").Font().setBold(true);
    EXPECT_EQ(at("B5").Font().Bold(), true) << "an existing cell of the column";
    EXPECT_EQ(at("B900").Font().Bold(), true) << "a cell without a record";
    // Row 7 crosses the bold column at B7. That cell must end up with both the number format and
    // the bold, while C7 takes only the row's format.
    at("7:7").setNumberFormat("0.00");
    EXPECT_EQ(at("B7").NumberFormat(), QString("0.00"));
    EXPECT_EQ(at("B7").Font().Bold(), true) << "the crossing cell keeps the column's format";
    EXPECT_EQ(at("C7").Font().Bold(), false);
    EXPECT_EQ(at("B6:B7").NumberFormat(), std::nullopt) << "different formats read as no single value";
    at("A1:A3").setHorizontalAlignment(xlCenter);
    EXPECT_EQ(at("A1:A3").HorizontalAlignment(), xlCenter);
    at("C1").setWrapText(true);
    at("C1").setOrientation(90);
    EXPECT_EQ(at("C1").Orientation(), 90);
    // 90 degrees is the steepest angle a text can take, so 120 is refused with an error and not
    // clamped.
    EXPECT_THROW(at("C1").setOrientation(120), vb::Error);
}

TEST_F(WorkbookModel, EqualFormatsShareOneStyle) {
    // The count is taken as a baseline because the table may already hold default styles. The
    // limit at the end is relative to it: 2000 formatted rows may add at most three styles, or
    // formats are being stored per cell.
    const size_t before = sheet->styles().size();
    for (int r = 1; r <= 2000; ++r) {
        sheet->Cells(r, 1).setValue(double(r));
        sheet->Cells(r, 1).Font().setBold(true);
        sheet->Cells(r, 1).Borders(xlEdgeBottom).setWeight(xlThin);
    }
    // bold; bold + bottom edge; the cell below's cleared top is the same style again.
    EXPECT_LE(sheet->styles().size(), before + 3);
}

TEST_F(WorkbookModel, BordersAreEdgesSharedByNeighbours) {
    // The line between B2 and B3 can be reached as the bottom of one or the top of the other. It
    // is set from above and cleared from below, so both cells must agree after either write.
    at("B2").Borders(xlEdgeBottom).setLineStyle(xlContinuous);
    EXPECT_EQ(at("B3").Borders(xlEdgeTop).LineStyle(), xlContinuous) << "the top of the cell below is the same edge";
    at("B3").Borders(xlEdgeTop).setLineStyle(xlNone);
    EXPECT_EQ(at("B2").Borders(xlEdgeBottom).LineStyle(), xlLineStyleNone) << "clearing from below clears it";

    // A weight set where there was no line also draws a continuous one. Borders without an index
    // covers the outline and the inside lines, so the xlInsideVertical check sees the same weight.
    at("A5:C6").Borders().setWeight(xlMedium);
    EXPECT_EQ(at("A5:C6").Borders().LineStyle(), xlContinuous);
    EXPECT_EQ(at("A5:C6").Borders(xlInsideVertical).Weight(), xlMedium);
    // The left edge of B5 is one of the inside lines of A5:C6. Thinning that one edge is enough to
    // leave the block without a common weight.
    at("B5").Borders(xlEdgeLeft).setWeight(xlThin);
    EXPECT_EQ(at("A5:C6").Borders().Weight(), std::nullopt) << "mixed weights have no single value";
    EXPECT_EQ(at("A1:I1").Borders().LineStyle(), xlLineStyleNone);
    // Style and weight at once, over a dash-dot line that a weight alone would keep.
    at("A8:C9").Borders().setLineStyle(xlDashDot);
    at("A8:C9").Borders().setLine(xlContinuous, xlThick);
    EXPECT_EQ(at("A8:C9").Borders().LineStyle(), xlContinuous);
    EXPECT_EQ(at("A8:C9").Borders().Weight(), xlThick);
    // With xlNone the weight passed along must not bring the line back. The inside horizontal of
    // A8:C9 is the bottom of A8:C8, so it reads as cleared there, while the outer bottom stays
    // thick.
    at("A8:C9").Borders(xlInsideHorizontal).setLine(xlNone, xlThick);
    EXPECT_EQ(at("A8:C8").Borders(xlEdgeBottom).LineStyle(), xlLineStyleNone);
    EXPECT_EQ(at("A8:C9").Borders(xlEdgeBottom).Weight(), xlThick);

    // A merged area's outline is drawn on all of its outer cells.
    at("E2:G3").Merge();
    // The line is set through E2 alone but belongs to the bottom of E2:G3. It therefore shows
    // under G3 and as the top of F4 in the row below.
    at("E2").Borders(xlEdgeBottom).setLineStyle(xlContinuous);
    EXPECT_EQ(at("G3").Borders(xlEdgeBottom).LineStyle(), xlContinuous);
    EXPECT_EQ(at("F4").Borders(xlEdgeTop).LineStyle(), xlContinuous);
}

// Clearing the lines of whole rows reaches every edge however it is kept: a cell's own, the edge
// only the neighbour below keeps, a row's format; diagonals stay, and the rows far from any line
// keep their formats.
TEST_F(WorkbookModel, ClearingWholeRowsLinesLeavesNoEdgeAndKeepsDiagonals) {
    // A form's columns: whole rows reach as far as the sheet's columns have records.
    at("A:J").setColumnWidth(5);
    // Two hundred rows with records put the bordered rows among many that have no lines, so the
    // clearing has to find the edges among ordinary cells.
    for (int r = 1; r <= 200; ++r)
        sheet->Cells(r, 1).setValue(double(r));
    at("B3:C4").Borders().setLineStyle(xlContinuous);
    at("A21").Borders(xlEdgeTop).setLineStyle(xlDashDot); // kept by A21 alone, the bottom of A20
    at("E40").Borders(xlDiagonalDown).setLineStyle(xlContinuous);
    // This line lives in a whole row's format, and its lower side is the top of row 51. That is
    // why the check below covers A50:J51 and not row 50 alone.
    at("50:50").Borders(xlEdgeBottom).setLineStyle(xlContinuous);
    at("A30").Font().setBold(true);
    // Borders without an index means the four sides and the inside lines. Diagonals are not part
    // of it, so E40 keeps its own.
    sheet->Rows().Borders().setLineStyle(xlNone);
    for (const char* edge : {"B3:C4", "A20:A21", "E40", "A50:J51"})
        for (int side : {xlEdgeTop, xlEdgeBottom, xlEdgeLeft, xlEdgeRight})
            EXPECT_EQ(at(edge).Borders(side).LineStyle(), xlLineStyleNone) << edge << " side " << side;
    EXPECT_EQ(at("E40").Borders(xlDiagonalDown).LineStyle(), xlContinuous);
    EXPECT_EQ(at("A30").Font().Bold(), true);
}

// A format reaches the merged areas its range touches, and no cell outside both: not the
// rectangle that spans them.
TEST_F(WorkbookModel, FormatsReachTouchedMergedAreasAndNothingBeyond) {
    // Each case merges an area, applies one format and then tests single cells with the changed
    // predicate. The untouched list names cells just outside the range and the merge, which would
    // change if the format were spread over the rectangle enclosing both.
    const struct {
        const char* label;
        const char* merged;
        std::function<void(Worksheet&)> apply;
        std::function<bool(const xl::Range&)> changed;
        const char* changedCells;
        const char* untouchedCells;
    } cases[] = {
        {"centring beside the title block", "E32:G34",
         [](Worksheet& s) { s.Range("F3:F40").setHorizontalAlignment(xlCenter); },
         [](const xl::Range& c) { return c.HorizontalAlignment() == xlCenter; }, "F3,F31,F35,F40,E32,G34,E34",
         "E3,G3,E31,G31,E35,G35,E40,G40,D33,H33"},
        {"right border through a merge", "E5:G6",
         [](Worksheet& s) { s.Range("F1:F10").Borders(xlEdgeRight).setLineStyle(xlContinuous); },
         [](const xl::Range& c) { return c.Borders(xlEdgeRight).LineStyle() == xlContinuous; }, "F1,F4,G5,G6,F7,F10",
         "G1,G4,G7,G10,E1,E10,D5,H6"},
        {"right border through a column of row merges", "A100:B100",
         [](Worksheet& s) {
             // Merging across gives every row its own area, E1:G1 to E40:G40. The right edge of
             // column F then falls inside each area, so the line must appear on the right of G.
             // The A100:B100 merge made by the loop lies clear of these cells.
             s.Range("E1:G40").Merge(true);
             s.Range("F1:F40").Borders(xlEdgeRight).setLineStyle(xlContinuous);
         },
         [](const xl::Range& c) { return c.Borders(xlEdgeRight).LineStyle() == xlContinuous; }, "G1,G17,G40,F5,E33",
         "F41,G41,D5,H5,H40"},
        {"bold column", "D5:F6", [](Worksheet& s) { s.Range("E:E").Font().setBold(true); },
         [](const xl::Range& c) { return c.Font().Bold() == true; }, "E1,E4,E7,E500,D5,F5,D6,F6",
         "D1,D4,D7,F1,F4,F7,C5,G6"},
        {"bold rows over a merge's top", "D4:F6", [](Worksheet& s) { s.Range("A1:H5").Font().setBold(true); },
         [](const xl::Range& c) { return c.Font().Bold() == true; }, "A1,H5,D4,F4,F6,D6", "C6,G6,A6,I5,E7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A separate application per case, hiding the fixture's, keeps the merges and formats of
        // one case away from the next. The merge must come before apply, because the cases test
        // how a format meets an area that already exists.
        Application app;
        Worksheet& s = *app.Workbooks().Add().ActiveSheet();
        s.Range(c.merged).Merge();
        c.apply(s);
        for (const QString& cell : QString(c.changedCells).split(','))
            EXPECT_TRUE(c.changed(s.Range(cell))) << cell.toStdString() << " is changed";
        for (const QString& cell : QString(c.untouchedCells).split(','))
            EXPECT_FALSE(c.changed(s.Range(cell))) << cell.toStdString() << " is left as it was";
    }
}

TEST_F(WorkbookModel, MergingKeepsTheFirstValue) {
    at("A1").setValue(QStringLiteral("первый"));
    at("B2").setValue(2.0);
    // Excel warns before a merge that discards values. With alerts off the merge goes ahead and
    // drops 2.0 from B2.
    app.DisplayAlerts = false;
    at("A1:C2").Merge();
    EXPECT_EQ(at("A1").Value(), xl::Value(QStringLiteral("первый")));
    EXPECT_TRUE(isEmpty(at("B2").Value()));
    at("F2").setValue(QStringLiteral("второй"));
    at("E3").setValue(3.0);
    // Reading order goes row by row, so F2 comes before E3 although its column is further right.
    // Its text moves to E1, the cell that stands for the area, and the other cells are emptied.
    at("E1:F3").Merge();
    EXPECT_EQ(at("E1").Value(), xl::Value(QStringLiteral("второй"))) << "the first value in reading order";
    EXPECT_TRUE(isEmpty(at("F2").Value()));
    EXPECT_TRUE(isEmpty(at("E3").Value()));
    EXPECT_EQ(at("B2").MergeArea().Address(false, false), QString("A1:C2"));
    EXPECT_EQ(at("C1").MergeCells(), true);
    // C2 is merged and D2 is not, so the pair has no single answer. A cell outside any merge
    // reports itself as its MergeArea.
    EXPECT_EQ(at("C2:D2").MergeCells(), std::nullopt);
    EXPECT_EQ(at("D2").MergeCells(), false);
    EXPECT_EQ(at("D2").MergeArea().Address(false, false), QString("D2"));
    // UnMerge works from any cell of the area: B1 dissolves the whole of A1:C2. The count of three
    // below is therefore E1:F3 plus A5:C5 and A6:C6.
    at("B1").UnMerge();
    EXPECT_EQ(at("A1").MergeCells(), false);
    at("A5:C6").Merge(true);
    EXPECT_EQ(sheet->merges().size(), 3u) << "across merges each row on its own (beside E1:F3)";
    // A row already merged further to the right widens only itself.
    at("B8:C8").Merge();
    // Row 8 already has B8:C8, which overlaps A8:B8. The two join into A8:C8, while rows 7 and 9
    // stay two columns wide.
    at("A7:B9").Merge(true);
    for (const char* area : {"A7:B7", "A8:C8", "A9:B9"})
        EXPECT_EQ(at(area).MergeArea().Address(false, false), QString(area));
}

TEST_F(WorkbookModel, SheetNamesFollowTheApplicationsRules) {
    Worksheet& second = app.ActiveWorkbook()->Worksheets().Add();
    // The limit is 31 characters, so the 31-digit name passes and the 32-digit one fails. An
    // apostrophe is refused only at either end. ЛИСТ1 fails because the first sheet is already
    // Лист1 and letter case does not count.
    const struct {
        const char* name;
        bool accepted;
    } cases[] = {
        {"Спецификация", true},
        {"A'b", true},
        {"", false},
        {"a:b", false},
        {"a/b", false},
        {"a\\b", false},
        {"a?b", false},
        {"a*b", false},
        {"[a]", false},
        {"'ab", false},
        {"ab'", false},
        {"ЛИСТ1", false},
        {"1234567890123456789012345678901", true},
        {"12345678901234567890123456789012", false},
    };
    for (const auto& c : cases) {
        // The name is read on every pass, because an accepted case has renamed the sheet by then
        // and a refused one must leave exactly that name.
        const QString old = second.Name();
        if (c.accepted) {
            second.setName(QString::fromUtf8(c.name));
            EXPECT_EQ(second.Name(), QString::fromUtf8(c.name));
        } else {
            try {
                second.setName(QString::fromUtf8(c.name));
                ADD_FAILURE() << "accepted " << c.name;
            } catch (const vb::Error& e) {
                EXPECT_EQ(e.number(), 1004) << c.name;
                EXPECT_EQ(second.Name(), old) << "a refused name keeps the old one";
            }
        }
    }
}

// A name the application refuses, made one it takes: what the generation names a document's sheet
// with when the designation will not do.
TEST_F(WorkbookModel, SheetNameMadeValidIsTakenByTheSheet) {
    Worksheet& second = app.ActiveWorkbook()->Worksheets().Add();
    // A third sheet takes the 31-digit name so that the last case collides after it has been
    // shortened.
    app.ActiveWorkbook()->Worksheets().Add().setName(QStringLiteral("1234567890123456789012345678901"));
    // Refused characters become underscores, an empty name becomes a single one, and long names
    // are cut to 31. A taken name gets a number, and the suffix counts towards the limit: the last
    // case keeps 27 digits, and " (2)" adds 4 to make 31.
    const std::pair<const char*, const char*> cases[] = {
        {"Спецификация", "Спецификация"},
        {"АБВГ.123456.001 ПЭ3 (3/4)", "АБВГ.123456.001 ПЭ3 (3_4)"},
        {"a:b\\c?d*e[f]g", "a_b_c_d_e_f_g"},
        {"АБВГ.123456.001.ПЛАТА-УПРАВЛЕНИЯ ПЭ3", "АБВГ.123456.001.ПЛАТА-УПРАВЛЕНИ"},
        {"'ab'", "_ab_"},
        {"", "_"},
        {"ЛИСТ1", "ЛИСТ1 (2)"}, // another sheet's name in other letter case
        {"12345678901234567890123456789012345", "123456789012345678901234567 (2)"},
    };
    for (const auto& [wanted, valid] : cases) {
        const QString name = validSheetName(QString::fromUtf8(wanted), second);
        EXPECT_EQ(name, QString::fromUtf8(valid)) << wanted;
        // setName throws on a name the sheet cannot take, so this step checks the result against
        // the actual rules and not only against the expected text.
        EXPECT_NO_THROW(second.setName(name)) << wanted;
    }
}

// Names and formulas write a sheet's name alike: in apostrophes only when it could not be read
// bare (blanks, or a name that reads as a cell).
TEST_F(WorkbookModel, SheetNamesAreQuotedAlikeInNamesAndFormulas) {
    Workbook& book = *app.ActiveWorkbook();
    // The target is fetched before the next sheet is added, because adding a sheet makes the new
    // one active.
    Worksheet& target = *book.ActiveSheet();
    Worksheet& reader = book.Worksheets().Add();
    const struct {
        const char* name;
        const char* written;
    } cases[] = {{"Data", "Data"}, {"Мой лист", "'Мой лист'"}, {"A1", "'A1'"}, {"R2C3", "'R2C3'"}, {"It's", "'It''s'"}};
    for (const auto& c : cases) {
        target.setName(QString::fromUtf8(c.name));
        // An apostrophe inside a quoted name is doubled, so It's is written 'It''s'. R2C3 needs
        // quotes because it reads as a cell in the other address style.
        const QString prefix = QString::fromUtf8(c.written) + "!";
        book.Names().Add(QStringLiteral("Место"), "=" + prefix + "$B$2");
        reader.Range("A1").setFormula("=" + prefix + "B2");
        EXPECT_EQ(book.Names().Item(QStringLiteral("Место")).RefersTo(), "=" + prefix + "$B$2") << c.name;
        EXPECT_EQ(reader.Range("A1").Formula(), "=" + prefix + "B2") << c.name;
    }
}

TEST_F(WorkbookModel, UsedRangeCountsValuesAndOwnFormatsButNotHeights) {
    // An empty sheet still reports A1, so callers always get a range. Once C3 has a value the used
    // range starts there and not at A1.
    EXPECT_EQ(sheet->UsedRange().Address(false, false), QString("A1"));
    at("C3").setValue(1.0);
    at("40:40").setRowHeight(30);
    EXPECT_EQ(sheet->UsedRange().Address(false, false), QString("C3"));
    // A fill counts as use even without a value, unlike the height of row 40. The range grows to
    // C3:E7, whose rows 3 to 7 make five.
    at("E7").Interior().setColorIndex(6);
    EXPECT_EQ(sheet->UsedRange().Address(false, false), QString("C3:E7"));
    EXPECT_EQ(sheet->UsedRange().RowsCount(), 5);
}

TEST_F(WorkbookModel, SizesConvertWithTheDefaultFont) {
    EXPECT_DOUBLE_EQ(at("B1").Left(), 48) << "a standard column is 64 pixels";
    EXPECT_DOUBLE_EQ(at("A2").Top(), 15);
    // From one character up, a width takes 7 pixels per digit plus 5 of padding: 13.5 gives 94.5,
    // rounded to 95, plus 5, so 100 pixels or 75 points. Below one character it is a share of 12
    // pixels: 0.6 gives 7.2, so 7 pixels.
    at("A:A").setColumnWidth(13.5);
    at("B:B").setColumnWidth(0.6);
    EXPECT_EQ(at("A1").ColumnWidth(), 13.5) << "the width is kept as written";
    EXPECT_EQ(at("B1").ColumnWidth(), 0.6);
    EXPECT_DOUBLE_EQ(at("A1").Width(), (95 + 5) * 0.75);
    EXPECT_DOUBLE_EQ(at("B1").Width(), 7 * 0.75);
    at("2:3").setRowHeight(20.25);
    // A hidden column has no width, so C1:D1 measures only D, 64 pixels or 48 points.
    at("C:C").setHidden(true);
    EXPECT_DOUBLE_EQ(at("A4").Top(), 15 + 2 * 20.25);
    EXPECT_DOUBLE_EQ(at("C1:D1").Width(), 48);
    EXPECT_EQ(at("C:C").Hidden(), true);
    EXPECT_THROW(at("C1").setHidden(true), vb::Error) << "only whole rows and columns hide";
    // 255 characters is the widest a column can be.
    EXPECT_THROW(at("A1").setColumnWidth(256), vb::Error);
}

// The file keeps a width in the default font's 7-px digits; Excel reads it in the Normal font's,
// 8 px for Courier New 10, and a formed sheet fits its texts to what Excel shows.
TEST_F(WorkbookModel, WidthsInPointsFollowTheNormalFontsDigit) {
    // 100 pixels are 100 / 7 = 14.2857 digits, cut to a 256th as 14.28515625. Read with 8-pixel
    // digits that is 114.28, so 114 pixels. Column B's single digit becomes 8 pixels, which puts
    // the left edge of C at 122.
    sheet->Parent()->setNormalFont(QStringLiteral("Courier New"), 10);
    at("A:A").setColumnWidth(13.5); // 100 px written as 14.28515625 digits
    at("B:B").setColumnWidth(0.6);  // 7 px, one digit
    EXPECT_EQ(at("A1").ColumnWidth(), 13.5);
    EXPECT_DOUBLE_EQ(at("A1").Width(), 114 * 0.75);
    EXPECT_DOUBLE_EQ(at("B1").Width(), 8 * 0.75);
    EXPECT_DOUBLE_EQ(at("C1").Left(), 122 * 0.75);
}

// Changing the Normal font keeps every column as wide as Excel draws it: on every sheet, hidden or
// not, with a width of its own or the standard one, up to the last column used. A width the file
// cannot give under the new digit (its pixels between two file widths) comes out a pixel wider,
// never narrower.
TEST_F(WorkbookModel, ChangingTheNormalFontKeepsTheColumnsWidths) {
    Workbook& book = *sheet->Parent();
    Worksheet& other = book.Worksheets().Add(nullptr, sheet);
    // A missing column record or a negative width means the column has none of its own and takes
    // the sheet's standard one. The Normal font is read at each call, so the same lambda measures
    // both before and after the change.
    const auto pixels = [&book](const Worksheet& s, int c) {
        const ColumnData* column = s.grid().column(c);
        return columnPixelsInExcel(column && column->width >= 0 ? column->width : s.StandardWidth(), book.normalFont());
    };
    constexpr int kColumns = 300;
    // The formulas reverse the width conversion, so column c is c pixels wide: column 12 gets 12 /
    // 12 = 1 character and column 13 gets 8 / 7, which is 8 + 5 = 13 pixels. This covers every
    // width from 1 to 300 pixels.
    for (int c = 1; c <= kColumns; ++c)
        sheet->Columns(c).setColumnWidth(c <= 12 ? c / 12.0 : (c - 5) / 7.0); // c pixels
    sheet->Columns(7).setHidden(true);
    // The value in column 302 moves the last used column past the ones given widths. Columns 301
    // and 302 have only the standard width and must still keep their pixels.
    sheet->Cells(1, kColumns + 2).setValue(QStringLiteral("за последним столбцом с шириной"));
    other.Columns(2).setColumnWidth(9.71); // 73 px: the standard width's under Courier New 10
    other.Cells(1, 3).setValue(1.0);
    std::vector<int> before;
    for (int c = 1; c <= kColumns + 2; ++c)
        before.push_back(pixels(*sheet, c));

    // Unlike setNormalFont in the test above, this call rewrites the stored widths so that the
    // drawn pixels survive the new digit size. The measurements in before must be taken ahead of
    // it.
    book.changeNormalFont(QStringLiteral("Courier New"), 10);
    for (int c = 1; c <= kColumns + 2; ++c) {
        const int was = before[size_t(c) - 1];
        EXPECT_GE(pixels(*sheet, c), was) << "column " << c;
        EXPECT_LE(pixels(*sheet, c), was + 1) << "column " << c;
    }
    EXPECT_TRUE(sheet->Columns(7).Hidden());
    EXPECT_EQ(pixels(other, 2), 73);
    EXPECT_EQ(pixels(other, 3), 64) << "a used column without a width of its own";
    EXPECT_EQ(pixels(other, 4), columnPixelsInExcel(other.StandardWidth(), book.normalFont()))
        << "columns past the last used one are left as they are";
}

TEST_F(WorkbookModel, TheHeightOfAllRowsBecomesTheStandardHeight) {
    at("3:3").setRowHeight(30);
    // Setting all rows replaces the standard height and also overrides the 30 that row 3 had. Row
    // 1 is set afterwards and so keeps its 43, which puts the top of row 3 at 43 + 26.
    sheet->Rows().setRowHeight(26);
    at("1:1").setRowHeight(43);
    EXPECT_EQ(sheet->StandardHeight(), 26);
    EXPECT_EQ(at("3:3").RowHeight(), 26);
    EXPECT_EQ(at("5000:5000").RowHeight(), 26) << "rows without a record take the standard height";
    EXPECT_DOUBLE_EQ(at("A3").Top(), 43 + 26);
    EXPECT_EQ(sheet->UsedRange().Address(false, false), QString("A1")) << "heights do not extend the used range";
}

TEST_F(WorkbookModel, AHeldSheetIsNothingOnceItsWorkbookIsClosed) {
    Workbook& other = app.Workbooks().Add();
    Worksheet& second = other.Worksheets().Add();
    // A SheetRef notices that its sheet is gone, whereas the plain reference second dangles after
    // Delete and may not be used again. The test covers both ways a sheet can go: deleted by
    // itself, and closed along with its workbook.
    const SheetRef kept(&second);
    EXPECT_EQ(kept.get(), &second);
    second.Delete();
    EXPECT_EQ(kept.get(), nullptr);
    const SheetRef first(other.ActiveSheet());
    other.Close();
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_TRUE(SheetRef().isNothing());
    EXPECT_EQ(SheetRef(sheet).get(), sheet);
}

TEST_F(WorkbookModel, ColoursReadBackAsTheyWereSet) {
    at("A1").Font().setColorIndex(11);
    EXPECT_EQ(at("A1").Font().ColorIndex(), 11);
    // Colours are stored with blue in the high byte and red in the low one. 0x800000 is therefore
    // dark blue, 0x0000FF in the next case is red, and accent 1 reads as 0xBD814F.
    EXPECT_EQ(at("A1").Font().Color(), 0x800000) << "palette 11 is navy";
    at("A2").Font().setColor(0x0000FF);
    EXPECT_EQ(at("A2").Font().ColorIndex(), 3) << "red is palette 3";
    at("A3").Font().setThemeColor(xlThemeColorAccent1);
    EXPECT_EQ(at("A3").Font().Color(), 0xBD814F);
    at("A4").Interior().setColor(0x00FFFF);
    // Giving a cell a fill colour also makes its pattern solid; without a pattern the colour would
    // not show.
    EXPECT_EQ(at("A4").Interior().Pattern(), xlSolid);
    at("A4").Interior().setColorIndex(xlNone);
    EXPECT_EQ(at("A4").Interior().ColorIndex(), xlNone);
}

TEST_F(WorkbookModel, CharactersFormatPartOfAText) {
    at("A1").setValue(QStringLiteral("Rн2"));
    // Characters counts from 1, while the runs in the dump count from 0, so the third character
    // appears there as 2:superscript. Characters(2, 2) takes in one plain and one raised character
    // and has no single value.
    at("A1").Characters(3, 1).Font().setSuperscript(true);
    EXPECT_EQ(at("A1").Characters(3, 1).Font().Superscript(), true);
    EXPECT_EQ(at("A1").Characters(1, 2).Font().Superscript(), false);
    EXPECT_EQ(at("A1").Characters(2, 2).Font().Superscript(), std::nullopt);
    EXPECT_EQ(dump(at("A1")), QString("A1 = \"Rн2\" | runs=[0:plain 2:superscript]\n"));
    at("A1").setValue(QStringLiteral("новый"));
    EXPECT_EQ(dump(at("A1")), QString("A1 = \"новый\"\n")) << "a new value drops the character formats";
}

TEST(CellRecord, AValueStaysThroughFormulasCharacterFormatsCopiesAndMoves) {
    // A text cut from the front of its string, whose characters no longer start their block.
    QString cut = QString::fromUtf8("--Конденсатор");
    cut.remove(0, 2);
    // The list has each kind of value plus texts that are hard to store: Latin and Cyrillic mixed,
    // embedded zero characters that must not end the text, an empty string that differs from no
    // value, and one of 16777217 characters.
    const Value values[] = {
        Value(), Value(2.5), Value(QStringLiteral("Резистор")), Value(QString::fromUtf8("Резистор С2-33Н")), Value(cut),
        Value(QStringView(u"a\0b\0", 4).toString()), Value(QString()),
        // Longer than a record keeps beside its value.
        Value(QString((1 << 24) + 1, QChar(u'я'))), Value(true), Value(DateValue{45000.25}), Value(ErrorValue::Div0)};
    const auto formula = Formula::unread(QStringLiteral("=A1"));
    const auto runs = std::make_shared<const RichText>(RichText{TextRun{0, FontFormat{}}});
    // Measures the length by reading the whole text, as a check on textLength. Both must give no
    // length for a value that is not text.
    const auto textLengthRead = [](const Cell& c) {
        const std::optional<QString> text = c.text();
        return text ? std::optional<qsizetype>(text->size()) : std::nullopt;
    };
    for (const Value& v : values) {
        SCOPED_TRACE(testing::Message() << "value of kind " << v.index());
        Cell cell;
        cell.style = 3;
        cell.setValue(v);
        EXPECT_EQ(cell.value(), v);
        EXPECT_EQ(cell.text().has_value(), std::holds_alternative<QString>(v));
        EXPECT_EQ(cell.textLength(), textLengthRead(cell));
        EXPECT_EQ(cell.hasContent(), !isEmpty(v));

        // Runs and a formula are added to a cell that already holds its value, then removed again.
        // The value must read the same at each stage, however the record makes room for them.
        cell.setRuns(runs);
        cell.setFormula(formula);
        EXPECT_EQ(cell.value(), v) << "beside a formula";
        EXPECT_EQ(cell.textLength(), textLengthRead(cell)) << "beside a formula";
        // Taken while the formula and runs are attached, so the copy must hold on to both when the
        // original lets them go.
        Cell copy = cell;
        cell.setFormula(nullptr);
        cell.setRuns(nullptr);
        EXPECT_EQ(cell.value(), v) << "once the formula and formats are gone";
        EXPECT_FALSE(cell.formula() || cell.runs());
        EXPECT_EQ(copy.formula(), formula) << "a copy keeps its own";
        EXPECT_EQ(copy.runs(), runs);

        Cell plain = cell;
        cell.setValue(QStringLiteral("другой"));
        EXPECT_EQ(plain.value(), v) << "a copy is apart from its cell";
        Cell moved = std::move(plain);
        EXPECT_EQ(moved.value(), v);
        EXPECT_EQ(moved.style, 3u);
        EXPECT_FALSE(plain.hasContent()) << "a moved-from cell holds nothing";
        // A moved-from cell can be assigned again. Next, moved is overwritten by a cell with a
        // formula, and plain must not change along with it.
        plain = moved;
        moved = std::move(copy);
        EXPECT_EQ(plain.value(), v);
        EXPECT_EQ(moved.formula(), formula);
    }
}

TEST(CellRecord, ATextSharedWithItsCellChangesApart) {
    QString typed = QStringLiteral("R1, R2");
    // A string literal's characters are static data. Detaching gives the string a buffer of its
    // own, the kind a cell could share, so the edit that follows really tests the separation.
    typed.detach();
    Cell cell;
    cell.setValue(typed);
    typed[0] = u'C';
    EXPECT_EQ(cell.value(), Value(QStringLiteral("R1, R2"))) << "the string set changed after";
    QString read = *cell.text();
    read += u", R3";
    EXPECT_EQ(*cell.text(), "R1, R2") << "a text read from the cell changed";
    {
        const Cell copy = cell;
        // Resetting the original drops its hold on the text, so the copy must keep the characters
        // alive by itself.
        cell = Cell{};
        EXPECT_EQ(*copy.text(), "R1, R2") << "the copy outlives its cell";
    }
    EXPECT_EQ(typed, "C1, R2");
    EXPECT_EQ(read, "R1, R2, R3");
}

TEST_F(WorkbookModel, SwitchesKeepWhatWasWritten) {
    app.ScreenUpdating = false;
    app.Cursor = xlWait;
    app.setCalculation(xlCalculationManual);
    EXPECT_FALSE(app.ScreenUpdating);
    EXPECT_EQ(app.Cursor, xlWait);
    EXPECT_EQ(app.Calculation(), xlCalculationManual);
    EXPECT_TRUE(app.Visible());
    // A point is 1/72 inch: 1.5 * 72 = 108.
    EXPECT_DOUBLE_EQ(app.InchesToPoints(1.5), 108);
}

TEST_F(WorkbookModel, WorkbooksAndSheetsAreFoundByNameAndIndex) {
    // The setting applies to workbooks added afterwards. The one from SetUp is already open and
    // makes the count two.
    app.SheetsInNewWorkbook = 3;
    Workbook& book = app.Workbooks().Add();
    EXPECT_EQ(app.Workbooks().Count(), 2);
    EXPECT_EQ(&app.Workbooks().Item(book.Name().toUpper()), &book);
    EXPECT_EQ(book.Worksheets().Count(), 3);
    EXPECT_EQ(book.Worksheets().Item(2).Name(), QString("Лист2"));
    // The second argument places the new sheet after the given one, so it lands at 4 and becomes
    // active. Move with one argument places it before, and the other sheets shift along.
    Worksheet& added = book.Worksheets().Add(nullptr, &book.Worksheets().Item(3));
    EXPECT_EQ(added.Index(), 4);
    EXPECT_EQ(app.ActiveSheet(), &added);
    added.Move(&book.Worksheets().Item(1));
    EXPECT_EQ(added.Index(), 1);
    book.Worksheets().Item("лист2").Delete();
    EXPECT_EQ(book.Worksheets().Count(), 3);
    // Lookup by name ignores letter case, so лист2 deleted Лист2, and asking for it again raises
    // error 9, subscript out of range.
    try {
        book.Worksheets().Item("Лист2");
        ADD_FAILURE();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 9);
    }
    book.Close();
    EXPECT_EQ(app.Workbooks().Count(), 1);
    // Closing the active workbook hands the role to the one still open, here the fixture's.
    EXPECT_EQ(app.ActiveWorkbook(), &app.Workbooks().Item(1));
}

} // namespace
