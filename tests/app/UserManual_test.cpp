// The help menu's user manual: the page the build puts beside the program is the one the menu of
// the running version finds, one the desktop cannot show is named in a box, and every control the
// manual names is there for the user to see.
#include "StartSupport.h"
#include "common/NoLauncher.h"

#include "import/WorkWithEX.h"
#include "platform/excel/xl.h"
#include "ui/frmCompare.h"
#include "ui/frmExec.h"
#include "ui/frmSetts.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <optional>

namespace {

class UserManual : public StartTest {};

TEST_F(UserManual, TheHelpMenuFindsTheManualTheBuildMade) {
    const QString built = QStringLiteral(ZELT_USER_MANUAL);
    ASSERT_TRUE(QFile::exists(built)) << built.toStdString();
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    QAction* item = main->findChild<QAction*>(QStringLiteral("mnuHelpManual"));
    ASSERT_TRUE(item);
    EXPECT_TRUE(main->mnuHelp->actions().contains(item));
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F1));

    // A program folder without the manual.
    item->trigger();
    EXPECT_EQ(boxes.prompts(),
              QStringList{QStringLiteral("Руководство пользователя версии ") + Start::sVersion + " не найдено"});

    const QString manual = appPath + u'/' + QFileInfo(built).fileName();
    ASSERT_TRUE(QFile::copy(built, manual));
    QDir(root.path()).mkpath(QStringLiteral("nothing"));
    for (const bool launcher : {true, false}) {
        SCOPED_TRACE(launcher ? "opened" : "no launcher");
        boxes.shown.clear();
        {
            std::optional<testing_support::NoLauncher> none;
            if (!launcher) none.emplace(root.path() + QStringLiteral("/nothing"));
            item->trigger();
        }
        if (launcher)
            EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join("\n").toStdString();
        else
            EXPECT_EQ(boxes.prompts(),
                      QStringList{QStringLiteral("Руководство пользователя находится в файле\r\n") + manual +
                                  QStringLiteral("\r\n\r\nОткрыть его не удалось: не найдена "
                                                 "программа, открывающая файлы .html.")});
    }
}

// The manual is one file: every picture it shows is inside it, none is looked for beside it.
TEST_F(UserManual, TheBuiltPageCarriesItsPictures) {
    QFile file(QStringLiteral(ZELT_USER_MANUAL));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(page.contains(QStringLiteral("Руководство пользователя")));
    QStringList sources;
    for (const QRegularExpressionMatch& match :
         QRegularExpression(QStringLiteral("<img [^>]*src=\"([^\"]{0,40})")).globalMatch(page))
        sources << match.captured(1);
    EXPECT_FALSE(sources.isEmpty());
    for (const QString& source : sources)
        EXPECT_TRUE(source.startsWith(QStringLiteral("data:image/png;base64,"))) << source.toStdString();
}

