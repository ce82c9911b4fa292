// The documents made as the command line makes them, in a program that holds no window at all: this
// executable links no object of the windows (ctest's nowindow_links_no_window checks its symbols).
#include "app/Start_Main.h"
#include "app/Start_Services.h"
#include "cards/WorkWithKR.h"
#include "core/GenerationSettings.h"
#include "core/Start.h"
#include "db/DbCreate.h"
#include "db/clsPCADMSEDB.h"
#include "import/Common_import.h"
#include "import/DesignSources.h"
#include "import/DesignState.h"
#include "import/LoadAccount.h"
#include "import/WorkWithEX.h"
#include "model/FixedNotes.h"
#include "model/PartFields.h"
#include "model/ValueTolerTexts.h"
#include "model/VariantList.h"
#include "model/clsAttDoc.h"
#include "model/clsComponentSCH.h"
#include "model/clsRefDes.h"
#include "platform/excel/Dump.h"
#include "platform/settings/Settings.h"
#include "platform/system/MsgBox.h"
#include "platform/vb/VbClock.h"
#include "platform/vb/VbTextFile.h"
#include "writer/WorkWithEX_fill.h"

#include "app/PrintedDocument.h"
#include "common/AltiumProjectFiles.h"
#include "common/NoLauncher.h"
#include "common/RealDesigns.h"
#include "common/ResistorCards.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

namespace {

class Generation : public ::testing::Test {
protected:
    Generation() {
        QDir(root.path()).mkpath(QStringLiteral("App"));
        const QString app = root.path() + QStringLiteral("/App");
        Start::sLaunchExe = app + QStringLiteral("/zelt");
        QFile::remove(vb::settingsFilePath(QStringLiteral("zelt")));
        db::createDatabase(app + QStringLiteral("/BAZA.db"), QStringLiteral(ZELT_SOURCE_DIR "/data"));
        QFile::copy(QStringLiteral(ZELT_BUILD_DIR "/FormsKRR.xlsx"), app + QStringLiteral("/FormsKRR.xlsx"));
        QDir(root.path()).mkpath(QStringLiteral("Example"));
        for (const char* name : {"Amplifier.PrjPcb", "Top.SchDoc", "Power.SchDoc", "Channel.SchDoc"})
            QFile::copy(QStringLiteral(ZELT_SOURCE_DIR "/examples/altium/") + name,
                        root.path() + QStringLiteral("/Example/") + name);
        int n = 0;
        Start::Identity();
        started = Start::Services(n);
    }
    ~Generation() override { Spreadsheet::xlRunning.Quit(); }

    QString example() const { return root.path() + QStringLiteral("/Example/Amplifier.PrjPcb"); }
    // A copy of the folder and all under it: real designs are read-only where they are kept.
    static void copyTree(const QString& from, const QString& to) {
        QDir().mkpath(to);
        for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (entry.isDir())
                copyTree(entry.filePath(), to + u'/' + entry.fileName());
            else
                QFile::copy(entry.filePath(), to + u'/' + entry.fileName());
        }
    }
    QString out() const { return root.path() + QStringLiteral("/out"); }
    // A design kept aside as the generation reads it, read from the example.
    DesignState::Snapshot snapshotOf(const DesignState::Design& design) const {
        return {.components = design.arrComponents,
                .notes = design.arrNotes,
                .attributes = design.oAttDoc,
                .cardAttributes = design.oAttDocKrr,
                .variants = design.variants,
                .source = DesignSources::Current(),
                .account = design.account,
                .pcadTitle = design.source.sPcadTitle,
                .file = example(),
                .titleAttribute = design.source.arrAttrNames[0][1]};
    }

    // The text of the workbook last written, read back from its file.
    QString lastBook() const {
        xl::Application app;
        const QString text = xl::dump(app.Workbooks().Open(written.last(), true));
        app.Quit();
        return text;
    }

    QTemporaryDir root;
    vb::MsgBoxRecorder boxes;
    QStringList written;
    bool started = false;
};

// Each document of the example, of all its executions and of one, the card set and the Windchill
// sheet, written in the folder given and said by their paths, without a box.
TEST_F(Generation, TheExampleDocumentsOfTheChosenExecutions) {
    ASSERT_TRUE(started) << boxes.prompts().join('\n').toStdString();
    ASSERT_TRUE(DesignSources::Load(example(), {})) << boxes.prompts().join('\n').toStdString();
    const WorkWithEX::ProdTable all = ProductVariants::InUse(DesignState::variants);
    QDir().mkpath(out());
    ASSERT_GE(all.size(), 2) << "the example has several executions";
    for (const QString& title : {WorkWithEX::kPE, WorkWithEX::kSP, WorkWithEX::kVP}) {
        SCOPED_TRACE(title.toStdString());
        written += WorkWithEX::DocumentFill(
                       {.design = DesignState::Current(), .title = title, .executions = all, .folder = out()})
                       .written;
        ASSERT_EQ(written.size(), 1) << boxes.prompts().join('\n').toStdString();
        EXPECT_EQ(QFileInfo(written.last()).absolutePath(), out());
        EXPECT_TRUE(lastBook().contains(QStringLiteral("АБВГ.468179.001"))) << "the design's designation";
        written += WorkWithEX::DocumentFill(
                       {.design = DesignState::Current(), .title = title, .executions = {all.last()}, .folder = out()})
                       .written;
        ASSERT_EQ(written.size(), 2) << "one execution";
        written.clear();
    }
    // A card form for the resistors' name, as the editor's "КРР:" box stores it.
    WorkWithKR::CardTable cards;
    ASSERT_TRUE(testing_support::storeResistorsCardForm(cards));
    written += WorkWithKR::CardsToExcel(
                   DesignState::Current(), GenerationSettings::FromRecord(), cards,
                   {all.last()[0], ProductVariants::PositionOf(DesignState::variants, all.last()[0])}, out())
                   .written;
    EXPECT_EQ(written.size(), 1) << boxes.prompts().join('\n').toStdString();
    written += WorkWithEX::WindchillImportSheet(DesignState::Current(), QStringLiteral("00"),
                                                GenerationSettings::FromRecord(), out())
                   .written;
    EXPECT_EQ(written.size(), 2);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
}

