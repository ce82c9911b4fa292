// Writes the disk refuses, met as the user meets them on the example design: one box naming the
// file and the reason, every file as it was, and the next try writes.
#include "StartSupport.h"

#include "common/FullDisk.h"
#include "import/WorkWithEX.h"

#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTreeWidget>

namespace {

using namespace testing_support;

class UnsavedFiles : public StartTest {
protected:
    ~UnsavedFiles() override { Spreadsheet::xlRunning.Quit(); }
    QString example(const QString& name = {}) const { return root.path() + QStringLiteral("/Example/") + name; }
};

TEST_F(UnsavedFiles, AWriteBackOnAFullDiskChangesNoFile) {
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    QTreeWidgetItem* r1 = main->lvComp->findItems(QStringLiteral("R1"), Qt::MatchExactly).value(0);
    ASSERT_TRUE(r1);
    main->lvComp->clearSelection();
    main->lvComp->setCurrentItem(r1);
    r1->setSelected(true);
    main->lvComp_ItemClick(r1);
    main->txtAddit->setText(QStringLiteral("Поверхностный монтаж"));
    QTest::keyClick(main->txtAddit, Qt::Key_Return);
    // The notes go into the project: two files to write.
    main->txtNotes->setPlainText(main->txtNotes->toPlainText() + QStringLiteral("\nЗаменять только парами."));
    const QByteArray top = fileBytes(example(QStringLiteral("Top.SchDoc")));
    const QByteArray project = fileBytes(example(QStringLiteral("Amplifier.PrjPcb")));
    const QStringList entries = folderEntries(example());

    boxes.shown.clear();
    boxes.answers = {vb::vbOK, vb::vbYes};
    {
        // The sheet, 14 KB, is smaller than a write buffer and larger than the disk's room.
        FileSizeLimit full(8192);
        QTest::keyClick(main, Qt::Key_U, Qt::ControlModifier);
    }
    EXPECT_EQ(fileBytes(example(QStringLiteral("Top.SchDoc"))), top);
    EXPECT_EQ(fileBytes(example(QStringLiteral("Amplifier.PrjPcb"))), project);
    EXPECT_EQ(folderEntries(example()), entries);
    const QStringList said = boxes.prompts().filter(example(QStringLiteral("Top.SchDoc")));
    ASSERT_EQ(said.size(), 1) << boxes.prompts().join('\n').toStdString();
    EXPECT_TRUE(said[0].endsWith(QStringLiteral(": файл больше, чем позволено"))) << said[0].toStdString();
    EXPECT_TRUE(main->AttrIsChanged());
}

// Both roads by which a generated document may stay unsaved: a full disk, and no folder to save
// in (the design's folder gone, the documents folder impossible to make).
TEST_F(UnsavedFiles, AGeneratedDocumentThatCannotBeSavedIsSaidAndTheNextOneIsSaved) {
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    const QString book = example(QStringLiteral("АБВГ.468179.001 ПЭ3.xlsx"));
    const QStringList entries = folderEntries(example());

    boxes.shown.clear();
    {
        FileSizeLimit full(4096);
        main->tbMain_ButtonClick("pe");
    }
    ASSERT_EQ(boxes.prompts().size(), 1) << boxes.prompts().join('\n').toStdString();
    EXPECT_TRUE(boxes.prompts()[0].startsWith(QStringLiteral("Не удалось сохранить книгу ") + book + u':'))
        << boxes.prompts()[0].toStdString();
    EXPECT_EQ(folderEntries(example()), entries);

    {
        const QByteArray home = qgetenv("HOME");
        ASSERT_TRUE(QDir(root.path()).rename(QStringLiteral("Example"), QStringLiteral("Moved")));
        ASSERT_TRUE(putFile(root.path() + QStringLiteral("/Example"), "x"));
        qputenv("HOME", unwritableFolder(root.path()).toUtf8());
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", home);
            QFile::remove(root.path() + QStringLiteral("/Example"));
            QDir(root.path()).rename(QStringLiteral("Moved"), QStringLiteral("Example"));
        });
        boxes.shown.clear();
        main->tbMain_ButtonClick("pe");
        ASSERT_EQ(boxes.prompts().size(), 1) << boxes.prompts().join('\n').toStdString();
        EXPECT_TRUE(boxes.prompts()[0].startsWith(
            QStringLiteral("Документ АБВГ.468179.001 ПЭ3.xlsx не сохранён: нет папки, доступной для записи (")))
            << boxes.prompts()[0].toStdString();
    }

    boxes.shown.clear();
    main->tbMain_ButtonClick("pe");
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
    EXPECT_TRUE(QFile::exists(book));
    boxes.answers = {vb::vbNo};
}

} // namespace
