// A document's registry row: written from an attribute set with the sheet's navigation cells,
// and read back into a set.
#include "platform/excel/Workbook.h"
#include "writer/WriterTestSupport.h"

#include <QTemporaryDir>

namespace {

// Registry columns of a new registry sheet.
constexpr int kOboz = 3, kNaim = 4, kIzme = 18, kLite = 22, kSpra = 24, kObozLU = 33, kPost0 = 46, kTitYear = 39,
              kPage = 64, kPags = 65;

// The fixture's registry already holds a row of another file in row 2, so the first document a
// test writes gets row 3, the row that the checks on a single document read.
class SpisRowTest : public WriterTest {
protected:
    SpisRowTest() {
        bool events = false;
        spis = writer.FindSPISOK(*book, {}, false, events);
        spis->Cells(2, 1).setValue(QStringLiteral("Другая.xlsx"));
        spis->Cells(2, 2).setValue(QStringLiteral("Z1"));
    }
    // A document sheet with the registry link cell at E1.
    xl::Worksheet& docSheet(const QString& name) {
        xl::Worksheet& doc = book->Sheets().Add(nullptr, &book->Sheets().Item(book->Sheets().Count()));
        doc.setName(name);
        // The writer takes this cell as the anchor of the navigation cells: they go into the three
        // cells to its right, F1 to H1.
        doc.Range("E1").setValue(QStringLiteral("список"));
        return doc;
    }
    static clsAttDoc attribs() {
        clsAttDoc ad;
        ad.let(clsAttDoc::aOboz, QStringLiteral("АБВГ.468157.001"));
        // The set keeps line breaks as CR LF, while a registry cell holds them as a bare LF; the
        // two-line texts here test the change in both directions.
        ad.let(clsAttDoc::aNaim, QStringLiteral("Блок\r\nпитания"));
        ad.let(clsAttDoc::aLit1, QStringLiteral("О1"));
        ad.let(clsAttDoc::aLit2, QStringLiteral("А"));
        ad.let(clsAttDoc::aSpra, QStringLiteral("12"));
        ad.let(clsAttDoc::ObozLU, QStringLiteral("АБВГ.468157.001-ЛУ"));
        ad.let(clsAttDoc::Post0, QStringLiteral("Главный\r\nинженер"));
        ad.let(clsAttDoc::TitYear, QStringLiteral("2024"));
        ad.let(clsAttDoc::aPage, QString());
        return ad;
    }
    QString cell(int r, int c) const { return spis->Cells(r, c).Text(); }
    QStringList sheetColumn() const {
        QStringList out;
        // The first empty name ends the list, so rows below a gap would not be reported.
        for (int r = 2; !cell(r, 2).isEmpty(); ++r)
            out << cell(r, 2);
        return out;
    }

