// Whole card sets built from the template the build makes.
#include "CardsTestSupport.h"
#include "core/GenerationSettings.h"

#include "import/DesignState.h"
#include "model/clsAttDoc.h"
#include "writer/FormGeometry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace WorkWithKR;

namespace {

class CardSet : public CardsTest {
protected:
    CardSet() {
        Start::sAppDir = QStringLiteral(ZELT_BUILD_DIR "/");
        Start::oAttDoc = clsAttDoc();
        cardAttributes.let(clsAttDoc::aOboz, "АБВГ.123456.001 Д4");
        for (const QString& form : QStringList{"3", "4", "5"} + KrrCardForms()) {
            QStringList card(34);
            card[32] = form;
            card[33] = QStringLiteral("Карта ") + form;
            table.cards << card;
        }
    }
    ~CardSet() override { Start::sAppDir.clear(); }

    // The set of the loaded components with the card attribute set and the variants of the
    // fixture; the attribute set the run gave back is kept, as the window keeps it.
    xl::Workbook* Build(const QString& vn = {}, int index = 0) {
        const DesignState::Snapshot loaded = DesignState::Current();
        const DesignState::Snapshot design{.components = loaded.components,
                                           .notes = loaded.notes,
                                           .attributes = loaded.attributes,
                                           .cardAttributes = cardAttributes,
                                           .variants = variants,
                                           .source = loaded.source,
                                           .account = loaded.account,
                                           .pcadTitle = loaded.pcadTitle,
                                           .file = loaded.file,
                                           .titleAttribute = loaded.titleAttribute};
        CardSetBuilt built = CardSetBuild(&app, design, GenerationSettings::FromRecord(), table, {vn, index}, report);
        cardAttributes = std::move(built.oAttDocKrr);
        return built.book;
    }
    // The text of a cell of page k (1-based) of the set.
    QString At(xl::Workbook* book, int page, const char* address) const {
        return book->ActiveSheet()->Range(QString::fromUtf8(address)).Offset(kPageRows * (page - 1), 0).Text();
    }
    int Pages(xl::Workbook* book) const {
        const xl::Range used = book->ActiveSheet()->UsedRange();
        return (used.Row() + used.RowsCount() - 1 + kPageRows - 1) / kPageRows;
    }
    // A template beside a temporary program folder, without the given blanks.
    void TemplateWithout(const QStringList& forms) {
        xl::Application other;
        xl::Workbook& forms_ = other.Workbooks().Open(QStringLiteral(ZELT_BUILD_DIR "/FormsKRR.xlsx"));
        for (const QString& form : forms)
            forms_.Sheets().Item(form).Delete();
        forms_.SaveAs(folder.filePath("FormsKRR.xlsx"));
        Start::sAppDir = folder.path() + u'/';
    }

    xl::Application app;
    QTemporaryDir folder;
    clsAttDoc cardAttributes;
    ProductVariants::VariantList variants;
};

} // namespace

TEST_F(CardSet, DesignationTakesTheVariantAndTheCode) {
    AddType("R", "26");
    Common::arrComponents = {Comp("R1", "R<00>R</00><02>R</02>")};
    const struct {
        const char* oboz;
        const char* vn;
        const char* izme;
        const char* designation;
        const char* sheet;
    } cases[] = {
        {"АБВГ.123456.001-01 Д4", "02", "", "АБВГ.123456.001-02 Д4", "АБВГ.123456.001-02 Д4"},
        {"АБВГ.123456.001-01 Д4", "00", "", "АБВГ.123456.001 Д4", "АБВГ.123456.001 Д4"},
        {"АБВГ.123456.001", "", "", "АБВГ.123456.001 Д4", "АБВГ.123456.001 Д4"},
        {"АБВГ.123456.001 Д4", "", "1", "АБВГ.123456.001 Д4", "АБВГ.123456.001 Д4(1)"},
    };
    for (const auto& c : cases) {
        cardAttributes.let(clsAttDoc::aOboz, QString::fromUtf8(c.oboz));
        cardAttributes.let(clsAttDoc::aIzme, QString::fromUtf8(c.izme));
        xl::Workbook* book = Build(QString::fromUtf8(c.vn), 0);
        ASSERT_NE(book, nullptr) << report.result.failures.join("|").toStdString();
        EXPECT_EQ(cardAttributes.get(clsAttDoc::aOboz), QString::fromUtf8(c.designation));
        EXPECT_EQ(book->ActiveSheet()->Name(), QString::fromUtf8(c.sheet));
        EXPECT_EQ(At(book, 1, "C18"), QString::fromUtf8(c.designation));
        book->Close(false);
    }
    cardAttributes = clsAttDoc();
    Start::oAttDoc.let(clsAttDoc::aOboz, "АБВГ.123456.001 ПЭ3");
    ASSERT_NE(Build(), nullptr);
    EXPECT_EQ(cardAttributes.get(clsAttDoc::aOboz), "АБВГ.123456.001 Д4");
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(report.result.failures, QStringList());

    // The list's code written straight after the number goes as well.
    cardAttributes = clsAttDoc();
    Start::oAttDoc.let(clsAttDoc::aOboz, "АБВГ.123456.001ПЭ3");
    ASSERT_NE(Build(), nullptr);
    EXPECT_EQ(cardAttributes.get(clsAttDoc::aOboz), "АБВГ.123456.001 Д4");

    // A designation no sheet name may hold: the set is made all the same, its sheet under the name
    // made valid, its title page with the designation.
    cardAttributes.let(clsAttDoc::aOboz, "АБВГ.123456.001/2 Д4");
    xl::Workbook* book = Build();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->ActiveSheet()->Name(), "АБВГ.123456.001_2 Д4");
    EXPECT_EQ(At(book, 1, "C18"), "АБВГ.123456.001/2 Д4");
    EXPECT_EQ(
        report.result.notices,
        QStringList("Excel не принимает имя листа \"АБВГ.123456.001/2 Д4\": лист назван \"АБВГ.123456.001_2 Д4\"."));
}

