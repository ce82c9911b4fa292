// The registry sheet "список": making it, mapping its columns, finding and inserting a document's
// row, and the stamp references of a formed document into that row.
#include "platform/excel/Workbook.h"
#include "writer/WriterTestSupport.h"

namespace {

// Fixture whose helpers look at book at the time of the call, so a test that points book at
// another workbook redirects them too.
class SpisTest : public WriterTest {
protected:
    // A registry of the standard layout whose rows after the header hold {file, sheet} pairs.
    xl::Worksheet& registry(std::initializer_list<std::pair<const char*, const char*>> rows) {
        // FindSPISOK makes the registry or returns the one already there, so calling this helper
        // again overwrites from row 2 and leaves lower rows standing. The workbook must hold no
        // sheet named like the registry or the tree sheet in other letters, as the result is then
        // null.
        bool events = false;
        xl::Worksheet* spis = writer.FindSPISOK(*book, {}, false, events);
        int r = 2;
        for (const auto& [file, name] : rows) {
            spis->Cells(r, 1).setValue(QString::fromUtf8(file));
            spis->Cells(r, 2).setValue(QString::fromUtf8(name));
            ++r;
        }
        return *spis;
    }
    QStringList sheetNames() const {
        QStringList out;
        for (const auto& s : book->sheets())
            out << s->Name();
        return out;
    }
    // The row found or inserted for a sheet of the given name.
    int rowOf(const QString& name, bool insert, bool& lookOnly) {
        xl::Worksheet* doc = book->Sheets().find(name);
        if (!doc) {
            doc = &book->Sheets().Add(nullptr, &book->Sheets().Item(book->Sheets().Count()));
            doc->setName(name);
        }
        xl::SheetRef ref(doc);
        int last = 0;
        bool events = false;
        const xl::Range row = writer.RowWithAttribs(ref, writer.SpisColumns(), insert, lookOnly, last, events);
        return row.isNothing() ? 0 : row.Row();
    }
    int rowOf(const QString& name, bool insert = false) {
        bool lookOnly = true;
        return rowOf(name, insert, lookOnly);
    }
};

TEST_F(SpisTest, NewRegistryHasTheHeaderRowFormatsAndTheTreeSheet) {
    // Starts as true so that the check for false proves that the call sets it.
    bool events = true;
    xl::Worksheet* spis = writer.FindSPISOK(*book, {}, false, events);

    ASSERT_NE(spis, nullptr);
    EXPECT_FALSE(events);
    EXPECT_EQ(sheetNames(), QStringList({"список", "дерево", "Лист1"}));
    EXPECT_EQ(spis->Range("A1").Text(), "Файл");
    EXPECT_EQ(spis->Range("T1").Text(), "№ докум.");
    EXPECT_EQ(spis->Range("BN1").Text(), "НадГрафамиЗаказчика");
    EXPECT_EQ(spis->Range("BO1").Text(), "");
    const xl::Range head = spis->Range("A1:BN1");
    EXPECT_EQ(head.Font().Bold(), true);
    EXPECT_EQ(head.HorizontalAlignment(), xl::xlCenter);
    EXPECT_EQ(head.Interior().ColorIndex(), 36);
    EXPECT_EQ(head.Borders(xl::xlEdgeBottom).LineStyle(), xl::xlContinuous);
    // Row 7 holds no document yet, so the formats reach below the header as soon as the registry
    // is made. "@" is Excel's text format, under which an entry such as 001 keeps its zeros.
    EXPECT_EQ(spis->Range("C7").NumberFormat(), "@");
    EXPECT_EQ(spis->Range("C7").HorizontalAlignment(), xl::xlLeft);
    EXPECT_EQ(spis->Range("C7").Font().Name(), "GOST type A");
    EXPECT_EQ(spis->Range("C7").Font().Size(), 15);

    // Found again, nothing changes.
    EXPECT_EQ(writer.FindSPISOK(*book, QStringLiteral("Arial"), true, events), spis);
    EXPECT_EQ(sheetNames(), QStringList({"список", "дерево", "Лист1"}));
}

TEST_F(SpisTest, RegistryFontSizeFollowsTheFont) {
    const std::pair<const char*, double> cases[] = {{"Calibri", 12}, {"Arial", 14}, {"Times New Roman", 14}};
    for (const auto& [font, size] : cases) {
        xl::Workbook& b = app.Workbooks().Add();
        bool events = false;
        xl::Worksheet* spis = writer.FindSPISOK(b, QString::fromUtf8(font), true, events);
        ASSERT_NE(spis, nullptr) << font;
        EXPECT_EQ(spis->Range("B5").Font().Size(), size) << font;
        EXPECT_EQ(spis->Range("B5").Font().Italic(), true) << font;
    }
}

TEST_F(SpisTest, ActiveDocumentSheetKeepsTheTreeSheetAway) {
    xl::Worksheet& spis = book->Sheets().Add();
    spis.setName("список");
    sheet->setName("АБВГ.468157.001 Э3");
    // The name of the active sheet decides whether a tree sheet is made, and Excel activates a
    // sheet when it is added, so the document sheet is activated again here. With the code Э3
    // after the designation no tree sheet appears; the bare designation below gets one.
    sheet->Activate();
    bool events = false;
    EXPECT_EQ(writer.FindSPISOK(*book, {}, false, events), &spis);
    EXPECT_EQ(sheetNames(), QStringList({"список", "АБВГ.468157.001 Э3"}));

    sheet->setName("АБВГ.468157.001");
    EXPECT_EQ(writer.FindSPISOK(*book, {}, false, events), &spis);
    EXPECT_EQ(sheetNames(), QStringList({"список", "дерево", "АБВГ.468157.001"}));
    EXPECT_EQ(book->ActiveSheet(), sheet);
}

// A user's sheet whose name differs from "список" or "дерево" only in letter case is neither taken
// nor duplicated: each call stops with one box naming it, and the workbook keeps its sheets.
TEST_F(SpisTest, RegistryOrTreeNameInOtherCaseGivesOneBoxAndChangesNothing) {
    struct Case {
        QStringList sheets;
        const char* named;
    };
    // In the last two cases one sheet of the pair has its exact name, and the call still fails
    // because of the other: a correct registry does not make up for a tree sheet in other letters,
    // nor the reverse.
    const Case cases[] = {
        {{"Список"}, "Список"},
        {{"Дерево"}, "Дерево"},
        {{"список", "Дерево"}, "Дерево"},
        {{"Список", "дерево"}, "Список"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheets.join(", ").toStdString());
        book = &app.Workbooks().Add();
        book->Sheets().Item(1).setName(c.sheets[0]);
        if (c.sheets.size() > 1) book->Sheets().Add(nullptr, &book->Sheets().Item(1)).setName(c.sheets[1]);
        const int books = app.Workbooks().Count();
        for (int call = 1; call <= 2; ++call) {
            boxes.shown.clear();
            bool events = false;
            EXPECT_EQ(writer.FindSPISOK(*book, {}, false, events), nullptr);
            EXPECT_FALSE(events);
            ASSERT_EQ(boxes.prompts().size(), 1);
            EXPECT_TRUE(boxes.prompts()[0].startsWith("FindSPISOK: \r\n\r\n")) << boxes.prompts()[0].toStdString();
            EXPECT_TRUE(boxes.prompts()[0].contains(QString::fromUtf8(c.named)));
            EXPECT_EQ(sheetNames(), c.sheets);
            EXPECT_EQ(app.Workbooks().Count(), books);
        }
    }
}

TEST_F(SpisTest, LfToCrLf) {
    // An LF gets a CR before it unless one is there already, an LF at the very start stays bare,
    // and a doubled CR shrinks to one. The fourth case shows two of these at once: its LF gains a
    // CR, and its CR CR becomes a single CR.
    const std::pair<const char*, const char*> cases[] = {
        {"а\nб", "а\r\nб"}, {"а\r\nб", "а\r\nб"},         {"\nаб", "\nаб"}, {"а\nб\r\rв", "а\r\nб\rв"},
        {"", ""},           {"а\r\nб\nв", "а\r\nб\r\nв"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(clsPelmar::LfToCrLf(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST_F(SpisTest, ColumnMapTakesOtherHeadingsAndAppendsTheLateColumns) {
    xl::Worksheet& spis = book->Sheets().Add();
    spis.setName("список");
    // "Разраб." carries a full stop and "разраб" differs in letter case. Repeated headings resolve
    // to the right-most column, as 4 and 6 do to 6, so the answer 2 rather than 3 for Разраб shows
    // that the case counts and the stop does not.
    const char* heads[] = {"Лист", "Разраб.", "разраб", "Обозначение", "Файл", "Обозначение"};
    for (int c = 0; c < 6; ++c)
        spis.Cells(1, c + 1).setValue(QString::fromUtf8(heads[c]));
    clsPelmar::SpisColumnMap& cols = writer.SpisColumns();
    // cols refers to the writer's own map. An entry still at 40 after the call would be a stale
    // one; Наименование, which the sheet lacks, has to come back as 0.
    cols.fill(40); // a map left from another registry

    EXPECT_EQ(writer.ColumnsFromSPIS(spis, cols), 10);
    EXPECT_EQ(cols[1], 1);  // Лист
    EXPECT_EQ(cols[10], 2); // Разраб
    EXPECT_EQ(cols[2], 6);  // Обозначение, the right-most
    EXPECT_EQ(cols[0], 5);  // Файл
    EXPECT_EQ(cols[3], 0);  // Наименование is missing
    // The index into the map is not the column number less one throughout: ОбозначениеЛУ has index
    // 35 but column 33 in a new registry, and НадГрафамиЗаказчика has index 26 but column 66.
    // Positions have to be read through the map, not worked out.
    EXPECT_EQ(cols[35], 7); // ОбозначениеЛУ
    EXPECT_EQ(cols[22], 8); // НомЗаглЛиста
    EXPECT_EQ(cols[23], 9); // КолЛистовДокумента
    EXPECT_EQ(cols[26], 10);
    EXPECT_EQ(spis.Range("G1:J1").Values2()(1, 4), xl::Value(QStringLiteral("НадГрафамиЗаказчика")));

    // Mapped again, nothing is appended twice.
    EXPECT_EQ(writer.ColumnsFromSPIS(spis, cols), 10);
}

TEST_F(SpisTest, RowLookupMatchesTheSheetNameIgnoringCaseAndBlanks) {
    registry({{"Блок.xlsx", " сп1 "}, {"Другой.xlsx", "СП1"}});
    // Row 3 spells the name exactly, yet row 2 is returned: blanks and case are ignored and the
    // upper match wins.
    EXPECT_EQ(rowOf("СП1"), 2);
    EXPECT_EQ(rowOf("СП2"), 0);

    xl::Workbook& bare = app.Workbooks().Add();
    xl::SheetRef ref(bare.ActiveSheet());
    bool lookOnly = true, events = false;
    int last = 0;
    EXPECT_TRUE(writer.RowWithAttribs(ref, writer.SpisColumns(), false, lookOnly, last, events).isNothing());
    EXPECT_FALSE(lookOnly);
    EXPECT_EQ(writer.currentSheet(), bare.ActiveSheet());
    EXPECT_EQ(boxes.prompts(), QStringList());
}

TEST_F(SpisTest, InsertedRowKeepsTheFileRowsSorted) {
    // The file key is the Файл text of the sheet's own workbook; rows of another file follow.
    xl::Worksheet& spis = registry({{"", "А1"}, {"", "В1"}, {"Другой.xlsx", "Я1"}});
    spis.Range("A2:A3").setValue(clsPelmar::SpisFileName(*book));
    // The row about to be pushed down is coloured and bold while row 2 above it is plain, so the
    // checks on row 3 tell where the new row's look comes from: it takes the displaced row's fill
    // but not its bold type.
    spis.Range("A3:BN3").Interior().setColorIndex(6);
    spis.Range("A3:BN3").Font().setBold(true);

    // Б1 sorts between А1 in row 2 and В1 in row 3, so it gets row 3 and В1 moves to row 4. The
    // inserted row is left without a sheet name; filling it is up to the caller.
    EXPECT_EQ(rowOf("Б1", true), 3);
    EXPECT_EQ(spis.Range("B4").Text(), "В1");
    EXPECT_EQ(spis.Range("B3").Text(), "");
    EXPECT_EQ(spis.Range("C3").Font().Bold(), false);
    EXPECT_EQ(spis.Range("C3").Interior().ColorIndex(), 6);

    // Г1 sorts after the names of its file. With В1 in row 4 and Я1 in row 5 it goes to row 6,
    // below the other file's row and not directly under В1.
    EXPECT_EQ(rowOf("Г1", true), 6);
    EXPECT_EQ(spis.Range("B5").Text(), "Я1");

    // Only the header row: the new row is row 2; look-up only without a registry makes none.
    xl::Workbook& other = app.Workbooks().Add();
    bool events = false;
    writer.FindSPISOK(other, {}, false, events);
    xl::SheetRef ref(&other.Sheets().Item(3));
    bool lookOnly = true;
    int last = 0;
    EXPECT_EQ(writer.RowWithAttribs(ref, writer.SpisColumns(), true, lookOnly, last, events).Row(), 2);
    // last is the last heading column, 66 for BN, and not a row number.
    EXPECT_EQ(last, 66);
}

class StampRefTest : public SpisTest {
protected:
    // The registry with the document sheet's row in row 7 and the given cells of it filled.
    xl::Worksheet& rowSeven(std::initializer_list<std::pair<const char*, const char*>> cells) {
        // Data starts in row 2, so the sixth pair lands in row 7. Its " лист1" still belongs to
        // the fixture's sheet Лист1, as the look-up ignores blanks and case.
        xl::Worksheet& spis = registry({{"", "А"}, {"", "Б"}, {"", "В"}, {"", "Г"}, {"", "Д"}, {"", " лист1"}});
        // Written after the headings exist, so an address such as D1 can replace a heading and so
        // take its column away.
        for (const auto& [address, value] : cells)
            spis.Range(QString::fromUtf8(address)).setValue(QString::fromUtf8(value));
        return spis;
    }
    clsAttDoc ad;
};

TEST_F(StampRefTest, ReferencesPointIntoTheRow) {
    rowSeven({{"C7", "АБВГ.468157.001 Э3"}, {"AI7", "Да"}});
    writer.AttribsRefFromSPIS(&ad, *sheet);

    EXPECT_EQ(ad.get(clsAttDoc::aOboz), "АБВГ.468157.001 Э3");
    EXPECT_EQ(ad.get(clsAttDoc::TitYes), "Да");
    // The number after C is the registry column counted from 1, so cell C7 gives R7C3. In this
    // list aProj alone is kept without a leading "=", so it is not a formula as it stands.
    const std::pair<clsAttDoc::Field, const char*> refs[] = {
        {clsAttDoc::aOboz, "=список!R7C3"},    {clsAttDoc::aNaim, "=список!R7C4"},
        {clsAttDoc::aProj, "список!R7C5"},     {clsAttDoc::aPerv, "=список!R7C6"},
        {clsAttDoc::aIzme, "=список!R7C18"},   {clsAttDoc::aNdoc, "=список!R7C20"},
        {clsAttDoc::aLite, "=список!R7C22"},   {clsAttDoc::aPage, "=список!R7C64"},
        {clsAttDoc::aAtop, "=список!R7C66"},   {clsAttDoc::ObozLU, "=список!R7C33"},
        {clsAttDoc::TitYear, "=список!R7C39"}, {clsAttDoc::Stamp3, "=список!R7C43"},
        {clsAttDoc::Post0, "=список!R7C46"},   {clsAttDoc::Postf5, "=список!R7C57"},
        {clsAttDoc::Postd5, "=список!R7C63"},
    };
    for (const auto& [field, ref] : refs)
        EXPECT_EQ(ad.getRef(field), QString::fromUtf8(ref)) << clsAttDoc::info(field).name;
    EXPECT_EQ(writer.currentSheet(), sheet);
}

// Reading and linking find the registry whatever the letter case of its name; finding or making
// it takes only the exact name, so a registry named in other letters is never made twice.
TEST_F(StampRefTest, RegistryNamedInOtherLettersIsReadButNotTakenForMaking) {
    const std::pair<const char*, bool> cases[] = {{"список", true}, {"Список", false}, {"СПИСОК", false}};
    for (const auto& [name, made] : cases) {
        SCOPED_TRACE(name);
        book = &app.Workbooks().Add();
        sheet = &book->Sheets().Item(1);
        // Renamed only after it is filled: the helper gets its sheet from FindSPISOK, which
        // returns null for a registry named in other letters.
        rowSeven({{"C7", "АБВГ.1"}}).setName(QString::fromUtf8(name));
        clsAttDoc found;
        writer.AttribsRefFromSPIS(&found, *sheet);
        EXPECT_EQ(found.getRef(clsAttDoc::aOboz), "=список!R7C3");
        EXPECT_EQ(found.get(clsAttDoc::aOboz), "АБВГ.1");

        boxes.shown.clear();
        bool events = false;
        xl::Worksheet* spis = writer.FindSPISOK(*book, {}, false, events);
        EXPECT_EQ(spis != nullptr, made);
        EXPECT_EQ(boxes.prompts().size(), made ? 0 : 1);
        EXPECT_EQ(book->Sheets().Count(), 3);
    }
}

TEST_F(StampRefTest, LiteCellIsPaddedToTwoCommas) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ",,"}, {"О1", "О1,,"}, {"О1,А", "О1,А,"}, {"О1,А,Б", "О1,А,Б"}, {",,,", ",,,"},
    };
    xl::Worksheet& spis = rowSeven({});
    for (const auto& [lite, padded] : cases) {
        // The call below writes the padded text back into the registry, so it changes the sheet it
        // reads from. The text is topped up to at least two commas: "О1,А" has one and gains one,
        // ",,," has three and stays.
        spis.Range("V7").setValue(QString::fromUtf8(lite));
        writer.AttribsRefFromSPIS(&ad, *sheet);
        EXPECT_EQ(spis.Range("V7").Text(), QString::fromUtf8(padded)) << lite;
    }
}

TEST_F(StampRefTest, MissingRegistryRowOrColumnLeavesPlainValues) {
    ad.let(clsAttDoc::aOboz, "АБВГ.1");
    ad.let(clsAttDoc::aNaim, "Блок");
    writer.AttribsRefFromSPIS(&ad, *sheet);
    EXPECT_EQ(ad.getRef(clsAttDoc::aNaim), "Блок");
    EXPECT_EQ(sheetNames(), QStringList({"Лист1"}));

    // A registry without the Наименование column: its reference stays empty, the value shows.
    xl::Worksheet& spis = rowSeven({{"D1", "Название"}});
    writer.AttribsRefFromSPIS(&ad, *sheet);
    EXPECT_EQ(ad.getRef(clsAttDoc::aNaim), "Блок");
    EXPECT_EQ(ad.getRef(clsAttDoc::aOboz), "=список!R7C3");
    // The registry's value wins even when it is empty: C7 holds nothing, so АБВГ.1 gives way to an
    // empty text. Наименование has no column to read from and keeps Блок.
    EXPECT_EQ(ad.get(clsAttDoc::aOboz), "");
    EXPECT_EQ(spis.Range("BN1").Text(), "НадГрафамиЗаказчика");
    EXPECT_EQ(boxes.prompts(), QStringList());
}

} // namespace

namespace {

// Forming a document whose workbook keeps its row: the title block shows the registry's values
// through formulas into the row.
TEST_F(StampRefTest, FormedDocumentRefersToItsRow) {
    xl::Worksheet& spis = rowSeven({{"C7", "АБВГ.468157.001 ПЭ3"}, {"D7", "Блок питания"}, {"G7", "Иванов"}});
    writer.DocumentBlank(sheet, PE_EDIT, QStringLiteral("GOST type A"), false, 1);
    for (int r = 2; r <= 4; ++r) {
        sheet->Cells(r, 1).setValue(QStringLiteral("R%1").arg(r));
        sheet->Rows(r).setRowHeight(26);
    }
    // The set disagrees with the registry row on purpose: Иванов in the title block rather than
    // Петров proves that the values come from the row.
    ad.let(clsAttDoc::aOboz, "ДРУГОЕ.1 ПЭ3");
    ad.let(clsAttDoc::aDesi, "Петров");
    clsPelmar::FormingArgs args;
    args.sFontName = QStringLiteral("GOST type A");
    int pages = 0;
    bool events = false;
    writer.Forming(&ad, *sheet, args, pages, events);

    QStringList shown;
    const xl::Range used = sheet->UsedRange();
    for (int r = 1; r <= used.Row() + used.RowsCount() - 1; ++r)
        for (int c = 1; c <= 26; ++c) {
            const xl::Range cell = sheet->Cells(r, c);
            if (cell.FormulaR1C1().startsWith("=список!R7C")) shown << cell.FormulaR1C1() + " " + cell.Text();
        }
    EXPECT_TRUE(shown.contains("=список!R7C3 АБВГ.468157.001 ПЭ3")) << shown.join('\n').toStdString();
    EXPECT_TRUE(shown.contains("=список!R7C7 Иванов")) << shown.join('\n').toStdString();
    // Forming pads the empty V7 of the row as well, so it writes to the registry too.
    EXPECT_EQ(spis.Range("V7").Text(), ",,");
    EXPECT_EQ(boxes.prompts(), QStringList());
}

} // namespace
