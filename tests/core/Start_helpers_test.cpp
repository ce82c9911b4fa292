// Message boxes, version text and the small helpers of module Start.
#include "common/NoLauncher.h"
#include "core/Start.h"
#include "platform/system/MsgBox.h"
#include "platform/system/System.h"
#include "platform/vb/VbString.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(MessageBoxes, IconPlusCallersButtonsAndVersionTitle) {
    Start::sVersion = QStringLiteral("2.37.1026");
    struct Row {
        std::function<int(const QString&, int)> box;
        int icon;
    };
    const Row rows[] = {{Start::ShowError, vb::vbExclamation},
                        {Start::ShowInfo, vb::vbInformation},
                        {Start::AskQuestion, vb::vbQuestion}};
    for (const Row& row : rows) {
        vb::MsgBoxRecorder recorder;
        recorder.answers = {vb::vbNo};
        EXPECT_EQ(row.box("Main: сбой", vb::vbYesNo), vb::vbNo);
        ASSERT_EQ(recorder.shown.size(), 1);
        EXPECT_EQ(recorder.shown[0].prompt, "Main: сбой");
        EXPECT_EQ(recorder.shown[0].buttons, row.icon + vb::vbYesNo);
        EXPECT_EQ(recorder.shown[0].title, "Зельт 2.37.1026");
    }
}

TEST(ProductVersionText, MinorWithoutPadding) {
    Start::AppMajor = 2;
    Start::AppMinor = 5;
    Start::AppRevision = 1026;
    EXPECT_EQ(Start::ProductVersionText(), "Зельт 2.5.1026");
}

TEST(TryParse, FalseAndZeroWhenTheTextDoesNotConvert) {
    const std::tuple<const char*, bool, int> longs[] = {{"", false, 0},   {"12", true, 12},  {"-7", true, -7},
                                                        {"2,5", true, 2}, {"abc", false, 0}, {"99999999999", false, 0}};
    for (const auto& [text, ok, expected] : longs) {
        int value = 42;
        EXPECT_EQ(Start::TryParseLong(QString::fromUtf8(text), value), ok) << text;
        EXPECT_EQ(value, expected) << text;
    }
    double d = 42;
    EXPECT_TRUE(Start::TryParseDouble("1,25", d));
    EXPECT_DOUBLE_EQ(d, 1.25);
    EXPECT_FALSE(Start::TryParseDouble("1,2,5", d));
    EXPECT_EQ(d, 0);
}

TEST(FileTitleOf, NameWithoutFolderAndExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"/home/u/design.PrjPcb", "design"},
        {"/home/u/a.b.xlsx", "a.b"},
        {"design.PrjPcb", ""},   // no folder part
        {"/design.PrjPcb", ""},  // the separator is the first character
        {"/home/u/", ""},        // ends with the separator
        {"/home/u/design", ""},  // no extension
        {"/home/u/.hidden", ""}, // the dot is the name's first character
    };
    for (const auto& [path, title] : cases)
        EXPECT_EQ(Start::FileTitleOf(QString::fromUtf8(path)), QString::fromUtf8(title)) << path;
}

TEST(VarNumPattern, FindsTheVariantSegment) {
    const QString pattern = Start::VarNumPattern("03");
    EXPECT_EQ(pattern, "*<03>*</03>*");
    EXPECT_TRUE(vb::Like("R1<03>2,2к</03>", pattern));
    EXPECT_FALSE(vb::Like("R1<02>2,2к</02>", pattern));
}

TEST(CopyToClipboard, ReadBackDecides) {
    EXPECT_TRUE(Start::CopyToClipboard("C1, C2…C5"));
    EXPECT_EQ(sys::clipboardText(), "C1, C2…C5");

    // Another program takes the clipboard while the events are processed.
    QTimer::singleShot(0, [] { QGuiApplication::clipboard()->setText("чужой текст"); });
    EXPECT_FALSE(Start::CopyToClipboard("R1"));
}

class UserManualTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        Start::sAppPath = tmp.path();
        Start::sVersion = QStringLiteral("2.37.1026");
    }
    void addFile(const QString& name, bool executable) {
        QFile file(tmp.path() + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        if (executable) file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeUser);
    }
    QTemporaryDir tmp;
    vb::MsgBoxRecorder recorder;
};

TEST_F(UserManualTest, MissingManualNamesTheVersion) {
    addFile("Зельт 2.36.1000.pdf", false);
    Start::OpenUserManual();
    ASSERT_EQ(recorder.shown.size(), 1);
    EXPECT_EQ(recorder.shown[0].prompt, "Руководство пользователя версии 2.37.1026 не найдено");
    EXPECT_EQ(recorder.shown[0].buttons, vb::vbExclamation);
}

TEST_F(UserManualTest, ProgramFilesAreNeverStarted) {
    addFile("Зельт 2.37.1026.sh", true);
    Start::OpenUserManual();
    EXPECT_EQ(recorder.shown.size(), 1);
}

// What the desktop is asked to open, noted in place of opening it.
class OpenedFiles : public QObject {
    Q_OBJECT
public:
    QStringList paths;
    Q_INVOKABLE void open(const QUrl& url) { paths << url.toLocalFile(); }
};

TEST_F(UserManualTest, DocumentIsOpened) {
    addFile("Зельт 2.37.1026.sh", true);
    addFile("Зельт 2.37.1026.pdf", false);
    OpenedFiles opened;
    QDesktopServices::setUrlHandler("file", &opened, "open");
    {
        testing_support::NoLauncher open(tmp.path()); // lets the request reach the desktop
        Start::OpenUserManual();
    }
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_TRUE(recorder.shown.isEmpty());
    EXPECT_EQ(opened.paths, QStringList{tmp.path() + "/Зельт 2.37.1026.pdf"}) << "the document, not the program";
}

// A desktop with nothing to show the page: the box names the file whole, so the user can find it.
TEST_F(UserManualTest, WithoutAProgramToShowItABoxSaysWhereItLies) {
    addFile("Зельт 2.37.1026.html", false);
    QDir(tmp.path()).mkpath("nothing");
    {
        testing_support::NoLauncher none(tmp.path() + "/nothing");
        Start::OpenUserManual();
    }
    ASSERT_EQ(recorder.shown.size(), 1);
    EXPECT_EQ(recorder.shown[0].prompt, "Руководство пользователя находится в файле\r\n" + tmp.path() +
                                            "/Зельт 2.37.1026.html\r\n\r\nОткрыть его не удалось: не найдена "
                                            "программа, открывающая файлы .html.");
    EXPECT_EQ(recorder.shown[0].buttons, vb::vbInformation);
}

TEST_F(UserManualTest, DocumentWithTheExecuteBitIsOpened) {
    addFile("Зельт 2.37.1026.pdf", true); // folders mounted from other systems mark every file so
    Start::OpenUserManual();
    EXPECT_TRUE(recorder.shown.isEmpty());
}

} // namespace

#include "Start_helpers_test.moc"
