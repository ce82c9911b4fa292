#include "common/LoadState.h"
#include "core/Start.h"
#include "core/WorkWithEX_plural.h"
#include "import/AltiumTestSupport.h"
#include "import/DesignSources.h"
#include "import/DesignState.h"
#include "import/WorkWithEX.h"
#include "model/VariantList.h"
#include "model/clsAttDoc.h"
#include "model/clsComponentSCH.h"
#include "platform/excel/Grid.h"
#include "writer/WorkWithEX_fill.h"
#include "writer/WriterTestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace WorkWithEX;

namespace {

struct Part {
    const char* refDes; // one designator, or a list
    const char* title;
    const char* type1;
    const char* value;
    const char* docum;
    const char* note = "";
    const char* vars = ""; // the texts of the title per variant, tagged; empty: constant data
};

// Designators sort by letters, then by number.
QString SortKey(const QString& refDes) {
    qsizetype i = 0;
    while (i < refDes.size() && !refDes[i].isDigit())
        ++i;
    return refDes.left(i).leftJustified(5, u'0') + refDes.mid(i).rightJustified(11, u'0');
}

void Design(const QList<Part>& parts) {
    Common::arrComponents.clear();
    for (const Part& p : parts) {
        auto c = std::make_shared<clsComponentSCH>();
        const QString first = QString(p.refDes).section(u',', 0, 0);
        c->RefDes = first;
        c->StringRefDes = p.refDes;
        c->RefDesForSort = SortKey(first);
        c->Char(first.section(QRegularExpression("\\d"), 0, 0));
        c->aTitle(*p.vars ? QString(p.vars) : QString(p.title));
        c->aType1(p.type1);
        c->aValue(p.value);
        c->aDocum(p.docum);
        // A variable component names its variants in its note.
        const QString tag = QString(p.vars).mid(1, 2);
        c->aNote(*p.vars ? "<" + tag + "></" + tag + ">" + p.note : QString(p.note));
        c->ConstantData = !*p.vars;
        c->VariableData = *p.vars;
        Common::arrComponents.push_back(c);
    }
}

class PeSheet : public WriterTest {
protected:
    PeSheet() {
        Start::ResetSettings();
        settings = GenerationSettings::FromRecord();
        settings.fontName = "Arial";
        prods = {{"00", "", ""}};
        PluralEndingsInit();
    }
    ~PeSheet() override {
        Start::ResetSettings();
        Common::arrComponents.clear();
        Start::arrNotes.clear();
        Spreadsheet::xlRunning.Quit();
    }
    void layOut() {
        sheet->setName("АБВГ.468179.001 ПЭ3");
        writer.DocumentBlank(sheet, settings.peWithZona ? 5 : 6, "Arial", false, 10);
    }
    void create(QStringList notes = {}) {
        layOut();
        DocBuild build{.settings = settings, .design = DesignState::Current()};
        PE_Create(build, *sheet, prods, notes, {}, 3);
    }
    // Designators, name, quantity and note of rows 3 on, up to the last used row.
    QStringList rowsText() const {
        QStringList out;
        const int last = UsedRows(*sheet);
        for (int r = 3; r <= last; ++r) {
            QStringList cells;
            for (int c = 1; c <= 4; ++c)
                cells << CellText(*sheet, r, c);
            out << cells.join(u'|');
        }
        return out;
    }
    GenerationSettings settings;
    ProdTable prods;
};

} // namespace