// The page the build made, as the user reads it.
QString builtPage() {
    QFile file(QStringLiteral(ZELT_USER_MANUAL));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A caption as the user reads it: without its access-key marks and with single blanks.
QString shown(QString text) {
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return text.simplified();
}

// Everything a window shows the user by name now: the captions, titles, tabs and column headings of
// its visible controls, the tips of its buttons, and the visible items of its menus.
void collectShown(QWidget* window, QSet<QString>& texts) {
    const auto menuItems = [&texts](const QMenu* menu, auto& self) -> void {
        texts << shown(menu->title());
        for (const QAction* action : menu->actions()) {
            if (!action->isVisible() || action->isSeparator()) continue;
            texts << shown(action->text());
            if (action->menu()) self(action->menu(), self);
        }
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            // A pop-up menu counts as shown: the right button opens it.
            if (!menu->menuAction()->isVisible()) continue;
            menuItems(menu, menuItems);
            continue;
        }
        if (!w->isVisible()) continue;
        if (auto* button = qobject_cast<QAbstractButton*>(w)) texts << shown(button->text()) << button->toolTip();
        if (auto* label = qobject_cast<QLabel*>(w)) texts << shown(label->text());
        if (auto* frame = qobject_cast<QGroupBox*>(w)) texts << shown(frame->title());
        // A box's prompt: its placeholder, or its own text at rest where it shows the prompt so.
        if (auto* box = qobject_cast<QLineEdit*>(w)) texts << box->placeholderText() << box->text();
        if (auto* tabs = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                texts << shown(tabs->tabText(i)) << tabs->tabToolTip(i);
        if (auto* list = qobject_cast<QTreeWidget*>(w); list && !list->isHeaderHidden())
            for (int c = 0; c < list->columnCount(); ++c)
                if (!list->isColumnHidden(c)) texts << shown(list->headerItem()->text(c));
        if (auto* grid = qobject_cast<QTableWidget*>(w))
            for (int c = 0; c < grid->columnCount(); ++c)
                if (!grid->isColumnHidden(c) && grid->horizontalHeaderItem(c))
                    texts << shown(grid->horizontalHeaderItem(c)->text());
        if (auto* bar = qobject_cast<QToolBar*>(w))
            for (const QAction* action : bar->actions())
                if (action->isVisible()) texts << shown(action->toolTip());
    }
}

// The controls the manual names, marked in its text with the window they are in.
QList<std::pair<QString, QString>> namedInManual(const QString& page) {
    QList<std::pair<QString, QString>> named;
    for (const QRegularExpressionMatch& match :
         QRegularExpression(QStringLiteral("<span data-w=\"(\\w+)\">([^<]*)</span>")).globalMatch(page)) {
        QString text = match.captured(2);
        text.replace(QStringLiteral("&gt;"), QStringLiteral(">")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        named.append({match.captured(1), text.simplified()});
    }
    return named;
}

class ManualControls : public StartTest {
protected:
    ~ManualControls() override { Spreadsheet::xlRunning.Quit(); }
    QHash<QString, QSet<QString>> seen;
};

// A newcomer walks the windows as the manual leads: the load dialog's tabs, the main window in its
// views, the generate dialog for each document, the settings' pages and the compare window. Every
// menu item, button, box and column the manual names in quotes is shown there by that name.
TEST_F(ManualControls, EveryControlTheManualNamesIsThereAndVisible) {
    const auto named = namedInManual(builtPage());
    ASSERT_GT(named.size(), 50);

    withDatabase();
    Start::Main();
    frmLoad* load = frmLoad::Loaded();
    ASSERT_TRUE(load);
    for (int tab = 0; tab < 5; ++tab) {
        load->tsLoad->setCurrentIndex(tab);
        collectShown(load, seen["load"]);
    }
    frmMain* main = loadExample(false);
    ASSERT_TRUE(main);
    main->lvComp->setFocus();
    QCoreApplication::processEvents();
    collectShown(main, seen["main"]);
    // The group view with group editing on, card-set mode, the title block.
    main->mnuViewVars->trigger();
    main->chkVars->click();
    collectShown(main, seen["main"]);
    main->mnuViewCard->trigger();
    ASSERT_TRUE(main->fgCard->isVisible());
    collectShown(main, seen["main"]);
    main->mnuViewCard->trigger();
    if (!main->mnuViewTitle->isChecked()) main->mnuViewTitle->trigger();
    ASSERT_TRUE(main->lvStamp->isVisible());
    collectShown(main, seen["main"]);

    main->findChild<QAction*>(QStringLiteral("mnuFileExec"))->trigger();
    frmExec* exec = frmExec::Loaded();
    ASSERT_TRUE(exec);
    for (int kind = 0; kind < 4; ++kind) {
        exec->optDocOut[size_t(kind)]->click();
        collectShown(exec, seen["exec"]);
        for (QRadioButton* output : exec->optOutFor)
            if (output->isEnabled()) output->click();
    }
    exec->cmdCancel->click();

    frmSetts settings(main);
    settings.LoadFromMain(true);
    settings.Form_Load();
    settings.show();
    for (int page = 0; page < settings.tsSetts->count(); ++page) {
        settings.tsSetts->setCurrentIndex(page);
        collectShown(&settings, seen["setts"]);
    }
    settings.close();

    Spreadsheet::xlRunning.Workbooks().Open(QStringLiteral(ZELT_SOURCE_DIR "/examples/excel/Amplifier.xlsx"));
    main->mnuCompare->trigger();
    frmCompare* compare = frmCompare::Loaded();
    ASSERT_TRUE(compare);
    collectShown(compare, seen["compare"]);

    QStringList missing;
    for (const auto& [window, text] : named)
        if (!seen.value(window).contains(text)) missing << window + QStringLiteral(": ") + text;
    // The settings it names are where it says, once the user has chosen them.
    for (const QRegularExpressionMatch& match :
         QRegularExpression(QStringLiteral("<code data-setting=\"Settings\">(\\w+)</code>")).globalMatch(builtPage()))
        if (setting(match.captured(1)).isEmpty()) missing << QStringLiteral("setting: ") + match.captured(1);
    EXPECT_TRUE(missing.isEmpty()) << missing.join('\n').toStdString();
}

} // namespace
