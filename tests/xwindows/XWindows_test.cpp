// The windows a newcomer meets, under a real X server with a window manager at 1280x1024 and the
// fonts the install script installs: every frame and caption lies inside its window and shows on
// the screen as the window draws it, no caption, box text or status text is cut, no label runs
// into its box, and a card form chosen in the editor repaints the window at once. Screenshots of
// the screen are left in road/ beside the test program.
#include "XWindows.h"

namespace {

using namespace xwindows;

TEST_F(XWindows, MainWindowShowsItsFramesAndCaptionsAndNamesTheDocumentWhole) {
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    ASSERT_TRUE(onScreen(main)) << "no window manager framed the window";
    // The view with the group document (Ctrl+G) and without it, as a user switches them.
    for (const bool group : {true, false}) {
        SCOPED_TRACE(group ? "group view" : "plain view");
        if (main->mnuViewVars->isChecked() != group) QTest::keyClick(main, Qt::Key_G, Qt::ControlModifier);
        ASSERT_EQ(main->mnuViewVars->isChecked(), group);
        settle();
        ASSERT_EQ(main->fraRec->title(), "Распределение записи по строкам");
        ASSERT_TRUE(main->fraRec->isVisible());
        const QImage shot = screenshot(group ? QStringLiteral("main-group") : QStringLiteral("main"));
        QStringList wrong = faults(main, shot, kDataLabels);
        // The record frame's boxes show the record on one line, as wide as its text: the frame
        // holds them, its own border within the window.
        const QRect frame(main->fraRec->mapTo(main, QPoint()), main->fraRec->size());
        if (!main->rect().contains(frame))
            wrong << where(main->fraRec) + QStringLiteral(" runs past the window's %1 pixels").arg(main->width());
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
    }

    // The list of elements written: the status bar names it whole, its file name first.
    main->tbMain_ButtonClick("pe");
    settle();
    screenshot(QStringLiteral("main-written"));
    const QLabel* panel = main->stBar.value(QStringLiteral("doc"));
    const QString text = panel->text();
    EXPECT_TRUE(text.startsWith("Записан АБВГ.468179.001 ПЭ3.xlsx")) << text.toStdString();
    EXPECT_LE(panel->fontMetrics().horizontalAdvance(text), panel->contentsRect().width()) << text.toStdString();
    EXPECT_TRUE(main->rect().contains(QRect(panel->mapTo(main, QPoint()), panel->size())));
}

// A card form chosen in the editor's "КРР:" box with the mouse: with no further input the screen
// shows the window as it draws itself, the list closed and nothing greyed.
TEST_F(XWindows, ChoosingACardFormRepaintsTheWindowAtOnce) {
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    ASSERT_TRUE(onScreen(main));
    clickRow(main, "C1");
    ASSERT_EQ(main->lblRefDes->text(), "C1");
    QTest::mouseClick(main->cboCard, Qt::LeftButton);
    settle();
    QAbstractItemView* forms = main->cboCard->view();
    ASSERT_TRUE(forms->isVisible());
    const int wanted = main->cboCard->findText(QStringLiteral("конденсаторов керамических"), Qt::MatchContains);
    ASSERT_GT(wanted, 0);
    const QModelIndex item = forms->model()->index(wanted, 0);
    forms->scrollTo(item);
    settle();
    QTest::mouseClick(forms->viewport(), Qt::LeftButton, {}, forms->visualRect(item).center());
    ASSERT_EQ(main->cboCard->currentIndex(), wanted);
    settle();
    EXPECT_FALSE(forms->isVisible());
    EXPECT_TRUE(main->updatesEnabled());
    const QImage shot = screenshot(QStringLiteral("main-card-chosen"));
    EXPECT_LT(differs(main, shot), 0.01) << "the screen shows the window otherwise than it draws itself";
}

// The load dialog's tabs, the generate dialog for each kind and the settings window's pages.
TEST_F(XWindows, DialogsShowTheirCaptionsWhole) {
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    ASSERT_TRUE(onScreen(main));

    main->mnuFileLoad->trigger();
    frmLoad* load = frmLoad::Loaded();
    ASSERT_TRUE(load && QTest::qWaitForWindowExposed(load));
    for (const int tab : {0, 4}) {
        SCOPED_TRACE(tab);
        QTest::mouseClick(load->tsLoad, Qt::LeftButton, {}, load->tsLoad->tabRect(tab).center());
        settle();
        const QStringList wrong = faults(load, screenshot(QStringLiteral("load-%1").arg(tab + 1)));
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
    }
    load->cmdCancel->click();
    ASSERT_TRUE(QTest::qWaitFor([main] { return main->isVisible(); }, 5000));

    main->findChild<QAction*>(QStringLiteral("mnuFileExec"))->trigger();
    frmExec* exec = frmExec::Loaded();
    ASSERT_TRUE(exec && QTest::qWaitForWindowExposed(exec));
    // Whichever document is chosen, and back, the dialog keeps its place and size and every button
    // stays where the pointer found it.
    settle();
    const auto buttonPlaces = [exec] {
        QStringList places;
        for (const QAbstractButton* b : exec->findChildren<QAbstractButton*>()) {
            const QRect r(b->mapToGlobal(QPoint()), b->size());
            if (b->isVisible())
                places << QStringLiteral("%1 %2,%3 %4x%5")
                              .arg(b->objectName())
                              .arg(r.x())
                              .arg(r.y())
                              .arg(r.width())
                              .arg(r.height());
        }
        return places;
    };
    const QRect dialogPlace = exec->frameGeometry();
    const QStringList buttonsFirst = buttonPlaces();
    for (const int kind : {0, 1, 2, 3, 0, 3, 2}) {
        SCOPED_TRACE(kind);
        QTest::mouseClick(exec->optDocOut[size_t(kind)], Qt::LeftButton, {}, QPoint(5, 5));
        settle();
        ASSERT_TRUE(exec->optDocOut[size_t(kind)]->isChecked());
        QStringList wrong = faults(exec, screenshot(QStringLiteral("exec-%1").arg(kind)));
        if (exec->frameGeometry() != dialogPlace) wrong << QStringLiteral("the dialog moved or changed its size");
        // The section boxes show for the specification alone.
        const QStringList buttonsNow = buttonPlaces();
        for (const QString& place : buttonsNow)
            if (!place.startsWith(QStringLiteral("chkSect")) && !buttonsFirst.contains(place))
                wrong << QStringLiteral("moved: ") + place;
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
    }
    QTest::keyClick(exec, Qt::Key_Escape);

    frmSetts settings(main);
    settings.LoadFromMain(true);
    settings.Form_Load();
    settings.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&settings));
    for (int i = 0; i < settings.tsSetts->count(); ++i) {
        const QString page = settings.tsSetts->tabData(i).toString();
        SCOPED_TRACE(page.toStdString());
        QTest::mouseClick(settings.tsSetts, Qt::LeftButton, {}, settings.tsSetts->tabRect(i).center());
        settle();
        const QStringList wrong = faults(&settings, screenshot(QStringLiteral("settings-") + page));
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
    }
}

} // namespace
