// Settings that cannot be stored end nothing: the program starts, runs on with what it read and
// says once that its settings will not be kept. The user's road runs in a child process, so that a
// failure that ends the program ends only the child and the test can say so.
#include "StartSupport.h"

#include "ui/GenerationLinks.h"
#include "ui/frmExec.h"

#include <QAction>
#include <QPushButton>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class UnsavedSettings : public StartTest {
protected:
    UnsavedSettings() : home_(qgetenv("XDG_CONFIG_HOME")) { Start::bSettingsUnsavedSaid = false; }
    ~UnsavedSettings() override {
        qputenv("XDG_CONFIG_HOME", home_);
        Start::bSettingsUnsavedSaid = false;
    }

    // Runs `road` in a copy of this process; the boxes it saw come back through a file. Empty
    // with a reason when the copy did not end normally; a road that stops early exits with the
    // number of the step it did not reach.
    QStringList boxesOfRoadInChild(const std::function<void()>& road, QString& ended) {
        const QString seen = root.path() + "/boxes.txt";
        const pid_t child = fork();
        if (child == 0) {
            road();
            QFile file(seen);
            if (file.open(QIODevice::WriteOnly)) file.write(boxes.prompts().join(u'\f').toUtf8());
            file.close();
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            ended = WIFSIGNALED(status) ? "signal " + QString::number(WTERMSIG(status))
                                        : "exit " + QString::number(WEXITSTATUS(status));
            return {};
        }
        QFile file(seen);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(u'\f', Qt::SkipEmptyParts)
                                              : QStringList();
    }

    QByteArray home_;
};

// From the start through the load dialog's tabs to the main window's list font, the notes view and
// the generate dialog's "Генерировать": each stores settings, and none of them ends the program.
TEST_F(UnsavedSettings, AStoreThatCannotBeWrittenIsSaidOnceAndEndsNothing) {
    const std::pair<const char*, std::function<void()>> stores[] = {
        {"zelt.ini is a folder", [] { QDir().mkpath(vb::settingsFilePath("zelt")); }},
        {"the settings folder cannot be made",
         [this] {
             QFile file(root.path() + "/config");
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             qputenv("XDG_CONFIG_HOME", (root.path() + "/config/under-a-file").toUtf8());
         }},
    };
    const QString project = copyExample();
    withDatabase();
    for (const auto& [name, spoil] : stores) {
        SCOPED_TRACE(name);
        QString ended;
        const QStringList seen = boxesOfRoadInChild(
            [&] {
                spoil();
                Start::Main();
                if (Start::lastStartEnd != Start::StartEnd::Shown) _exit(2);
                frmLoad* dialog = frmLoad::Loaded();
                QTest::mouseClick(dialog->tsLoad, Qt::LeftButton, {}, dialog->tsLoad->tabRect(4).center());
                QTest::mouseClick(dialog->tsLoad, Qt::LeftButton, {}, dialog->tsLoad->tabRect(0).center());
                dialog = frmLoad::Loaded();
                dialog->txtPath[1]->setText(project);
                QTest::keyClick(dialog, Qt::Key_Return);
                frmMain* main = frmMain::Loaded();
                if (!main) _exit(3);
                main->findChild<QAction*>("mnuViewFontHeight(3)")->trigger();
                main->findChild<QAction*>("mnuViewNotes")->trigger();
                bool generated = false;
                Generation::documentFill = [&](const Generation::VariantTable&, const QString&, int,
                                               const WorkWithPC::Caption&) { generated = true; };
                main->findChild<QAction*>("mnuFileExec")->trigger();
                if (!frmExec::Loaded()) _exit(4);
                frmExec::Loaded()->cmdExecute->click();
                if (!generated) _exit(5);
            },
            ended);
        ASSERT_TRUE(ended.isEmpty()) << "the program ended: " << ended.toStdString();
        ASSERT_EQ(seen.size(), 1) << seen.join('\n').toStdString();
        EXPECT_TRUE(seen[0].startsWith("Настройки не будут сохранены: ")) << seen[0].toStdString();
        QDir(vb::settingsFilePath("zelt")).removeRecursively();
    }
}

} // namespace