TEST_F(PeSheet, GroupOfDifferentValuesGetsOneHeading) {
    Design({{"R1", "Резистор", "С2-33Н-0,125-", "1 кОм", "ОЖ0.467.093 ТУ"},
            {"R2", "Резистор", "С2-33Н-0,125-", "2 кОм", "ОЖ0.467.093 ТУ"},
            {"R3", "Резистор", "С2-33Н-0,125-", "3 кОм", "ОЖ0.467.093 ТУ"},
            {"C1", "Конденсатор", "К10-17б-", "0,1 мкФ", "ОЖ0.460.107 ТУ"},
            {"C2,C3,C4", "Конденсатор", "К10-17б-", "10 мкФ", "ОЖ0.460.107 ТУ"}});
    create();
    EXPECT_EQ(rowsText(),
              (QStringList{"|Конденсаторы К10-17б- ОЖ0.460.107 ТУ||", "C1|К10-17б- 0,1 мкФ|1|",
                           "C2...C4|К10-17б- 10 мкФ|3|", "|||", "|Резисторы С2-33Н-0,125- ОЖ0.467.093 ТУ||",
                           "R1|С2-33Н-0,125- 1 кОм|1|", "R2|С2-33Н-0,125- 2 кОм|1|", "R3|С2-33Н-0,125- 3 кОм|1|"}))
        << rowsText().join("\n").toStdString();
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join("\n").toStdString();
}

// A run of equal components takes one line, up to a designator it holds already; a note or another
// title parts equal names.
TEST_F(PeSheet, EqualComponentsShareALineUpToARepeatedDesignator) {
    const auto chip = [](const char* refDes, const char* note = "", const char* title = "Микросхема") {
        return Part{refDes, title, "К561ЛА7", "", "бК0.348.457 ТУ", note};
    };
    Design({chip("DD1"), chip("DD2,DD3"), chip("DD3"), chip("DD4"), chip("DD4"), chip("DD5", "Подбирается"),
            chip("DD6"), chip("DD7"), chip("DD9"), chip("DD10", "", "Микросборка")});
    create();
    EXPECT_EQ(rowsText(), (QStringList{"|Микросхемы||", "DD1...DD3|К561ЛА7 бК0.348.457 ТУ|3|",
                                       "DD3,DD4|К561ЛА7 бК0.348.457 ТУ|2|", "DD4|К561ЛА7 бК0.348.457 ТУ|1|",
                                       "DD5|К561ЛА7 бК0.348.457 ТУ|1|Подбирается", "DD6,DD7,|К561ЛА7 бК0.348.457 ТУ|3|",
                                       "DD9|||", "|||", "DD10|Микросборка К561ЛА7 бК0.348.457 ТУ|1|"}))
        << rowsText().join("\n").toStdString();
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join("\n").toStdString();
}

TEST_F(PeSheet, SingleElementCarriesTitleAndDocument) {
    Design({{"VD1", "Диод", "КД522Б", "", "дР3.362.029 ТУ"}});
    create();
    EXPECT_EQ(rowsText(), (QStringList{"VD1|Диод КД522Б дР3.362.029 ТУ|1|"}));
}

TEST_F(PeSheet, NotInstalledPairTakesThePluralAndHidesNameAndQuantity) {
    Design({{"R1", "Резистор", "Р1-12-", "10 кОм", "ОЖ0.467.093 ТУ"},
            {"R2,R3", "Резистор", "Р1-12-", "20 кОм", "ОЖ0.467.093 ТУ", "Не устанавливается"},
            {"R4", "Резистор", "Р1-12-", "30 кОм", "ОЖ0.467.093 ТУ"}});
    create();
    const QStringList rows = rowsText();
    const int at = int(rows.indexOf("R2,R3|Резистор Р1-12- 20 кОм ОЖ0.467.093 ТУ|2|Не устана-"));
    ASSERT_GE(at, 0) << rows.join("\n").toStdString();
    EXPECT_EQ(rows[at + 1], "|||вливаются");
    EXPECT_EQ(rows[at - 1], "|||") << "not installed stands between empty rows";
    EXPECT_EQ(sheet->Cells(3 + at, 2).Font().ColorIndex(), 2);
    EXPECT_EQ(sheet->Cells(3 + at, 3).Font().ColorIndex(), 2);
}

