// Settings that cannot be stored end nothing: the program starts, runs on with what it read and
// what the user chose in this run, and says once that its settings will not be kept.
#include "StartSupport.h"

#include "ui/GenerationLinks.h"
#include "ui/frmExec.h"

#include <QAction>
#include <QPushButton>
#include <functional>

namespace {

class UnsavedSettings : public StartTest {
protected:
    UnsavedSettings() : home_(qgetenv("XDG_CONFIG_HOME")) { Start::bSettingsUnsavedSaid = false; }
    ~UnsavedSettings() override { restart(); }

    // A fresh program over a working store.
    void restart() {
        for (QWidget* form : Forms::loaded())
            delete form;
        Start::instanceLock.reset();
        Generation::documentFill = nullptr;
        qputenv("XDG_CONFIG_HOME", home_);
        QDir(vb::settingsFilePath("zelt")).removeRecursively();
        Start::bSettingsUnsavedSaid = false;
        Start::unsavedSettings.clear();
        boxes.shown.clear();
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
    for (const auto& store : stores) {
        SCOPED_TRACE(store.first);
        const auto& spoil = store.second;
        const int step = [&] {
            spoil();
            Start::Main();
            if (Start::lastStartEnd != Start::StartEnd::Shown) return 2;
            frmLoad* dialog = frmLoad::Loaded();
            dialog->tsLoad->setCurrentIndex(4);
            dialog->tsLoad->setCurrentIndex(0);
            dialog = frmLoad::Loaded();
            dialog->txtPath[1]->setText(project);
            QTest::keyClick(dialog, Qt::Key_Return);
            frmMain* main = frmMain::Loaded();
            if (!main) return 3;
            main->findChild<QAction*>("mnuViewFontHeight(3)")->trigger();
            main->findChild<QAction*>("mnuViewNotes")->trigger();
            bool generated = false;
            Generation::documentFill = [&](const Generation::VariantTable&, const QString&, int,
                                           const WorkWithPC::Caption&) { generated = true; };
            main->findChild<QAction*>("mnuFileExec")->trigger();
            if (!frmExec::Loaded()) return 4;
            frmExec::Loaded()->cmdExecute->click();
            if (!generated) return 5;
            return 0;
        }();
        const QStringList seen = boxes.prompts();
        ASSERT_EQ(step, 0) << "the road stopped before its step " << step << "\n" << seen.join('\n').toStdString();
        ASSERT_EQ(seen.size(), 1) << seen.join('\n').toStdString();
        EXPECT_TRUE(seen[0].startsWith("Настройки не будут сохранены: ")) << seen[0].toStdString();
        restart();
    }
}

} // namespace