// A generation reads its settings in its input alone: the same input run again after the settings
// record, the purchased items' section order and the window's card table changed writes the same
// documents and card set, and the same changes made in the input do change them.
TEST_F(Generation, TheDocumentsFollowTheSettingsOfTheInputNotTheRecord) {
    ASSERT_TRUE(started);
    ASSERT_TRUE(DesignSources::Load(example(), {})) << boxes.prompts().join('\n').toStdString();
    const WorkWithEX::ProdTable all = ProductVariants::InUse(DesignState::variants);
    GenerationSettings settings = GenerationSettings::FromRecord();
    settings.notation.convertValue = true;
    settings.vpWithSections = true;
    ASSERT_GE(settings.vpSections.size(), 2) << "the database lists the purchased items' sections";
    WorkWithKR::CardTable cards;
    ASSERT_TRUE(testing_support::storeResistorsCardForm(cards));
    const auto cardSet = [&](const GenerationSettings& given, const QString& folder,
                             const WorkWithKR::CardTable& table) {
        QDir().mkpath(folder);
        written = WorkWithKR::CardsToExcel(DesignState::Current(), given, table, {}, folder).written;
        return written.size() == 1 ? lastBook() : QString();
    };
    const auto books = [&](const GenerationSettings& given, const QString& folder) {
        QStringList texts;
        QDir().mkpath(folder);
        for (const QString& title : {WorkWithEX::kPE, WorkWithEX::kSP, WorkWithEX::kVP}) {
            written = WorkWithEX::DocumentFill({.design = DesignState::Current(),
                                                .title = title,
                                                .executions = all,
                                                .folder = folder,
                                                .settings = given})
                          .written;
            texts << (written.size() == 1 ? lastBook() : QString());
        }
        return texts;
    };
    const QStringList before = books(settings, out() + QStringLiteral("/before"));
    ASSERT_FALSE(before.contains(QString())) << boxes.prompts().join('\n').toStdString();
    const QString cardsBefore = cardSet(settings, out() + QStringLiteral("/before"), cards);
    ASSERT_FALSE(cardsBefore.isEmpty()) << boxes.prompts().join('\n').toStdString();

    Start::SpaceBeforeProc = !settings.notation.spaceBeforeProc;
    Start::SpaceBeforePlusMinus = !settings.notation.spaceBeforePlusMinus;
    Start::SpaceBeforeToler = !settings.notation.spaceBeforeToler;
    Start::SpaceBeforeAddit = !settings.notation.spaceBeforeAddit;
    Start::ConvertValue = !settings.notation.convertValue;
    std::reverse(Start::arrSectVP.begin(), Start::arrSectVP.end());
    Start::arrFirmCodes = QStringList{QStringLiteral("АБВГ")};
    Start::TypeNaimen = settings.notation.typeNaimen == u"1" ? QStringLiteral("0") : QStringLiteral("1");
    Start::RefDesDelim = settings.refDesDelim == u"-" ? QStringLiteral("…") : QStringLiteral("-");
    Start::KrrNaimWithDocum = !settings.krrNameWithDocument;
    Start::KrrReplaceEmptyWithDash = !settings.krrDashForEmpty;
    Start::KrrForm4Count = settings.krrForm4Count == u"0" ? QStringLiteral("1") : QStringLiteral("0");
    Start::KrrContOrientation = settings.krrContOrientation == u"1" ? QStringLiteral("0") : QStringLiteral("1");
    Start::KrrTitOrientation = settings.krrTitOrientation == u"1" ? QStringLiteral("0") : QStringLiteral("1");
    for (bool& section : Start::SectSp)
        section = !section;
    Start::SpTDocForSectDocumentation[0] = QStringLiteral("Схема электрическая принципиальная");
    Start::SpGrouping = !settings.spGrouping;
    Start::SpNaimByRows = !settings.spNameByRows;
    Start::SpRefDesByRows = !settings.spRefDesByRows;
    Start::SpOneCmpdRefDes = !settings.spOneCompoundRefDes;
    Start::SpNoteToSp = !settings.spNoteToSp;
    Start::VPWithSections = !settings.vpWithSections;
    Start::VPGrouping = !settings.vpGrouping;
    Start::VPMultiline = !settings.vpMultiline;
    Start::VPFillProdCode = !settings.vpProdCode;
    Start::VPFillSupplier = !settings.vpSupplier;
    Start::VPFillKudaVhodit = !settings.vpWhereUsed;
    Start::VPSpecifyTopSpec = !settings.vpTopSpec;
    Start::arrProperties.clear();
    EXPECT_EQ(books(settings, out() + QStringLiteral("/record")), before);
    EXPECT_EQ(cardSet(settings, out() + QStringLiteral("/record"), cards), cardsBefore);

    // The record's values given in the input: the documents change with them.
    const GenerationSettings changed = GenerationSettings::FromRecord();
    GenerationSettings spaced = settings;
    spaced.notation = changed.notation;
    spaced.notation.convertValue = true;
    spaced.vpSections = changed.vpSections;
    const QStringList after = books(spaced, out() + QStringLiteral("/input"));
    for (int k = 0; k < 3; ++k)
        EXPECT_NE(after[k], before[k]) << k;
    // The card table's names and forms come from the input too.
    WorkWithKR::CardTable renamed = cards;
    for (QStringList& card : renamed.cards)
        card[33] = QStringLiteral("Карта формы ") + card[32];
    const QString renamedSet = cardSet(settings, out() + QStringLiteral("/renamed"), renamed);
    EXPECT_NE(renamedSet, cardsBefore);
    EXPECT_TRUE(renamedSet.contains(QStringLiteral("Карта формы "))) << renamedSet.toStdString();
    // A card table without the resistors' form: the set has no card to make.
    WorkWithKR::CardTable formless = cards;
    for (QStringList& row : formless.properties)
        row[32].clear();
    const GenerationResult noCards = WorkWithKR::CardsToExcel(DesignState::Current(), settings, formless, {}, out());
    EXPECT_TRUE(noCards.written.isEmpty());
    EXPECT_EQ(noCards.failures.value(0).section(u'\r', 0, 0),
              QStringLiteral("Ни одному из компонентов не назначена форма КРР"));
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
}