TEST_F(CardSet, CopiedFormsCountTheirPagesAndTheContentsShowThem) {
    for (const char* view : {"0", "1"}) {
        Start::KrrTocKoliView = QString::fromUtf8(view);
        xl::Application other;
        KrrRun run;
        run.oKrrTemplate = &other.Workbooks().Open(QStringLiteral(ZELT_BUILD_DIR "/FormsKRR.xlsx"), true);
        run.oKrrSheet = app.Workbooks().Add().ActiveSheet();
        QString scratch;
        ASSERT_FALSE(KrrFormCopy(run, "2", "AW39", scratch).isNothing());
        QString pageText;
        for (int k = 0; k < 3; ++k)
            ASSERT_FALSE(KrrFormCopy(run, "3", "BB42", pageText).isNothing());
        EXPECT_EQ(pageText, *view == '0' ? "3—5" : "3");
        EXPECT_EQ(run.oKrrSheet->Range("BB218").Text(), "5");
        EXPECT_EQ(run.oKrrSheet->Range("AW83").Text(), "2");
        EXPECT_EQ(run.nLastRow, 5 * kPageRows);
    }
}

TEST_F(CardSet, ContentsFillTheFirstSheetThenFollowingSheets) {
    Start::KrrContForm2 = "2";
    const struct {
        int entries;
        int contentsSheets;
    } cases[] = {{11, 1}, {12, 2}, {27, 2}, {28, 3}};
    const QStringList forms = KrrCardForms();
    for (const auto& c : cases) {
        table.properties.clear();
        Common::arrComponents.clear();
        for (int i = 0; i < c.entries; ++i) {
            AddType(QStringLiteral("T%1").arg(i), forms[i]);
            Common::arrComponents.push_back(Comp(QStringLiteral("A%1").arg(i + 1), QStringLiteral("T%1").arg(i)));
        }
        xl::Workbook* book = Build();
        ASSERT_NE(book, nullptr);
        // title, contents, one card sheet per entry, "ЛР"
        const int total = 1 + c.contentsSheets + c.entries + 1;
        EXPECT_EQ(Pages(book), total) << c.entries;
        EXPECT_EQ(At(book, 2, "AZ39"), QString::number(total));
        EXPECT_EQ(At(book, 2, "D6"), "Карта 6");
        EXPECT_EQ(At(book, 2, "AY6"), QString::number(2 + c.contentsSheets));
        if (c.entries >= 12) {
            EXPECT_EQ(At(book, 3, "D6"), "Карта " + forms[11]);
        }
        if (c.entries == 28) {
            EXPECT_EQ(At(book, 4, "D6"), "Карта " + forms[27]);
        }
        book->Close(false);
    }
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(report.result.failures, QStringList());
}

