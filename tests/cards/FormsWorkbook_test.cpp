// The built template workbook against what the card-set code writes into it.
#include "CardsTestSupport.h"
#include "cards/KrrLayout.h"
#include "writer/FormGeometry.h"

#include <QSqlDatabase>
#include <QSqlQuery>

using namespace WorkWithKR;

namespace {

// One workbook is opened for the whole suite and shared by its tests through the static members,
// so a test must only read it: a change would reach the tests that run after it. The helpers take
// cells by address or by row and column, both counted from 1, and tell whether a value can be put
// there.
class FormsWorkbook : public CardsTest {
protected:
    static void SetUpTestSuite() {
        // The application is created before the workbook is opened through it, and book only
        // borrows the reference that Open returns. Nothing may use book once the application is
        // deleted.
        app = new xl::Application;
        book = &app->Workbooks().Open(QStringLiteral(ZELT_BUILD_DIR "/FormsKRR.xlsx"), true);
    }
    static void TearDownTestSuite() {
        delete app;
        app = nullptr;
    }
    static xl::Worksheet& Blank(const QString& name) { return book->Sheets().Item(name); }

    // The cell is a single cell or the top-left cell of its merge.
    static void ExpectWritable(const xl::Worksheet& sheet, const QString& address) {
        // Range is not a const method, hence the cast; the sheet is only read here.
        const xl::Range cell = const_cast<xl::Worksheet&>(sheet).Range(address);
        // No merge at the cell means a single cell, which passes. In the merge B9:AX9 the cell B9
        // passes and C9 fails, since a merged area shows the value of its top-left cell only.
        const xl::Rect* merge = sheet.mergeAt({cell.Row(), cell.Column()});
        EXPECT_TRUE(!merge || (merge->top == cell.Row() && merge->left == cell.Column()))
            << sheet.Name().toStdString() << " " << address.toStdString();
    }
    static void ExpectPlaceholder(const xl::Worksheet& sheet, const QString& address) {
        ExpectWritable(sheet, address);
        // A placeholder cell may be empty or show a sample name or year that the real value
        // replaces. Any other text means the layout points at a caption.
        const QString shown = const_cast<xl::Worksheet&>(sheet).Range(address).Text();
        EXPECT_TRUE(shown.isEmpty() || shown == u"И. О. Фамилия" || shown == u"ГОД")
            << sheet.Name().toStdString() << " " << address.toStdString() << " " << shown.toStdString();
    }
    // Fields inside a contents table have no cell of their own.
    static void ExpectFields(const xl::Worksheet& sheet, const auto& fields, bool landscape,
                             const KrrLayout::Contents* table = nullptr) {
        for (const KrrLayout::Field& f : fields) {
            const QString address = QString::fromUtf16(landscape ? f.landscape : f.portrait);
            // A field without an address for this orientation has no place on the blank and is
            // skipped.
            if (address.isEmpty()) continue;
            const xl::Range cell = const_cast<xl::Worksheet&>(sheet).Range(address);
            if (table && KrrLayout::InTable(*table, cell.Row(), cell.Column())) continue;
            if (f.placeholder)
                ExpectPlaceholder(sheet, address);
            else
                ExpectWritable(sheet, address);
        }
    }
    static QString Text(const QString& sheet, int row, int col) { return Blank(sheet).Cells(row, col).Text(); }

    static inline xl::Application* app = nullptr;
    static inline xl::Workbook* book = nullptr;
};

QStringList SetForms() {
    return {"1", "1 верт", "2", "2+", "2 верт", "2.1", "2.1+", "2.1 верт", "3", "4", "5"};
}

} // namespace

