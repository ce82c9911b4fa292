#include "core/Start.h"
#include "core/WorkWithEX_plural.h"
#include "db/DbTestSupport.h"
#include "db/clsPCADMSEDB.h"
#include "import/DesignState.h"
#include "import/WorkWithEX.h"
#include "model/clsAttDoc.h"
#include "model/clsComponentSCH.h"
#include "writer/WorkWithEX_fill.h"
#include "writer/WriterTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace WorkWithEX;

namespace {

class SpRows : public WriterTest {
protected:
    SpRows() {
        Start::ResetSettings();
        PluralEndingsInit();
    }
    ~SpRows() override { Start::ResetSettings(); }
    // The specification's columns the passes read; a test adds the ones it needs.
    DocBuild build{.columns = {.name = 5, .sortKey = 11, .title = 12, .type = 13, .value = 15, .docum = 18},
                   .design = DesignState::Current()};
    // Rows from r on: cells by column, "" leaving a row empty.
    void put(int r, const QList<QList<std::pair<int, const char*>>>& rows) {
        for (const auto& row : rows) {
            for (const auto& [c, text] : row)
                PutText(*sheet, r, c, QString::fromUtf8(text));
            ++r;
        }
    }
    QStringList column(int c, int from, int to) const {
        QStringList out;
        for (int r = from; r <= to; ++r)
            out << CellText(*sheet, r, c);
        return out;
    }
};

} // namespace

TEST(IsImportDocum, ForeignDocumentsOnlyWithTheSetting) {
    Start::ResetSettings();
    const std::pair<const char*, bool> cases[] = {
        {"ФИРМА ABC-123", true},
        {"Ф. Texas Instruments", true},
        {"Каталог Murata 2010", true},
        {"ABC ТУ, 2010", false},
        {"ABC, ТУ", true},
        {"ОЖ0.467.093 ТУ", false},
        {"  ", false},
        {"", false},
        {",ТУ", false},
        {"фирма Ёё", true},
        {"ФИРМА", true},
    };
    GenerationSettings settings = GenerationSettings::FromRecord();
    EXPECT_FALSE(IsImportDocum(settings, "ФИРМА ABC-123")) << "off by default";
    settings.vpImportDocumToName = true;
    for (const auto& [text, foreign] : cases)
        EXPECT_EQ(IsImportDocum(settings, QString::fromUtf8(text)), foreign) << text;
    Start::ResetSettings();
}

TEST_F(SpRows, BlocksGetHeadingsOrOneLineNames) {
    build.settings.groupAlign = "7";
    build.settings.groupUline = true;
    // A single record, a group of three, a group whose first record has no value.
    put(3, {{{12, "Резистор"}, {13, "С2-33Н-0,125-"}, {15, "1 кОм"}, {18, "ОЖ0.467.093 ТУ"}, {5, "С2-33Н 1 кОм"}},
            {},
            {{12, "Конденсатор"}, {13, "К10-17б-"}, {15, "1 мкФ"}, {18, "ОЖ0.460.107 ТУ"}, {5, "К10-17б 1 мкФ"}},
            {{12, "Конденсатор"}, {13, "К10-17б-"}, {15, "2 мкФ"}, {18, "ОЖ0.460.107 ТУ"}, {5, "К10-17б 2 мкФ"}},
            {{12, "Конденсатор"}, {13, "К10-17б-"}, {15, "3 мкФ"}, {18, "ОЖ0.460.107 ТУ"}, {5, "К10-17б 3 мкФ"}},
            {},
            {{12, "Вилка"}, {13, "PLS-"}, {18, "ТУ 1"}, {5, "PLS-10"}},
            {{12, "Вилка"}, {13, "PLS-"}, {18, "ТУ 1"}, {5, "PLS-20"}}});
    SP_VP_TitleTypeDocumInsert(build, *sheet, 3, true);
    EXPECT_EQ(column(5, 3, 13), (QStringList{"Резистор С2-33Н 1 кОм ОЖ0.467.093 ТУ", "",
                                             "Конденсаторы К10-17б- ОЖ0.460.107 ТУ", "К10-17б 1 мкФ", "К10-17б 2 мкФ",
                                             "К10-17б 3 мкФ", "", "Вилки ТУ 1", "PLS-10", "PLS-20", ""}));
    EXPECT_EQ(sheet->Cells(5, 5).Font().Underline(), xl::xlUnderlineStyleSingle) << "the group-heading look";
    EXPECT_EQ(sheet->Cells(5, 5).HorizontalAlignment(), xl::xlLeft);
    EXPECT_EQ(sheet->Cells(3, 5).VerticalAlignment(), xl::xlBottom);
    EXPECT_TRUE(boxes.prompts().isEmpty());
}

TEST_F(SpRows, PurchasedItemsTakeOnlyForeignDocumentsIntoNames) {
    build.columns.docum = 4;
    for (const bool setting : {false, true}) {
        build.settings.vpImportDocumToName = setting;
        sheet->Cells().Delete();
        put(3, {{{12, "Микросхема"}, {13, "AD8"}, {4, "ФИРМА Analog"}, {5, "AD822"}},
                {{12, "Микросхема"}, {13, "AD8"}, {4, "ФИРМА Analog"}, {5, "AD823"}},
                {},
                {{12, "Диод"}, {13, "КД522Б"}, {4, "дР3.362.029 ТУ"}, {5, "КД522Б"}}});
        SP_VP_TitleTypeDocumInsert(build, *sheet, 3, false);
        const QString heading = setting ? "Микросхемы ФИРМА Analog" : "Микросхемы";
        EXPECT_EQ(column(5, 3, 7), (QStringList{heading, "AD822", "AD823", "", "Диод КД522Б"})) << setting;
        EXPECT_EQ(column(4, 3, 7), (setting ? QStringList{"", "", "", "", "дР3.362.029 ТУ"}
                                            : QStringList{"", "ФИРМА Analog", "ФИРМА Analog", "", "дР3.362.029 ТУ"}))
            << setting;
    }
}

