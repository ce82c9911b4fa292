// The main window with the example at its default size: in every view its panels lie side by side
// within the window, and no caption is cut. A picture of each view is left in road/ beside the
// test program.
#include "StartSupport.h"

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

class MainLayout : public StartTest {};

QString where(const QWidget* w) {
    const QRect r = w->geometry();
    return w->objectName() + QStringLiteral(" %1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Labels that show data rather than a caption: what they hold has no fixed width.
const QStringList kDataLabels{"lblRefDesSel",    "lblState",  "lblVar",           "lblCard",         "lblRefDes",
                              "lblCompLocation", "imgRefDes", "lblRec1RowsCount", "lblRec2RowsCount"};

// The width a control's caption needs, 0 for a control without one.
int captionWidth(const QWidget* w) {
    if (const auto* box = qobject_cast<const QGroupBox*>(w)) {
        if (box->title().isEmpty()) return 0;
        // The frame's rounding on each side and the gap before the title.
        return w->fontMetrics().horizontalAdvance(QString(box->title()).remove(u'&')) + 16;
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
        if (edit->placeholderText().isEmpty()) return 0;
        // The frame, the text's margins and the cursor.
        const int frame = w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
        return w->fontMetrics().horizontalAdvance(edit->placeholderText()) + 2 * frame + 5;
    }
    const auto* label = qobject_cast<const QLabel*>(w);
    if (label && (label->text().isEmpty() || label->wordWrap())) return 0;
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    if (button && button->text().isEmpty()) return 0;
    return label || button ? w->sizeHint().width() : 0;
}

// The part of the control its frames leave in view, in the window's inside.
QRect inView(const QWidget* w, const QWidget* client) {
    QRect seen(w->mapTo(client, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != client; p = p->parentWidget())
        seen &= QRect(p->mapTo(client, QPoint(0, 0)), p->size());
    return seen;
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
        for (QWidget* w : main->client->findChildren<QWidget*>()) {
            if (!w->isVisible() || kDataLabels.contains(w->objectName())) continue;
            const int needed = captionWidth(w);
            EXPECT_LE(needed, inView(w, main->client).width()) << where(w).toStdString() << " cuts its caption";
        }
        const QString pictures = QCoreApplication::applicationDirPath() + QStringLiteral("/road");
        QDir().mkpath(pictures);
        main->grab().save(pictures + QStringLiteral("/main-") + QString::fromLatin1(view).replace(u' ', u'-') +
                          QStringLiteral(".png"));
    }
}

} // namespace