TEST_F(FormsWorkbook, HoldsEveryBlankOnOnePageOfSharedColumns) {
    QStringList expected = SetForms() + KrrCardForms();
    expected << "ЛР";
    QStringList names;
    for (const auto& sheet : book->sheets())
        names << sheet->Name();
    // Both lists are sorted, so the order of the sheets in the workbook does not matter, while a
    // missing, extra or doubled blank still fails.
    std::sort(expected.begin(), expected.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, expected);
    // The card frame C:BC and its title block T:BC as Excel and LibreOffice print them.
    xl::Worksheet& title = Blank("1");
    double excel = 0, libre = 0;
    // Goes from the right edge, BC (55), to the left so that one running sum serves both checks:
    // at T (20) it holds the title block T:BC, and at C (3) the whole frame.
    for (int col = 55; col >= 3; --col) {
        const double width = *title.Columns(col).ColumnWidth();
        // The two programs turn the same column width into different millimetres, so each has its
        // own sum and both must come within half a millimetre.
        excel += formgeometry::excelColumnMm(width, formgeometry::kCardZoom);
        libre += formgeometry::libreOfficeColumnMm(width, formgeometry::kCardZoom);
        if (col == 20) {
            EXPECT_NEAR(excel, formgeometry::kTitleBlockWidthMm, 0.5);
            EXPECT_NEAR(libre, formgeometry::kTitleBlockWidthMm, 0.5);
        }
    }
    EXPECT_NEAR(excel, formgeometry::kCardFrameWidthMm, 0.5);
    EXPECT_NEAR(libre, formgeometry::kCardFrameWidthMm, 0.5);
    for (const auto& sheet : book->sheets()) {
        const xl::Range used = sheet->UsedRange();
        // The last used row is the first one plus the count less one; anything below kPageRows
        // would spill onto a second page.
        EXPECT_LE(used.Row() + used.RowsCount() - 1, kPageRows) << sheet->Name().toStdString();
        EXPECT_LE(used.Column() + used.ColumnsCount() - 1, 55) << sheet->Name().toStdString();
        // Compares one column beyond the frame's last, 55, as well. Widths must be equal exactly,
        // because the millimetre check above measures only blank 1 and stands for the others
        // through this.
        for (int col = 1; col <= 56; ++col)
            ASSERT_EQ(sheet->columnWidthPoints(col), title.columnWidthPoints(col)) << sheet->Name().toStdString();
        // Under the frame's 5 mm top margin the page's rows fit the paper's 210 mm.
        double height = 0;
        for (int row = 1; row <= kPageRows; ++row)
            height += sheet->rowHeightPoints(row);
        EXPECT_LE(height / formgeometry::kPointsPerMm, 210 - formgeometry::kFrameTopMm) << sheet->Name().toStdString();
    }
}

TEST_F(FormsWorkbook, TitleContentsAndInscriptionCellsTakeTheirFields) {
    ExpectFields(Blank("1"), KrrLayout::kTitlePage, true);
    ExpectFields(Blank("1 верт"), KrrLayout::kTitlePage, false);
    // The table is passed along because some stamp fields of these landscape blanks may fall
    // inside the contents table, where they are skipped rather than checked.
    for (const KrrLayout::Contents* table : {&KrrLayout::kContents2, &KrrLayout::kContents2Plus}) {
        const QString form = QString::fromUtf16(table->form);
        ExpectFields(Blank(form), KrrLayout::kStamp, true, table);
        for (const char16_t* lite : KrrLayout::kLitesLandscape)
            ExpectPlaceholder(Blank(form), QString::fromUtf16(lite));
        ExpectPlaceholder(Blank(form), QString::fromUtf16(KrrLayout::kFirm.landscape));
        ExpectWritable(Blank(form), QString::fromUtf16(KrrLayout::kTotalLandscape));
    }
    ExpectFields(Blank("2 верт"), KrrLayout::kStamp, false);
    for (const char16_t* lite : KrrLayout::kLitesPortrait)
        ExpectPlaceholder(Blank("2 верт"), QString::fromUtf16(lite));
    ExpectPlaceholder(Blank("2 верт"), QString::fromUtf16(KrrLayout::kFirm.portrait));
    ExpectWritable(Blank("2 верт"), QString::fromUtf16(KrrLayout::kTotalPortrait));
    // Of these following sheets only 2.1+ has its contents table passed, so on the others each
    // stamp field with an address must have a cell of its own.
    for (const QString& form : KrrCardForms() + QStringList{"2.1", "2.1+", "3", "4", "5"}) {
        ExpectFields(Blank(form), KrrLayout::kStamp21, true, form == u"2.1+" ? &KrrLayout::kContents21Plus : nullptr);
        ExpectWritable(Blank(form), QString::fromUtf16(KrrLayout::kPageCell));
    }
    for (const char* form : {"2.1 верт", "ЛР"}) {
        ExpectFields(Blank(form), KrrLayout::kStamp21, false);
        ExpectWritable(Blank(form), QString::fromUtf16(KrrLayout::kPageCellLR));
    }
    for (const KrrLayout::Contents* layout :
         {&KrrLayout::kContents2, &KrrLayout::kContents2Plus, &KrrLayout::kContents2Vert, &KrrLayout::kContents21,
          &KrrLayout::kContents21Plus, &KrrLayout::kContents21Vert}) {
        const xl::Worksheet& sheet = Blank(QString::fromUtf16(layout->form));
        ExpectWritable(sheet, QString::fromUtf16(layout->pageCell));
        for (int i = 0; i < layout->count; ++i) {
            // Entries stand two rows apart on a landscape blank and two columns apart on a
            // portrait one, where they run from right to left. The fourth entry, i = 3, is thus at
            // first + 6 or at first - 6.
            const int at = layout->portrait ? layout->first - 2 * i : layout->first + 2 * i;
            // The meaning of line changes with the orientation: it is the fixed column of a
            // landscape table and the fixed row of a portrait one. The page number follows the
            // same rule with pageLine.
            const xl::Range entry = layout->portrait ? sheet.Cells(layout->line, at) : sheet.Cells(at, layout->line);
            const xl::Range page =
                layout->portrait ? sheet.Cells(layout->pageLine, at) : sheet.Cells(at, layout->pageLine);
            ExpectWritable(sheet, entry.Address(false, false));
            ExpectWritable(sheet, page.Address(false, false));
            // Wrapping has to be set in the blank, so that a long entry breaks into lines instead
            // of being cut at the cell's edge.
            EXPECT_EQ(entry.WrapText(), true) << sheet.Name().toStdString();
        }
        EXPECT_EQ(const_cast<xl::Worksheet&>(sheet).Range(QString::fromUtf16(layout->pageCell)).Text(), "");
    }
    // The entry area of 2+ starts at B and is one row high, while that of 2 starts at D and covers
    // two rows.
    EXPECT_EQ(Blank("2+").Range("B9").MergeArea().Address(false, false), "B9:AX9");
    EXPECT_EQ(Blank("2").Range("D6").MergeArea().Address(false, false), "D6:AX7");
    // Portrait blanks carry their text turned by 90 degrees, the landscape ones upright.
    EXPECT_EQ(Blank("2 верт").Range("G20").Orientation(), -90);
    EXPECT_EQ(Blank("ЛР").Range("B20").Orientation(), -90);
    EXPECT_EQ(Blank("2.1").Range("AF40").Orientation(), 0);
}

