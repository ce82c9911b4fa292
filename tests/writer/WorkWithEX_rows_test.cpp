#include "core/Start.h"
#include "import/DesignState.h"
#include "writer/DocColumns.h"
#include "writer/SheetRows.h"
#include "writer/WorkWithEX_fill.h"
#include "writer/WriterTestSupport.h"

using namespace WorkWithEX;

namespace {

// A list-of-elements sheet without zone column, its working columns in place.
class PeRows : public WriterTest {
protected:
    PeRows() { Start::ResetSettings(); }
    ~PeRows() override { Start::ResetSettings(); }
    // Rows from 3 on: designators, name, quantity, note.
    void rows(const QList<QStringList>& table) {
        for (int i = 0; i < table.size(); ++i)
            for (int c = 0; c < table[i].size(); ++c)
                PutText(*sheet, 3 + i, c + 1, table[i][c]);
    }
    QString cell(int row, int col) const { return CellText(*sheet, row, col); }
    QStringList column(int col, int from, int to) const {
        QStringList out;
        for (int r = from; r <= to; ++r)
            out << cell(r, col);
        return out;
    }

    DocBuild build{.columns = doccolumns::Numbered(doccolumns::Pe(false)), .design = DesignState::Current()};
};

} // namespace

TEST(DocumentCode, KindsAndCodesOfTheDesignation) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"АБВГ.123456.001 ПЭ5", "Перечень элементов", "АБВГ.123456.001 ПЭ5"},
        {"АБВГ.123456.001 ПЭ5", "Спецификация", "АБВГ.123456.001"},
        {"АБВГ.123456.001 ПЭ5", "Ведомость покупных изделий", "АБВГ.123456.001 ВП"},
        {"АБВГ.123456.001 ПЭ5", "Карты рабочих режимов", "АБВГ.123456.001 Д4"},
        {"АБВГ.123456.001 ПЭ5", "Расчет надежности", "АБВГ.123456.001"},
        {"АБВГ.123456.001 ПЭ8", "Перечень элементов", "АБВГ.123456.001 ПЭ8 ПЭ3"},
        {"АБВГ.123456.001 ПЭ", "Спецификация", "АБВГ.123456.001 ПЭ"},
        {"ПЭ3", "Перечень элементов", "ПЭ3 ПЭ3"},
        {"=2+2", "Перечень элементов", "=2+2 ПЭ3"},
        // The code written straight after the number, as the standard spells it, is the same code.
        {"ЖКЛИ.468383.017ПЭ3", "Перечень элементов", "ЖКЛИ.468383.017ПЭ3"},
        {"ЖКЛИ.468383.017ПЭ3", "Спецификация", "ЖКЛИ.468383.017"},
        {"ЖКЛИ.468383.017ПЭ3", "Ведомость покупных изделий", "ЖКЛИ.468383.017 ВП"},
        {"ЖКЛИ.468383.017ПЭ3", "Карты рабочих режимов", "ЖКЛИ.468383.017 Д4"},
        {"ЖКЛИ.468383.017-01ПЭ0", "Спецификация", "ЖКЛИ.468383.017-01"},
        {"ЖКЛИ.468383.017ПЭ8", "Спецификация", "ЖКЛИ.468383.017ПЭ8"},
        // Blanks around the designation or before the code are no part of it.
        {" АБВГ.123456.001  ПЭ3 ", "Перечень элементов", "АБВГ.123456.001  ПЭ3"},
        {" АБВГ.123456.001  ПЭ3 ", "Спецификация", "АБВГ.123456.001"},
    };
    for (const auto& [oboz, kind, expected] : cases)
        EXPECT_EQ(DocumentCode(DesignState::Current(), oboz, kind), QString(expected)) << oboz << " / " << kind;
}

