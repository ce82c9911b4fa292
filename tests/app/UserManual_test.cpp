// The help menu's user manual: the page the build puts beside the program is the one the menu of
// the running version finds, and one the desktop cannot show is named in a box.
#include "StartSupport.h"
#include "common/NoLauncher.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>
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

} // namespace