TEST_F(PeSheet, TextsLookingLikeFormulasAndNumbersStayTexts) {
    Design({{"E1", "=2+2", "1-2", "", "0123"}, {"E2", "TRUE", "", "", ""}});
    create();
    EXPECT_EQ(rowsText(), (QStringList{"E1|=2+2 1-2 0123|1|", "|||", "E2|TRUE|1|"}));
    EXPECT_FALSE(sheet->Cells(3, 2).HasFormula());
    EXPECT_EQ(sheet->Cells(3, 3).Value(), xl::Value(1.0)) << "quantities are numbers";
}

TEST_F(PeSheet, KeysWithTheFunctionalGroupPrefixSortWithoutABox) {
    Design({{"R2", "Резистор", "Р1-12-", "2 кОм", "ОЖ0.467.093 ТУ"},
            {"R10", "Резистор", "Р1-12-", "10 кОм", "ОЖ0.467.093 ТУ"},
            {"C1", "Конденсатор", "К10-17б-", "1 мкФ", "ОЖ0.460.107 ТУ"}});
    // Members of functional group 1 of an Altium design: group key, member flag, designator key.
    for (const auto& c : Common::arrComponents)
        c->RefDesForSort = "010000000000100000" + SortKey(c->RefDes);
    create();
    const QStringList rows = rowsText();
    EXPECT_EQ(
        rows.filter(QRegularExpression("^[CR]\\d")),
        (QStringList{"C1|Конденсатор К10-17б- 1 мкФ ОЖ0.460.107 ТУ|1|", "R2|Р1-12- 2 кОм|1|", "R10|Р1-12- 10 кОм|1|"}))
        << rows.join("\n").toStdString();
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join("\n").toStdString();
}

TEST_F(PeSheet, ExecutionsGetTheirSections) {
    prods = {{"00", "", ""}, {"01", "АБВГ.01", "О1"}};
    Design({{"R1", "Резистор", "Р1-12-", "1 кОм", "ОЖ0.467.093 ТУ"},
            {"R2", "", "Р1-12-", "2 кОм", "ОЖ0.467.093 ТУ", "", "<00>Резистор</00>"},
            {"R3", "", "Р1-12-", "3 кОм", "ОЖ0.467.093 ТУ", "", "<01>Резистор</01>"}});
    create();
    const QStringList rows = rowsText();
    const QString text = rows.join("\n");
    EXPECT_TRUE(text.contains("|Переменные данные для исполнений||")) << text.toStdString();
    EXPECT_TRUE(text.contains("|АБВГ.468179.001||")) << "execution 00 is the bare designation";
    EXPECT_TRUE(text.contains("|АБВГ.468179.001-01||\n|Лит. \"О1\"||\n|||\n|АБВГ.01||")) << text.toStdString();
    EXPECT_LT(text.indexOf("R1|"), text.indexOf("Переменные")) << "constant rows come first";
    EXPECT_LT(text.indexOf("R2|"), text.indexOf("АБВГ.468179.001-01"));
    EXPECT_GT(text.indexOf("R3|"), text.indexOf("АБВГ.468179.001-01")) << text.toStdString();
}

TEST_F(PeSheet, DocumentNotesGoTwoRowsBelowTheContent) {
    Design({{"R1", "Резистор", "Р1-12-", "1 кОм", "ОЖ0.467.093 ТУ"}});
    create({"1 Первое", "2 Второе"});
    EXPECT_EQ(rowsText(), (QStringList{"R1|Резистор Р1-12- 1 кОм ОЖ0.467.093 ТУ|1|", "|||", "|||", "|Примечания||",
                                       "|   1 Первое||", "|   2 Второе||"}));
}

TEST_F(PeSheet, NoComponentLeavesTheBlankLayout) {
    Design({});
    create();
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join("\n").toStdString();
    EXPECT_EQ(UsedRows(*sheet), 1);
    EXPECT_EQ(CellText(*sheet, 1, 2), "Наименование");
}