TEST(DocumentCode, WithoutDesignationTheDesignFileNameStandsIn) {
    const std::pair<const char*, const char*> cases[] = {
        {"P-CAD Schematic - [board.sch]", "board ПЭ3"},
        {"P-CAD Schematic - [my board.sch]", "my ПЭ3"},
        {"plata.v2.sch", "plata.v2 ПЭ3"},
        {"", "ПЭ3"},
    };
    DesignState::Snapshot design = DesignState::Current();
    for (const auto& [title, expected] : cases) {
        design.pcadTitle = title;
        EXPECT_EQ(DocumentCode(design, "", "Перечень элементов"), QString(expected)) << title;
    }
    design.pcadTitle.clear();
    EXPECT_EQ(DocumentCode(design, "", "Ведомость покупных изделий"), "ВП");
    EXPECT_EQ(DocumentCode(design, "", "Спецификация"), "");
    // Without a window, the name of the file the design was read from, whole.
    design.file = "/home/u/Блок питания.v2.PrjPcb";
    EXPECT_EQ(DocumentCode(design, "", "Ведомость покупных изделий"), "Блок питания.v2 ВП");
    EXPECT_EQ(DocumentCode(design, "", "Спецификация"), "Блок питания.v2");
}

TEST(NotePhraseBreak, PhraseFoundInAnyCaseAndTheRestKept) {
    const QString broken = "Не устана-\r\nвливается";
    const std::pair<const char*, QString> cases[] = {
        {"", ""},
        {"Подбирается", "Подбирается"},
        {"Не устанавливается", broken},
        {"не УСТАНАВЛИВАЕТСЯ", broken},
        {"Не устанавливается  при поставке ", broken + "\r\nпри поставке"},
        {"Не устанавливаетсяНе устанавливается", broken},
    };
    for (const auto& [note, expected] : cases)
        EXPECT_EQ(NotePhraseBreak(note, "Не устанавливается", "Не устана-\r\nвливается"), expected) << note;
}

TEST(DocumNotesFormat, HeadingAndIndentationByNumberingStyle) {
    struct Case {
        QStringList lines;
        const char* head;
        QStringList written;
    };
    const Case cases[] = {
        {{"1 Одна строка"}, "Примечание — 1 Одна строка", {}},
        {{"1 А", "2 Б", "3 В"}, "Примечания", {"   1 А", "   2 Б", "   3 В"}},
        {{"1 А", "продолжение"}, "Примечание — 1 А", {"продолжение"}},
        {{"1 А", "2 Б", "продолжение", "3 В"}, "Примечания", {"   1 А", "   2 Б", "продолжение", "   3 В"}},
        {{"1. А", "12. Б", "3. В", "2. Г"}, "Примечания", {"   1. А", "   12. Б", "3. В", "   2. Г"}},
        {{"1. А", "2. Б", "3. В"}, "Примечания", {"   1. А", "   2. Б", "   3. В"}},
        {{"1) А", "2) Б"}, "Примечания", {"   1) А", "   2) Б"}},
        {{"* А", "** Б", "*** В"}, "Примечания", {"   * А", "   ** Б", "   *** В"}},
        {{"Просто", "текст"}, "Примечание — Просто", {"текст"}},
    };
    for (const Case& c : cases) {
        QStringList notes = c.lines;
        QString head;
        int start = -1;
        DocumNotesFormat(head, notes, int(notes.size()) - 1, start);
        EXPECT_EQ(head, QString(c.head)) << c.lines.join('|').toStdString();
        if (notes.size() > 1) {
            EXPECT_EQ(notes.mid(start), c.written) << c.lines.join('|').toStdString();
        }
    }
}

TEST_F(PeRows, RowsInsertGivesContentRowsAndMovesTheRestDown) {
    PutText(*sheet, 10, 2, "старая");
    sheet->Rows(10).Font().setBold(true);
    RowsInsert(*sheet, 10, 3);
    EXPECT_EQ(cell(13, 2), "старая");
    for (int r = 10; r <= 12; ++r) {
        EXPECT_EQ(sheet->Rows(r).RowHeight(), sheetrows::kContentRowPoints);
        EXPECT_EQ(sheet->Cells(r, 2).Font().Bold(), false);
        EXPECT_FALSE(RowShowsText(*sheet, r));
    }
}

