// The documents made as the command line makes them, in a program that holds no window at all: this
// executable links no object of the windows (ctest's nowindow_links_no_window checks its symbols).
#include "app/Start_Main.h"
#include "app/Start_Services.h"
#include "cards/WorkWithKR.h"
#include "core/Start.h"
#include "db/DbCreate.h"
#include "db/clsPCADMSEDB.h"
#include "import/DesignSources.h"
#include "import/DesignState.h"
#include "import/WorkWithEX.h"
#include "model/VariantList.h"
#include "model/clsAttDoc.h"
#include "model/clsComponentSCH.h"
#include "platform/excel/Dump.h"
#include "platform/settings/Settings.h"
#include "platform/system/MsgBox.h"
#include "writer/WorkWithEX_fill.h"

#include "common/NoLauncher.h"
#include "common/ResistorCards.h"

#include <QDir>
#include <QFile>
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
    QString out() const { return root.path() + QStringLiteral("/out"); }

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
    QList<QStringList> cards;
    ASSERT_TRUE(testing_support::storeResistorsCardForm(cards));
    WorkWithKR::CardNameByCardNumb = [&](const QString& number) { return WorkWithKR::CardNameIn(cards, number); };
    written += WorkWithKR::CardsToExcel(all.last()[0],
                                        ProductVariants::PositionOf(DesignState::variants, all.last()[0]), {}, out())
                   .written;
    EXPECT_EQ(written.size(), 1) << boxes.prompts().join('\n').toStdString();
    written += WorkWithEX::WindchillImportSheet(DesignState::Current(), QStringLiteral("00"),
                                                GenerationSettings::FromRecord(), out())
                   .written;
    EXPECT_EQ(written.size(), 2);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
    WorkWithKR::CardNameByCardNumb = nullptr;
}

// What a generation did comes back as its value, each of its boxes still shown: the files in the
// order written, a document it could not make as a failure, what the user is told as a notice.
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        boxes.shown.clear();
        std::optional<testing_support::NoLauncher> none;
        if (!c.launcher) none.emplace(root.path() + QStringLiteral("/nothing"));
        WorkWithEX::GenerationInput input{
            .design = DesignState::Current(), .title = c.title, .folder = out(), .files = c.files};
        input.settings.SetLayout(QStringLiteral("0"));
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
        EXPECT_EQ(boxes.prompts(), result.failures + result.notices);
        Spreadsheet::xlRunning.Quit();
    }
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

    const DesignState::Snapshot given{.components = second.arrComponents,
                                      .notes = second.arrNotes,
                                      .attributes = second.oAttDoc,
                                      .source = DesignSources::Current(),
                                      .account = second.account,
                                      .pcadTitle = second.source.sPcadTitle,
                                      .file = example(),
                                      .titleAttribute = second.source.arrAttrNames[0][1]};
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

} // namespace
