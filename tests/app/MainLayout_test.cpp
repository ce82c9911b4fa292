// The main window with the example at its default size: its panels lie side by side in every
// view. A picture of the window is left in road/ beside the test program.
#include "StartSupport.h"

#include "core/API.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <QToolBar>

namespace {

class MainLayout : public StartTest {};

QString where(const QWidget* w) {
    const QRect r = w->geometry();
    return w->objectName() + QStringLiteral(" %1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

TEST_F(MainLayout, PanelsDoNotOverlapAtTheDefaultSize) {
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    // Each view, as a user switches them on and off.
    const std::pair<const char*, QAction*> views[] = {{"start", nullptr},
                                                      {"group view", main->mnuViewVars},
                                                      {"card set", main->mnuViewCard},
                                                      {"card set off", main->mnuViewCard}};
    for (const auto& [view, action] : views) {
        SCOPED_TRACE(view);
        if (action) action->trigger();
        main->showNormal();
        main->resize(API::TwipsToPixelsX(13776.6), API::TwipsToPixelsY(8700));
        QCoreApplication::processEvents();
        QList<QWidget*> panels;
        for (QWidget* w : main->client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisible() && w != static_cast<QWidget*>(main->tbMain)) panels << w;
        for (int i = 0; i < panels.size(); ++i) {
            for (int j = i + 1; j < panels.size(); ++j)
                EXPECT_FALSE(panels[i]->geometry().intersects(panels[j]->geometry()))
                    << where(panels[i]).toStdString() << " over " << where(panels[j]).toStdString();
        }
        const QString pictures = QCoreApplication::applicationDirPath() + QStringLiteral("/road");
        QDir().mkpath(pictures);
        main->grab().save(pictures + QStringLiteral("/main-") + QString::fromLatin1(view).replace(u' ', u'-') +
                          QStringLiteral(".png"));
    }
}

} // namespace