TEST_F(FormsWorkbook, CardFormsCarryTheirCaptionsAndValueHeadings) {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "forms-test");
    db.setDatabaseName(ZELT_BUILD_DIR "/BAZA.db");
    ASSERT_TRUE(db.open());
    int checked = 0;
    {
        // The query lives in its own block so that it is gone before the connection is closed; Qt
        // warns when a connection is removed while a query still uses it.
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("SELECT * FROM CARDS ORDER BY CARD_ID"));
        while (q.next()) {
            const QString form = q.value("CARD_NUMB").toString();
            // These three forms have no value rows to compare, so only the title in C1 is checked,
            // and they stay out of the count at the end.
            if (form == u"3" || form == u"4" || form == u"5") {
                EXPECT_EQ(Text(form, 1, 3), q.value("CARD_NAME").toString());
                continue;
            }
            const int rows = KrrFormRows(form);
            ASSERT_GT(rows, 0) << form.toStdString();
            EXPECT_EQ(Text(form, 1, 3), q.value("CARD_NAME").toString());
            for (int i = 1; i <= KrrLayout::kValueRows; ++i) {
                const QString caption = Text(form, KrrLayout::kValueRow + i - 1, KrrLayout::kCaptionCol);
                EXPECT_EQ(caption, q.value(QString::number(i)).toString()) << form.toStdString() << " " << i;
                // A caption must be present exactly in the form's own rows. Form 26 has 6 rows, so
                // captions 1 to 6 are filled and each one from 7 on is empty; a gap or a surplus
                // caption fails.
                EXPECT_EQ(caption.isEmpty(), i > rows) << form.toStdString() << " " << i;
            }
            const bool special = IsSpecialKrrForm(form);
            const QStringList headings =
                special ? QStringList{"Номера выводов", "в схеме", "по НТД"} : QStringList{"в схеме", "по НТД"};
            // A special form has two component slots of three columns, with the pin numbers first;
            // a regular form has three slots of two columns.
            const int slots = special ? 2 : 3;
            for (int s = 0; s < slots; ++s) {
                const int first = special ? KrrLayout::kSpecialSlots[s][0] : KrrLayout::kRegularSlots[s][0];
                for (int c = 0; c < headings.size(); ++c)
                    EXPECT_EQ(Text(form, KrrLayout::kValueRow - 1, first + c * KrrLayout::kColumnWidth), headings[c]);
                for (int row : {KrrLayout::kDesignatorRow, KrrLayout::kNameRow}) {
                    ExpectWritable(Blank(form), Blank(form).Cells(row, first).Address(false, false));
                    EXPECT_EQ(Blank(form).Cells(row, first).WrapText(), true);
                }
                // The cells are checked through the last value row, even below the form's own
                // captions.
                for (int i = 0; i < KrrLayout::kValueRows; ++i)
                    ExpectWritable(Blank(form),
                                   Blank(form).Cells(KrrLayout::kValueRow + i, first).Address(false, false));
            }
            ++checked;
        }
    }
    db.close();
    // The handle is emptied first because removeDatabase expects that no QSqlDatabase object still
    // refers to the connection.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("forms-test");
    // Without this count an empty CARDS table would pass, as the loop would check nothing. The
    // number equals the size of KrrCardForms.
    EXPECT_EQ(checked, 82);
}