TEST_F(PeSheet, SmallDesignMatchesItsGoldenDump) {
    settings.peWithZona = true;
    Design({{"R1", "Резистор", "С2-33Н-0,125-", "1 кОм", "ОЖ0.467.093 ТУ"},
            {"R2", "Резистор", "С2-33Н-0,125-", "2 кОм", "ОЖ0.467.093 ТУ"},
            {"C1,C2,C3", "Конденсатор", "К10-17б-", "0,1 мкФ", "ОЖ0.460.107 ТУ"},
            {"DA1", "Микросхема", "К140УД7", "", "бК0.348.095 ТУ"},
            {"XP1", "Вилка", "PLS-10", "", ""}});
    create({"Элементы подбираются при регулировке"});
    const QString golden = QStringLiteral(ZELT_FIXTURES_DIR) + "/writer/pe3_small.txt";
    QFile file(golden);
    if (qEnvironmentVariableIsSet("ZELT_UPDATE_GOLDEN")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(dumpSheet().toUtf8());
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << golden.toStdString();
    EXPECT_EQ(dumpSheet(), QString::fromUtf8(file.readAll()));
}

// ---- The driver ----

TEST_F(PeSheet, NewWorkbookNamedAfterTheDesignationAndCode) {
    Design({{"R1", "Резистор", "Р1-12-", "1 кОм", "ОЖ0.467.093 ТУ"}});
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"Перечень элементов", "", "АБВГ.123456.001 ПЭ3"},
        {"Спецификация", "", "АБВГ.123456.001"},
        {"Ведомость покупных изделий", "2", "АБВГ.123456.001 ВП (2)"},
        {"Расчет надежности", "2", "АБВГ.123456.001 (2)"},
    };
    xl::Application& app = Spreadsheet::xlRunning;
    clsAttDoc attributes;
    attributes.let(clsAttDoc::aOboz, "АБВГ.123456.001");
    for (const auto& [kind, izme, name] : cases) {
        attributes.let(clsAttDoc::aIzme, izme);
        DocumentFill({.design = WithAttributes(attributes), .title = kind, .executions = prods, .settings = settings});
        ASSERT_NE(app.ActiveWorkbook(), nullptr);
        EXPECT_EQ(app.ActiveSheet()->Name(), QString(name)) << kind;
        EXPECT_TRUE(QFile::exists(app.ActiveWorkbook()->FullName())) << "saved where the user finds it";
    }
    EXPECT_EQ(app.Workbooks().Count(), 4) << "every run makes a workbook of its own";
    EXPECT_EQ(app.Calculation(), xl::xlCalculationAutomatic) << "the speed switches are restored";
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join("\n").toStdString();
}

// The group specification is the specification's document by name but not by file: made in one
// run beside it, each writes its own workbook and PDF, neither over the other.
TEST_F(PeSheet, GroupSpecificationAndSpecificationWriteFilesOfTheirOwn) {
    Design({{"R1", "Резистор", "Р1-12-", "1 кОм", "ОЖ0.467.093 ТУ"}});
    prods = {{"00", "", ""}, {"01", "", ""}};
    settings.SetLayout(GenerationSettings::printLayout);
    clsAttDoc attributes;
    attributes.let(clsAttDoc::aOboz, "АБВГ.123456.001");
    QTemporaryDir folder;
    QStringList written;
    for (const char* kind : {"Спецификация", "Групповая спецификация"})
        written << DocumentFill({.design = WithAttributes(attributes),
                                 .title = kind,
                                 .executions = prods,
                                 .folder = folder.path(),
                                 .files = {.workbook = true, .pdf = true, .replace = true},
                                 .settings = settings})
                       .written;
    QStringList names;
    for (const QString& path : written) {
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
        names << QFileInfo(path).fileName();
    }
    EXPECT_EQ(names, QStringList({"АБВГ.123456.001.xlsx", "АБВГ.123456.001.pdf", "АБВГ.123456.001 групповая.xlsx",
                                  "АБВГ.123456.001 групповая.pdf"}));
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join("\n").toStdString();
}