// A part named by its kind word alone has no text of its own: under its group's heading it keeps a
// line of its own, never a bare quantity under the line above.
TEST_F(SpRows, APartNamedByItsKindWordAloneKeepsItsLineInItsGroup) {
    put(3, {{{12, "Конденсатор"}, {13, "К50-35"}, {5, "К50-35 400 В 10 мкФ"}}, {{12, "Конденсатор"}, {8, "5"}}});
    SP_VP_TitleTypeDocumInsert(build, *sheet, 3, false);
    EXPECT_EQ(column(5, 3, 6), (QStringList{"Конденсаторы", "К50-35 400 В 10 мкФ", "Конденсатор", ""}));
}

// ---- The documents ----

namespace {

struct Comp {
    const char* refDes; // one designator, or a list
    const char* title;
    const char* type1;
    const char* value = "";
    const char* docum = "";
    const char* sType = "";
    const char* note = "";
    const char* addit = "";
};

QString RefDesSortKey(const QString& refDes) {
    qsizetype i = 0;
    while (i < refDes.size() && !refDes[i].isDigit())
        ++i;
    return refDes.left(i).leftJustified(5, u'0') + refDes.mid(i).remove(u'*').rightJustified(11, u'0');
}

std::shared_ptr<clsComponentSCH> MakeComp(const Comp& p) {
    auto c = std::make_shared<clsComponentSCH>();
    const QString first = QString::fromUtf8(p.refDes).section(u',', 0, 0);
    c->RefDes = first;
    c->StringRefDes = QString::fromUtf8(p.refDes);
    c->StringCompoundRefDes = c->StringRefDes;
    c->RefDesForSort = RefDesSortKey(first);
    qsizetype i = 0;
    while (i < first.size() && !first[i].isDigit())
        ++i;
    c->Char(first.left(i));
    c->aTitle(QString::fromUtf8(p.title));
    c->aType1(QString::fromUtf8(p.type1));
    c->aValue(QString::fromUtf8(p.value));
    c->aDocum(QString::fromUtf8(p.docum));
    c->aSType(QString::fromUtf8(p.sType));
    c->aNote(QString::fromUtf8(p.note));
    c->aAddit(QString::fromUtf8(p.addit));
    c->ConstantData = true;
    return c;
}

void Design(const QList<Comp>& parts) {
    Common::arrComponents.clear();
    for (const Comp& p : parts)
        Common::arrComponents.push_back(MakeComp(p));
}

// The component becomes variable data present in the variants given, each attribute the same in each.
void Vary(clsComponentSCH& c, const QStringList& nums) {
    auto tagged = [&](const QString& text) {
        QString out;
        for (const QString& n : nums)
            out += "<" + n + ">" + text + "</" + n + ">";
        return out;
    };
    c.aTitle(tagged(c.aTitle()));
    c.aSType(tagged(c.aSType()));
    c.aValue(tagged(c.aValue()));
    c.aDocum(tagged(c.aDocum()));
    c.aNote(tagged(c.aNote()));
    c.aAddit(tagged(c.aAddit()));
    c.ConstantData = false;
    c.VariableData = true;
}

const QString kSpKind = QStringLiteral("Спецификация");
const QString kVpKind = QStringLiteral("Ведомость покупных изделий");

class SpDoc : public WriterTest {
protected:
    SpDoc() {
        Start::ResetSettings();
        settings = GenerationSettings::FromRecord();
        settings.fontName = "Arial";
        settings.spDocumentation = settings.spAssemblies = settings.spParts = settings.spOtherItems = true;
        settings.spGrouping = true;
        settings.vpGrouping = true;
        settings.vpProductsCount = "1";
        settings.notation.typeNaimen = "0";
        settings.notation.spaceBeforeValue = true;
        prods = {{"00", "", ""}};
        PluralEndingsInit();
    }
    ~SpDoc() override {
        Start::ResetSettings();
        Common::arrComponents.clear();
    }
    // The edit layout of the kind filled as a new workbook fills it.
    void create(const QString& kind, QStringList notes = {}) {
        const bool sp = kind == kSpKind;
        sheet->setName("АБВГ.468179.001");
        writer.DocumentBlank(sheet, sp ? clsPelmar::SPA_EDIT : clsPelmar::VPA_EDIT, "Arial", false, 10);
        const int start = UsedRows(*sheet) + (sp ? 2 : 0);
        firstRow = start + 2;
        DocBuild build{.settings = settings, .design = WithAttributes(attributes)};
        SP_VP_Create(build, *sheet, prods, notes, firstPos, start, kind, {});
    }
    // The given columns of the rows from the first table row on, up to the last used row.
    QStringList rowsText(const QList<int>& cols) const {
        QStringList out;
        for (int r = firstRow; r <= UsedRows(*sheet); ++r) {
            QStringList cells;
            for (int c : cols)
                cells << CellText(*sheet, r, c);
            out << cells.join(u'|');
        }
        return out;
    }
    QStringList spRows() const { return rowsText({1, 4, 5, 6, 7}); }
    // The whole sheet's dump against the writer's fixture of the name, or written there when the
    // environment asks for the fixtures to be made again.
    void expectGoldenDump(const char* name) const {
        QFile file(QStringLiteral(ZELT_FIXTURES_DIR "/writer/") + name);
        if (qEnvironmentVariableIsSet("ZELT_UPDATE_GOLDEN")) {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(dumpSheet().toUtf8());
            return;
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(dumpSheet(), QString::fromUtf8(file.readAll())) << name;
    }
    GenerationSettings settings;
    clsAttDoc attributes;
    ProdTable prods;
    int firstPos = 0;
    int firstRow = 0;
};

} // namespace

TEST_F(SpDoc, AsteriskAlternativesFollowTheMainRecordWithTheirQuantities) {
    Design({{"R1*", "Резистор", "С2-33Н-0,125-", "10 кОм", "ОЖ0.467.093 ТУ", "", "15 кОм, 20 кОм=2"},
            {"R2", "Резистор", "С2-33Н-0,125-", "10 кОм", "ОЖ0.467.093 ТУ"}});
    create(kSpKind);
    EXPECT_EQ(spRows(),
              (QStringList{"||Прочие изделия||", "||||", "||Резистор С2-33Н-0,125-|2|R1*,R2",
                           "||10 кОм ОЖ0.467.093 ТУ||", "||||", "||Резисторы С2-33Н-0,125-||", "||ОЖ0.467.093 ТУ||",
                           "||С2-33Н-0,125- 15 кОм|1|R1*", "||С2-33Н-0,125- 20 кОм|2|R1*", "||||", "||||"}))
        << spRows().join("\n").toStdString();
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join("\n").toStdString();
}

// ---- The Windchill part-import sheet ----

namespace {

class Windchill : public testing::Test {
protected:
    Windchill() {
        Start::ResetSettings();
        settings = GenerationSettings::FromRecord();
        settings.notation.typeNaimen = "0";
        qputenv("ZELT_NO_OPEN", "1");
    }
    ~Windchill() override {
        Start::ResetSettings();
        Common::arrComponents.clear();
        Spreadsheet::xlRunning.Quit();
    }
    xl::Worksheet& run() {
        DesignState::Snapshot design = DesignState::Current();
        design.file = folder.filePath("design.PrjPcb");
        WindchillImportSheet(design, "00", settings);
        xl::Workbook* book = Spreadsheet::xlRunning.ActiveWorkbook();
        EXPECT_EQ(book->Worksheets().Count(), 1);
        return *book->ActiveSheet();
    }
    static QStringList rows(const xl::Worksheet& sheet, int first, int cols) {
        QStringList out;
        for (int r = first; r <= UsedRows(sheet); ++r) {
            QStringList cells;
            for (int c = 1; c <= cols; ++c)
                cells << CellText(sheet, r, c);
            out << cells.join(u'|');
        }
        return out;
    }
    GenerationSettings settings;
    QTemporaryDir folder;
};

} // namespace

TEST_F(Windchill, NoSelectedComponentLeavesTheHeadingsOnly) {
    Design({{"A1", "Плата", "", "", "АБ1.123.456", "@"}});
    const xl::Worksheet& sheet = run();
    EXPECT_EQ(sheet.Name(), "PTnull");
    EXPECT_EQ(CellText(sheet, 1, 1), "ImportSheetType=PART");
    EXPECT_EQ(UsedRows(sheet), 6);
    EXPECT_EQ(rows(sheet, 6, 16),
              QStringList{"Type|Number|Name|End Item|Phantom|Trace Code|Generic Type|Assembly Mode|Location|Revision|"
                          "View|State|Source|Defaul Unit|Gathering Part|"});
    EXPECT_FALSE(QDir(folder.path()).entryList({"*.xlsx"}).isEmpty()) << "saved beside the design";
}

// X1 has R1's name but sorts after R2's subtype: a name is listed once even where it is no neighbour.
TEST_F(Windchill, PartsSortedByLettersDocumentAndNameEachNameOnce) {
    Design({{"R2", "Резистор", "С2-33Н-0,125-", "10 кОм", "ОЖ0.467.093 ТУ"},
            {"C1", "Конденсатор", "К10-17б-", "1 мкФ", "ОЖ0.460.107 ТУ"},
            {"R1", "Резистор", "С2-33Н-0,125-", "10 кОм", "ОЖ0.467.093 ТУ"},
            {"DA1", "Микросхема", "", "", "", "AD8@22"},
            {"X1", "Резистор", "С2-33Н-0,125-", "10 кОм", "ОЖ0.467.093 ТУ"},
            {"R3", "Резистор", "С2-33Н-0,125-", "10 кОм", "ОЖ0.467.093 ТУ"},
            {"C2", "Конденсатор", "К10-17б-", "2 мкФ", "ОЖ0.460.107 ТУ", "", "Не устанавливается"},
            {"A1", "Плата", "", "", "АБ1.123.456", "@"}});
    Common::arrComponents[0]->aSType("0123");
    const xl::Worksheet& sheet = run();
    EXPECT_EQ(rows(sheet, 7, 16),
              (QStringList{"WCTYPE|wt.part.WTPart|Конденсатор К10-17б- 1 мкФ ОЖ0.460.107 ТУ|Конденсатор К10-17б- 1 мкФ "
                           "ОЖ0.460.107 ТУ|true|false|S|standard|Other||0|Конструкторское|INWORK|buy|ea|false|",
                           "WCTYPE|wt.part.WTPart|Микросхема AD822|Микросхема AD822|true|false|S|standard|Other||0|"
                           "Конструкторское|INWORK|buy|ea|false|",
                           "WCTYPE|wt.part.WTPart|Резистор С2-33Н-0,125- 10 кОм ОЖ0.467.093 ТУ|Резистор С2-33Н-0,125- "
                           "10 кОм ОЖ0.467.093 ТУ|true|false|S|standard|Other||0|Конструкторское|INWORK|buy|ea|false|",
                           "WCTYPE|wt.part.WTPart|Резистор С2-33Н-0,125-0123 10 кОм ОЖ0.467.093 ТУ|Резистор "
                           "С2-33Н-0,125-0123 10 кОм ОЖ0.467.093 ТУ|true|false|S|standard|Other||0|Конструкторское|"
                           "INWORK|buy|ea|false|"}))
        << rows(sheet, 7, 16).join("\n").toStdString();
    EXPECT_EQ(sheet.Cells(7, 4).Value(), xl::Value(QString("true"))) << "constants stay texts";
    EXPECT_EQ(sheet.Cells(7, 10).Value(), xl::Value(QString("0")));
}

TEST(AlternativeValueApply, QuantityAfterTheEqualsSignAndTheValueBeforeIt) {
    Start::ResetSettings();
    struct Case {
        const char* alt;
        const char* value;
        const char* qty;
        const char* newValue;
        const char* newSType;
    };
    const Case cases[] = {
        {"15 кОм=x", "10 кОм", "1", "15 кОм", "С2-33Н"},
        {"10 кОм=2", "1 кОм", "2", "10 кОм", "С2-33Н"},
        {"", "1 кОм", "прежнее", "1 кОм", "С2-33Н"},
        {"Р1-12", "", "1", "", "Р1-12"},
    };
    for (const Case& c : cases) {
        QString qty = "прежнее", sType = "С2-33Н", value = QString::fromUtf8(c.value), valueToler, sort;
        ValueTextMemo memo;
        AlternativeValueApply(GenerationSettings::FromRecord(), memo, "R1*", QString::fromUtf8(c.alt), qty, sType,
                              value, "±5 %", valueToler, sort);
        EXPECT_EQ(qty, QString::fromUtf8(c.qty)) << c.alt;
        EXPECT_EQ(value, QString::fromUtf8(c.newValue)) << c.alt;
        EXPECT_EQ(sType, QString::fromUtf8(c.newSType)) << c.alt;
    }
}

TEST_F(SpRows, PositionNumbersOnQuantityRowsSizedByDigits) {
    build.columns.pos = 3;
    build.columns.qty = 6;
    const std::pair<int, double> cases[] = {{9, 14}, {10, 13}, {100, 12}, {1000, 11}, {10000, 9}};
    for (const auto& [first, size] : cases) {
        sheet->Cells().Delete();
        put(3, {{{5, "Сборочные единицы"}}, {}, {{5, "Плата"}, {6, "1"}}});
        RowNumbersWrite(build, *sheet, first, 3);
        EXPECT_EQ(column(3, 3, 5), (QStringList{"", "", QString::number(first)}));
        EXPECT_EQ(sheet->Cells(5, 3).Font().Size(), size) << first;
    }
}

TEST_F(SpRows, AssemblyAndPartSectionsCloseUpToTheNextHeading) {
    build.columns.oboz = 4;
    put(3, {{{5, "Сборочные единицы"}},
            {},
            {{5, "Плата 1"}},
            {},
            {{5, "Плата 2"}},
            {},
            {},
            {{5, "Прочие изделия"}},
            {},
            {{5, "Резистор"}},
            {},
            {{5, "Конденсатор"}}});
    sheet->Cells(10, 5).Font().setUnderline(xl::xlUnderlineStyleSingle);
    SectionBlankRowsDelete(build, *sheet, 3);
    EXPECT_EQ(column(5, 3, 12), (QStringList{"Сборочные единицы", "", "Плата 1", "Плата 2", "", "Прочие изделия", "",
                                             "Резистор", "", "Конденсатор"}));
}

TEST_F(SpRows, BlocksSortedAloneAndSplitWhereTheKeyChanges) {
    build.columns.group = 24;
    put(3, {{{10, "R"}, {5, "R2"}}, {{10, "C"}, {5, "C1"}}, {}, {{10, "VD"}, {5, "VD1"}}, {{10, "DA"}, {5, "DA1"}}});
    RowBlocksSort(*sheet, 3, 10, 0, 7);
    EXPECT_EQ(column(5, 3, 7), (QStringList{"R2", "C1", "", "VD1", "DA1"})) << "keys 0 and 7 sort nothing";
    RowBlocksSort(*sheet, 3, 10, 0, 0);
    EXPECT_EQ(column(5, 3, 7), (QStringList{"C1", "R2", "", "DA1", "VD1"})) << "each block alone";
    RowsSplitByColumn(build, *sheet, 10, 3);
    EXPECT_EQ(column(5, 3, 9), (QStringList{"C1", "", "R2", "", "DA1", "", "VD1"}));

    sheet->Cells().Delete();
    put(4, {{{5, "R1"}, {24, "0001__Резисторы"}},
            {{5, "R2"}, {24, "0001__Резисторы"}},
            {{5, "C1"}, {24, "0000__Конденсаторы"}}});
    RowsSplitByColumn(build, *sheet, 24, 4);
    EXPECT_EQ(column(5, 3, 12), (QStringList{"", " Резисторы ", "", "R1", "R2", "", "", " Конденсаторы ", "", "C1"}))
        << "every group headed, the first one too";
    EXPECT_EQ(sheet->Cells(4, 5).HorizontalAlignment(), xl::xlCenter);
}

// Two resistors, a capacitor, a part and an assembly unit, listed out of section order.
const QList<Comp> kSections = {{"R2", "Резистор", "С2-33Н-0,125-", "20 кОм", "ОЖ0.467.093 ТУ"},
                               {"A2", "Корпус", "", "", "АБ7.123.456", "@"},
                               {"C1", "Конденсатор", "К10-17б-", "1 мкФ", "ОЖ0.460.107 ТУ"},
                               {"A1", "Плата", "", "", "АБ5.123.456", "@"},
                               {"R1", "Резистор", "С2-33Н-0,125-", "10 кОм", "ОЖ0.467.093 ТУ"}};

TEST_F(SpDoc, SectionsInTheirNumberOrderEachHeadedOnce) {
    struct Case {
        bool GenerationSettings::*off; // the section turned off, none when null
        QStringList rows;
    };
    const Case cases[] = {
        {nullptr,
         {"||Сборочные единицы||", "||||", "A4|АБ5.123.456|Плата|1|A1", "||||", "||Детали||", "||||",
          "|АБ7.123.456|Корпус|1|A2", "||||", "||Прочие изделия||", "||||", "||Конденсатор К10-17б-|1|C1",
          "||1 мкФ ОЖ0.460.107 ТУ||", "||||", "||Резисторы С2-33Н-0,125-||", "||ОЖ0.467.093 ТУ||",
          "||С2-33Н-0,125- 10 кОм|1|R1", "||С2-33Н-0,125- 20 кОм|1|R2", "||||", "||||"}},
        {&GenerationSettings::spOtherItems,
         {"||Сборочные единицы||", "||||", "A4|АБ5.123.456|Плата|1|A1", "||||", "||Детали||", "||||",
          "|АБ7.123.456|Корпус|1|A2", "||||", "||||"}},
        {&GenerationSettings::spAssemblies,
         {"||Детали||", "||||", "|АБ7.123.456|Корпус|1|A2", "||||", "||Прочие изделия||", "||||",
          "||Конденсатор К10-17б-|1|C1", "||1 мкФ ОЖ0.460.107 ТУ||", "||||", "||Резисторы С2-33Н-0,125-||",
          "||ОЖ0.467.093 ТУ||", "||С2-33Н-0,125- 10 кОм|1|R1", "||С2-33Н-0,125- 20 кОм|1|R2", "||||", "||||"}},
    };
    const GenerationSettings allSections = settings;
    for (const Case& c : cases) {
        settings = allSections;
        if (c.off) settings.*c.off = false;
        sheet->Cells().Delete();
        Design(kSections);
        create(kSpKind);
        EXPECT_EQ(spRows(), c.rows) << &c - cases << "\n" << spRows().join("\n").toStdString();
    }
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join("\n").toStdString();
}

TEST_F(SpDoc, EverythingExcludedLeavesOnlyTheMarkerRows) {
    struct Case {
        const QString& kind;
        int varCol;
        const char* note; // the note that keeps the component out
        bool sectionOff;
    };
    const Case cases[] = {
        {kSpKind, 19, "", true}, {kSpKind, 19, "Не устанавливается", false}, {kVpKind, 23, "", false}};
    prods = {{"00", "", ""}, {"01", "", ""}};
    for (const Case& c : cases) {
        settings.spOtherItems = !c.sectionOff;
        sheet->Cells().Delete();
        // In a list of purchased items an "@" component is out, whatever its section.
        Design({{"R1", "Резистор", "С2-33Н-0,125-", "10 кОм", "ОЖ0.467.093 ТУ", c.kind == kVpKind ? "@" : "", c.note}});
        create(c.kind);
        EXPECT_EQ(rowsText({1, 2, 3, 4, 5, 6, 7, c.varCol}), (QStringList{"|||||||00", "|||||||01"})) << c.note;
        EXPECT_EQ(UsedRows(*sheet), firstRow + 1);
    }
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join("\n").toStdString();
}

TEST_F(SpDoc, ComponentNotesStayInColumnNineOnlyWhenAsked) {
    Design({{"R1", "Резистор", "С2-33Н-0,125-", "10 кОм", "ОЖ0.467.093 ТУ", "", "Подбор"},
            {"R2", "Резистор", "С2-33Н-0,125-", "20 кОм", "ОЖ0.467.093 ТУ"}});
    for (const bool notes : {false, true}) {
        settings.spNoteToSp = notes;
        sheet->Cells().Delete();
        create(kSpKind);
        EXPECT_EQ(rowsText({5, 7, 9, 10}),
                  (QStringList{"Прочие изделия|||", "|||", "Резисторы С2-33Н-0,125-|||", "ОЖ0.467.093 ТУ|||",
                               notes ? "С2-33Н-0,125- 10 кОм|R1|Подбор|" : "С2-33Н-0,125- 10 кОм|R1||",
                               "С2-33Н-0,125- 20 кОм|R2||", "|||", "|||"}))
            << notes;
        EXPECT_EQ(sheet->UsedRange().ColumnsCount(), notes ? 9 : 8) << notes;
        if (notes) {
            EXPECT_EQ(sheet->Cells(firstRow + 4, 9).HorizontalAlignment(), xl::xlLeft);
        }
    }
}

TEST_F(SpDoc, WithoutGroupingAndNamesByRowsOnlyQuantityRowsStayMerged) {
    settings.spGrouping = false;
    settings.spNameByRows = false;
    Design({{"R2", "Резистор", "С2-33Н-0,125-", "20 кОм", "ОЖ0.467.093 ТУ"},
            {"R1,R3", "Резистор", "С2-33Н-0,125-", "10 кОм", "ОЖ0.467.093 ТУ"},
            {"C1", "Конденсатор", "К10-17б-", "1 мкФ", "ОЖ0.460.107 ТУ"}});
    create(kSpKind);
    // Headings, empty rows and the layout's rows above the table are gone; the one text of columns
    // 1 to 5, the name, moves to the first cell of the merged area.
    firstRow = 2;
    EXPECT_EQ(rowsText({1, 2, 3, 4, 5, 6, 7}), (QStringList{"Конденсатор К10-17б- 1 мкФ ОЖ0.460.107 ТУ|||||1|C1",
                                                            "Резистор С2-33Н-0,125- 10 кОм ОЖ0.467.093 ТУ|||||2|R1,R3",
                                                            "Резистор С2-33Н-0,125- 20 кОм ОЖ0.467.093 ТУ|||||1|R2"}))
        << rowsText({1, 2, 3, 4, 5, 6, 7}).join("\n").toStdString();
    for (int r = 2; r <= 4; ++r) {
        EXPECT_EQ(sheet->Cells(r, 3).MergeArea().Address(), QStringLiteral("$A$%1:$E$%1").arg(r));
        EXPECT_EQ(sheet->Cells(r, 1).HorizontalAlignment(), xl::xlLeft);
    }
    EXPECT_EQ(CellText(*sheet, 1, 5), "Наименование") << "the heading row stays";
}

TEST_F(SpDoc, DocumentNotesStartTwoEmptyRowsBelowTheLastText) {
    struct Case {
        QStringList notes;
        QStringList lines;
    };
    const Case cases[] = {
        {{"Позиции 5 и 6 подбирают"}, {"   Примечание — Позиции 5 и 6 подбирают"}},
        {{"1 Первое", "2 Второе"}, {"   Примечания", "   1 Первое", "   2 Второе"}},
        {{"Подбирают", "при регулировке"}, {"   Примечание — Подбирают", "при регулировке"}},
    };
    Design({{"R1", "Резистор", "С2-33Н-0,125-", "10 кОм", "ОЖ0.467.093 ТУ"}});
    create(kSpKind);
    int last = UsedRows(*sheet);
    while (last > 1 && !RowShowsText(*sheet, last))
        --last;
    for (const Case& c : cases) {
        sheet->Cells().Delete();
        create(kSpKind, c.notes);
        const int at = last + 3;
        EXPECT_FALSE(RowShowsText(*sheet, at + int(c.lines.size())));
        for (int i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(CellText(*sheet, at + i, 4), c.lines[i]);
            EXPECT_EQ(sheet->Cells(at + i, 4).MergeArea().Address(), QStringLiteral("$D$%1:$E$%1").arg(at + i));
            EXPECT_EQ(sheet->Cells(at + i, 4).HorizontalAlignment(), xl::xlLeft);
        }
        for (int r = last + 1; r < at; ++r)
            EXPECT_FALSE(RowShowsText(*sheet, r)) << r;
    }
}

namespace {

// Name, product code, supply document, supplier, where used, quantities per product, for
// adjustment and in all.
const QList<int> kVpCols = {2, 3, 4, 5, 6, 7, 9, 10};

} // namespace

TEST_F(SpDoc, PurchasedItemsGroupedBySectionsOfTheNameList) {
    DbFolder folder;
    folder.exec(
        QStringLiteral("INSERT INTO NAIMS (NAIM, NAIMS, SECT_VP) VALUES ('Резистор', 'Резисторы', 'Резисторы'), "
                       "('Конденсатор', 'Конденсаторы', 'Конденсаторы'), ('Диод', 'Диоды', '');"));
    Start::oPCADMSEDB = std::make_unique<clsPCADMSEDB>();
    Start::oPCADMSEDB->ThisAppPath(folder.appPath);
    Start::oPCADMSEDB->ExtractFromNAIMS(false);
    settings.vpSections = {"Резисторы", "Конденсаторы", "Прочие изделия"};
    Design({{"C1", "Конденсатор", "К10-17б-", "1 мкФ", "ОЖ0.460.107 ТУ"},
            {"VD1", "Диод", "КД522Б", "", "дР3.362.029 ТУ"},
            {"R1", "Резистор", "С2-33Н-0,125-", "10 кОм", "ОЖ0.467.093 ТУ"},
            {"R2", "Резистор", "Р1-12-", "10 кОм", "ШКАБ.434110.002 ТУ"}});
    create(kVpKind);
    Start::oPCADMSEDB.reset();
    EXPECT_EQ(rowsText({2, 4, 7}), (QStringList{"Резисторы||",
                                                "||",
                                                "Резистор С2-33Н-0,125- 10 кОм|ОЖ0.467.093 ТУ|1",
                                                "||",
                                                "Резистор Р1-12-10 кОм|ШКАБ.434110.002 ТУ|1",
                                                "||",
                                                "||",
                                                "Конденсаторы||",
                                                "||",
                                                "Конденсатор К10-17б- 1 мкФ|ОЖ0.460.107 ТУ|1",
                                                "||",
                                                "||",
                                                "Прочие изделия||",
                                                "||",
                                                "Диод КД522Б|дР3.362.029 ТУ|1",
                                                "||",
                                                "||",
                                                "||",
                                                "||",
                                                "||"}))
        << rowsText({2, 4, 7}).join("\n").toStdString();
    for (int r : {firstRow, firstRow + 7, firstRow + 12}) {
        EXPECT_EQ(sheet->Cells(r, 2).Font().Underline(), xl::xlUnderlineStyleSingle) << r;
        EXPECT_EQ(sheet->Cells(r, 2).HorizontalAlignment(), xl::xlCenter) << r;
    }
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join("\n").toStdString();
}

TEST_F(SpDoc, PurchasedItemsWithoutSectionsByLettersTitleDocumentAndType) {
    settings.vpWithSections = false;
    Design({{"VD1", "Диод", "КД522Б", "", "дР3.362.029 ТУ"},
            {"C3", "Конденсатор", "К10-17б-", "1 мкФ", "ОЖ0.460.108 ТУ"},
            {"C2", "Конденсатор", "К10-17б-", "2,2 мкФ", "ОЖ0.460.107 ТУ"},
            {"C1", "Конденсатор", "К10-17б-", "10 пФ", "ОЖ0.460.107 ТУ"},
            {"C4", "Конденсатор", "К10-17а-", "1 мкФ", "ОЖ0.460.107 ТУ"},
            {"C5", "Варикап", "КВ109А", "", "аА0.339.093 ТУ"}});
    create(kVpKind);
    EXPECT_EQ(rowsText({2, 4, 7}),
              (QStringList{"Варикап КВ109А|аА0.339.093 ТУ|1", "||", "Конденсатор К10-17а- 1 мкФ|ОЖ0.460.107 ТУ|1", "||",
                           "Конденсаторы К10-17б-||", "К10-17б- 10 пФ|ОЖ0.460.107 ТУ|1",
                           "К10-17б- 2,2 мкФ|ОЖ0.460.107 ТУ|1", "||", "Конденсатор К10-17б- 1 мкФ|ОЖ0.460.108 ТУ|1",
                           "||", "Диод КД522Б|дР3.362.029 ТУ|1", "||", "||"}))
        << rowsText({2, 4, 7}).join("\n").toStdString();
}

TEST_F(SpDoc, PurchasedItemsCountProductsAndTheFirstUse) {
    settings.vpProductsCount = "3";
    settings.vpWithSections = false;
    attributes.let(clsAttDoc::aPerv, "АБВГ.468000.001");
    Design({{"R1*", "Резистор", "С2-33Н-0,125-", "10 кОм", "ОЖ0.467.093 ТУ", "", "15 кОм, 20 кОм=2"},
            {"R2", "Резистор", "С2-33Н-0,125-", "10 кОм", "ОЖ0.467.093 ТУ"}});
    struct Case {
        bool kuda, top;
        const char* where;
    };
    for (const Case& c :
         {Case{false, false, ""}, Case{true, false, ""}, Case{false, true, ""}, Case{true, true, "АБВГ.468000.001"}}) {
        settings.vpWhereUsed = c.kuda;
        settings.vpTopSpec = c.top;
        sheet->Cells().Delete();
        create(kVpKind);
        const QString w = QString::fromUtf8(c.where);
        // The alternatives of R1* count only for adjustment; the main record counts R1 and R2.
        EXPECT_EQ(rowsText({2, 6, 7, 8, 9, 10}),
                  (QStringList{"Резисторы С2-33Н-0,125-|||||", "С2-33Н-0,125- 10 кОм|" + w + "|6|||6",
                               "С2-33Н-0,125- 15 кОм|" + w + "|0||3|3", "С2-33Н-0,125- 20 кОм|" + w + "|0||6|6",
                               "|||||", "|||||"}))
            << c.kuda << c.top << "\n"
            << rowsText({2, 6, 7, 8, 9, 10}).join("\n").toStdString();
    }
}

TEST_F(SpDoc, SeveralVariantsListTheCommonRowsThenEachExecution) {
    prods = {{"00", "", ""}, {"01", "АБВГ.01", "О1"}, {"02", "", ""}};
    Design({{"R2", "Резистор", "С2-33Н-0,125-", "20 кОм", "ОЖ0.467.093 ТУ"},
            {"VD1", "Диод", "КД522Б", "", "дР3.362.029 ТУ"},
            {"R1", "Резистор", "С2-33Н-0,125-", "10 кОм", "ОЖ0.467.093 ТУ"}});
    Vary(*Common::arrComponents[0], {"00", "01"});
    Vary(*Common::arrComponents[1], {"01"});
    create(kSpKind);
    // The marker rows and the rows of the group headings stay as empty rows.
    EXPECT_EQ(rowsText({4, 5, 7}), (QStringList{"|Прочие изделия|",
                                                "||",
                                                "|Резистор С2-33Н-0,125-|R1",
                                                "|10 кОм ОЖ0.467.093 ТУ|",
                                                "||",
                                                "Переменные данные для исполнений||",
                                                "||",
                                                "|АБВГ.468179.001|",
                                                "||",
                                                "|Прочие изделия|",
                                                "||",
                                                "|Резистор С2-33Н-0,125-|R2",
                                                "|20 кОм ОЖ0.467.093 ТУ|",
                                                "||",
                                                "||",
                                                "||",
                                                "||",
                                                "|АБВГ.468179.001-01|",
                                                "|Лит. \"О1\"|",
                                                "||",
                                                "|АБВГ.01|",
                                                "||",
                                                "||",
                                                "|Прочие изделия|",
                                                "||",
                                                "|Резистор С2-33Н-0,125-|R2",
                                                "|20 кОм ОЖ0.467.093 ТУ|",
                                                "||",
                                                "|Диод КД522Б|VD1",
                                                "|дР3.362.029 ТУ|",
                                                "||",
                                                "||",
                                                "||",
                                                "|АБВГ.468179.001-02|",
                                                "||",
                                                "|Отсутствуют|",
                                                "||",
                                                "||"}))
        << rowsText({4, 5, 7}).join("\n").toStdString();
    EXPECT_EQ(sheet->Cells(firstRow + 5, 4).MergeArea().Address(), QStringLiteral("$D$%1:$E$%1").arg(firstRow + 5));

    sheet->Cells().Delete();
    create(kVpKind);
    // Each execution's purchase groups are headed below its own heading.
    EXPECT_EQ(rowsText({2, 7}), (QStringList{"Прочие изделия|",
                                             "|",
                                             "Резистор С2-33Н-0,125- 10 кОм|1",
                                             "|",
                                             "Переменные данные для исполнений|",
                                             "|",
                                             "АБВГ.468179.001|",
                                             "|",
                                             "Прочие изделия|",
                                             "|",
                                             "Резистор С2-33Н-0,125- 20 кОм|1",
                                             "|",
                                             "|",
                                             "|",
                                             "|",
                                             "|",
                                             "|",
                                             "|",
                                             "АБВГ.468179.001-01|",
                                             "Лит. \"О1\"|",
                                             "|",
                                             "АБВГ.01|",
                                             "|",
                                             "|",
                                             "Прочие изделия|",
                                             "|",
                                             "Диод КД522Б|1",
                                             "|",
                                             "Резистор С2-33Н-0,125- 20 кОм|1",
                                             "|",
                                             "|",
                                             "|",
                                             "|",
                                             "|",
                                             "|",
                                             "АБВГ.468179.001-02|",
                                             "|",
                                             "Отсутствуют|"}))
        << rowsText({2, 7}).join("\n").toStdString();
    const int pedaRow = firstRow + 4;
    EXPECT_EQ(sheet->Cells(pedaRow, 2).Font().Size(), 12);
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join("\n").toStdString();
}

TEST_F(SpDoc, FormulaLikeQuotedAndMultiLineTextsStayAsWritten) {
    // Without line-break masks a CR LF of its own would spread a name over rows.
    settings.spNameByRows = false;
    settings.vpMultiline = false;
    settings.vpProdCode = true;
    settings.vpSupplier = true;
    settings.vpWithSections = false;
    const QString longType = QString("Д").repeated(300);
    Design({{"X1", "Вилка", "=2+2", "", "ТУ \"А\"\r\nлист 2"}, {"X2", "Розетка", "", "", "", "=A1"}});
    Common::arrComponents[1]->aType1(longType);
    for (const auto& c : Common::arrComponents) {
        c->aSupp("=SUM(A1)");
        c->aCode("0123\r\n45");
    }
    for (const QString& kind : {kSpKind, kVpKind}) {
        sheet->Cells().Delete();
        create(kind);
        const bool sp = kind == kSpKind;
        const QString text = rowsText(sp ? QList<int>{5} : QList<int>{2, 3, 4, 5}).join(u'\n');
        EXPECT_TRUE(
            text.contains(sp ? "Вилка =2+2 ТУ \"А\"\r\nлист 2" : "Вилка =2+2|0123\r\n45|ТУ \"А\"\r\nлист 2|=SUM(A1)"))
            << text.toStdString();
        EXPECT_TRUE(text.contains("Розетка " + longType + "=A1")) << text.toStdString();
        for (int r = firstRow; r <= UsedRows(*sheet); ++r)
            for (int c = 1; c <= 7; ++c)
                EXPECT_FALSE(sheet->Cells(r, c).HasFormula()) << r << "," << c;
    }
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join("\n").toStdString();
}

TEST_F(SpDoc, SmallDesignMatchesItsGoldenDumps) {
    const std::pair<const QString&, const char*> cases[] = {{kSpKind, "sp_small.txt"}, {kVpKind, "vp_small.txt"}};
    for (const auto& [kind, name] : cases) {
        Design({{"R1", "Резистор", "С2-33Н-0,125-", "1 кОм", "ОЖ0.467.093 ТУ"},
                {"R2", "Резистор", "С2-33Н-0,125-", "2 кОм", "ОЖ0.467.093 ТУ"},
                {"C1,C2,C3", "Конденсатор", "К10-17б-", "0,1 мкФ", "ОЖ0.460.107 ТУ"},
                {"DA1", "Микросхема", "К140УД7", "", "бК0.348.095 ТУ"},
                {"XP1", "Вилка", "PLS-10", "", ""}});
        sheet->Cells().Delete();
        create(kind, {"Элементы подбираются при регулировке"});
        expectGoldenDump(name);
    }
}

TEST_F(SpDoc, AtSignSubtypesNameWithoutValueAndStayOutOfPurchasedItems) {
    Design({{"A1", "Плата", "", "", "АБ5.123.456", "@", "", "исп. 2"},
            {"DA1", "Микросхема", "К140", "5 В", "бК0.348.095 ТУ", "УД@7А"},
            {"X1", "Вилка", "", "", "ЖЗИК.468332.001", "@"}});
    create(kSpKind);
    EXPECT_EQ(spRows(), (QStringList{"||Сборочные единицы||", "||||", "A4|АБ5.123.456|Плата исп. 2|1|A1", "||||",
                                     "||Прочие изделия||", "||||", "||Микросхема УД7А|1|DA1", "||бК0.348.095 ТУ||",
                                     "||||", "||Вилка ЖЗИК.468332.001|1|X1", "||||", "||||"}))
        << spRows().join("\n").toStdString();
    sheet->Cells().Delete();
    create(kVpKind);
    EXPECT_EQ(rowsText({2, 4}),
              (QStringList{"Прочие изделия|", "|", "Микросхема УД7А|бК0.348.095 ТУ", "|", "|", "|", "|", "|"}))
        << rowsText({2, 4}).join("\n").toStdString();
}

namespace {

// Equal names the summing joins, and those it must not join: parted by sections or executions,
// told apart by an addition no sort reads, of one name but not one value, sharing a designator, or
// alternatives whose quantities add up.
const QList<Comp> kEqualNames = {
    {"R5", "Резистор", "С2-33Н-0,125-", "10 кОм", "ОЖ0.467.093 ТУ"},
    {"R1", "Резистор", "С2-33Н-0,125-", "10 кОм", "ОЖ0.467.093 ТУ"},
    {"R2", "Резистор", "С2-33Н-0,125-", "20 кОм", "ОЖ0.467.093 ТУ"},
    {"R3", "Резистор", "С2-33Н-0,125-", "10 кОм", "ОЖ0.467.093 ТУ"},
    {"R4", "Резистор", "С2-33Н-0,125-", "20 кОм", "ОЖ0.467.093 ТУ"},
    {"R7", "Резистор", "С2-33Н-0,125-", "30 кОм", "ОЖ0.467.093 ТУ"},
    {"R7", "Резистор", "С2-33Н-0,125-", "30 кОм", "ОЖ0.467.093 ТУ"},
    {"R8*", "Резистор", "С2-33Н-0,125-", "10 кОм", "ОЖ0.467.093 ТУ", "", "15 кОм, 20 кОм=2"},
    {"R9*", "Резистор", "С2-33Н-0,125-", "10 кОм", "ОЖ0.467.093 ТУ", "", "20 кОм=3"},
    {"C1", "Конденсатор", "К10-17б-", "1 мкФ", "ОЖ0.460.107 ТУ"},
    {"C2", "Конденсатор", "К10-17б-", "2 мкФ", "ОЖ0.460.107 ТУ"},
    {"C3", "Конденсатор", "К10-17б-", "1 мкФ", "ОЖ0.460.107 ТУ"},
    {"L1", "Дроссель", "ДМ-0,1-", "10 мкГн", "ГИ0.477.005 ТУ", "", "", "А"},
    {"L2", "Дроссель", "ДМ-0,1-", "10 мкГн", "ГИ0.477.005 ТУ", "", "", "Б"},
    {"L3", "Дроссель", "ДМ-0,1-", "10 мкГн", "ГИ0.477.005 ТУ", "", "", "А"},
    {"DD1,DD2", "Микросхема", "К561ЛА7", "", "бК0.347.064 ТУ"},
    {"DD3", "Микросхема", "К561ЛА7", "", "бК0.347.064 ТУ"},
    {"DA1", "Микросхема", "К140", "5 В", "бК0.348.095 ТУ", "УД@7А"},
    {"DA2", "Микросхема", "К140", "6 В", "бК0.348.095 ТУ", "УД@7А"},
    {"DA3", "Микросхема", "К140", "5 В", "бК0.348.095 ТУ", "УД@7А"},
    {"A1", "Плата", "", "", "АБ5.123.456", "@"},
    {"A4", "Плата", "", "", "АБ7.123.456", "@"},
    {"A3", "Плата", "", "", "АБ5.123.456", "@"}};

// Types told apart by letter case alone, which the sorts hold equal.
const QList<Comp> kCaseApart = {{"C1", "Конденсатор", "К10-17б-", "1 мкФ", "ОЖ0.460.107 ТУ"},
                                {"C2", "Конденсатор", "к10-17Б-", "1 мкФ", "ОЖ0.460.107 ТУ"},
                                {"C3", "Конденсатор", "К10-17б-", "1 мкФ", "ОЖ0.460.107 ТУ"},
                                {"C4", "Конденсатор", "К10-17б-", "1 мкФ", "ОЖ0.460.107 ТУ"}};

} // namespace

TEST_F(SpDoc, EqualNamesMatchTheirGoldenDumps) {
    struct Case {
        const QList<Comp>& design;
        const QString& kind;
        bool executions;
        const char* name;
    };
    const Case cases[] = {{kEqualNames, kSpKind, false, "sp_equal_names.txt"},
                          {kEqualNames, kVpKind, false, "vp_equal_names.txt"},
                          {kEqualNames, kSpKind, true, "sp_equal_names_executions.txt"},
                          {kEqualNames, kVpKind, true, "vp_equal_names_executions.txt"},
                          {kCaseApart, kSpKind, false, "sp_case_apart.txt"}};
    for (const Case& c : cases) {
        Design(c.design);
        if (c.executions) {
            prods = {{"00", "", ""}, {"01", "АБВГ.01", "О1"}, {"02", "", ""}};
            Vary(*Common::arrComponents[3], {"00", "01"});
            Vary(*Common::arrComponents[4], {"01"});
            Vary(*Common::arrComponents[11], {"02"});
            Vary(*Common::arrComponents[16], {"00", "02"});
            Vary(*Common::arrComponents[18], {"01"});
        }
        sheet->Cells().Delete();
        create(c.kind);
        expectGoldenDump(c.name);
    }
}