TEST_F(CardSet, CardsGatherEqualComponentsUpToTheDesignatorLimit) {
    Start::KrrReplaceEmptyWithDash = true;
    Start::KrrForm4Count = "1";
    AddType("РЕЗИСТОР", "26", {"0,25", "200"});
    AddType("МИКРОСХЕМА1", "64а");
    AddType("МИКРОСХЕМА2", "64а");
    AddType("МИКРОСХЕМА3", "64а");
    AddType("КОНДЕНСАТОР", "32");
    for (int i = 1; i <= 10; ++i)
        Common::arrComponents.push_back(Comp(QStringLiteral("R%1").arg(i), "Резистор", {"0,125", "=2+2"}));
    for (int i = 1; i <= 3; ++i)
        Common::arrComponents.push_back(
            Comp(QStringLiteral("D%1").arg(i), QStringLiteral("Микросхема %1").arg(i), {"5"}));
    for (int i = 1; i <= 40; i += 2)
        Common::arrComponents.push_back(Comp(QStringLiteral("C%1").arg(i), "Конденсатор"));
    xl::Workbook* book = Build();
    ASSERT_NE(book, nullptr);
    // title, contents, form 4, capacitors (32), resistors (26)? no: forms go in number order.
    EXPECT_EQ(At(book, 2, "B9"), "Карта 4");
    EXPECT_EQ(At(book, 2, "B11"), "Карта 26");
    EXPECT_EQ(At(book, 2, "B13"), "Карта 32");
    EXPECT_EQ(At(book, 2, "B15"), "Карта 64а");
    EXPECT_EQ(At(book, 2, "AY13"), "5");
    EXPECT_EQ(At(book, 2, "AY15"), "6—7");
    // Page 4: the ten resistors on one card, values padded to the form's six rows.
    EXPECT_EQ(At(book, 4, "Y4"), "R1...R10");
    EXPECT_EQ(At(book, 4, "Y6"), "Резистор");
    EXPECT_EQ(At(book, 4, "Y9"), "0,125");
    EXPECT_EQ(At(book, 4, "Y10"), "=2+2");
    EXPECT_FALSE(book->ActiveSheet()->Range("Y142").HasFormula());
    EXPECT_EQ(At(book, 4, "Y11"), "-");
    EXPECT_EQ(At(book, 4, "Y15"), "");
    EXPECT_EQ(At(book, 4, "AD9"), "0,25");
    EXPECT_EQ(At(book, 4, "AD14"), "-");
    EXPECT_EQ(At(book, 4, "AI4"), "");
    // Page 5: twenty capacitors C1, C3 … C39 cut at the 55-character limit into two cards.
    const QString first = At(book, 5, "Y4");
    const QString second = At(book, 5, "AI4");
    EXPECT_GT(first.size(), 55);
    EXPECT_TRUE(first.startsWith("C1, C3, "));
    const QString lastOfFirst = first.split(", ").last();
    EXPECT_EQ(second.split(", ").first(), "C" + QString::number(lastOfFirst.mid(1).toInt() + 2));
    EXPECT_TRUE(second.endsWith("C39"));
    // Pages 6 and 7: three special cards, two a sheet.
    EXPECT_EQ(At(book, 6, "Y4"), "D1");
    EXPECT_EQ(At(book, 6, "AD9"), "5");
    EXPECT_EQ(At(book, 6, "AN4"), "D2");
    EXPECT_EQ(At(book, 7, "Y4"), "D3");
    EXPECT_EQ(At(book, 7, "AN4"), "");
    EXPECT_EQ(At(book, 8, "B42"), "8");
    EXPECT_EQ(At(book, 2, "AZ39"), "8");
    EXPECT_EQ(book->ActiveSheet()->PageSetup().Zoom, 100); // viewing output: no print set-up
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(report.result.failures, QStringList());
}