// The sheet takes the refused name made valid and says so; the headings and the file keep the
// designation, never the spreadsheet's default name.
TEST_F(PeSheet, SheetNameTheSpreadsheetRefusesIsMadeValidAndSaid) {
    prods = {{"00", "", ""}, {"01", "", ""}};
    Design({{"R1", "Резистор", "Р1-12-", "1 кОм", "ОЖ0.467.093 ТУ"},
            {"R2", "", "Р1-12-", "2 кОм", "ОЖ0.467.093 ТУ", "", "<01>Резистор</01>"}});
    Start::oAttDoc.let(clsAttDoc::aOboz, "АБВГ/123:[1]");
    const GenerationResult result = DocumentFill(
        {.design = DesignState::Current(), .title = "Перечень элементов", .executions = prods, .settings = settings});
    xl::Worksheet& out = *Spreadsheet::xlRunning.ActiveSheet();
    EXPECT_EQ(out.Name(), "АБВГ_123__1_ ПЭ3");
    EXPECT_EQ(QFileInfo(Spreadsheet::xlRunning.ActiveWorkbook()->FullName()).fileName(), "АБВГ_123_[1] ПЭ3.xlsx");
    EXPECT_EQ(result.notices,
              QStringList("Excel не принимает имя листа \"АБВГ/123:[1] ПЭ3\": лист назван \"АБВГ_123__1_ ПЭ3\"."));
    EXPECT_EQ(CellText(out, 3, 1), "R1");
    QStringList names;
    for (int r = 3; r <= UsedRows(out); ++r)
        names << CellText(out, r, 2);
    EXPECT_TRUE(names.contains("АБВГ/123:[1]-01")) << names.join('|').toStdString();
    EXPECT_EQ(Start::oAttDoc.get(clsAttDoc::aOboz), "АБВГ/123:[1]");
}

// Empty rows after the elements hold a format only: the notes still stand two empty rows below
// the last element.
TEST_F(PeSheet, DocumentNotesStartTwoEmptyRowsBelowTheLastText) {
    for (const char* after : {"0", "2"}) {
        settings.peRowsAfterElem = after;
        Design({{"R1", "Резистор", "Р1-12-", "1 кОм", "ОЖ0.467.093 ТУ"},
                {"R2", "Резистор", "Р1-12-", "2 кОм", "ОЖ0.467.093 ТУ"}});
        sheet->Cells().Delete();
        create({"Подбирают при регулировании"});
        const QStringList rows = rowsText();
        const int note = int(rows.indexOf("|Примечание — Подбирают при регулировании||"));
        ASSERT_GE(note, 3) << rows.join("\n").toStdString();
        EXPECT_EQ(rows[note - 1], "|||") << after;
        EXPECT_EQ(rows[note - 2], "|||") << after;
        EXPECT_TRUE(rows[note - 3].startsWith("R2|")) << after << "\n" << rows.join("\n").toStdString();
    }
}

// Empty note lines are left out of the printing: the lines with text are printed in order, styled
// by the first of them.
TEST_F(PeSheet, NoteLinesWithGapsArePrintedWithoutThem) {
    const struct {
        QStringList notes;
        QStringList printed;
    } cases[] = {
        {{"", "Подбирают при регулировании"}, {"|Примечание — Подбирают при регулировании||"}},
        {{"", "1 Первое", "", "2 Второе"}, {"|Примечания||", "|   1 Первое||", "|   2 Второе||"}},
        {{"1 Первое", "", "Продолжение"}, {"|Примечание — 1 Первое||", "|Продолжение||"}},
        {{"", "  "}, {}},
    };
    for (const auto& c : cases) {
        Design({{"R1", "Резистор", "Р1-12-", "1 кОм", "ОЖ0.467.093 ТУ"}});
        sheet->Cells().Delete();
        create(c.notes);
        QStringList rows = rowsText();
        const qsizetype last = rows.lastIndexOf(QRegularExpression("R1\\|.*"));
        rows = rows.mid(last + 1);
        rows.removeAll("|||");
        EXPECT_EQ(rows, c.printed) << c.notes.join("/").toStdString();
    }
}

