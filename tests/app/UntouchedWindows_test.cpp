// Every window opened over the loaded example and closed without a touch stores nothing: the
// settings file and every table of the database read the same afterwards. A control the window
// fills by code must not run the handler that stores the user's choice.
#include "StartSupport.h"

#include "db/DbConnection.h"
#include "import/WorkWithEX.h"
#include "platform/excel/xl.h"
#include "ui/frmAbout.h"
#include "ui/frmAster.h"
#include "ui/frmCompare.h"
#include "ui/frmExec.h"
#include "ui/frmSetts.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace {

class UntouchedWindows : public StartTest {
protected:
    UntouchedWindows() { Spreadsheet::xlRunning.Quit(); }
    ~UntouchedWindows() override { Spreadsheet::xlRunning.Quit(); }

    // The settings file and every row of every table, as text.
    QStringList stored() {
        QStringList all;
        QFile settings(vb::settingsFilePath(QStringLiteral("zelt")));
        if (settings.open(QIODevice::ReadOnly)) all << QString::fromUtf8(settings.readAll()).split(u'\n');
        db::DbConnection c;
        c.open(appPath + QStringLiteral("/BAZA.db"));
        QStringList tables;
        for (db::Rows q = c.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name;"));
             q.next();)
            tables << q.text(0);
        for (const QString& table : tables) {
            db::Rows q = c.query(QStringLiteral("SELECT * FROM \"%1\";").arg(table));
            while (q.next()) {
                QStringList fields{table};
                for (int f = 0; f < q.columnCount(); ++f)
                    fields << db::FieldValueText(q, f);
                all << fields.join(u'|');
            }
        }
        return all;
    }

    // Runs `open`, which shows a modal window, and leaves that window with its button `exit`.
    static void modal(const std::function<void()>& open, const char* exit) {
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&poll, exit] {
            QWidget* window = QApplication::activeModalWidget();
            if (!window) return;
            poll.stop();
            window->findChild<QPushButton*>(QString::fromLatin1(exit))->click();
        });
        poll.start(10);
        open();
    }
};

TEST_F(UntouchedWindows, OpenedAndClosedStoreNothing) {
    struct Case {
        const char* name;
        std::function<void(frmMain*)> openAndClose;
    };
    // The settings window opens on the page it was last left on: each page in turn.
    const auto settingsOnPage = [this](int page) {
        return [this, page](frmMain* main) {
            Start::StoreSetting(Start::sAppEXEName, QStringLiteral("Settings"), QStringLiteral("LastTabSettSelected"),
                                QString::number(page));
            const QStringList before = stored();
            modal([main] { main->mnuSetts->trigger(); }, "cmdExit");
            EXPECT_EQ(stored(), before);
        };
    };
    const auto unchanged = [this](const std::function<void()>& road) {
        const QStringList before = stored();
        road();
        EXPECT_EQ(stored(), before);
    };
    const Case cases[] = {
        {"settings, general", settingsOnPage(1)},
        {"settings, attributes", settingsOnPage(2)},
        {"settings, list of elements", settingsOnPage(3)},
        {"settings, specification", settingsOnPage(4)},
        {"settings, purchased items", settingsOnPage(5)},
        {"settings, cards", settingsOnPage(6)},
        {"settings, reliability", settingsOnPage(7)},
        {"generate",
         [&](frmMain* main) {
             unchanged([main] {
                 main->mnuFileExec->trigger();
                 ASSERT_TRUE(frmExec::Loaded());
                 frmExec::Loaded()->cmdCancel->click();
             });
         }},
        {"load",
         [&](frmMain* main) {
             unchanged([main] {
                 main->mnuFileLoad->trigger();
                 ASSERT_TRUE(frmLoad::Loaded());
                 frmLoad::Loaded()->cmdCancel->click();
             });
         }},
        {"compare",
         [&](frmMain* main) {
             xl::Worksheet& sheet = *Spreadsheet::xlRunning.Workbooks().Add().ActiveSheet();
             const QStringList head{"Поз. обозна-\nчение", "Наименование", "Кол.", "Приме-\nчание"};
             for (int c = 0; c < head.size(); ++c)
                 sheet.Cells(1, c + 1).setValue(head[c]);
             sheet.Cells(2, 1).setValue(QStringLiteral("R1"));
             sheet.Cells(2, 2).setValue(QStringLiteral("Резистор"));
             unchanged([main] {
                 main->mnuCompare->trigger();
                 ASSERT_TRUE(frmCompare::Loaded());
                 frmCompare::Loaded()->findChild<QAction*>("mnuExit")->trigger();
             });
         }},
        {"asterisks",
         [&](frmMain* main) {
             unchanged([main] {
                 frmAster window(main);
                 window.show();
                 window.close();
             });
         }},
        {"about",
         [&](frmMain* main) { unchanged([main] { modal([main] { main->mnuHelpAbout_Click(); }, "cmdExit"); }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(root.path() + "/Example").removeRecursively();
        frmMain* main = loadExample();
        ASSERT_TRUE(main);
        // A chosen component: the windows read the editor's letter and name.
        main->lvComp->setCurrentItem(main->lvComp->topLevelItem(0));
        boxes.shown.clear();
        c.openAndClose(main);
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
        for (QWidget* form : Forms::loaded())
            delete form;
        Start::instanceLock.reset();
    }
}

} // namespace
