// A source of designs that joins the sources' table as one row with its reader (a stub here, that
// reads "designator<TAB>name" lines) reaches the load dialog's tab and its page of path rows with
// the file dialog's kinds, the main window's read and title, its write-back and cross-probing
// menus, the command line's help and read, and the comparison with a component list. A source of
// its own beyond the stub touches besides its reader's files only its row in
// import/DesignSources.cpp and DesignState, whose fields carry its flag and file while a design
// waits aside.
#include "LoadedDesignText.h"
#include "StartSupport.h"

#include "app/CommandLine.h"
#include "import/Common_import.h"
#include "import/DesignSources.h"
#include "import/WorkWithEX.h"
#include "model/clsComponentSCH.h"
#include "platform/error/VbError.h"
#include "platform/excel/xl.h"
#include "platform/system/OpenFileDialog.h"
#include "ui/frmCompare.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTreeWidget>

namespace {

const char* const kStubDesign = "R1\tРезистор С2-33Н-0,25-10 кОм\nC1\tКонденсатор К10-17б\n";
bool fromStub = false;
QString stubFile;

void readStub(const DesignSources::ReadInput& input, QString&, LoadAccount::Account&) {
    stubFile = input.path;
    QFile file(input.path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("no stub design");
    Common::arrComponents.clear();
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        auto comp = std::make_shared<clsComponentSCH>();
        comp->CompID(int(Common::arrComponents.size()));
        comp->RefDes = comp->RefDesForSort = line.section(u'\t', 0, 0);
        comp->aTitle(line.section(u'\t', 1));
        comp->Index = int(Common::arrComponents.size());
        Common::arrComponents.push_back(comp);
    }
}

const DesignSources::Source kStub{
    .tab = QStringLiteral("&Stub"),
    .tip = QStringLiteral("Stub design"),
    .page = {.historyKeys = {QStringLiteral("LastPathFileStub")},
             .chooseTitle = QStringLiteral("Выбор заглушки"),
             .fileKinds = {{QStringLiteral("Заглушки (*.stub)"), QStringLiteral("*.stub")}},
             .path = &stubFile},
    .loaded = &fromStub,
    .extensions = {QStringLiteral("stub")},
    .titleAttribute = QStringLiteral("Title"),
    .read = readStub,
    .file = [] { return stubFile; },
    .docAttrNames = [] { return Common::DocAttrTable{{}}; },
    .help = QStringLiteral("проект-заглушка (.stub)"),
    .caption = [](const DesignSources::WindowNames&) { return QFileInfo(stubFile).fileName(); }};

class SixthSource : public StartTest {
protected:
    SixthSource() {
        DesignSources::All().push_back(kStub);
        design = root.path() + QStringLiteral("/board.stub");
        QFile file(design);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kStubDesign);
        Spreadsheet::xlRunning.Quit();
    }
    ~SixthSource() override {
        DesignSources::All().pop_back();
        fromStub = false;
        stubFile.clear();
        Spreadsheet::xlRunning.Quit();
    }
    // A list of elements on the active sheet of a new book; the sheet.
    static xl::Worksheet& listBook(const QList<QStringList>& rows,
                                   const QStringList& head = {"Поз. обозна-\nчение", "Наименование", "Кол.",
                                                              "Приме-\nчание"}) {
        xl::Worksheet& sheet = *Spreadsheet::xlRunning.Workbooks().Add().ActiveSheet();
        for (int c = 0; c < head.size(); ++c)
            sheet.Cells(1, c + 1).setValue(head[c]);
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                sheet.Cells(r + 2, c + 1).setValue(rows[r][c]);
        return sheet;
    }

    QString design;
};

