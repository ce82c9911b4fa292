#include "core/Start.h"
#include "db/DbTestSupport.h"
#include "db/clsPCADMSEDB.h"
#include "import/DesignState.h"
#include "platform/excel/FontResolver.h"
#include "writer/WorkWithEX_fill.h"
#include "writer/WriterTestSupport.h"

using namespace WorkWithEX;

namespace {

// Rows from 3 on in the columns name, quantity and note, with the library that remembers the splits
// the user made.
class BreakLineRows : public WriterTest {
protected:
    BreakLineRows() {
        Start::ResetSettings();
        library();
    }
    ~BreakLineRows() override {
        Start::oPCADMSEDB.reset();
        Start::ResetSettings();
    }
    // A fresh library that remembers no split.
    void library() {
        folder = std::make_unique<DbFolder>();
        Start::oPCADMSEDB = std::make_unique<clsPCADMSEDB>();
        Start::oPCADMSEDB->ThisAppPath(folder->appPath);
    }
    // Remembers the split of a text ("|" stands for a line break) for a kind.
    void remember(const char* lines, const char* kind) {
        ASSERT_EQ(Start::oPCADMSEDB->MaskToDB(QString::fromUtf8(lines).replace(u'|', QStringLiteral("\r\n")),
                                              QString::fromUtf8(kind), QStringLiteral("PC"), QStringLiteral("u")),
                  1);
    }
    // Rows from 3 on as "name|quantity|note".
    void put(const QList<const char*>& rows) {
        for (int i = 0; i < rows.size(); ++i) {
            const QStringList cells = QString::fromUtf8(rows[i]).split(u'|');
            for (int c = 0; c < cells.size(); ++c)
                PutText(*sheet, 3 + i, c + 1, cells[c]);
        }
    }
    QStringList rows() const {
        QStringList out;
        const xl::Range used = sheet->UsedRange();
        for (int r = 3; r < used.Row() + used.RowsCount(); ++r)
            out << CellText(*sheet, r, 1) + '|' + CellText(*sheet, r, 2) + '|' + CellText(*sheet, r, 3);
        return out;
    }