// Card sets made one after the other in one process, each of its own design, card attribute set,
// settings and card table: the second takes nothing of the first, the first made again is the
// same, and each gives back its own designation and dates without writing the loaded design's.
TEST_F(Generation, EachCardSetIsOfItsOwnDesignSettingsAndCardTable) {
    ASSERT_TRUE(started);
    // The second design: the example kept aside with its first resistor alone.
    ASSERT_TRUE(DesignSources::Load(example(), {})) << boxes.prompts().join('\n').toStdString();
    DesignState::Design second = DesignState::Take();
    QString resistor;
    for (auto& comp : second.arrComponents) {
        if (!comp || !comp->RefDes.startsWith(u'R')) continue;
        if (resistor.isEmpty())
            resistor = comp->RefDes;
        else
            comp = nullptr;
    }
    ASSERT_FALSE(resistor.isEmpty());
    second.oAttDocKrr.let(clsAttDoc::aOboz, QStringLiteral("ЕЖЗИ.000002.002 Д4"));
    second.oAttDocKrr.let(clsAttDoc::aDesd, QStringLiteral("01.01.01"));
    ASSERT_TRUE(DesignSources::Load(example(), {})) << boxes.prompts().join('\n').toStdString();
    const clsAttDoc loadedCardAttributes = Start::oAttDocKrr;
    WorkWithKR::CardTable cards;
    ASSERT_TRUE(testing_support::storeResistorsCardForm(cards));
    WorkWithKR::CardTable renamed = cards;
    for (QStringList& card : renamed.cards)
        card[33] = QStringLiteral("Карта формы ") + card[32];
    GenerationSettings settings = GenerationSettings::FromRecord();
    settings.renewDates.fill(true);
    GenerationSettings withBlanks = settings;
    withBlanks.krrForm4Count = QStringLiteral("2");
    withBlanks.renewDates.fill(false);

    int run = 0;
    clsAttDoc made;
    const auto cardSet = [&](const DesignState::Snapshot& design, const GenerationSettings& given,
                             const WorkWithKR::CardTable& table) {
        const QString folder = out() + QStringLiteral("/%1").arg(++run);
        QDir().mkpath(folder);
        WorkWithKR::CardSetResult result = WorkWithKR::CardsToExcel(design, given, table, {}, folder);
        written = result.written;
        made = std::move(result.oAttDocKrr);
        return written.size() == 1 ? lastBook() : QString();
    };
    const QString loaded = cardSet(DesignState::Current(), settings, cards);
    const clsAttDoc loadedMade = made;
    const QString other = cardSet(snapshotOf(second), withBlanks, renamed);
    const clsAttDoc otherMade = made;
    ASSERT_FALSE(loaded.isEmpty()) << boxes.prompts().join('\n').toStdString();
    ASSERT_FALSE(other.isEmpty()) << boxes.prompts().join('\n').toStdString();
    EXPECT_EQ(cardSet(DesignState::Current(), settings, cards), loaded);

    // Each set's designation, made from its own design, on its title page; today's dates where its
    // settings renew them; the loaded design's card attribute set as it was.
    EXPECT_EQ(loadedMade.get(clsAttDoc::aOboz), QStringLiteral("АБВГ.468179.001 Д4"));
    EXPECT_EQ(otherMade.get(clsAttDoc::aOboz), QStringLiteral("ЕЖЗИ.000002.002 Д4"));
    EXPECT_TRUE(loaded.contains(QStringLiteral("\"АБВГ.468179.001 Д4\"")));
    EXPECT_FALSE(loaded.contains(QStringLiteral("ЕЖЗИ")));
    EXPECT_TRUE(other.contains(QStringLiteral("\"ЕЖЗИ.000002.002 Д4\"")));
    EXPECT_EQ(loadedMade.get(clsAttDoc::aDesd), vb::Date().toString(QStringLiteral("dd.MM.yy")));
    EXPECT_EQ(otherMade.get(clsAttDoc::aDesd), QString());
    EXPECT_EQ(Start::oAttDocKrr.get(clsAttDoc::aOboz), loadedCardAttributes.get(clsAttDoc::aOboz));
    EXPECT_EQ(Start::oAttDocKrr.get(clsAttDoc::aDesd), loadedCardAttributes.get(clsAttDoc::aDesd));

    // The resistors' designators the cells of a set show.
    const auto resistorsIn = [](const QString& book) {
        QSet<QString> found;
        const QRegularExpression value(QStringLiteral("= \"([^\"]*)\""));
        const QRegularExpression designator(QStringLiteral("\\bR\\d+\\b"));
        for (const auto& cell : value.globalMatch(book))
            for (const auto& match : designator.globalMatch(cell.captured(1)))
                found.insert(match.captured());
        return found;
    };
    EXPECT_GT(resistorsIn(loaded).size(), 1);
    EXPECT_EQ(resistorsIn(other), QSet<QString>{resistor});
    // The names of the second table, and its settings' blank form 4, in the second set alone.
    EXPECT_FALSE(loaded.contains(QStringLiteral("Карта формы ")));
    EXPECT_TRUE(other.contains(QStringLiteral("\"Карта формы 4\"")));
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
}