    xl::Worksheet* spis = nullptr;
};

TEST_F(SpisRowTest, WriterFillsTheRowAndPointsTheSheetAtIt) {
    xl::Worksheet& doc = docSheet(QStringLiteral("Б1"));
    clsAttDoc ad = attribs();
    writer.AttribsToSPIS(&doc, ad, QStringLiteral("GOST type A"), false);

    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join('|').toStdString();
    // The new workbook is called Книга1 and has not been saved; the registry text still gets
    // .xlsx, and the reader takes it off again for aFile.
    EXPECT_EQ(cell(3, 1), "Книга1.xlsx");
    EXPECT_EQ(cell(3, 2), "Б1");
    const xl::HyperlinkData& link = spis->hyperlinks()[0];
    EXPECT_EQ(link.anchor, (xl::Rect{3, 2, 3, 2}));
    EXPECT_EQ(link.subAddress, "'Б1'!A1");
    EXPECT_EQ(cell(3, kOboz), "АБВГ.468157.001");
    EXPECT_EQ(cell(3, kNaim), "Блок\nпитания");
    // The parts are joined with commas: О1, А and nothing for the third give "О1,А,".
    EXPECT_EQ(cell(3, kLite), "О1,А,");
    // The writer puts the line Утвержден before the designation and the reader strips it again, so
    // it does not show up in the set.
    EXPECT_EQ(cell(3, kObozLU), "Утвержден\nАБВГ.468157.001-ЛУ");
    EXPECT_EQ(cell(3, kPost0), "Главный\nинженер");
    EXPECT_EQ(spis->Cells(3, kPage).NumberFormat(), "0");
    EXPECT_EQ(spis->Cells(3, kPage).HorizontalAlignment(), xl::xlCenter);
    EXPECT_EQ(spis->Cells(3, kOboz).Font().Size(), 15);

    // The navigation cells refer to the row; no change number shows "Без изм.".
    EXPECT_EQ(doc.Range("F1").FormulaR1C1(), "=список!R3C3");
    EXPECT_EQ(doc.Range("F1").Text(), "АБВГ.468157.001");
    EXPECT_EQ(doc.Range("G1").FormulaR1C1(), "=список!R3C4");
    EXPECT_EQ(doc.Range("H1").Text(), "Без изм.");
    EXPECT_EQ(doc.Range("F1:H1").Font().Bold(), true);
    // A designation without a document code links to the tree sheet.
    EXPECT_EQ(doc.Range("E1").Text(), "дерево");

    // What was written is the loaded state.
    EXPECT_EQ(ad.getFirst(clsAttDoc::aNaim), "Блок\r\nпитания");
    // The loaded value of aLit1 is the whole cell text and not its own part О1, because the parts
    // share one cell.
    EXPECT_EQ(ad.getFirst(clsAttDoc::aLit1), "О1,А,");
    EXPECT_EQ(ad.getFirst(clsAttDoc::Post0), "Главный\r\nинженер");
    EXPECT_FALSE(ad.modified(clsAttDoc::aOboz));
    EXPECT_EQ(app.Calculation(), xl::xlCalculationAutomatic);
    EXPECT_TRUE(app.ScreenUpdating);
}

TEST_F(SpisRowTest, RowsOfTheWorkbookAreInsertedInSheetOrderAfterOtherFiles) {
    QTemporaryDir dir;
    book->SaveAs(dir.filePath(QStringLiteral("Проект.xlsx")));
    // Written out of order on purpose: В1 takes row 3 after Z1, Б1 pushes it down to row 4, and Г1
    // goes to the end. Each sheet gets a new set because the writer changes the one it is given.
    for (const char* name : {"В1", "Б1", "Г1"}) {
        clsAttDoc ad = attribs();
        writer.AttribsToSPIS(&docSheet(QString::fromUtf8(name)), ad, QStringLiteral("Arial"), true);
    }
    EXPECT_EQ(sheetColumn(), QStringList({"Z1", "Б1", "В1", "Г1"}));
    EXPECT_EQ(cell(3, 1), "Проект.xlsx");
    // Written again, the row is found and not doubled.
    clsAttDoc ad = attribs();
    ad.let(clsAttDoc::aIzme, QStringLiteral("2"));
    writer.AttribsToSPIS(book->Sheets().find(QStringLiteral("В1")), ad, QStringLiteral("Arial"), true);
    EXPECT_EQ(sheetColumn(), QStringList({"Z1", "Б1", "В1", "Г1"}));
    EXPECT_EQ(cell(4, kIzme), "2");
}

// The new row goes among the rows of the document's own file, whichever workbook is active.
TEST_F(SpisRowTest, ANewRowGoesAmongTheRowsOfItsOwnFile) {
    QTemporaryDir dir;
    book->SaveAs(dir.filePath(QStringLiteral("Проект.xlsx")));
    const std::pair<const char*, const char*> rows[] = {
        {"Проект.xlsx", "А1"}, {"Проект.xlsx", "В1"}, {"Другой.xlsx", "Б0"}};
    for (int r = 0; r < 3; ++r) {
        spis->Cells(r + 2, 1).setValue(QString::fromUtf8(rows[r].first));
        spis->Cells(r + 2, 2).setValue(QString::fromUtf8(rows[r].second));
    }
    xl::Worksheet& doc = docSheet(QStringLiteral("Б1"));
    xl::Workbook& other = app.Workbooks().Add();
    other.SaveAs(dir.filePath(QStringLiteral("Другой.xlsx")));
    // The active workbook now has the file name of row 4, so a key taken from it would place Б1
    // after Б0 in row 5. Taken from the document's own workbook, the key gives row 3, between А1
    // and В1.
    other.Activate();
    ASSERT_EQ(app.ActiveWorkbook(), &other);

    clsAttDoc ad = attribs();
    writer.AttribsToSPIS(&doc, ad, QStringLiteral("Arial"), false);
    EXPECT_EQ(boxes.prompts(), QStringList());
    EXPECT_EQ(sheetColumn(), QStringList({"А1", "Б1", "В1", "Б0"}));
    EXPECT_EQ(cell(3, 1), "Проект.xlsx");
}

TEST_F(SpisRowTest, MissingColumnsAreAppendedOrStopTheWriterWithOneBox) {
    // A title-page column the sheet lacks is appended at the end.
    spis->Cells(1, kTitYear).setValue(QStringLiteral("Год"));
    clsAttDoc ad = attribs();
    writer.AttribsToSPIS(&docSheet(QStringLiteral("Б1")), ad, QStringLiteral("Arial"), false);
    EXPECT_TRUE(boxes.prompts().isEmpty());
    EXPECT_EQ(cell(1, 67), "ТитГод");
    EXPECT_EQ(spis->Cells(1, 67).Interior().ColorIndex(), 36);
    EXPECT_EQ(cell(3, 67), "2024");

    // A column of the fixed part stops the run; the bracket is closed all the same.
    spis->Cells(1, kSpra).setValue(QStringLiteral("Справка"));
    clsAttDoc again = attribs();
    again.let(clsAttDoc::aProj, QStringLiteral("П1"));
    writer.AttribsToSPIS(book->Sheets().find(QStringLiteral("Б1")), again, QStringLiteral("Arial"), false);
    ASSERT_EQ(boxes.prompts().size(), 1);
    EXPECT_TRUE(boxes.prompts()[0].startsWith("AttribsToSPIS\r\r")) << boxes.prompts()[0].toStdString();
    EXPECT_TRUE(boxes.prompts()[0].contains("СправНом"));
    // aProj belongs to column 5 and the missing heading to column 24. The field already counts as
    // stored when the run stops, so stopping does not undo what came before.
    EXPECT_EQ(again.getFirst(clsAttDoc::aProj), "П1");
    EXPECT_EQ(app.Calculation(), xl::xlCalculationAutomatic);
    EXPECT_TRUE(app.EnableEvents);
}

TEST_F(SpisRowTest, MergedLinkCellMergesTheNavigationColumns) {
    xl::Worksheet& doc = docSheet(QStringLiteral("АБВГ.468157.001 Э3"));
    // The navigation cells follow the height of the link cell: merged over two rows, it makes F1,
    // G1 and H1 two rows high as well.
    doc.Range("E1:E2").Merge();
    clsAttDoc ad = attribs();
    ad.let(clsAttDoc::aOboz, QStringLiteral("АБВГ.468157.001 Э3"));
    writer.AttribsToSPIS(&doc, ad, QStringLiteral("Arial"), false);
    for (const char* column : {"F1", "G1", "H1"})
        EXPECT_EQ(doc.Range(column).MergeArea().RowsCount(), 2) << column;
    // A designation with a document code keeps the registry link.
    EXPECT_EQ(doc.Range("E1").Text(), "список");
}

TEST_F(SpisRowTest, WithoutARegistryNothingChanges) {
    xl::Workbook& other = app.Workbooks().Add();
    xl::Worksheet& doc = *other.ActiveSheet();
    doc.Range("E1").setValue(QStringLiteral("список"));
    const QString before = xl::dump(other);
    clsAttDoc ad = attribs();
    writer.AttribsToSPIS(&doc, ad, QStringLiteral("Arial"), false);
    EXPECT_EQ(xl::dump(other), before);
    // The set is not marked as stored either: its loaded designation stays empty although a value
    // had been put in.
    EXPECT_EQ(ad.getFirst(clsAttDoc::aOboz), "");
    EXPECT_TRUE(boxes.prompts().isEmpty());
}

TEST_F(SpisRowTest, ReaderGivesBackWhatTheWriterStored) {
    xl::Worksheet& doc = docSheet(QStringLiteral("Б1"));
    clsAttDoc written = attribs();
    writer.AttribsToSPIS(&doc, written, QStringLiteral("Arial"), false);
    spis->Cells(3, kPage).setValue(xl::Value());
    spis->Cells(3, kPags).setValue(xl::Value());

    clsAttDoc ad;
    // Stands for a value left over from another document: the row's cell is empty, and the reader
    // must overwrite the field with an empty text rather than skip it.
    ad.let(clsAttDoc::aDesi, QStringLiteral("стёрто"));
    xl::SheetRef ref(&doc);
    bool events = true;
    ASSERT_TRUE(writer.AttribsFromSPIS(ad, ref, nullptr, events));
    EXPECT_FALSE(events);
    EXPECT_EQ(ad.getFirst(clsAttDoc::aOboz), "АБВГ.468157.001");
    EXPECT_EQ(ad.getFirst(clsAttDoc::aNaim), "Блок\r\nпитания");
    EXPECT_EQ(ad.getFirst(clsAttDoc::aLit1), "О1,А,");
    EXPECT_EQ(ad.getFirst(clsAttDoc::ObozLU), "АБВГ.468157.001-ЛУ");
    EXPECT_EQ(ad.getFirst(clsAttDoc::Post0), "Главный\r\nинженер");
    EXPECT_EQ(ad.get(clsAttDoc::aDesi), "");
    EXPECT_EQ(ad.get(clsAttDoc::aFile), "Книга1");
    EXPECT_EQ(ad.get(clsAttDoc::aShee), "Б1");
    // An empty first-sheet number becomes 1; the sheet count stays empty.
    EXPECT_EQ(ad.getFirst(clsAttDoc::aPage), "1");
    // Reading also writes: the default 1 is put into the registry cell as a number, so that the
    // sheet and the set agree.
    EXPECT_EQ(spis->Cells(3, kPage).Value2(), xl::Value(1.0));
    EXPECT_EQ(ad.getFirst(clsAttDoc::aPags), "");

    // A number stored as text goes into both cells.
    spis->Cells(3, kPage).setValue(QStringLiteral("3"));
    // The first-sheet number is given and the count left empty, and both fields end as 3. An empty
    // number, by contrast, became 1 and left the count empty.
    spis->Cells(3, kPags).setValue(xl::Value());
    ASSERT_TRUE(writer.AttribsFromSPIS(ad, ref, nullptr, events));
    EXPECT_EQ(ad.getFirst(clsAttDoc::aPage), "3");
    EXPECT_EQ(ad.getFirst(clsAttDoc::aPags), "3");
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join('|').toStdString();
}

TEST_F(SpisRowTest, ReaderRefusesTheRegistryAndSheetsWithoutARowAndStopsAtAMissingColumn) {
    clsAttDoc ad;
    ad.let(clsAttDoc::aDesi, QStringLiteral("как было"));
    bool events = false;
    // The registry itself is not a document sheet, and the sheet tried after it has no row. Both
    // calls return false, leave aDesi as it was and add no row.
    xl::SheetRef self(spis);
    EXPECT_FALSE(writer.AttribsFromSPIS(ad, self, nullptr, events));
    xl::SheetRef lone(&docSheet(QStringLiteral("Без строки")));
    EXPECT_FALSE(writer.AttribsFromSPIS(ad, lone, nullptr, events));
    EXPECT_EQ(ad.get(clsAttDoc::aDesi), "как было");
    EXPECT_EQ(cell(3, 2), "");

    xl::Worksheet& doc = docSheet(QStringLiteral("Б1"));
    clsAttDoc written = attribs();
    writer.AttribsToSPIS(&doc, written, QStringLiteral("Arial"), false);
    spis->Cells(1, kSpra).setValue(QStringLiteral("Справка"));
    xl::SheetRef ref(&doc);
    EXPECT_FALSE(writer.AttribsFromSPIS(ad, ref, nullptr, events));
    ASSERT_EQ(boxes.prompts().size(), 1);
    EXPECT_TRUE(boxes.prompts()[0].startsWith("AttribsFromSPIS:\r\r"));
    // After a missing column a false result does not mean an unchanged set: Наименование is column
    // 4, left of the missing column 24, and has already been read.
    EXPECT_EQ(ad.getFirst(clsAttDoc::aNaim), "Блок\r\nпитания");
}

} // namespace