    DocBuild build{.columns = {.name = 1, .qty = 2, .note = 3}, .design = DesignState::Current()};
    std::unique_ptr<DbFolder> folder;
};

TEST_F(BreakLineRows, TextsBreakWhereTheUserSplitTheirShape) {
    struct Case {
        const char* what;
        QList<std::pair<const char*, const char*>> remembered; // lines and kind
        const char* kind;
        int column;
        bool groups;
        QList<const char*> before;
        QList<const char*> after;
    };
    const char* heading = "Конденсаторы К10-17в АЖЯР.673511.006 ТУ||";
    const char* record = "К10-17в 22 пФ 50 В|2|C1";
    const Case cases[] = {
        {"a group heading gets a row of its own for its second line",
         {{"Конденсаторы К10-17в|АЖЯР.673511.006 ТУ", "SP"}},
         "SP",
         1,
         false,
         {heading, record},
         {"Конденсаторы К10-17в||", "АЖЯР.673511.006 ТУ||", record}},
        {"a heading of the same shape breaks at the same place",
         {{"Конденсаторы К10-17в|АЖЯР.673511.006 ТУ", "SP"}},
         "SP",
         1,
         false,
         {"Конденсаторы К10-19а ПШЮР.682511.009 ТУ||", record},
         {"Конденсаторы К10-19а||", "ПШЮР.682511.009 ТУ||", record}},
        {"without a remembered split a text wider than its field breaks at its blanks, one that fits stays whole",
         {},
         "SP",
         1,
         false,
         {heading, record},
         {"Конденсаторы К10-17в||", "АЖЯР.673511.006 ТУ||", record}},
        {"a remembered split wins over the field's width",
         {{"Конденсаторы|К10-17в АЖЯР.673511.006 ТУ", "SP"}},
         "SP",
         1,
         false,
         {heading, record},
         {"Конденсаторы||", "К10-17в АЖЯР.673511.006 ТУ||", record}},
        {"a split remembered for another document is not used",
         {{"Конденсаторы|К10-17в АЖЯР.673511.006 ТУ", "PE"}},
         "SP",
         1,
         false,
         {heading, record},
         {"Конденсаторы К10-17в||", "АЖЯР.673511.006 ТУ||", record}},
        {"a continuation row of the designators is reused, the separator row stays below",
         {{"Резистор С2-33Н-0,125|10 кОм|± 5 %", "SP"}},
         "SP",
         1,
         false,
         {"Резистор С2-33Н-0,125 10 кОм ± 5 %|2|R1,", "||R2", "||", "Вилка PLS-4|1|XP1"},
         {"Резистор С2-33Н-0,125|2|R1,", "10 кОм||R2", "± 5 %||", "||", "Вилка PLS-4|1|XP1"}},
        {"a heading right below the record keeps its row, the next line takes a row of its own",
         {{"Диод КД522Б|дР3.362.029 ТУ", "SP"}},
         "SP",
         1,
         false,
         {"Диод КД522Б дР3.362.029 ТУ|1|VD1", "АБВГ.468179.004-01||"},
         {"Диод КД522Б|1|VD1", "дР3.362.029 ТУ||", "АБВГ.468179.004-01||"}},
        {"a designation wider than the field is never broken",
         {},
         "SP",
         1,
         false,
         {"ЖКЛИ.468383.017.ПЛАТА-УПРАВЛЕНИЯ-01||", record},
         {"ЖКЛИ.468383.017.ПЛАТА-УПРАВЛЕНИЯ-01||", record}},
        {"a supply document breaks after its designation and code, never inside them",
         {},
         "VP_DO",
         3,
         false,
         {"Вилка PLS-4|1|АЕЯР.431130.645 ТУ с изменением №3"},
         {"Вилка PLS-4|1|АЕЯР.431130.645 ТУ с изменением", "||№3"}},
        {"a note not installed in two pieces takes the plural",
         {{"Не устана-|вливается", "PE_NT"}},
         "PE_NT",
         3,
         false,
         {"Резистор Р1-12 10 кОм|2|Не устана-вливается", "Резистор Р1-12 20 кОм|1|Не устана-вливается"},
         {"Резистор Р1-12 10 кОм|2|Не устана-", "||вливаются", "Резистор Р1-12 20 кОм|1|Не устана-", "||вливается"}},
        {"a functional group keeps its number on the first line, number 0 goes",
         {{"Блок питания|усилителя", "PE"}},
         "PE",
         1,
         true,
         {"3  Блок питания усилителя||", "R1|1|", "||", "0  Блок питания усилителя||", "R2|1|"},
         {"3  Блок питания||", "усилителя||", "R1|1|", "||", "Блок питания||", "усилителя||", "R2|1|"}},
    };
    for (const Case& c : cases) {
        library();
        for (const auto& [lines, kind] : c.remembered)
            remember(lines, kind);
        sheet->Cells().Delete();
        put(c.before);
        BreakLine(build, *sheet, c.column, QString::fromUtf8(c.kind), 3, c.groups);
        QStringList after;
        for (const char* row : c.after)
            after << QString::fromUtf8(row);
        EXPECT_EQ(rows(), after) << c.what << " " << rows().join(u'/').toStdString();
        // The breaks made for the field are the document's own: the library learns none of them.
        const QString text = QString::fromUtf8(heading).section(u'|', 0, 0);
        if (c.remembered.isEmpty()) {
            EXPECT_EQ(Start::oPCADMSEDB->StringWithBreak(text, QStringLiteral("SP")), text) << c.what;
        }
    }
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join('\n').toStdString();
}

// A designation too wide for the field prints shrunk to fit; a name broken into lines that fit does
// not shrink.
TEST_F(BreakLineRows, DesignationsTooWideShrinkOthersBreak) {
    put({"ЖКЛИ.468383.017.ПЛАТА-УПРАВЛЕНИЯ-01||", "Конденсаторы К10-17в АЖЯР.673511.006 ТУ||", "АБВГ.468179.004||"});
    BreakLine(build, *sheet, 1, QStringLiteral("SP"), 3, false);
    const struct {
        int row;
        const char* text;
        bool shrunk;
    } expected[] = {{3, "ЖКЛИ.468383.017.ПЛАТА-УПРАВЛЕНИЯ-01", true},
                    {4, "Конденсаторы К10-17в", false},
                    {5, "АЖЯР.673511.006 ТУ", false},
                    {6, "АБВГ.468179.004", false}};
    for (const auto& e : expected) {
        EXPECT_EQ(CellText(*sheet, e.row, 1), QString::fromUtf8(e.text)) << e.row;
        EXPECT_EQ(sheet->Cells(e.row, 1).ShrinkToFit(), e.shrunk) << e.text;
    }
}

TEST_F(BreakLineRows, NotInstalledRowsTurnWhiteAndGroupNumbersStayOutOfTheUnderline) {
    build.settings.funcUline = true;
    build.settings.funcNumberNotUlined = true;
    remember("Не устана-|вливается", "PE_NT");
    remember("Блок питания|усилителя", "PE");
    put({"Резистор Р1-12 10 кОм|2|Не устана-вливается"});
    BreakLine(build, *sheet, 3, QStringLiteral("PE_NT"), 3, false);
    EXPECT_EQ(sheet->Cells(3, 1).Font().ColorIndex(), 2);
    EXPECT_EQ(sheet->Cells(3, 2).Font().ColorIndex(), 2);

    sheet->Cells().Delete();
    put({"3  Блок питания усилителя||", "R1|1|"});
    BreakLine(build, *sheet, 1, QStringLiteral("PE"), 3, true);
    // Only the number and its two blanks stand outside the underline; the title's first letter
    // belongs to the title.
    const xl::Range first = sheet->Cells(3, 1);
    EXPECT_EQ(first.Characters(1, 3).Font().Underline(), xl::xlUnderlineStyleNone);
    EXPECT_EQ(first.Characters(4, 5).Font().Underline(), xl::xlUnderlineStyleSingle);
    EXPECT_EQ(sheet->Cells(4, 1).Font().Underline(), xl::xlUnderlineStyleSingle) << "the heading's second line";
    EXPECT_EQ(sheet->Cells(5, 1).Font().Underline(), xl::xlUnderlineStyleNone) << "the record below";

    sheet->Cells().Delete();
    put({"12  Канал усиления||", "R1|1|"});
    BreakLine(build, *sheet, 1, QStringLiteral("PE"), 3, true);
    const xl::Range unbroken = sheet->Cells(3, 1);
    EXPECT_EQ(unbroken.Text(), "12  Канал усиления");
    EXPECT_EQ(unbroken.Characters(1, 4).Font().Underline(), xl::xlUnderlineStyleNone);
    EXPECT_EQ(unbroken.Characters(5, 14).Font().Underline(), xl::xlUnderlineStyleSingle);
    EXPECT_TRUE(boxes.prompts().isEmpty());
}

// A shrunk note stays shrunk while its capitals stay readable; one that would print smaller is
// broken over rows at its blanks and no longer shrunk, above the next record.
TEST_F(BreakLineRows, ShrunkTextsThatWouldPrintTooSmallBreakOverRows) {
    const double fieldMm = 25;
    const QString longList = QStringLiteral("R1, R3, R5, R7, R9, R11, R13, R15, R17, R19");
    put({"Резистор Р1-12 10 кОм|10|R1, R3, R5, R7, R9, R11, R13, R15, R17, R19", "Резистор Р1-12 20 кОм|2|R2, R4",
         "Резистор Р1-12 30 кОм|2|R6, R8, R10, R12"});
    sheet->Columns(3).setShrinkToFit(true);
    ShrinkOrBreak(build, *sheet, 3, fieldMm, 3);
    const QStringList after = rows();
    ASSERT_GE(after.size(), 4);
    xl::FontResolver fonts;
    QStringList notes;
    int r = 3;
    for (; r < 3 + after.size() && !CellText(*sheet, r, 3).startsWith(u"R2"); ++r) {
        const QString line = CellText(*sheet, r, 3);
        notes << line;
        EXPECT_LE(fonts.widthPoints(sheet->styleAt({r, 3}).font, line), fieldMm * 72 / 25.4) << line.toStdString();
        EXPECT_EQ(sheet->Cells(r, 3).ShrinkToFit(), false) << r;
        EXPECT_EQ(CellText(*sheet, r, 1).isEmpty(), r > 3) << "the continuation rows are free rows";
    }
    EXPECT_GT(notes.size(), 1);
    EXPECT_EQ(notes.join(u' '), longList);
    EXPECT_EQ(CellText(*sheet, r, 1), QStringLiteral("Резистор Р1-12 20 кОм"));
    EXPECT_EQ(CellText(*sheet, r, 3), QStringLiteral("R2, R4"));
    EXPECT_EQ(sheet->Cells(r, 3).ShrinkToFit(), true) << "a short note keeps its shrink";
    EXPECT_EQ(CellText(*sheet, r + 1, 3), QStringLiteral("R6, R8, R10, R12")) << "shrunk a little, still readable";
    EXPECT_EQ(sheet->Cells(r + 1, 3).ShrinkToFit(), true);
    EXPECT_TRUE(boxes.prompts().isEmpty());
}

} // namespace