TEST_F(PeSheet, EmptyKindWithoutProjectWorkbookSaysSoAndMakesNothing) {
    EXPECT_EQ(DocumentFill({.design = DesignState::Current(), .title = "", .executions = prods, .settings = settings})
                  .failures,
              QStringList{"Лист Excel, подготовленный для оформления программой Пельмар, не доступен"});
    EXPECT_EQ(Spreadsheet::xlRunning.Workbooks().Count(), 0);
    DocumentFill({.design = DesignState::Current(), .title = "Паспорт", .executions = prods, .settings = settings});
    EXPECT_EQ(Spreadsheet::xlRunning.Workbooks().Count(), 0) << "an unknown kind is refused first";
}

TEST_F(PeSheet, InPlaceListIsRebuiltByTheSetting) {
    Design({{"R1", "Резистор", "Р1-12-", "1 кОм", "ОЖ0.467.093 ТУ"}});
    xl::Application& app = Spreadsheet::xlRunning;
    xl::Workbook& book = app.Workbooks().Add();
    book.ActiveSheet()->setName("список");
    xl::Worksheet& pe = book.Sheets().Add();
    pe.setName("Перечень");
    clsPelmar().DocumentBlank(&pe, 5, "Arial", false, 10);
    pe.Activate();
    settings.peWithZona = false;
    EXPECT_EQ(InPlaceSheet(app), &pe);
    DocumentFill(
        {.design = DesignState::Current(), .title = "", .inPlace = &pe, .executions = prods, .settings = settings});
    EXPECT_EQ(pe.Name(), "Перечень");
    EXPECT_EQ(CellText(pe, 1, 1), QString("Поз.\nобозна-\nчение")) << "rebuilt without the zone column";
    EXPECT_EQ(CellText(pe, 3, 1), "R1");

    book.Sheets().Item("список").Activate();
    DocumentFill(
        {.design = DesignState::Current(), .title = "Перечень элементов", .executions = prods, .settings = settings});
    EXPECT_EQ(app.ActiveWorkbook()->Sheets().Count(), 1) << "the registry sheet active: a new workbook";
}