TEST_F(PeRows, CellFormatSetAlignsByCode) {
    const std::pair<const char*, int> cases[] = {
        {"1", xl::xlCenter}, {"2", xl::xlRight}, {"0", xl::xlLeft}, {"3", xl::xlLeft}, {"", xl::xlLeft}};
    for (const auto& [code, align] : cases) {
        CellFormatSet(at("B3"), code, true, false, true);
        EXPECT_EQ(at("B3").HorizontalAlignment(), align) << code;
        EXPECT_EQ(at("B3").Font().Underline(), xl::xlUnderlineStyleSingle);
    }
}

TEST_F(PeRows, TextsFromTheDesignStayTexts) {
    const QStringList texts{"=2+2", "1-2", "0123", "TRUE", "1E3", "00000E0000000001", "\"кавычки\"\r\nстрока"};
    for (int i = 0; i < texts.size(); ++i)
        CellValueSet(sheet->Cells(3 + i, 2), texts[i], xl::xlLeft, xl::xlUnderlineStyleNone);
    for (int i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(sheet->Cells(3 + i, 2).Value(), xl::Value(texts[i])) << texts[i].toStdString();
        EXPECT_FALSE(sheet->Cells(3 + i, 2).HasFormula());
    }
}

TEST_F(PeRows, ContinuationRowReusesANamePartAndInsertsElsewhere) {
    rows({{"R1", "Резистор", "1"}, {"", "часть имени"}, {}, {"R2", "Резистор", "1"}});
    ContinuationRowPrepare(build, *sheet, 4);
    EXPECT_EQ(cell(4, 2), "часть имени") << "a row with a name part only is reused";
    ContinuationRowPrepare(build, *sheet, 5);
    EXPECT_EQ(cell(7, 1), "R2") << "an empty row gets a new row above it";
    ContinuationRowPrepare(build, *sheet, 7);
    EXPECT_EQ(cell(8, 1), "R2") << "a record row gets a new row above it";
}

TEST_F(PeRows, SummingJoinsEqualNeighboursIntoRanges) {
    build.settings.refDesDelim = "...";
    rows({{"C1", "К10-17", "1", ""},
          {"C2", "К10-17", "1", ""},
          {"C3", "К10-17", "1", ""},
          {},
          {"C5", "К10-17", "1", ""},
          {"C6", "К10-17", "1", ""},
          {"C7", "К10-17", "1", "Подбирается"}});
    Summing(build, *sheet, build.columns.refDes, 3, build.columns.note, false, 0);
    EXPECT_EQ(column(1, 3, 7), (QStringList{"C1...C3", "", "C5, C6", "C7", ""}));
    EXPECT_EQ(sheet->Cells(3, 3).Value(), xl::Value(3.0));
    EXPECT_EQ(sheet->Cells(5, 3).Value(), xl::Value(2.0));
    EXPECT_EQ(sheet->Cells(6, 3).Value(), xl::Value(1.0)) << "a different note is not joined";
    EXPECT_TRUE(boxes.prompts().isEmpty());
}

TEST_F(PeRows, SummingKeepsCompoundDesignatorsApart) {
    build.settings.refDesDelim = "-";
    build.settings.qualSymbol = "-";
    rows({{"A1-R1", "Резистор", "1"}, {"A1-R2", "Резистор", "1"}, {"A1-R3", "Резистор", "1"}});
    Summing(build, *sheet, build.columns.refDes, 3, build.columns.note, false, 0);
    EXPECT_EQ(cell(3, 1), "A1-R1, A1-R2, A1-R3");
    EXPECT_EQ(sheet->Cells(3, 3).Value(), xl::Value(3.0));
}

// A designator already in the run, from its first row or one joined later, starts a row of its own.
TEST_F(PeRows, SummingKeepsARepeatedDesignatorApart) {
    build.settings.refDesDelim = "...";
    rows({{"DD1", "Микросхема", "1", ""},
          {"DD2,DD3", "Микросхема", "2", ""},
          {"DD3", "Микросхема", "1", ""},
          {"DD4", "Микросхема", "1", ""},
          {"DD4", "Микросхема", "1", ""}});
    Summing(build, *sheet, build.columns.refDes, 3, build.columns.note, false, 0);
    EXPECT_EQ(column(1, 3, 6), (QStringList{"DD1...DD3", "DD3, DD4", "DD4", ""}));
    EXPECT_EQ(sheet->Cells(3, 3).Value(), xl::Value(3.0));
    EXPECT_EQ(sheet->Cells(4, 3).Value(), xl::Value(2.0));
}

