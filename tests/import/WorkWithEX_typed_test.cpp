// Lists typed the ways designers type them, where a row is easily read under another row's name:
// names the library does not know, headings right after an entry or merged across the table,
// quantities missing or on a later row, types without documents, underlined entries, look-alike
// letters, line breaks in cells. Each list is saved as .xlsx, and read again after the desktop
// spreadsheet program saved it once more where that program is installed: every row with
// designators lands under its own text, or is named in the one box.
#include "ExcelListTestSupport.h"
#include "app/Calc.h"

#include <QTemporaryDir>

using namespace excellist;

namespace {

// "Разъем" and "Дроссель" are not added here: the first case expects them as unknown, with the
// whole text in the name field, as in "XP1|Разъем IDC-16|||||". Adding either to the known names
// would change those records.
const QStringList TypedNames = [] {
    QStringList names = Names + QStringList{"Вилка", "Гнездо", "Индикатор"};
    names.sort();
    return names;
}();
// аА0.336.122 ТУ and АБВГ.673511.006 ТУ are left out on purpose of the cases that use them: there
// the document must be recognised by its form, not looked up.
const QStringList TypedDocuments = Documents + QStringList{"ОЖ0.460.107 ТУ", "дР3.362.029 ТУ"};

// Filled by position: the case with the merged heading has to spell out {} and 0 to reach
// mergedRow2. The first of the rows must be the table's heading, since save() finds the name
// column and the table's width from it.
struct Case {
    const char* what;
    Rows rows;
    // One record for each designator, in the order read: "L1, L2" gives two with the same text.
    // The fields are designator, name, type, rest of the text, document and note.
    QStringList records;
    // Texts the box must name, in its order; none: no box.
    QStringList named = {};
    // Counted from 1 with the heading as row 1, so 2 is the first entry; 0 underlines nothing.
    int underlinedRow = 0;   // the sheet row whose name cell is underlined
    bool mergedRow2 = false; // row 2 merged across the table
};

// Where the type lands depends on the source of the name. Under the heading "Резисторы МЛТ
// ОЖ0.467.093 ТУ" the line "МЛТ-0,125-2,2 кОм±5%" splits into МЛТ and -0,125-2,2 кОм±5%; a row
// that names itself, "Резистор МЛТ-0,25-1 кОм±5%", leaves the type empty and keeps МЛТ in the
// rest. Rows may also complete each other: "R5, R6," goes on with R8 on the next row, whose
// document then belongs to all three. A quantity that disagrees drops nothing: R30 and R31 both
// get records although the quantity is 3, and the box says so.
const Case cases[] = {
    {"names the library does not know, right below entries and inside a typed group",
     {PeHead,
      {"C1", "Конденсатор К10-17б-Н90-0,1 мкФ ОЖ0.460.107 ТУ", "1", ""},
      {"XP1", "Разъем IDC-16", "1", ""},
      {"L1, L2", "Дроссель ДМ-0,4-20 мкГн", "2", ""},
      {"", "", "", ""},
      {"", "Резисторы МЛТ ОЖ0.467.093 ТУ", "", ""},
      {"R1", "МЛТ-0,125-2,2 кОм±5%", "1", ""},
      {"", "", "", ""},
      {"XP2", "Разъем IDC-10", "1", ""},
      {"R2", "МЛТ-0,25-1 кОм±5%", "1", ""}},
     {"C1|Конденсатор||К10-17б-Н90-0,1 мкФ|ОЖ0.460.107 ТУ||", "XP1|Разъем IDC-16|||||",
      "L1|Дроссель ДМ-0,4-20 мкГн|||||", "L2|Дроссель ДМ-0,4-20 мкГн|||||",
      "R1|Резистор|МЛТ|-0,125-2,2 кОм±5%|ОЖ0.467.093 ТУ||", "XP2|Разъем IDC-10|||||",
      "R2|Резистор|МЛТ|-0,25-1 кОм±5%|ОЖ0.467.093 ТУ||"}},
    {"a heading the library does not know ends the group above it and is named",
     {PeHead,
      {"", "Резисторы МЛТ ОЖ0.467.093 ТУ", "", ""},
      {"R11", "МЛТ-0,125-1 кОм±5%", "1", ""},
      {"", "", "", ""},
      {"", "Дроссели ДМ ГИ0.477.005 ТУ", "", ""},
      {"L1", "ДМ-0,4-20 мкГн", "1", ""},
      {"L2, L3", "ДМ-0,6-10 мкГн", "2", ""}},
     {"R11|Резистор|МЛТ|-0,125-1 кОм±5%|ОЖ0.467.093 ТУ||", "L1|ДМ-0,4-20 мкГн|||||", "L2|ДМ-0,6-10 мкГн|||||",
      "L3|ДМ-0,6-10 мкГн|||||"},
     {"строка 6: L1 — заголовок «Дроссели ДМ ГИ0.477.005 ТУ»"}},
    {"a heading right after the last entry of a group, without a blank row",
     {PeHead,
      {"", "Конденсаторы К10-17б ОЖ0.460.107 ТУ", "", ""},
      {"C3, C4", "К10-17б-Н90-0,1 мкФ", "2", ""},
      {"", "Резисторы МЛТ ОЖ0.467.093 ТУ", "", ""},
      {"R7", "МЛТ-0,25-10 кОм±5%", "1", ""}},
     {"C3|Конденсатор|К10-17б|-Н90-0,1 мкФ|ОЖ0.460.107 ТУ||", "C4|Конденсатор|К10-17б|-Н90-0,1 мкФ|ОЖ0.460.107 ТУ||",
      "R7|Резистор|МЛТ|-0,25-10 кОм±5%|ОЖ0.467.093 ТУ||"}},
    {"a heading merged across the table, its text in the designator cell, with a document by its form",
     {PeHead,
      {"Транзисторы КТ3102 аА0.336.122 ТУ", "", "", ""},
      {"VT1, VT2", "КТ3102А", "2", ""},
      {"VT3", "КТ3102Б", "1", ""}},
     {"VT1|Транзистор|КТ3102|А|аА0.336.122 ТУ||", "VT2|Транзистор|КТ3102|А|аА0.336.122 ТУ||",
      "VT3|Транзистор|КТ3102|Б|аА0.336.122 ТУ||"},
     {},
     0,
     true},
    {"quantities missing, \"-\", on a later row, and designators that go on",
     {PeHead,
      {"R1, R2", "Резистор МЛТ-0,25-1 кОм±5%", "2", ""},
      {"R3", "Резистор МЛТ-0,25-3 кОм±5%", "", ""},
      {"VT4", "Транзистор КТ315Б", "1", ""},
      {"DA1", "Микросхема К140УД7", "-", "Не устанавливается"},
      {"DD1", "Микросхема К561ЛА7", "", ""},
      {"", "бК0.339.386 ТУ", "1", ""},
      {"R5, R6,", "Резистор МЛТ-0,25-5 кОм±5%", "3", ""},
      {"R8", "ОЖ0.467.093 ТУ", "", ""}},
     {"R1|Резистор||МЛТ-0,25-1 кОм±5%|||", "R2|Резистор||МЛТ-0,25-1 кОм±5%|||", "R3|Резистор||МЛТ-0,25-3 кОм±5%|||",
      "VT4|Транзистор||КТ315Б|||", "DA1|Микросхема||К140УД7||Не устанавливается|",
      "DD1|Микросхема||К561ЛА7|бК0.339.386 ТУ||", "R5|Резистор||МЛТ-0,25-5 кОм±5%|ОЖ0.467.093 ТУ||",
      "R6|Резистор||МЛТ-0,25-5 кОм±5%|ОЖ0.467.093 ТУ||", "R8|Резистор||МЛТ-0,25-5 кОм±5%|ОЖ0.467.093 ТУ||"}},
    {"headings whose type has no document, and a document the library lacks",
     {PeHead,
      {"", "Конденсаторы керамические", "", ""},
      {"C5", "К10-17б-Н90-0,1 мкФ", "1", ""},
      {"", "", "", ""},
      {"", "Резисторы МЛТ-0,125", "", ""},
      {"R9", "10 кОм±5%", "1", ""},
      {"", "", "", ""},
      {"", "Конденсаторы К73-17 АБВГ.673511.006 ТУ", "", ""},
      {"C6", "К73-17-63 В-0,22 мкФ±10%", "1", ""}},
     {"C5|Конденсатор|керамические| К10-17б-Н90-0,1 мкФ|||", "R9|Резистор|МЛТ-0,125| 10 кОм±5%|||",
      "C6|Конденсатор|К73-17|-63 В-0,22 мкФ±10%|АБВГ.673511.006 ТУ||"}},
    {"one underlined entry reads only itself, and the rows it leaves are named",
     {PeHead,
      {"C7", "Конденсатор К10-17б", "1", ""},
      {"C8", "Конденсатор К10-17б-Н90-1 мкФ", "1", ""},
      {"VD1", "Диод КД522Б", "1", ""}},
     {"C7|Конденсатор||К10-17б|||"},
     {"строка 3: C8", "строка 4: VD1"},
     2},
    {"designators dropped before: small Cyrillic letters, a range turned round, a count that disagrees, a number",
     {PeHead,
      {"с7", "Конденсатор К10-17б", "1", ""},
      {"R20-R18", "Резистор МЛТ-0,125-1 кОм", "3", ""},
      {"R30, R31", "Резистор МЛТ-0,125-2 кОм", "3", ""},
      {"=12", "Резистор МЛТ-0,125-3 кОм", "1", ""}},
     {"C7|Конденсатор||К10-17б|||", "R18|Резистор||МЛТ-0,125-1 кОм|||", "R19|Резистор||МЛТ-0,125-1 кОм|||",
      "R20|Резистор||МЛТ-0,125-1 кОм|||", "R30|Резистор||МЛТ-0,125-2 кОм|||", "R31|Резистор||МЛТ-0,125-2 кОм|||"},
     {"строка 5: 12", "строка 4: R30, R31 — количество 3, а позиционных обозначений 2"}},
    {"line breaks inside cells",
     {PeHead,
      {"C9", "Конденсатор К10-17б-\nН90-0,1 мкФ", "1", "Не устана-\nвливается"},
      {"VD2", "Диод\nКД522Б", "1", ""}},
     {"C9|Конденсатор||К10-17б-Н90-0,1 мкФ||Не устанавливается|", "VD2|Диод||КД522Б|||"}},
    {"a specification with assembly units of their own designation, groups without blank rows",
     {SpHead,
      {"", "", "", "", "Сборочные единицы", "", ""},
      {"А3", "", "1", "АБВГ.468179.002", "Плата управления", "1", "A1"},
      {"А3", "", "2", "АБВГ.468179.003", "Плата питания", "1", "A2"},
      {"", "", "", "", "Прочие изделия", "", ""},
      {"", "", "", "", "Диоды КД522Б дР3.362.029 ТУ", "", ""},
      {"", "", "3", "", "КД522Б", "2", "VD3, VD4"},
      {"", "", "", "", "Резисторы МЛТ ОЖ0.467.093 ТУ", "", ""},
      {"", "", "4", "", "МЛТ-0,125-1 кОм", "1", "R40"}},
     {"A1|Плата управления|||АБВГ.468179.002||", "A2|Плата питания|||АБВГ.468179.003||",
      "VD3|Диод|КД522Б||дР3.362.029 ТУ||", "VD4|Диод|КД522Б||дР3.362.029 ТУ||",
      "R40|Резистор|МЛТ|-0,125-1 кОм|ОЖ0.467.093 ТУ||"}},
};

// Saving and checking are separate so that one check serves both the file this program wrote and
// the copy made from it.
class TypedList : public ExcelListTest {
protected:
    // The rows of a case typed into a workbook, formatted as the case says, saved at `path`.
    static void save(const Case& c, const QString& path) {
        xl::Workbook& wb = WorkWithPC::xlRunning.Workbooks().Add();
        xl::Worksheet& sheet = *wb.ActiveSheet();
        // The heading lands in sheet row 1, which is what the row numbers in the expected box
        // texts count from: the sixth of a case's rows is "строка 6".
        fill(sheet, c.rows);
        if (c.underlinedRow > 0) {
            // The column is taken from the heading because the two table forms differ:
            // "Наименование" is the second column of a component list but the fifth of a
            // specification. indexOf counts from 0 and sheet columns from 1; a heading without
            // that word would give column 0.
            const int nameColumn = int(c.rows.front().indexOf("Наименование")) + 1;
            sheet.Cells(c.underlinedRow, nameColumn).Font().setUnderline(xl::xlUnderlineStyleSingle);
        }
        // The merge comes after the cells are filled. Only the first cell of that row has text, so
        // joining the cells loses none.
        if (c.mergedRow2) sheet.Range(sheet.Cells(2, 1), sheet.Cells(2, int(c.rows.front().size()))).Merge();
        wb.SaveAs(path);
        // Closed here so that the check opens the saved file and sees what was really stored, not
        // the workbook still in memory.
        wb.Close();
    }

