// A generated document saved into a folder other users may write: nothing they put at its name, or
// at its temporary's name while it is written, makes the program write anywhere else.
#include "StartSupport.h"

#include "common/AsUser.h"
#include "common/FullDisk.h"
#include "common/SyscallWatch.h"
#include "import/WorkWithEX.h"
#include "platform/excel/xl.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace testing_support;

class SharedFolder : public StartTest {
protected:
    ~SharedFolder() override { Spreadsheet::xlRunning.Quit(); }
    QString example(const QString& name = {}) const { return root.path() + QStringLiteral("/Example/") + name; }
};

TEST_F(SharedFolder, AGeneratedDocumentIsNeverWrittenOutsideItsFolder) {
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    const QString book = example(QStringLiteral("АБВГ.468179.001 ПЭ3.xlsx"));
    const QString second = example(QStringLiteral("АБВГ.468179.001 ПЭ3 (2).xlsx"));
    const QString victim = root.path() + QStringLiteral("/victim");
    ASSERT_TRUE(QDir().mkpath(victim));
    ASSERT_EQ(::chmod(QFile::encodeName(root.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(example()).constData(), 0777), 0);

    // A link to nothing named like the document counts as a taken name.
    ASSERT_TRUE(QFile::link(QStringLiteral("../victim/autostart.desktop"), book));
    boxes.shown.clear();
    main->tbMain_ButtonClick("pe");
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
    EXPECT_EQ(folderEntries(victim), QStringList());
    EXPECT_TRUE(QFileInfo(book).isSymLink());
    EXPECT_TRUE(QFileInfo(second).isFile() && !QFileInfo(second).isSymLink());
    ASSERT_TRUE(QFile::remove(book) && QFile::remove(second));

    // Another user swaps the save's temporary for a link to a private file the moment its first
    // bytes are written.
    const QString secret = victim + QStringLiteral("/secret");
    ASSERT_TRUE(putFile(secret, "private"));
    ASSERT_EQ(::chmod(QFile::encodeName(secret).constData(), 0600), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(victim).constData(), 0700), 0);
    QString swapped;
    beforeWritingFile([&] {
        swapped = inChild([&] {
            const QStringList temps =
                QDir(example()).entryList({QStringLiteral(".*.~*")}, QDir::Files | QDir::Hidden | QDir::System);
            if (temps.size() != 1) return QStringLiteral("temporaries: ") + temps.join(u',');
            const QByteArray temp = QFile::encodeName(example(temps.front()));
            return ::rename(temp.constData(), QByteArray(temp + ".moved").constData()) == 0 &&
                           ::symlink(QFile::encodeName(secret).constData(), temp.constData()) == 0
                       ? QStringLiteral("swapped")
                       : QStringLiteral("no swap");
        });
    });
    boxes.shown.clear();
    main->tbMain_ButtonClick("pe");
    beforeWritingFile(nullptr);
    EXPECT_EQ(swapped, "swapped");
    EXPECT_EQ(fileBytes(secret), "private");
    ASSERT_EQ(boxes.prompts().size(), 1) << boxes.prompts().join('\n').toStdString();
    const QString kept = example(QStringLiteral("АБВГ.468179.001 ПЭ3 (новый).xlsx"));
    EXPECT_TRUE(
        boxes.prompts()[0].startsWith(QStringLiteral("Не удалось записать файл %1: его временный файл ").arg(book)))
        << boxes.prompts()[0].toStdString();
    EXPECT_TRUE(boxes.prompts()[0].endsWith(QStringLiteral(" Записанное сохранено в файле %1.").arg(kept)))
        << boxes.prompts()[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(book));
    xl::Application app;
    EXPECT_GT(app.Workbooks().Open(kept).Worksheets().Count(), 0) << "the document is kept whole";
    boxes.answers = {vb::vbNo};
}

// A sheet of the design that is a pipe (an archive unpacked carries one) does not stop the load
// forever, nor does settings file that is a pipe stop the start: each is named in a box.
TEST_F(SharedFolder, APipeAsASheetOrAsTheSettingsStopsNothing) {
    const QString project = copyExample();
    const QString power = example(QStringLiteral("Power.SchDoc"));
    ASSERT_TRUE(QFile::remove(power));
    ASSERT_EQ(::mkfifo(QFile::encodeName(power).constData(), 0644), 0);
    const QString settings = vb::settingsFilePath(QStringLiteral("zelt"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settings).path()));
    QFile::remove(settings);
    ASSERT_EQ(::mkfifo(QFile::encodeName(settings).constData(), 0644), 0);
    // A hang is cut off rather than waited for.
    ::alarm(120);
    loadDesign(project);
    ::alarm(0);
    const QString said = boxes.prompts().join('\n');
    EXPECT_TRUE(said.contains(power)) << said.toStdString();
    EXPECT_EQ(said.count(settings), 1) << said.toStdString();
    QFile::remove(settings);
    boxes.answers = {vb::vbNo};
}

} // namespace