// A form chosen for a component under the name it has in one execution stands in the sets of the
// others, where only its tolerance differs; a name with a form of its own keeps that form.
TEST_F(CardSet, AFormChosenUnderOneExecutionsNameServesTheOthers) {
    variants = {{.number = "00"}, {.number = "01"}, {.number = "02"}, {.number = "03"}};
    auto r1 = Comp("R1", "Резистор");
    r1->aValue("10 кОм");
    r1->aToler("± 5 %<01>± 1 %</01><02>± 10 %</02><03>± 2 %</03>");
    Common::arrComponents = {r1};
    AddType(r1->NaimForSortByVarNumb("00", ValueNotation::FromRecord()), "26", {"0,25"});
    AddType(r1->NaimForSortByVarNumb("03", ValueNotation::FromRecord()), "32", {"0,5"});
    const struct {
        const char* vn;
        const char* form;
        const char* type;
        const char* name;
    } cases[] = {
        {"00", "26", "0,25", "Резистор 10 кОм ± 5 %"},  {"01", "26", "0,25", "Резистор 10 кОм ± 1 %"},
        {"02", "26", "0,25", "Резистор 10 кОм ± 10 %"}, {"03", "32", "0,5", "Резистор 10 кОм ± 2 %"},
        {"", "26", "0,25", "Резистор 10 кОм ± 5 %"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vn);
        xl::Workbook* book = Build(QString::fromUtf8(c.vn));
        ASSERT_NE(book, nullptr) << report.result.failures.join("|").toStdString();
        EXPECT_EQ(At(book, 2, "B9"), "Карта " + QString::fromUtf8(c.form));
        EXPECT_EQ(At(book, 3, "Y4"), "R1");
        EXPECT_EQ(At(book, 3, "Y6"), QString::fromUtf8(c.name));
        EXPECT_EQ(At(book, 3, "AD9"), QString::fromUtf8(c.type));
        book->Close(false);
    }
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(report.result.failures, QStringList());

    // The other executions' names are those of the design's own variants: a form chosen under the
    // name of one it does not list gives no card.
    table.properties.clear();
    AddType(r1->NaimForSortByVarNumb("03", ValueNotation::FromRecord()), "32", {"0,5"});
    xl::Workbook* book = Build("01");
    ASSERT_NE(book, nullptr) << report.result.failures.join("|").toStdString();
    EXPECT_EQ(At(book, 2, "B9"), "Карта 32");
    book->Close(false);
    variants = {{.number = "00"}, {.number = "01"}};
    EXPECT_EQ(Build("01"), nullptr);
    EXPECT_EQ(report.result.failures.value(0).section(u'\r', 0, 0), "Ни одному из компонентов не назначена форма КРР");
}

TEST_F(CardSet, AMissingCardFormAsksOnceAndOkGoesOn) {
    TemplateWithout({"27"});
    AddType("R", "26");
    AddType("L", "27");
    Common::arrComponents = {Comp("R1", "R"), Comp("L1", "L"), Comp("L2", "L", {"1"})};
    // A Cancel ends its own run alone: the run after it goes on.
    for (int answer : {vb::vbCancel, vb::vbOK}) {
        boxes.shown.clear();
        boxes.answers = {answer};
        xl::Workbook* book = Build();
        ASSERT_NE(book, nullptr);
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].prompt, "Форма 27 не найдена.");
        EXPECT_EQ(boxes.shown[0].buttons, vb::vbOKCancel + vb::vbExclamation);
        EXPECT_EQ(boxes.shown[0].title, "Зельт");
        // title, contents, card 26, "ЛР"; a cancelled set gets no totals
        EXPECT_EQ(Pages(book), 4);
        EXPECT_EQ(At(book, 2, "AZ39"), answer == vb::vbOK ? "4" : "");
        EXPECT_EQ(At(book, 2, "B11"), "Карта 27");
        EXPECT_EQ(At(book, 2, "AY11"), "");
        book->Close(false);
    }
}