    void expectRead(const Case& c, const QString& path, const char* how) {
        // Called for case after case within a single test, so whatever the previous reading left
        // has to go first.
        WorkWithPC::xlRunning.Quit();
        Common::arrComponents.clear();
        boxes.shown.clear();
        WorkWithPC::xlRunning.Workbooks().Open(path);
        EXPECT_EQ(read(TypedNames, TypedDocuments).join('\n').toStdString(), c.records.join('\n').toStdString())
            << c.what << " (" << how << ")";
        const QStringList prompts = boxes.prompts();
        if (c.named.isEmpty()) {
            EXPECT_TRUE(prompts.isEmpty()) << c.what << " (" << how << ")\n" << prompts.join('\n').toStdString();
            return;
        }
        // Leaves only this helper, not the test: the loop that called it goes on with the next
        // case, and front() below never meets an empty list.
        ASSERT_EQ(prompts.size(), 1) << c.what << " (" << how << ")";
        // The search position moves past each text found, so the next must come after it: the box
        // has to name row 5's "12" ahead of row 4's R30, R31.
        qsizetype at = 0;
        for (const QString& text : c.named) {
            const qsizetype found = prompts.front().indexOf(text, at);
            EXPECT_GE(found, 0) << c.what << " (" << how << "): \"" << text.toStdString()
                                << "\" not named in order in\n"
                                << prompts.front().toStdString();
            // A text that is not found leaves the position alone, so the texts after it are still
            // checked from the last match.
            if (found >= 0) at = found + text.size();
        }
    }
};

TEST_F(TypedList, EveryRowWithDesignatorsLandsUnderItsTextOrIsNamed) {
    // Declared outside the loop because its files are deleted with it, and the second round still
    // needs those of the first.
    QTemporaryDir dir;
    QStringList saved;
    for (const Case& c : cases) {
        // The size is read before the new path is appended, so the first file is list1.xlsx.
        saved << dir.filePath(QStringLiteral("list%1.xlsx").arg(saved.size() + 1));
        save(c, saved.back());
        expectRead(c, saved.back(), "saved by the program");
    }
    // By now each case has been checked once, so a machine without soffice still tests the reader.
    // A failure already recorded is not hidden by the skip.
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) GTEST_SKIP() << "no soffice";
    // Source and result are both .xlsx; a directory of their own keeps the converted files apart
    // from the ones they come from.
    QDir(dir.path()).mkdir(QStringLiteral("again"));
    const QStringList again = calc::convert(saved, QStringLiteral("xlsx"), dir.filePath(QStringLiteral("again")),
                                            dir.filePath(QStringLiteral("profile")));
    // The loop pairs each converted file with its case by index alone. With a file missing, the
    // lists after it could be compared with another case's records, so the test stops here.
    ASSERT_EQ(again.size(), saved.size());
    for (qsizetype i = 0; i < again.size(); ++i)
        expectRead(cases[i], again[i], "saved again by the desktop spreadsheet program");
}

} // namespace