// What a generation did comes back as its value and no box is shown: the files in the order
// written, a document it could not make or a step of the writer that failed as a failure, what the
// user is told as a notice, each also told to the listener as it is reported.
TEST_F(Generation, TheResultHoldsTheFilesTheFailuresAndTheNotices) {
    ASSERT_TRUE(started);
    ASSERT_TRUE(DesignSources::Load(example(), {})) << boxes.prompts().join('\n').toStdString();
    QDir(root.path()).mkpath(QStringLiteral("nothing"));
    QDir().mkpath(out());
    struct Case {
        const char* road;
        QString title;
        WorkWithEX::OutputFiles files;
        bool launcher;
        QStringList suffixes;
        QStringList failures;
        qsizetype notices;
        QString logo{};
    };
    const Case cases[] = {
        {"workbook and PDF", WorkWithEX::kPE, {.workbook = true, .pdf = true}, true, {".xlsx", ".pdf"}, {}, 0},
        {"PDF alone", WorkWithEX::kSP, {.workbook = false, .pdf = true}, true, {".pdf"}, {}, 0},
        {"a kind no generation makes",
         QStringLiteral("Паспорт"),
         {},
         true,
         {},
         {QStringLiteral("Неизвестный вид документа: Паспорт")},
         0},
        {"no program to open it", WorkWithEX::kVP, {}, false, {".xlsx"}, {}, 1},
        {"a logo no file holds",
         WorkWithEX::kPE,
         {},
         true,
         {".xlsx"},
         {QStringLiteral("Файл логотипа не найден")},
         0,
         root.path() + QStringLiteral("/none.png")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        boxes.shown.clear();
        std::optional<testing_support::NoLauncher> none;
        if (!c.launcher) none.emplace(root.path() + QStringLiteral("/nothing"));
        WorkWithEX::GenerationInput input{
            .design = DesignState::Current(), .title = c.title, .folder = out(), .files = c.files};
        input.settings.SetLayout(QStringLiteral("0"));
        input.settings.logoPath = c.logo;
        QStringList told;
        input.told = [&](const GenerationReport::Told& t) { told << t.text; };
        const GenerationResult result = WorkWithEX::DocumentFill(input);
        none.reset();
        ASSERT_EQ(result.written.size(), c.suffixes.size()) << boxes.prompts().join('\n').toStdString();
        for (qsizetype i = 0; i < result.written.size(); ++i) {
            EXPECT_TRUE(result.written[i].endsWith(c.suffixes[i])) << result.written[i].toStdString();
            EXPECT_TRUE(QFileInfo(result.written[i]).isFile()) << result.written[i].toStdString();
            EXPECT_EQ(QFileInfo(result.written[i]).absolutePath(), out());
        }
        EXPECT_EQ(result.failures, c.failures);
        EXPECT_EQ(result.whole(), c.failures.isEmpty());
        EXPECT_EQ(result.notices.size(), c.notices);
        EXPECT_EQ(told, result.failures + result.notices);
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
        Spreadsheet::xlRunning.Quit();
    }
}

// Two generations in one process, each its own: the second input's document and result are what
// they are when it runs alone, whatever the first was asked and failed at; with no box handler at
// all the failures still arrive.
TEST_F(Generation, EachGenerationHasItsOwnStateAndResult) {
    ASSERT_TRUE(started);
    ASSERT_TRUE(DesignSources::Load(example(), {})) << boxes.prompts().join('\n').toStdString();
    const auto run = [&](const QString& title, const QString& layout, const QString& logo, const QString& font,
                         const QString& folder) {
        QDir().mkpath(folder);
        WorkWithEX::GenerationInput input{.design = DesignState::Current(), .title = title, .folder = folder};
        input.settings.SetLayout(layout);
        input.settings.logoPath = logo;
        input.settings.fontName = font;
        const GenerationResult result = WorkWithEX::DocumentFill(input);
        Spreadsheet::xlRunning.Quit();
        return result;
    };
    const QString second = QStringLiteral("1");
    const GenerationResult alone = run(WorkWithEX::kSP, second, {}, QStringLiteral("Arial"), out() + "/alone");
    ASSERT_EQ(alone.written.size(), 1);
    written = alone.written;
    const QString aloneBook = lastBook();

    vb::MsgBoxHandler* recorder = vb::setMsgBoxHandler(nullptr);
    const GenerationResult first = run(WorkWithEX::kPE, QStringLiteral("0"), root.path() + QStringLiteral("/none.png"),
                                       QStringLiteral("GOST type A"), out() + "/first");
    vb::setMsgBoxHandler(recorder);
    EXPECT_EQ(first.written.size(), 1);
    EXPECT_EQ(first.failures, QStringList{QStringLiteral("Файл логотипа не найден")});

    const GenerationResult after = run(WorkWithEX::kSP, second, {}, QStringLiteral("Arial"), out() + "/after");
    ASSERT_EQ(after.written.size(), 1);
    EXPECT_EQ(after.failures, alone.failures);
    EXPECT_EQ(after.notices, alone.notices);
    written = after.written;
    EXPECT_EQ(lastBook(), aloneBook);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
}

// A component list read from its file: the sheet named, or the one the window would read.
TEST_F(Generation, AListIsReadFromTheSheetChosen) {
    ASSERT_TRUE(started);
    const QString list = QStringLiteral(ZELT_SOURCE_DIR "/examples/excel/Amplifier.xlsx");
    ASSERT_TRUE(DesignSources::Load(list, {})) << boxes.prompts().join('\n').toStdString();
    const auto count = [] {
        return std::count_if(Common::arrComponents.cbegin(), Common::arrComponents.cend(),
                             [](const auto& comp) { return comp != nullptr; });
    };
    const auto firstRead = count();
    EXPECT_GT(firstRead, 10);
    EXPECT_TRUE(Start::bFromEX);
    EXPECT_FALSE(Start::bFromAD);
    xl::Workbook* book = Spreadsheet::xlRunning.ActiveWorkbook();
    ASSERT_TRUE(book);
    ASSERT_GE(book->Worksheets().Count(), 2);
    const QString second = book->Worksheets().Item(2).Name();
    ASSERT_TRUE(DesignSources::Load(list, second)) << boxes.prompts().join('\n').toStdString();
    EXPECT_GT(count(), 0);
    EXPECT_NE(count(), firstRead);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
    EXPECT_FALSE(DesignSources::Load(root.path() + QStringLiteral("/design.txt"), {}));
}

// The documents are of the design the input gives, whatever design is loaded, and the loaded one
// comes out of the generation as it went in.
TEST_F(Generation, TheDocumentIsOfTheDesignGivenAndTheLoadedOneStaysAsItWas) {
    ASSERT_TRUE(started);
    QDir().mkpath(out());
    const QString kResistors = QStringLiteral("ШКАБ.434110.002"); // the resistors' document
    const QString kDiodes = QStringLiteral("1N4007");
    // The second design: the example read and kept aside, with a designation of its own, without
    // its resistors, and with its diodes in a functional group of its own named only in an
    // execution no document is made for. The group stands where the loaded design has a resistor.
    ASSERT_TRUE(DesignSources::Load(example(), {})) << boxes.prompts().join('\n').toStdString();
    DesignState::Design second = DesignState::Take();
    second.oAttDoc.let(clsAttDoc::aOboz, QStringLiteral("ЖКЛИ.468383.017"));
    std::optional<std::size_t> groupAt;
    for (std::size_t i = 0; i < second.arrComponents.size(); ++i) {
        auto& comp = second.arrComponents[i];
        if (!comp || !comp->aTitle().startsWith(QStringLiteral("Резистор"))) continue;
        comp = nullptr;
        if (!groupAt) groupAt = i;
    }
    ASSERT_TRUE(groupAt);
    auto group = std::make_shared<clsComponentSCH>();
    group->ThisFuncGroup = true;
    group->aTitle(QStringLiteral("<99>Выпрямитель</99>"));
    second.arrComponents[*groupAt] = group;
    for (const auto& comp : second.arrComponents)
        if (comp && comp->aTitle().startsWith(QStringLiteral("Диод")))
            comp->FuncGroupsIndexes = QString::number(*groupAt);
    ASSERT_TRUE(DesignSources::Load(example(), {})) << boxes.prompts().join('\n').toStdString();
    const WorkWithEX::ProdTable all = ProductVariants::InUse(DesignState::variants);
    const auto loadedBook = [&] {
        written = WorkWithEX::DocumentFill(
                      {.design = DesignState::Current(), .title = WorkWithEX::kPE, .executions = all, .folder = out()})
                      .written;
        return written.isEmpty() ? QString() : lastBook();
    };
    const QString before = loadedBook();
    ASSERT_TRUE(before.contains(kResistors));
    ASSERT_TRUE(before.contains(kDiodes));
    const auto components = Common::arrComponents;
    const QStringList notes = Start::arrNotes;
    const clsAttDoc attributes = Start::oAttDoc;

    const DesignState::Snapshot given = snapshotOf(second);
    written = WorkWithEX::DocumentFill({.design = given, .title = WorkWithEX::kPE, .executions = all, .folder = out()})
                  .written;
    ASSERT_EQ(written.size(), 1) << boxes.prompts().join('\n').toStdString();
    EXPECT_EQ(QFileInfo(written.last()).fileName(), QStringLiteral("ЖКЛИ.468383.017 ПЭ3.xlsx"));
    const QString book = lastBook();
    EXPECT_TRUE(book.contains(QStringLiteral("АЖЯР.673511.006"))) << "the capacitors' document";
    EXPECT_FALSE(book.contains(kResistors));
    EXPECT_FALSE(book.contains(kDiodes)) << "the diodes follow their group in the given design";
    // The executions' ciphers come with the input; the document's own name is the given design's.
    EXPECT_TRUE(book.startsWith(QStringLiteral("== ЖКЛИ.468383.017 ПЭ3\n")));
    EXPECT_FALSE(book.contains(QStringLiteral("АБВГ.468179.001 ПЭ3")));

    EXPECT_EQ(Common::arrComponents, components);
    EXPECT_EQ(Start::arrNotes, notes);
    for (int f = 0; f < clsAttDoc::FieldCount; ++f)
        EXPECT_EQ(Start::oAttDoc.get(clsAttDoc::Field(f)), attributes.get(clsAttDoc::Field(f))) << f;
    EXPECT_EQ(loadedBook(), before);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
}

// Public KiCad projects as their authors saved them, none of which gives its parts a Title: each, a
// copy of it, writes its list of elements, specification and list of purchased items; every part
// whose letter code the library gives a kind is named by that kind and its own value; the titles
// made are named in the load's notice, the rest of the design printed or named.
// One run's documents count the same placements of the example's channel sheet: the list of
// elements, the specification and the list of purchased items agree in the quantity of the
// channel's amplifier, whichever way the load reads the channels, and the load names what it left
// out. The channel array renamed to a name that is no designator; the group without its title.
TEST_F(Generation, TheDocumentsOfOneRunCountTheSamePlacementsOfAChannelSheet) {
    ASSERT_TRUE(started);
    struct Case {
        const char* name;
        const char* symbol;
        bool titled;
        bool eskd;
        int amplifiers; // the channel's DA3 in each document
        bool named;     // the load names some item
    };
    const Case cases[] = {
        {"a channel array of any name, every designator", "Repeat(CH_A,1,2)", true, false, 2, false},
        {"a channel array of any name, ESKD designators", "Repeat(CH_A,1,2)", true, true, 0, true},
        {"a group without a title", "Repeat(A,1,2)", false, true, 0, true},
    };
    const QString top = root.path() + QStringLiteral("/Example/Top.SchDoc");
    const vb::TextFile original = vb::TextFile::read(top);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vb::TextFile changed = original;
        for (QString& line : changed.lines) {
            line.replace(QStringLiteral("TEXT=Repeat(A,1,2)"), QStringLiteral("TEXT=") + QLatin1String(c.symbol));
            if (!c.titled && line.contains(QStringLiteral("OWNERINDEX=145|")))
                line.replace(QStringLiteral("NAME=TitAD|"), QStringLiteral("NAME=Remark|"));
        }
        changed.write(top);
        Start::bRefDesByGOST = c.eskd;
        Start::TypeOfRefDes = c.eskd ? QStringLiteral("RefDesByGOST") : QStringLiteral("RefDesAll");
        // The group without its title is left out with its members where the settings make no names:
        // with them on it is named by its letter like any other part.
        const bool letters = std::exchange(Start::UntitledByLetter, c.titled && Start::UntitledByLetter);
        boxes.shown.clear();
        LoadAccount::Account account;
        const bool loaded = DesignSources::Load(example(), {}, &account);
        Start::UntitledByLetter = letters;
        ASSERT_TRUE(loaded) << boxes.prompts().join('\n').toStdString();
        EXPECT_EQ(account.NamesItems(), c.named) << account.Text().toStdString();
        const WorkWithEX::ProdTable executions{ProductVariants::InUse(DesignState::variants).first()};
        const QString folder = out() + u'/' + QString::number(&c - cases);
        QDir().mkpath(folder);
        for (const QString& title : {WorkWithEX::kPE, WorkWithEX::kSP, WorkWithEX::kVP}) {
            SCOPED_TRACE(title.toStdString());
            written =
                WorkWithEX::DocumentFill(
                    {.design = DesignState::Current(), .title = title, .executions = executions, .folder = folder})
                    .written;
            ASSERT_EQ(written.size(), 1) << boxes.prompts().join('\n').toStdString();
            xl::Application app;
            const designs::PrintedDocument doc =
                designs::readDocument(*app.Workbooks().Open(written[0], true).ActiveSheet(), {executions[0][0]});
            app.Quit();
            int amplifiers = 0;
            for (const designs::Block& block : doc.blocks)
                for (const designs::Entry& entry : block.entries)
                    if (entry.name.contains(QStringLiteral("OPA2134UA"))) amplifiers += entry.quantity;
            EXPECT_EQ(amplifiers, c.amplifiers) << doc.allText.toStdString();
        }
    }
}