TEST_F(CardSet, BadInputEndsWithItsMessageBeforeAnyWorkbook) {
    Common::arrComponents = {nullptr};
    EXPECT_EQ(Build(), nullptr);
    AddType("R", "26");
    Common::arrComponents = {Comp("R1", "Без формы")};
    EXPECT_EQ(Build(), nullptr);
    Common::arrComponents = {Comp("R1", "R")};
    Start::sAppDir = folder.path() + u'/';
    EXPECT_EQ(Build(), nullptr);
    QFile damaged(folder.filePath("FormsKRR.xlsx"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a workbook");
    damaged.close();
    EXPECT_EQ(Build(), nullptr);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(
        report.result.failures,
        (QStringList{"Компоненты для КРР отсутствуют",
                     "Ни одному из компонентов не назначена форма КРР\r\n\r\nВыделите компонент в списке и выберите "
                     "его форму в поле \"КРР:\" редактора: она назначается всем компонентам этого наименования.",
                     "Не найден файл\r\n" + folder.path() + "/FormsKRR.xls*", "Форма '1' в бланках КРР не найдена."}));
    EXPECT_EQ(app.Workbooks().Count(), 0);
}

TEST_F(CardSet, PrintOutputBreaksEvery44RowsAndTheSavedFileKeepsIt) {
    AddType("R", "26");
    AddType("L", "27");
    Common::arrComponents = {Comp("R1", "R"), Comp("L1", "L")};
    for (const char* output : {"0", "1"}) {
        Start::OutCrFor = QString::fromUtf8(output);
        const bool print = *output == '0';
        xl::Workbook* book = Build();
        ASSERT_NE(book, nullptr);
        // title, contents, cards 26 and 27, "ЛР"
        ASSERT_EQ(Pages(book), 5);
        const QString file = folder.filePath(QStringLiteral("set%1.xlsx").arg(output));
        book->SaveAs(file);
        xl::Application other;
        xl::Workbook& saved = other.Workbooks().Open(file, true);
        for (xl::Worksheet* sheet : {book->ActiveSheet(), saved.ActiveSheet()}) {
            SCOPED_TRACE(std::string(output) + (sheet == book->ActiveSheet() ? " built" : " saved"));
            const xl::PageSetup& setup = sheet->PageSetup();
            const xl::SheetView& view = sheet->view();
            EXPECT_EQ(sheet->VPageBreaks().Count(), 0);
            EXPECT_EQ(sheet->Range("B2").Font().Name(), "Arial Narrow");
            EXPECT_EQ(view.zoom, 70);
            if (!print) {
                EXPECT_EQ(setup, xl::PageSetup{});
                EXPECT_EQ(sheet->HPageBreaks().Count(), 0);
                EXPECT_EQ(view.view, xl::xlNormalView);
                continue;
            }
            EXPECT_EQ(xl::Range(sheet, sheet->Range(setup.PrintArea).area()).Address(), "$A:$BC");
            // The frame placed by margins: the strip left of it, 5 mm above it, nothing centred.
            EXPECT_NEAR(setup.LeftMargin / formgeometry::kPointsPerMm,
                        formgeometry::kFrameLeftMm - formgeometry::kSideStripMm, 0.01);
            EXPECT_NEAR(setup.TopMargin / formgeometry::kPointsPerMm, formgeometry::kFrameTopMm, 0.01);
            EXPECT_FALSE(setup.CenterHorizontally || setup.CenterVertically);
            EXPECT_EQ(setup.Orientation, xl::xlLandscape);
            EXPECT_EQ(setup.PaperSize, xl::xlPaperA4);
            EXPECT_EQ(setup.Zoom, formgeometry::kCardZoom);
            EXPECT_EQ(sheet->Parent()->normalFont().name, formgeometry::kNormalFontName);
            ASSERT_EQ(sheet->HPageBreaks().Count(), 4);
            for (int k = 1; k <= 4; ++k)
                EXPECT_EQ(sheet->HPageBreaks().Location(k), kPageRows * k + 1);
            EXPECT_FALSE(view.displayGridlines);
            EXPECT_EQ(view.scrollRow, 1);
            EXPECT_EQ(view.scrollColumn, 1);
            EXPECT_EQ(view.view, xl::xlPageBreakPreview);
            EXPECT_FALSE(view.displayHeadings);
        }
        book->Close(false);
    }
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(report.result.failures, QStringList());
}

TEST_F(CardSet, StripFieldsStayOutOfTheContentsEntriesOfThePlusBlanks) {
    Start::KrrContForm2 = "2+";
    cardAttributes.let(clsAttDoc::aInpo, "ПОДЛ");
    cardAttributes.let(clsAttDoc::aInvz, "ВЗАМ");
    cardAttributes.let(clsAttDoc::aIndu, "ДУБЛ");
    const QStringList forms = KrrCardForms();
    const struct {
        int entries;
        int page;
        const char* cell;
        QString text;
    } cases[] = {
        {3, 2, "B25", ""},      {3, 2, "B20", ""},
        {3, 2, "B38", "ПОДЛ"},  {12, 2, "B25", "Карта " + forms[8]},
        {12, 2, "B20", ""},     {12, 3, "B11", "Карта " + forms[11]},
        {12, 3, "B21", ""},     {12, 3, "B26", ""},
        {12, 3, "B38", "ПОДЛ"}, {12, 4, "B26", "ВЗАМ"}, // a card sheet has the whole strip
    };
    int built = 0;
    xl::Workbook* book = nullptr;
    for (const auto& c : cases) {
        if (c.entries != built) {
            table.properties.clear();
            Common::arrComponents.clear();
            for (int i = 0; i < c.entries; ++i) {
                AddType(QStringLiteral("T%1").arg(i), forms[i]);
                Common::arrComponents.push_back(Comp(QStringLiteral("A%1").arg(i + 1), QStringLiteral("T%1").arg(i)));
            }
            book = Build();
            ASSERT_NE(book, nullptr);
            built = c.entries;
        }
        EXPECT_EQ(At(book, c.page, c.cell), c.text) << c.entries << " " << c.page << " " << c.cell;
    }
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(report.result.failures, QStringList());
}
