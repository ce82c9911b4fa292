// The main window at its default size: in every view its panels lie side by side within the
// window, no caption is cut, and the variants list shows its headings and ciphers whole. A picture
// of each view is left in road/ beside the test program.
#include "DesignTable.h"
#include "StartSupport.h"
#include "common/CaptionFit.h"

#include "core/API.h"
#include "platform/system/InputBox.h"
#include "ui/Forms.h"
#include "ui/ScreenFit.h"
#include "ui/frmMain.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <functional>

namespace {

using namespace captionfit;

class MainLayout : public StartTest {
protected:
    // The window as it opens: normal, at its default size.
    static void toDefaultSize(frmMain* main) {
        main->showNormal();
        // The window's framing fits it into the small offscreen screen for as long as the frame is
        // looked for after a show; the default size is set again after that.
        QTest::qWait(ScreenFit::kFramingMs + 100);
        for (int tries = 0; tries < 3 && main->size() != QSize(918, 580); ++tries) {
            main->resize(API::TwipsToPixelsX(13776.6), API::TwipsToPixelsY(8700));
            QCoreApplication::processEvents();
        }
        ASSERT_EQ(main->size(), QSize(918, 580));
    }
    // Every shown panel lies within the window's inside and clear of the others.
    static void expectPanelsApartWithin(frmMain* main) {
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
    }
    static void expectVariantsWhole(frmMain* main) {
        const QStringList cut = cutColumns(main->lvVars);
        EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
    }
    static void savePicture(frmMain* main, const QString& name) {
        const QString pictures = QCoreApplication::applicationDirPath() + QStringLiteral("/road");
        QDir().mkpath(pictures);
        main->grab().save(pictures + QStringLiteral("/main-") + QString(name).replace(u' ', u'-') +
                          QStringLiteral(".png"));
    }
    // The program closed, as between two runs.
    static void closeAll() {
        for (QWidget* form : Forms::loaded())
            delete form;
        Start::mainFormReady = nullptr;
        Start::instanceLock.reset();
    }
};

// Labels that show data rather than a caption: what they hold has no fixed width.
const QStringList kDataLabels{"lblRefDesSel",    "lblState",  "lblVar",           "lblCard",         "lblRefDes",
                              "lblCompLocation", "imgRefDes", "lblRec1RowsCount", "lblRec2RowsCount"};

// Executions numbered 01 to `count`, each with its own cipher.
designs::Design manyExecutions(int count) {
    designs::Design d = designs::threeExecutions();
    d.name = QStringLiteral("%1 executions").arg(count);
    d.executions.clear();
    for (int i = 1; i <= count; ++i)
        d.executions.append({QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')),
                             QStringLiteral("АБВГ.468179.004-%1").arg(i, 2, 10, QLatin1Char('0'))});
    return d;
}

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
        toDefaultSize(main);
        expectPanelsApartWithin(main);
        const QStringList cut = cutCaptions(main->client, kDataLabels);
        EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
        if (main->fraVars->isVisible()) expectVariantsWhole(main);
        savePicture(main, QString::fromLatin1(view));
    }
}

// Designs with two, three and fourteen executions, the last more than the list shows without its
// scroll bar: in the group view every heading and cipher is whole, also after a cipher of wider
// letters is typed, and the frames stay within the window.
TEST_F(MainLayout, VariantsListShowsItsHeadingsAndCiphersWhole) {
    withDatabase();
    using Project = std::function<QString(altium::Folder&)>;
    const std::pair<const char*, Project> projects[] = {
        {"example", [this](altium::Folder&) { return copyExample(); }},
        {"three executions", [](altium::Folder& f) { return designs::writeAltium(designs::threeExecutions(), f); }},
        {"fourteen executions", [](altium::Folder& f) { return designs::writeAltium(manyExecutions(14), f); }}};
    for (const auto& [name, project] : projects) {
        SCOPED_TRACE(name);
        altium::Folder files;
        frmMain* main = loadDesign(project(files), false);
        ASSERT_TRUE(main) << boxes.prompts().join('\n').toStdString();
        // The group view is remembered from the design before.
        if (!main->mnuViewVars->isChecked()) QTest::keyClick(main, Qt::Key_G, Qt::ControlModifier);
        toDefaultSize(main);
        ASSERT_TRUE(main->fraVars->isVisible());
        expectVariantsWhole(main);
        expectPanelsApartWithin(main);
        savePicture(main, QStringLiteral("variants ") + QString::fromLatin1(name));

        // Tick the switch, pick the first variant in use and click the cipher's heading.
        QTest::mouseClick(main->chkVars, Qt::LeftButton);
        QTreeWidget* list = main->lvVars;
        const QList<QTreeWidgetItem*> inUse = list->findItems(QStringLiteral("01"), Qt::MatchExactly);
        ASSERT_EQ(inUse.size(), 1);
        ASSERT_EQ(inUse[0]->checkState(0), Qt::Checked);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(inUse[0]).center());
        sys::InputBoxRecorder typed;
        const QString wider = QStringLiteral("ЖШЩЮ.468179.004-99");
        typed.answers = {wider};
        const QHeaderView* header = list->header();
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2));
        ASSERT_EQ(typed.asked.size(), 1);
        ASSERT_EQ(inUse[0]->text(1), wider);
        expectVariantsWhole(main);
        expectPanelsApartWithin(main);
        closeAll();
    }
}

} // namespace
