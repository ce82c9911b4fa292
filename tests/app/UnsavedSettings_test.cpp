// Settings that cannot be stored end nothing: the program starts, runs on with what it read and
// what the user chose in this run, and says once that its settings will not be kept.
#include "StartSupport.h"

#include "common/FullDisk.h"
#include "common/Unprivileged.h"

#include "ui/GenerationLinks.h"
#include "ui/frmExec.h"

#include <QAction>
#include <QPushButton>
#include <functional>
#include <sys/stat.h>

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

    int road(const QString& project);

    QByteArray home_;
};

// From the start through the load dialog's tabs to the main window's list font, the notes view and
// the generate dialog's "Генерировать": each stores settings. The step the road stopped before, 0
// when it went through.
int UnsavedSettings::road(const QString& project) {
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
    Generation::documentFill = [&](const WorkWithEX::GenerationInput&) {
        generated = true;
        return GenerationResult{};
    };
    main->findChild<QAction*>("mnuFileExec")->trigger();
    if (!frmExec::Loaded()) return 4;
    frmExec::Loaded()->cmdExecute->click();
    return generated ? 0 : 5;
}

// None of the road's stores ends the program.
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
        store.second();
        const int step = road(project);
        const QStringList seen = boxes.prompts();
        ASSERT_EQ(step, 0) << "the road stopped before its step " << step << "\n" << seen.join('\n').toStdString();
        ASSERT_EQ(seen.size(), 1) << seen.join('\n').toStdString();
        EXPECT_TRUE(seen[0].startsWith("Настройки не будут сохранены: ")) << seen[0].toStdString();
        restart();
    }
}

// A settings file the user may not read (mode 000): the program starts with the defaults, says so
// once, goes the whole road, and leaves the file as it was instead of replacing it by one that
// holds only what this run stored.
TEST_F(UnsavedSettings, AStoreThatCannotBeReadIsSaidOnceAndNeverWritten) {
    if (test::rerunUnprivileged()) return;
    const QString project = copyExample();
    withDatabase();
    const QString ini = vb::settingsFilePath("zelt");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(ini).path()));
    const QByteArray mine = "[Settings]\r\nRefDesDelim=\xe2\x80\x94\r\nLastLoadECAD=5\r\n";
    ASSERT_TRUE(testing_support::putFile(ini, mine));
    ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0), 0);
    struct stat before {};
    ::stat(QFile::encodeName(ini).constData(), &before);

    const int step = road(project);
    const QStringList seen = boxes.prompts();
    ASSERT_EQ(step, 0) << "the road stopped before its step " << step << "\n" << seen.join('\n').toStdString();
    EXPECT_EQ(seen,
              QStringList{"Настройки не будут сохранены: не удалось прочитать файл " + ini + ": нет прав на чтение"});
    EXPECT_EQ(Start::RefDesDelim, "...");

    struct stat after {};
    ::stat(QFile::encodeName(ini).constData(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(testing_support::folderEntries(QFileInfo(ini).path()), QStringList{"zelt.ini"});
    ::chmod(QFile::encodeName(ini).constData(), 0600);
    EXPECT_EQ(testing_support::fileBytes(ini), mine);
}

} // namespace
