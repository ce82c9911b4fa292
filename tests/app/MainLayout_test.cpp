// The main window with the example at its default size: in every view its panels lie side by side
// within the window, and no caption is cut. A picture of each view is left in road/ beside
// the test program.
#include "StartSupport.h"
#include "common/CaptionFit.h"

#include "core/API.h"
#include "ui/frmMain.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

namespace {

using namespace captionfit;

class MainLayout : public StartTest {};

// Labels that show data rather than a caption: what they hold has no fixed width.
const QStringList kDataLabels{"lblRefDesSel",    "lblState",  "lblVar",           "lblCard",         "lblRefDes",
                              "lblCompLocation", "imgRefDes", "lblRec1RowsCount", "lblRec2RowsCount"};

TEST_F(MainLayout, PanelsLieWithinTheWindowAndNoCaptionIsCutAtTheDefaultSize) {
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    // Each view, as a user switches them on and off.
    const std::pair<const char*, QAction*> views[] = {{"start", nullptr},
                                                      {"group view", main->mnuViewVars},
                                                      {"card set", main->mnuViewCard},
                                                      {"card set off", main->mnuViewCard},
                                                      {"notes", main->mnuViewNotes},
                                                      {"stamp", main->mnuViewTitle}};
    for (const auto& [view, action] : views) {
        SCOPED_TRACE(view);
        // The card set is filled for one chosen variant.
        if (action == main->mnuViewCard) main->lvVars->setCurrentItem(main->lvVars->topLevelItem(1));
        if (action) action->trigger();
        ASSERT_TRUE(boxes.shown.isEmpty()) << boxes.prompts().join('\n').toStdString();
        EXPECT_EQ(main->fgCard->isVisible(), main->mnuViewCard->isChecked());
        main->showNormal();
        main->resize(API::TwipsToPixelsX(13776.6), API::TwipsToPixelsY(8700));
        QCoreApplication::processEvents();
        ASSERT_EQ(main->size(), QSize(918, 580));
        QList<QWidget*> panels;
        for (QWidget* w : main->client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisible() && w != static_cast<QWidget*>(main->tbMain)) panels << w;
        for (int i = 0; i < panels.size(); ++i) {
            EXPECT_TRUE(main->client->rect().contains(panels[i]->geometry()))
                << where(panels[i]).toStdString() << " runs past the window's inside " << main->client->width() << "x"
                << main->client->height();
            for (int j = i + 1; j < panels.size(); ++j)
                EXPECT_FALSE(panels[i]->geometry().intersects(panels[j]->geometry()))
                    << where(panels[i]).toStdString() << " over " << where(panels[j]).toStdString();
        }
        const QStringList cut = cutCaptions(main->client, kDataLabels);
        EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
        const QString pictures = QCoreApplication::applicationDirPath() + QStringLiteral("/road");
        QDir().mkpath(pictures);
        main->grab().save(pictures + QStringLiteral("/main-") + QString::fromLatin1(view).replace(u' ', u'-') +
                          QStringLiteral(".png"));
    }
}

} // namespace