TEST_F(SixthSource, ReachesTheDialogTheWindowTheHelpAndTheCompare) {
    withDatabase();
    Start::Main();
    frmLoad* dialog = frmLoad::Loaded();
    ASSERT_TRUE(dialog);
    // Its tab follows the others', its page a path row after theirs, its file chosen with the kinds
    // its row names.
    const int tab = dialog->tsLoad->count() - 1;
    ASSERT_EQ(tab, int(DesignSources::All().size()) - 1);
    EXPECT_EQ(dialog->tsLoad->tabText(tab), "&Stub");
    EXPECT_EQ(dialog->tsLoad->tabToolTip(tab), "Stub design");
    QTest::mouseClick(dialog->tsLoad, Qt::LeftButton, {}, dialog->tsLoad->tabRect(tab).center());
    ASSERT_EQ(dialog->tabIndex(), tab + 1);
    EXPECT_TRUE(dialog->fraLoad[size_t(tab + 1)]->isVisibleTo(dialog));
    ASSERT_EQ(dialog->cmdPath.size(), 7u) << "the five rows of the others and its own";
    EXPECT_TRUE(dialog->cmdPath[6]->isVisibleTo(dialog));
    sys::OpenFileRecorder files;
    files.answers = {design};
    QTest::mouseClick(dialog->cmdPath[6], Qt::LeftButton);
    ASSERT_EQ(files.asked.size(), 1);
    EXPECT_EQ(files.asked[0].title, "Выбор заглушки");
    EXPECT_EQ(files.asked[0].filters, (QList<sys::FileFilter>{{"Заглушки (*.stub)", "*.stub"}}));
    EXPECT_EQ(dialog->txtPath[6]->text(), design);
    EXPECT_EQ(dialog->chkEcadFN[6]->text(), "board.stub");
    QTest::keyClick(dialog, Qt::Key_Return);
    frmMain* main = frmMain::Loaded();
    ASSERT_TRUE(main) << boxes.prompts().join('\n').toStdString();
    EXPECT_TRUE(fromStub);
    EXPECT_EQ(DesignSources::Loaded(), &DesignSources::All().back());
    EXPECT_EQ(DesignState::DesignFile(), design);
    EXPECT_EQ(main->lvComp->topLevelItemCount(), 2) << boxes.prompts().join('\n').toStdString();
    EXPECT_TRUE(main->windowTitle().contains("   board.stub   ")) << main->windowTitle().toStdString();

    // A source without a write-back or a cross-probing way writes nothing and asks nothing.
    boxes.shown.clear();
    main->lvComp->topLevelItem(0)->setSelected(true);
    for (QAction* action : {main->mnuFileUnload, main->mnuSelComp, main->mnuSelRow})
        action->trigger();
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
    QFile file(design);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray(kStubDesign));

    // The window's comparison: its design against the list on the active sheet.
    listBook({{"R1", "Резистор С2-33Н-0,25-10 кОм", "1", ""}, {"C1", "Конденсатор К10-17а", "1", ""}});
    boxes.shown.clear();
    main->mnuCompare->trigger();
    frmCompare* window = frmCompare::Loaded();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->lvCompare->topLevelItemCount(), 2) << boxes.prompts().join('\n').toStdString();
    EXPECT_TRUE(window->lblDifferencesCount->text().startsWith("Несовпадающих записей — 1"))
        << window->lblDifferencesCount->text().toStdString();
    window->findChild<QAction*>("mnuExit")->trigger();

    // The command line names its files and reads them as it reads the others'.
    EXPECT_TRUE(CommandLine::Help().contains("    проект-заглушка (.stub)\n"));
    EXPECT_TRUE(DesignSources::Known(QStringLiteral("other.STUB")));
    LoadAccount::Account account;
    ASSERT_TRUE(DesignSources::Load(design, {}, &account));
    EXPECT_TRUE(fromStub);
    EXPECT_EQ(std::count_if(Common::arrComponents.cbegin(), Common::arrComponents.cend(),
                            [](const auto& comp) { return comp != nullptr; }),
              2);
}

// A design or a list read aside, as the comparison reads its second document, leaves the loaded
// design whole, an Altium project or a list with its book, and a second read gives what the first
// did; a read that fails leaves it too. A list's sheet is a specification when it has a designation
// column, and its book and sheet show as it is read.
TEST_F(SixthSource, AReadAsideLeavesTheLoadedDesignAsItWas) {
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    const xl::Worksheet& elements = listBook({{"R1", "Резистор С2-33Н-0,25-10 кОм", "1", ""},
                                              {"C1", "Конденсатор К10-17б", "1", ""},
                                              {"C2", "Конденсатор К10-17б", "1", ""}});
    const xl::Worksheet& specified = listBook({{"R1", "", "Резистор С2-33Н-0,25-10 кОм", "1"}},
                                              {"Поз. обозна-\nчение", "Обозначение", "Наименование", "Кол."});
    const struct {
        const xl::Worksheet& sheet;
        int count;
        bool specification;
    } lists[] = {{elements, 3, false}, {specified, 1, true}};
    const QString ownList = QStringLiteral(ZELT_SOURCE_DIR "/examples/excel/Amplifier.xlsx");
    const auto count = [](const DesignState::Design& design) {
        return std::count_if(design.arrComponents.cbegin(), design.arrComponents.cend(),
                             [](const auto& comp) { return comp != nullptr; });
    };

    for (const bool loadedList : {false, true}) {
        SCOPED_TRACE(loadedList ? "a list loaded" : "a project loaded");
        if (loadedList) {
            ASSERT_TRUE(DesignSources::Load(ownList, {}));
        }
        const QString loaded = loadedDesignText();
        const auto components = Common::arrComponents;
        const DesignSources::Source* source = DesignSources::Loaded();
        ASSERT_EQ(source->list, loadedList);
        const auto expectLoaded = [&] {
            EXPECT_EQ(loadedDesignText(), loaded);
            EXPECT_EQ(Common::arrComponents, components);
            EXPECT_EQ(DesignSources::Loaded(), source);
            EXPECT_FALSE(fromStub);
        };
        for (int time = 1; time <= 2; ++time) {
            SCOPED_TRACE(time);
            EXPECT_EQ(count(DesignSources::ReadAside(kStub, {.path = design})), 2);
            expectLoaded();
            for (const auto& list : lists) {
                QStringList shown;
                boxes.shown.clear();
                const DesignSources::ListRead read = DesignSources::ReadListAside(
                    {.path = list.sheet.Parent()->Name(), .list = [&](const QString& text) { shown << text; }});
                EXPECT_EQ(count(read.design), list.count);
                EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
                EXPECT_TRUE(read.design.source.bFromEX);
                EXPECT_EQ(read.design.source.ffnEX, list.sheet.Parent()->FullName());
                EXPECT_EQ(read.sheet.name, list.sheet.Name());
                EXPECT_EQ(read.sheet.specification, list.specification);
                EXPECT_EQ(shown.value(0), "Книга " + list.sheet.Parent()->Name());
                EXPECT_TRUE(shown.contains("Лист " + list.sheet.Name() + "...")) << shown.join('\n').toStdString();
                EXPECT_EQ(shown.last(), QString());
                expectLoaded();
            }
            EXPECT_THROW(DesignSources::ReadListAside({.path = ownList, .sheet = QStringLiteral("Нет такого")}),
                         vb::Error);
            expectLoaded();
        }
    }
}

} // namespace
