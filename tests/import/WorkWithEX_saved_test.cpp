// Lists saved by other spreadsheet programs, a few of them saved once more by the desktop
// spreadsheet program: headings that give only the start of a type, executions' blocks under every
// heading designers give them, the note column under its short headings. Each list reads to its
// records, its executions and the one box it must raise, or none.
#include "ExcelListTestSupport.h"

using namespace excellist;

namespace {

// The two literals join at compile time, so ZELT_FIXTURES_DIR must expand to a string literal.
// "note-cut.xlsx" becomes the fixtures directory followed by "/lists/note-cut.xlsx".
QString fixture(const char* name) {
    return QStringLiteral(ZELT_FIXTURES_DIR "/lists/") + QString::fromUtf8(name);
}

// Built once, before the tests run. Duplicates go because Names may already hold one of the added
// names.
const QStringList SavedNames = [] {
    QStringList names = Names + QStringList{"Вилка", "Конденсатор", "Резонатор кварцевый", "Светодиод"};
    names.removeDuplicates();
    names.sort();
    return names;
}();
const QStringList SavedDocuments = Documents + QStringList{"дР3.362.029 ТУ", "ШКАБ.434110.002 ТУ"};

// Entries are filled by position, so a new field belongs at the end. An entry that stops after
// products expects no box.
struct Saved {
    const char* file;
    QStringList records;
    // Compared as one text, so the order of the executions counts too; {} expects an empty text.
    QString products; // the executions the list declares
    // Texts the box must hold; none: no box.
    QStringList named = {};
};

// The bars part designator, name, type, the rest of the text, document and note; a last field
// follows that stays empty in these lists. R1 carries no execution marks, even in the lists that
// declare executions.
const QString kR1 = "R1|Резистор|С2-33Н|-0,125-10 кОм±5%|ОЖ0.467.093 ТУ||";
// The transistors, microcircuits and the diode have their whole designation as the type and
// nothing after it: КТ3102А is not split into КТ3102 and А. The resistors still split after
// С2-33Н.
const QStringList typeStart = {"VT1|Транзистор|КТ3102А||ЖК3.365.200 ТУ||",
                               "VT2|Транзистор|КТ3102Б||ЖК3.365.200 ТУ||",
                               "DD1|Микросхема|К1533ЛА3||бК0.347.141 ТУ||",
                               "DD2|Микросхема|К1533ЛН1||бК0.347.141 ТУ||",
                               "VD1|Диод|КД522Б||дР3.362.029 ТУ||",
                               kR1,
                               "R2|Резистор|С2-33Н|-0,25-1 кОм±5%|ОЖ0.467.093 ТУ||"};
// Shared by the lists that differ in how the note column is headed and by the macro workbook: only
// R2 has a note, and R1's field must stay empty.
const QStringList noteRead = {"R1|Резистор||С2-33Н-0,125-10 кОм±5%|ОЖ0.467.093 ТУ||",
                              "R2|Резистор||С2-33Н-0,125-1 кОм±5%|ОЖ0.467.093 ТУ|Не устанавливается|"};
// In lists with executions the note field wraps its text in the execution's number. VD1 has no
// note of its own, yet the empty pair <03></03> must still be there.
const QStringList twoRowNote = {kR1, "C4|Конденсатор||К10-17б-Н90-0,1 мкФ|бК0.339.386 ТУ|<02>Не устанавливается</02>|",
                                "VD1|Диод||КД522Б|дР3.362.029 ТУ|<03></03>|"};

// Only executions-untied.xlsx expects a box. Its products hold 01 alone and both parts carry <01>,
// while "Исполнение третье" of row 12 is named in the box instead of becoming an execution.
const Saved saved[] = {
    {"type-start.xlsx", typeStart, {}},
    {"type-start-calc.xlsx", typeStart, {}},
    {"executions-listed.xlsx",
     {kR1, "VD1|Диод||КД522Б|дР3.362.029 ТУ|<00></00>|", "HL1|Светодиод||КИПД21А-К||<01></01><02></02>|"},
     "<00>,</00><01>,</01><02>,</02>"},
    {"executions-worded.xlsx",
     {kR1, "VD1|Диод||КД522Б|дР3.362.029 ТУ|<01></01>|", "HL1|Светодиод||КИПД21А-К||<02></02>|"},
     "<01>,</01><02>,</02>"},
    {"executions-suffix.xlsx",
     {kR1, "VD1|Диод||КД522Б|дР3.362.029 ТУ|<01></01>|", "HL1|Светодиод||КИПД21А-К||<02></02>|"},
     "<01>,</01><02>,</02>"},
    {"executions-untied.xlsx",
     {kR1, "VD1|Диод||КД522Б|дР3.362.029 ТУ|<01></01>|", "HL1|Светодиод||КИПД21А-К||<01></01>|"},
     "<01>,</01>",
     {"строка 12: Исполнение третье"}},
    {"executions-note-two-rows.xlsx", twoRowNote, "<02>,</02><03>,</03>"},
    {"executions-note-two-rows-calc.xlsx", twoRowNote, "<02>,</02><03>,</03>"},
    {"note-plural.xlsx", noteRead, {}},
    {"note-short.xlsx", noteRead, {}},
    {"note-cut.xlsx", noteRead, {}},
    {"macro-list.xlsm", noteRead, {}},
    {"no-alarm.xlsx",
     {"R1|Резистор|Р1-12-| 0,125-10 Ом±5%|ШКАБ.434110.002 ТУ||",
      "R2|Резистор|Р1-12-| 0,125-22 Ом±5%|ШКАБ.434110.002 ТУ||", "X1|Вилка||PLS-40 Каталог \"Connfly\"|||"},
     {}},
    {"strip-caption.xlsx",
     {"R1|Резистор|С2-33Н|-0,125-10 кОм±5%|ОЖ0.467.093 ТУ||", "C1|Конденсатор|К10-17б|-Н90-0,1 мкФ|бК0.339.386 ТУ||",
      "C2|Конденсатор|К10-17б|-Н90-1 мкФ|бК0.339.386 ТУ||"},
     {}},
    {"sheet-break-designation.xlsx",
     {"R10|Резистор|С2-33Н|-0,125-10 кОм±5%|ОЖ0.467.093 ТУ||", "R11|Резистор|С2-33Н|-0,125-47 кОм±5%|ОЖ0.467.093 ТУ||",
      "R12|Резистор|С2-33Н|-0,125-47 кОм±5%|ОЖ0.467.093 ТУ||", "R13|Резистор|С2-33Н|-0,125-47 кОм±5%|ОЖ0.467.093 ТУ||",
      "R14|Резистор|С2-33Н|-0,125-47 кОм±5%|ОЖ0.467.093 ТУ||"},
     {}},
    {"headings.xlsx",
     {"ZQ1|Резонатор кварцевый|РК169МА|-14БС-10000К|ОЖ0.338.001 ТУ||",
      "R5|Резистор переменный|СП3-19а|-0,5-10 кОм|ОЖ0.468.224 ТУ||", "DD1|Микросхема|К1533ЛА3||бК0.347.141 ТУ||",
      "DD2|Микросхема|К1533ЛН1||бК0.347.141 ТУ||"},
     {}},
};

class SavedList : public ExcelListTest {};

TEST_F(SavedList, ReadsItsRecordsAndExecutions) {
    for (const Saved& c : saved) {
        SCOPED_TRACE(c.file);
        // All lists run inside one test, so the fixture's own set-up does not come between them.
        // Without this reset, the box of executions-untied.xlsx would still be there for the next
        // list, which expects none.
        Spreadsheet::xlRunning.Quit();
        Common::arrComponents.clear();
        boxes.shown.clear();
        Spreadsheet::xlRunning.Workbooks().Open(fixture(c.file), true);
        QString book, sheet, products;
        WorkWithEX::AttributesFromEX_2(SavedNames, SavedDocuments, {}, book, sheet, noted, {}, {}, &products);
        // Joining the records checks their number and order as well as their text, and std::string
        // lets a failure print them readably.
        EXPECT_EQ(records().join('\n').toStdString(), c.records.join('\n').toStdString());
        EXPECT_EQ(products.toStdString(), c.products.toStdString());
        const QStringList prompts = boxes.prompts();
        if (c.named.isEmpty()) {
            EXPECT_TRUE(prompts.isEmpty()) << prompts.join('\n').toStdString();
            continue;
        }
        // Guards front() below against an empty list. A failure here leaves the whole test, so the
        // lists after this one are not read.
        ASSERT_EQ(prompts.size(), 1);
        for (const QString& text : c.named)
            EXPECT_TRUE(prompts.front().contains(text)) << prompts.front().toStdString();
    }
}

// A note column the reader does not take is named: its notes would be lost in silence.
TEST_F(SavedList, SecondNoteColumnIsNamed) {
    // Both headings can stand for the notes, and only the cell under "Прим." is filled. The box
    // has to name the other column, "Примечание", even though its one cell is empty.
    book({{"Поз. обозначение", "Наименование", "Кол.", "Примечание", "Прим."},
          {"R1", "Резистор С2-33Н-0,125-10 кОм±5% ОЖ0.467.093 ТУ", "1", "", "Не устанавливается"}});
    read();
    ASSERT_EQ(boxes.prompts().size(), 1);
    EXPECT_TRUE(boxes.prompts().front().contains("графа «Примечание» не прочитана"))
        << boxes.prompts().front().toStdString();
}

} // namespace