TEST_F(FormsWorkbook, FixedTextsBelongToTheWorkbook) {
    for (const char* form : {"1", "1 верт"}) {
        bool found = false;
        // The title is searched for over the whole page, so moving it within the blank does not
        // break the test.
        for (int row = 1; row <= kPageRows; ++row)
            for (int col = 1; col <= 55; ++col)
                found = found || Text(form, row, col) == u"Карты рабочих режимов";
        EXPECT_TRUE(found) << form;
    }
    EXPECT_EQ(Text("2", 1, 4), "Содержание");
    EXPECT_EQ(Text("2", 4, 4), "Наименование");
    EXPECT_EQ(Text("2", 4, 51), "Кол.");
    EXPECT_EQ(Text("2.1 верт", 5, 52), "Наименование");
    for (int line = 0; line < KrrLayout::kForm3Lines; ++line)
        for (const auto& half : KrrLayout::kForm3Halves)
            for (int col : half)
                ExpectWritable(Blank("3"),
                               Blank("3").Cells(KrrLayout::kForm3FirstRow + 2 * line, col).Address(false, false));
}

TEST_F(FormsWorkbook, FramesAndTitleBlocksAreMediumAllRound) {
    // The frame of each kind of blank and its title block, each edge one medium line along its
    // whole length; a "+" contents blank's frame takes the strip's column beside its table.
    struct Outline {
        QStringList blanks;
        QStringList left;
        QString top, right, bottom;
        QString block;
    };
    // 2.1+ is left out of this list because its left edge is stepped and has an outline of its own
    // below.
    QStringList following = KrrCardForms() + QStringList{"2.1", "3", "4", "5"};
    // The left edge is a list because it may change column: on 2+ it runs down B to row 27 and
    // goes on in C from row 28. The portrait frames start at row 4 instead of row 1.
    const Outline outlines[] = {
        {{"2"}, {"C1:C43"}, "C1:BC1", "BC1:BC43", "C43:BC43", "T35:BC35"},
        {following, {"C1:C43"}, "C1:BC1", "BC1:BC43", "C43:BC43", "T40:BC40"},
        {{"2+"}, {"B1:B27", "C28:C43"}, "B1:BC1", "BC1:BC43", "C43:BC43", "T35:BC35"},
        {{"2.1+"}, {"B1:B37", "C38:C43"}, "B1:BC1", "BC1:BC43", "C43:BC43", "T40:BC40"},
        {{"2 верт"}, {"B4:B44"}, "B4:BC4", "BC4:BC44", "B44:BC44", "I4:I44"},
        {{"2.1 верт", "ЛР"}, {"B4:B44"}, "B4:BC4", "BC4:BC44", "B44:BC44", "D4:D44"},
    };
    for (const Outline& o : outlines) {
        for (const QString& name : o.blanks) {
            xl::Worksheet& sheet = Blank(name);
            auto expectMedium = [&](const QString& area, int edge) {
                EXPECT_EQ(sheet.Range(area).Borders(edge).Weight(), xl::xlMedium)
                    << name.toStdString() << " " << area.toStdString();
            };
            for (const QString& area : o.left)
                expectMedium(area, xl::xlEdgeLeft);
            expectMedium(o.top, xl::xlEdgeTop);
            expectMedium(o.right, xl::xlEdgeRight);
            expectMedium(o.bottom, xl::xlEdgeBottom);
            expectMedium(o.block, o.block.startsWith(u'T') ? xl::xlEdgeTop : xl::xlEdgeRight);
        }
    }
}