TEST_F(PeSheet, OutputModeDecidesTheFormingAndNoMarkersStay) {
    QList<Part> parts;
    QList<QByteArray> texts; // the parts point into these
    for (int i = 1; i <= 40; ++i) {
        texts << QByteArray("R") + QByteArray::number(i) << QByteArray::number(i) + " кОм";
    }
    for (int i = 0; i < 40; ++i)
        parts.append({texts[2 * i].constData(), "Резистор", "Р1-12-", texts[2 * i + 1].constData(), "ОЖ0.467.093 ТУ"});
    Design(parts);
    struct Case {
        const char* outPeFor;
        const char* progress; // the forming's progress text; empty: none
        int pages;            // sheets of the finished form; 0: still the edit layout
        const char* printArea;
    };
    const Case cases[] = {
        {"0", "Оформление для печати...", 2, "$A:$Z"}, {"1", "Оформление для простмотра...", 2, ""}, {"2", "", 0, ""}};
    for (const Case& c : cases) {
        settings.outPeFor = c.outPeFor;
        Start::oAttDoc.let(clsAttDoc::aOboz, "АБВГ.468179.001");
        QStringList progress;
        DocumentFill({.design = DesignState::Current(),
                      .title = "Перечень элементов",
                      .executions = prods,
                      .settings = settings,
                      .progress = [&](const QString& text) { progress << text; }});
        xl::Worksheet& out = *Spreadsheet::xlRunning.ActiveSheet();
        bool titlePage = false;
        EXPECT_EQ(clsPelmar().FormingDocumPagesCount(&out, titlePage), c.pages) << c.outPeFor;
        EXPECT_EQ(progress.filter("Оформление"), *c.progress ? QStringList{c.progress} : QStringList{}) << c.outPeFor;
        EXPECT_EQ(out.PageSetup().PrintArea, QString(c.printArea)) << c.outPeFor;
        EXPECT_EQ(Start::oAttDoc.get(clsAttDoc::aOboz), "АБВГ.468179.001") << "the designation read at the start stays";
        if (c.pages > 0) {
            // The title block names the document with its code, as the sheet's name does.
            QStringList designations;
            out.grid().forEachCell(xl::Rect{1, 1, xl::kMaxRows, xl::kMaxColumns}, [&](xl::CellPos p, const xl::Cell&) {
                const QString text = out.Cells(p.row, p.col).Text();
                if (text.startsWith("АБВГ.468179.001")) designations << text;
            });
            EXPECT_TRUE(designations.contains("АБВГ.468179.001 ПЭ3")) << designations.join("|").toStdString();
            EXPECT_FALSE(designations.contains("АБВГ.468179.001")) << designations.join("|").toStdString();
        }
        if (c.pages == 0) {
            const xl::ValueArray values = out.UsedRange().Values2();
            for (int r = 1; r <= values.rows(); ++r)
                for (int col = 1; col <= values.columns(); ++col) {
                    const QString* text = std::get_if<QString>(&values(r, col));
                    EXPECT_FALSE(text && text->startsWith("Лист ")) << "a page marker stays at " << r << "," << col;
                }
            EXPECT_EQ(CellText(out, UsedRows(out), 1), "R40") << "the edit sheet keeps its rows";
        }
    }
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join("\n").toStdString();
}

TEST_F(PeSheet, InPlaceSpecificationLosesItsOtherItemsSectionUpToTheMaterials) {
    struct Case {
        int other;     // row of "Прочие изделия"
        int materials; // row of "Материалы"
        std::vector<std::pair<int, const char*>> after;
    };
    const Case cases[] = {
        {20, 31, {{19, "строка 19"}, {20, "Материалы"}, {21, "строка 32"}}},
        {30, 31, {{30, "Прочие изделия"}, {31, "Материалы"}}}, // the heading right above: nothing goes
        {20, 10, {{10, "Материалы"}, {20, "Прочие изделия"}}}, // the materials first: nothing goes
    };
    for (const Case& c : cases) {
        xl::Application& app = Spreadsheet::xlRunning;
        xl::Workbook& book = app.Workbooks().Add();
        book.ActiveSheet()->setName("список");
        xl::Worksheet& sp = book.Sheets().Add();
        clsPelmar().DocumentBlank(&sp, clsPelmar::SPA_EDIT, "Arial", false, 10);
        for (int r = 3; r <= 40; ++r)
            sp.Cells(r, 5).setValue(r == c.other       ? QString("Прочие изделия")
                                    : r == c.materials ? QString("Материалы")
                                                       : QString("строка %1").arg(r));
        DocumentFill(
            {.design = DesignState::Current(), .title = "", .inPlace = &sp, .executions = prods, .settings = settings});
        for (const auto& [row, text] : c.after)
            EXPECT_EQ(CellText(sp, row, 5), QString(text)) << c.other << "/" << c.materials << " row " << row;
        app.Quit();
    }
}