// A run too long to look through still finds a designator it holds.
TEST_F(PeRows, SummingKeepsARepeatedDesignatorApartFromALongRun) {
    build.settings.refDesDelim = "...";
    QList<QStringList> table;
    for (int i = 1; i <= 20; ++i)
        table.append({"C" + QString::number(i), "К10-17", "1", ""});
    table.append({"C5", "К10-17", "1", ""});
    table.append({"C21", "К10-17", "1", ""});
    rows(table);
    Summing(build, *sheet, build.columns.refDes, 3, build.columns.note, false, 0);
    EXPECT_EQ(column(1, 3, 5), (QStringList{"C1...C20", "C5, C21", ""}));
    EXPECT_EQ(sheet->Cells(3, 3).Value(), xl::Value(20.0));
}

TEST_F(PeRows, SpecificationQuantityKeepsItsDecimals) {
    build.columns = doccolumns::Numbered(doccolumns::Sp());
    const ColumnNumbers& cols = build.columns;
    PutText(*sheet, 3, cols.refDes, "R1");
    PutText(*sheet, 3, cols.name, "Провод");
    sheet->Cells(3, cols.qty).setValue(2.5);
    PutText(*sheet, 4, cols.refDes, "R2");
    PutText(*sheet, 4, cols.name, "Винт");
    Summing(build, *sheet, cols.refDes, 3, 0, false, 0);
    EXPECT_EQ(sheet->Cells(3, cols.qty).Value(), xl::Value(2.5));
    EXPECT_EQ(sheet->Cells(3, cols.qty).Text(), "2,5");
    EXPECT_EQ(sheet->Cells(4, cols.qty).Value(), xl::Value(1.0));
    EXPECT_EQ(sheet->Cells(4, cols.qty).NumberFormat(), QString("0"));
}

TEST_F(PeRows, DesignatorsSpreadTwoToARowRangesAlone) {
    build.settings.spaceAfterComma = true;
    build.settings.spOneCompoundRefDes = true;
    build.settings.qualSymbol = "-";
    rows({{"R1,R2,R3", "Резистор", "3"}, {}, {"C1,C2...C5,C6", "Конденсатор", "6"}, {}, {"VD1", "Диод", "1"}});
    SheetLocationNotes(build, *sheet, build.columns.refDes, 3);
    EXPECT_EQ(column(1, 3, 11), (QStringList{"R1, R2,", "R3", "", "C1,", "C2...C5,", "C6", "", "VD1", ""}));
    EXPECT_EQ(column(2, 3, 5), (QStringList{"Резистор", "", ""}));
}

TEST_F(PeRows, LocationsBecomeNotes) {
    build.columns = doccolumns::Numbered(doccolumns::Pe(true));
    const ColumnNumbers& cols = build.columns;
    build.settings.spaceAfterComma = true;
    struct Case {
        const char* kind;
        const char* zones;
        const char* oldNote;
        const char* zone;
        QString note;
    };
    const Case cases[] = {
        {"1", "A2", "", "A2", ""},
        {"1", "A12", "", "*)", "*) A12"},
        {"1", "A12,B3,C4,D5,E6", "", "*)", "*) A12, B3, C4,\nD5, E6"},
        {"0", "1,2", "", "", "Листы 1, 2"},
        {"0", "4", "Подбор", "", "Лист 4\nПодбор"},
        {"0", "1,2,3,4,5,6,7", "", "", "Листы 1, 2, 3, 4, 5,\n6, 7"},
    };
    for (const Case& c : cases) {
        build.settings.locationKind = c.kind;
        sheet->Rows("3:5").Delete();
        PutText(*sheet, 3, cols.zona, c.zones);
        PutText(*sheet, 3, cols.refDes, "R1");
        PutText(*sheet, 3, cols.note, c.oldNote);
        SheetLocationNotes(build, *sheet, cols.refDes, 3);
        EXPECT_EQ(cell(3, cols.zona), QString(c.zone)) << c.zones;
        EXPECT_EQ(cell(3, cols.note), c.note) << c.zones;
    }
}