struct UntitledProject {
    const char* path;   // beside the demos' folder or in the real designs' folder
    bool titled = true; // false: no letter code of the design names a kind, so no document is made
};

class UntitledProjects : public Generation, public testing::WithParamInterface<UntitledProject> {};

TEST_P(UntitledProjects, WriteTheirDocumentsUnderTheKindsOfTheirLetterCodes) {
    ASSERT_TRUE(started) << boxes.prompts().join('\n').toStdString();
    const QString param = QString::fromUtf8(GetParam().path);
    QString from;
    if (param.startsWith(QStringLiteral("demos/"))) {
        from = QStringLiteral("/usr/share/kicad/") + param.section(u'/', 0, 1);
        if (!QFileInfo::exists(from)) GTEST_SKIP() << "kicad-demos is not installed (scripts/install-deps.sh --test)";
    } else {
        ZELT_NEED_REAL_DESIGNS();
        from = realdesigns::folder() + u'/' + param.section(u'/', 0, 1);
    }
    const QString copy = root.path() + QStringLiteral("/Design");
    copyTree(from, copy);
    const QString project = copy + u'/' + param.section(u'/', 2);
    ASSERT_TRUE(QFileInfo::exists(project)) << project.toStdString();

    LoadAccount::Account account;
    ASSERT_TRUE(DesignSources::Load(project, {}, &account)) << boxes.prompts().join('\n').toStdString();
    QSet<QString> named;
    for (const LoadAccount::Item& item : std::as_const(account.items))
        if (item.outcome != LoadAccount::Outcome::Made) named.insert(item.what);
    qsizetype made = 0;
    for (const auto& comp : Common::arrComponents) {
        if (!comp) continue;
        const QString refDes = comp->StringCompoundRefDes.section(u',', 0, 0);
        SCOPED_TRACE((refDes.isEmpty() ? comp->RefDes : refDes).toStdString());
        const QString kind = account.kinds.value(comp.get()).kind;
        if (comp->TitleMade) {
            ++made;
            const QString name = comp->NaimForListView({}, ValueNotation::FromRecord());
            // A part that holds only its library symbol is named by its kind alone.
            EXPECT_TRUE(name == kind || name.startsWith(kind + u' ')) << name.toStdString();
            QString value, toler, valueToler, key;
            Start::ValueTolerTexts(ValueNotation::FromRecord(), *comp, {}, comp->RefDes, value, toler, valueToler, key);
            EXPECT_TRUE(name.contains(value)) << name.toStdString() << " / " << value.toStdString();
        } else if (!comp->ThisFuncGroup && !Common::IsRealComponent(comp->aTitle(), {})) {
            // The account closes: a part left out is named or excluded by the design's own mark.
            EXPECT_TRUE(named.contains(refDes.isEmpty() ? comp->RefDes : refDes));
            // No part is left without a name whose letter code either table knows.
            const clsPCADMSEDB::LetterKinds kinds = Start::oPCADMSEDB->KindsByChar(comp->Char());
            EXPECT_TRUE((kinds.eskd.isEmpty() && kinds.foreign.isEmpty()) ||
                        account.kinds.value(comp.get()).nonElement ||
                        comp->aTitle().compare(QStringLiteral("No Title"), Qt::CaseInsensitive) == 0)
                << "a part the library names left untitled";
        }
    }
    if (!GetParam().titled) {
        EXPECT_EQ(made, 0);
        EXPECT_TRUE(account.Notice().isEmpty());
        EXPECT_TRUE(WorkWithEX::DocumentFill({.design = DesignState::Current(),
                                              .title = WorkWithEX::kPE,
                                              .executions = ProductVariants::InUse(DesignState::variants),
                                              .folder = out()})
                        .written.isEmpty());
        return;
    }
    EXPECT_GT(made, 0);
    EXPECT_TRUE(account.Notice().contains(QStringLiteral("Наименование составлено по букве позиционного обозначения "
                                                         "— %1: ")
                                              .arg(made)))
        << account.Notice().toStdString();
    const WorkWithEX::ProdTable all = ProductVariants::InUse(DesignState::variants);
    for (const QString& title : {WorkWithEX::kPE, WorkWithEX::kSP, WorkWithEX::kVP}) {
        SCOPED_TRACE(title.toStdString());
        const QStringList books =
            WorkWithEX::DocumentFill(
                {.design = DesignState::Current(), .title = title, .executions = all, .folder = out()})
                .written;
        EXPECT_EQ(books.size(), 1) << boxes.prompts().join('\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Projects, UntitledProjects,
    testing::Values(UntitledProject{"demos/complex_hierarchy/complex_hierarchy.kicad_pro"},
                    UntitledProject{"demos/flat_hierarchy/flat_hierarchy.kicad_pro"},
                    UntitledProject{"demos/video/video.kicad_pro"},
                    UntitledProject{"demos/kit-dev-coldfire-xilinx_5213/kit-dev-coldfire-xilinx_5213.kicad_pro"},
                    UntitledProject{"demos/pic_programmer/pic_programmer.kicad_sch"},
                    UntitledProject{"demos/ecc83/ecc83-pp.kicad_pro"},
                    UntitledProject{"demos/stickhub/StickHub.kicad_pro"},
                    // Its designators' letter codes (EC, ED…) are no ESKD ones.
                    UntitledProject{"demos/electric/electric.kicad_pro", false},
                    UntitledProject{"kicad/LibreSolar+bms-c1/kicad/bms-c1.kicad_pro"},
                    UntitledProject{"kicad/antmicro+jetson-nano-baseboard/jetson-nano-baseboard.kicad_pro"},
                    UntitledProject{"kicad/badgeteam+mch2022-badge-hardware/mch2022.kicad_pro"}),
    [](const testing::TestParamInfo<UntitledProject>& info) {
        QString name = QString::fromUtf8(info.param.path).section(u'/', 0, 1);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
        return name.toStdString();
    });

// Each Altium project as its authors saved it, every designator loaded ("Загружать компоненты:
// Все"): each designator the sheets place is printed in the list of elements, left out by the
// design's own mark or named, and each of the authors' bill of materials is printed exactly once or
// named.
struct AltiumProject {
    const char* path; // in the real designs' Altium folder
    const char* bom;  // the authors' bill of materials in their Excel folder, or none
};

class AltiumProjectsPrinted : public Generation, public testing::WithParamInterface<AltiumProject> {};

TEST_P(AltiumProjectsPrinted, EveryPlacedDesignatorIsPrintedExcludedOrNamed) {
    ASSERT_TRUE(started) << boxes.prompts().join('\n').toStdString();
    ZELT_NEED_REAL_DESIGNS();
    const QString param = QString::fromUtf8(GetParam().path);
    const QString copy = root.path() + QStringLiteral("/Design");
    copyTree(realdesigns::folder() + QStringLiteral("/altium/") + param.section(u'/', 0, 0), copy);
    const QString project = copy + u'/' + param.section(u'/', 1);
    ASSERT_TRUE(QFileInfo::exists(project)) << project.toStdString();
    Start::TypeOfRefDes = QStringLiteral("RefDesAll");
    Start::bRefDesByGOST = false;

    LoadAccount::Account account;
    ASSERT_TRUE(DesignSources::Load(project, {}, &account)) << boxes.prompts().join('\n').toStdString();
    // A name made for a part without a title begins with the kind its letter code stands for.
    for (const auto& comp : Common::arrComponents) {
        if (!comp || !comp->TitleMade) continue;
        const QString name = comp->NaimForListView({}, ValueNotation::FromRecord());
        EXPECT_TRUE((name + u' ').startsWith(account.kinds.value(comp.get()).kind + u' '))
            << comp->RefDes.toStdString() << ": " << name.toStdString();
    }
    const WorkWithEX::ProdTable executions = ProductVariants::InUse(DesignState::variants);
    QStringList numbers;
    for (const auto& execution : executions)
        numbers << execution[0];
    const QStringList books =
        WorkWithEX::DocumentFill(
            {.design = DesignState::Current(), .title = WorkWithEX::kPE, .executions = executions, .folder = out()})
            .written;
    // A design none of whose parts can be titled writes no list: each of them is named then.
    ASSERT_LE(books.size(), 1);
    // The times each designator is printed in the rows common to all executions and in each
    // execution's block: once in all, or once in each block of the executions it differs in. The
    // base execution's block is headed by the bare designation, so its rows are told from the
    // common ones by standing under "Переменные данные для исполнений".
    QMap<QString, QList<int>> printed;
    if (!books.isEmpty()) {
        xl::Application app;
        const xl::Worksheet& sheet = *app.Workbooks().Open(books[0], true).ActiveSheet();
        const designs::PrintedDocument pe = designs::readDocument(sheet, numbers);
        const int nameColumn = designs::columnHeaded(sheet, QRegularExpression(QStringLiteral("^Наименование$")), 10);
        const int lastRow = sheet.UsedRange().Row() + sheet.UsedRange().RowsCount() - 1;
        int variable = lastRow + 1;
        for (int r = 3; r <= lastRow && variable > lastRow; ++r)
            if (sheet.Cells(r, nameColumn).Text().trimmed() == u"Переменные данные для исполнений") variable = r;
        for (qsizetype b = 0; b < pe.blocks.size(); ++b)
            for (const designs::Entry& entry : pe.blocks[b].entries)
                for (const QString& d : entry.refDes) {
                    QList<int>& times = printed[d];
                    times.resize(pe.blocks.size() + 1);
                    ++times[b == 0 ? (entry.row > variable ? 1 : 0) : b + 1];
                }
        app.Quit();
    }
    const auto printedOnce = [&](const QString& d) {
        const QList<int> times = printed.value(d);
        if (times.isEmpty()) return false;
        if (times[0] == 1) return std::count(times.cbegin(), times.cend(), 0) == times.size() - 1;
        return times[0] == 0 && std::all_of(times.cbegin(), times.cend(), [](int n) { return n <= 1; });
    };
    QSet<QString> excluded, named;
    for (const LoadAccount::Item& item : std::as_const(account.items)) {
        if (item.outcome == LoadAccount::Outcome::Excluded) excluded.insert(item.what);
        if (item.outcome == LoadAccount::Outcome::Named) named.insert(item.what);
        // No part is left without a name whose letter code either table knows.
        if (item.reason == LoadAccount::Reason::NoTitle) {
            const clsPCADMSEDB::LetterKinds kinds = Start::oPCADMSEDB->KindsByChar(Start::oRefDes.Char(item.what));
            EXPECT_TRUE(kinds.eskd.isEmpty() && kinds.foreign.isEmpty()) << item.what.toStdString() << " untitled";
        }
    }

    // The account closes: a designator the sheets place is printed, excluded by its mark or named,
    // and only one of them. One left unannotated ("J?") is no designator of a single part.
    const QSet<QString> placed = altiumfiles::placedDesignators(altiumfiles::projectSheets(project));
    ASSERT_FALSE(placed.isEmpty());
    // A part of a sheet placed more than once is printed under its channels' designators, each its
    // own designator followed by the channel's name.
    const auto channelOf = [&](const QString& printedAs) {
        for (qsizetype at = printedAs.indexOf(u'_'); at > 0; at = printedAs.indexOf(u'_', at + 1))
            if (placed.contains(printedAs.left(at))) return printedAs.left(at);
        return QString();
    };
    QSet<QString> inChannels;
    const QList<QString> accounted = printed.keys() + QList<QString>(excluded.cbegin(), excluded.cend()) +
                                     QList<QString>(named.cbegin(), named.cend());
    for (const QString& d : accounted)
        if (!placed.contains(d) && !channelOf(d).isEmpty()) inChannels.insert(channelOf(d));
    for (const QString& d : placed) {
        if (d.endsWith(u'?') || (inChannels.contains(d) && !printed.contains(d))) continue;
        const int ways = int(printed.contains(d)) + int(excluded.contains(d)) + int(named.contains(d));
        EXPECT_EQ(ways, 1) << d.toStdString() << " printed " << printed.contains(d) << ", excluded "
                           << excluded.contains(d) << ", named " << named.contains(d);
        if (printed.contains(d)) {
            EXPECT_TRUE(printedOnce(d)) << d.toStdString()
                                        << " printed more than once in a block or beside the common rows";
        }
    }
    for (auto it = printed.cbegin(); it != printed.cend(); ++it)
        EXPECT_TRUE(placed.contains(it.key()) || !channelOf(it.key()).isEmpty())
            << it.key().toStdString() << " printed but placed by no sheet";

    if (!GetParam().bom) return;
    const QList<altiumfiles::BomRow> bom =
        altiumfiles::readBom(realdesigns::folder() + QStringLiteral("/excel/") + QString::fromUtf8(GetParam().bom));
    ASSERT_FALSE(bom.isEmpty());
    for (const altiumfiles::BomRow& row : bom)
        for (const QString& d : row.designators)
            if (placed.contains(d)) {
                EXPECT_TRUE(printedOnce(d) || named.contains(d)) << d.toStdString();
            }
}

INSTANTIATE_TEST_SUITE_P(
    Projects, AltiumProjectsPrinted,
    testing::Values(AltiumProject{"pulp-bio+dopflow/control_board/hw/altium_project/control_board.PrjPcb",
                                  "pulp-bio+dopflow/control_board/hw/altium_project/docs/control_board_bom.xlsx"},
                    AltiumProject{"pulp-bio+wulpus/hw/wulpus_acquisition_pcb/wulpus_acq_pcb.PrjPcb",
                                  "pulp-bio+wulpus/hw/wulpus_acquisition_pcb/docs/wulpus_acq_pcb_bom.xlsx"},
                    AltiumProject{"pulp-bio+wulpus/hw/wulpus_hv_pcb/wulpus_hv_mux.PrjPcb", nullptr},
                    AltiumProject{"tonykim07+fNIRS/hardware/DetectorOptode/DetectorOptode.PrjPcb", nullptr},
                    AltiumProject{"tonykim07+fNIRS/hardware/STLINK_Breakout/STLINK_Breakout.PrjPcb", nullptr},
                    AltiumProject{"tonykim07+fNIRS/hardware/SourceOptode/SourceOptode.PrjPcb", nullptr},
                    AltiumProject{"tonykim07+fNIRS/hardware/fNIRS_CableAssembly/fNIRS_CableAssembly.PrjPcb", nullptr},
                    AltiumProject{"tonykim07+fNIRS/hardware/fNIRS_ECU/fNIRS_ECU.PrjPcb", nullptr},
                    AltiumProject{"tonykim07+fNIRS/hardware/fNIRS_sensor_module/SensorModule.PrjPcb", nullptr}),
    [](const testing::TestParamInfo<AltiumProject>& info) {
        return QFileInfo(QString::fromUtf8(info.param.path)).completeBaseName().toStdString();
    });

// Every real project's made names as an ESKD check reads them: each printed resistor's, capacitor's and
// inductor's value in ESKD notation (a number with a decimal comma, a blank and a Russian unit,
// then whole ratings); no name holds its library symbol or a footprint unless that text is the
// part's own number or value; a part whose design gives a part number prints it; and the list of
// purchased items, its supplier column switched on, holds the maker of each part that names one.
class RealDesignNames : public Generation, public testing::WithParamInterface<const char*> {};

TEST_P(RealDesignNames, AreNamesAnEngineerSigns) {
    ASSERT_TRUE(started) << boxes.prompts().join('\n').toStdString();
    ZELT_NEED_REAL_DESIGNS();
    const QString param = QString::fromUtf8(GetParam());
    const QString copy = root.path() + QStringLiteral("/Design");
    copyTree(realdesigns::folder() + u'/' + param.section(u'/', 0, 1), copy);
    const QString project = copy + u'/' + param.section(u'/', 2);
    ASSERT_TRUE(QFileInfo::exists(project)) << project.toStdString();
    Start::TypeOfRefDes = QStringLiteral("RefDesAll");
    Start::bRefDesByGOST = false;
    ASSERT_TRUE(DesignSources::Load(project, {})) << boxes.prompts().join('\n').toStdString();

    // The ESKD value: a number with a decimal comma, a blank, the unit, an adjustment's "*", and
    // no number glued to a Latin unit after it ("50V", "0.125W").
    static const QRegularExpression eskdValue(
        QStringLiteral("^\\d+(,\\d+)? (мкОм|мОм|Ом|кОм|МОм|пФ|мкФ|Ф|нГн|мкГн|мГн|Гн)\\*?(?!\\S)"));
    static const QRegularExpression latinAfterNumber(QStringLiteral("(^|\\s)\\d+([.,]\\d+)?[A-Za-zµμΩ]"));
    // A multiplier first, as designers type it ("u1", "n47", "R15").
    static const QRegularExpression designerFirst(QStringLiteral("^[unpRkKM]\\d+$"));
    // A KiCad footprint or library symbol: "Library:Name".
    static const QRegularExpression libraryItem(QStringLiteral("\\w+:\\w+"));
    const ValueNotation notation = ValueNotation::FromRecord();
    QStringList makers;
    int numbered = 0;
    for (const auto& comp : Common::arrComponents) {
        if (!comp || !comp->TitleMade) continue;
        SCOPED_TRACE(comp->RefDes.toStdString());
        const QString name = comp->NaimForListView({}, notation);
        QString value, toler, valueToler, key;
        Start::ValueTolerTexts(notation, *comp, {}, comp->RefDes, value, toler, valueToler, key);
        const QChar letter = comp->Char().isEmpty() ? QChar() : comp->Char().front();
        if ((letter == u'R' || letter == u'C' || letter == u'L') && !value.isEmpty()) {
            // A value that begins with a number is one; a part's own text ("SPH4018H2R2MT (2.2uH)") is not.
            if (value.front().isDigit()) {
                EXPECT_TRUE(eskdValue.match(value).hasMatch()) << value.toStdString();
                EXPECT_FALSE(latinAfterNumber.match(value).hasMatch()) << value.toStdString();
            }
            EXPECT_FALSE(designerFirst.match(value).hasMatch()) << value.toStdString();
        }
        const QString library = comp->aType().section(u':', -1);
        const bool ownText = comp->aType1().compare(library, Qt::CaseInsensitive) == 0 &&
                             !comp->TypeMadeFrom().isEmpty() && comp->TypeMadeFrom() != u"Comment";
        if (!library.isEmpty() && !ownText && value.compare(library, Qt::CaseInsensitive) != 0) {
            EXPECT_NE(comp->aType1().compare(library, Qt::CaseInsensitive), 0) << name.toStdString();
        }
        EXPECT_FALSE(libraryItem.match(name).hasMatch()) << name.toStdString();
        if (PartFields::RoleOf(comp->TypeMadeFrom()) == PartFields::Role::PartNumber) {
            ++numbered;
            EXPECT_TRUE(name.contains(comp->aType1()) || name.contains(value)) << name.toStdString();
        }
        // A part not fitted is no purchased item.
        if (!comp->aSupp().isEmpty() && !makers.contains(comp->aSupp()) && FixedNotes::Of(comp->aNote()).isEmpty())
            makers << comp->aSupp();
    }
    if (param.startsWith(u"kicad/LibreSolar")) {
        EXPECT_GT(numbered, 0);
    }
    if (makers.isEmpty()) return;
    Start::VPFillSupplier = true;
    const QStringList books = WorkWithEX::DocumentFill({.design = DesignState::Current(),
                                                        .title = WorkWithEX::kVP,
                                                        .executions = ProductVariants::InUse(DesignState::variants),
                                                        .folder = out()})
                                  .written;
    Start::VPFillSupplier = false;
    ASSERT_EQ(books.size(), 1) << boxes.prompts().join('\n').toStdString();
    xl::Application app;
    const QString vp = xl::dump(app.Workbooks().Open(books[0], true));
    app.Quit();
    // A long maker's name is spread over the column's lines: each of its words is there; rows joined
    // under one name keep the first row's spelling ("UNI-ROYAL", "Uni-royal").
    for (const QString& maker : std::as_const(makers))
        for (const QString& word : maker.split(QRegularExpression(QStringLiteral("[\\s-]+")), Qt::SkipEmptyParts))
            EXPECT_TRUE(vp.contains(word, Qt::CaseInsensitive)) << maker.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Projects, RealDesignNames,
                         testing::Values("kicad/LibreSolar+bms-c1/kicad/bms-c1.kicad_pro",
                                         "kicad/UncleRus+EvLamp/evlamp.kicad_pro",
                                         "kicad/antmicro+jetson-nano-baseboard/jetson-nano-baseboard.kicad_pro",
                                         "kicad/esp-rs+esp-rust-board/esp-rust-board.kicad_pro",
                                         "kicad/badgeteam+mch2022-badge-hardware/mch2022.kicad_pro",
                                         "kicad/xdylanm+gate-delay/gate-delay/gate-delay.kicad_pro",
                                         "kicad/xdylanm+gate-delay/dual-gate-delay/dual-gate-delay.kicad_pro",
                                         "altium/pulp-bio+dopflow/control_board/hw/altium_project/control_board.PrjPcb",
                                         "altium/pulp-bio+wulpus/hw/wulpus_acquisition_pcb/wulpus_acq_pcb.PrjPcb",
                                         "altium/pulp-bio+wulpus/hw/wulpus_hv_pcb/wulpus_hv_mux.PrjPcb",
                                         "altium/tonykim07+fNIRS/hardware/fNIRS_ECU/fNIRS_ECU.PrjPcb",
                                         "altium/tonykim07+fNIRS/hardware/SourceOptode/SourceOptode.PrjPcb",
                                         "altium/EEVengers+ThunderScope/Thunderscope_Rev5/Thunderscope_Rev5.PrjPCB"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             QString name = QFileInfo(QString::fromUtf8(info.param)).completeBaseName();
                             name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
                             return name.toStdString();
                         });

} // namespace