// A filter sheet placed inside two blocks, loaded as the user loads it; the load is undone after.
class PeOfBlocks : public PeSheet {
protected:
    ~PeOfBlocks() override { test::resetLoad(); }
    // The ПЭ3 of the design whose second block holds the filter symbols `blok2`, the filter's
    // capacitor of value `value`, the project's executions `executions`.
    QStringList rowsOf(const QStringList& blok2, const QString& value = QStringLiteral("1 мкФ"),
                       const QString& executions = {}) {
        using namespace altium;
        test::resetLoad();
        QStringList top{altium::sheet(0)};
        for (const auto& [owner, name, file] :
             {std::tuple{2, "A1", "Blok1.SchDoc"}, std::tuple{6, "A2", "Blok2.SchDoc"}})
            top << sheetSymbol(owner, name, file) << param(owner, "TitAD", "Блок");
        folder.writeSheet("Top.SchDoc", top);
        for (const auto& [file, symbols] :
             {std::pair{"Blok1.SchDoc", QStringList{"A1"}}, std::pair{"Blok2.SchDoc", blok2}}) {
            QStringList records{altium::sheet(0)};
            for (const QString& symbol : symbols) {
                const int owner = int(records.size());
                records << sheetSymbol(owner, symbol, "Filtr.SchDoc") << param(owner, "TitAD", "Фильтр");
            }
            folder.writeSheet(file, records);
        }
        folder.writeSheet("Filtr.SchDoc",
                          {altium::sheet(0), component("CAP"), designator(2, "C1", 10, 10),
                           param(2, "TitAD", "Конденсатор"), param(2, "Type1", "К10-17б-"), param(2, "Value", value)});
        QList<std::pair<QString, QString>> parameters;
        if (!executions.isEmpty()) parameters = {{QStringLiteral("PRODS1"), executions}};
        EXPECT_TRUE(DesignSources::Load(
            folder.writeProject("p.PrjPcb", {"Top.SchDoc", "Blok1.SchDoc", "Blok2.SchDoc", "Filtr.SchDoc"}, parameters),
            {}));
        EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join("\n").toStdString();
        prods = ProductVariants::InUse(DesignState::variants);
        create();
        return rowsText();
    }
    altium::Folder folder;
};

const QStringList kFirstBlock{
    "A1|1  Блок|1|", "|||", "A1|1.1 Фильтр|1|", "|||", "C1|Конденсатор К10-17б- 1 мкФ|1|", "|||", "A2|2  Блок|1|"};

// Each block lists its own filter group with the filter's members under it.
TEST_F(PeOfBlocks, FilterInEachBlockStandsUnderEach) {
    EXPECT_EQ(rowsOf({"A1"}),
              (kFirstBlock + QStringList{"|||", "A1|2.1 Фильтр|1|", "|||", "C1|Конденсатор К10-17б- 1 мкФ|1|"}));
}

// A block holding the filter twice lists the filter's channels under its own number.
TEST_F(PeOfBlocks, TwoFiltersInOneBlockAreItsChannels) {
    EXPECT_EQ(rowsOf({"A1", "A2"}),
              (kFirstBlock + QStringList{"|||", "A1,A2|2.1 Фильтр|2|", "|||", "C1|Конденсатор К10-17б- 1 мкФ|1|"}));
}

// A member whose value differs between the executions stands in each execution's block under
// both blocks' filters, as it stands under both in the rows common to all.
TEST_F(PeOfBlocks, MemberOfBothFiltersStandsUnderEachInEveryExecution) {
    const QStringList rows =
        rowsOf({"A1"}, "<01>1 мкФ</01><02>2,2 мкФ</02>", "<01>АБВГ.468179.001</01><02>АБВГ.468179.001-01</02>");
    const QString text = rows.join(u'\n');
    for (const char* value : {"1 мкФ", "2,2 мкФ"}) {
        const QString member = "C1|Конденсатор К10-17б- " + QString::fromUtf8(value) + "|1|";
        EXPECT_TRUE(text.contains("A1|1  Блок|1|\n|||\nA1|1.1 Фильтр|1|\n|||\n" + member +
                                  "\n|||\nA2|2  Блок|1|\n|||\nA1|2.1 Фильтр|1|\n|||\n" + member))
            << value << "\n"
            << text.toStdString();
    }
}
