#include "ui/API_windows.h"
#include "core/API.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cmath>

namespace API {

namespace {

void dropDownWidth(QWidget* form, QComboBox* cbo, QTimer* timer, double maxTwips) {
    int width = cbo->width();
    if (cbo->count() > 0) {
        const QFontMetrics metrics(form->font());
        int widest = 0;
        for (int i = 0; i < cbo->count(); ++i)
            widest = std::max(widest, metrics.horizontalAdvance(cbo->itemText(i)));
        width = widest + 50;
    }
    if (maxTwips > 0 && TwipsToPixelsX(maxTwips) - 3 < width) width = TwipsToPixelsX(maxTwips) - 3;
    cbo->view()->setMinimumWidth(width);
    timer->setInterval(30);
    timer->start();
}

// The combo box's place on the screen already counts the form's and the frame's tops.
void dropDownHeight(QComboBox* cbo, double f) {
    const int items = cbo->count();
    if (items < 9) return;
    QWidget* list = cbo->view()->window();
    const int comboTop = cbo->mapToGlobal(QPoint(0, 0)).y();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenHeight = screen ? screen->geometry().height() : 0;
    const int room = int(std::nearbyint(screenHeight - comboTop - f * cbo->height()));
    list->resize(list->width(), DropDownHeight(items, f, room));
}

} // namespace

int SetTopMost(QWidget* form, bool bOnTop) {
    form->setWindowFlag(Qt::WindowStaysOnTopHint, bOnTop);
    form->show();
    return 1;
}

void ComboDropDownWidth(QWidget* form, QComboBox* cbo, QTimer* timer, double maxTwips) {
    dropDownWidth(form, cbo, timer, maxTwips);
}

void ComboDropDownWidth2(QWidget* form, QComboBox* cbo, QTimer* timer, double maxTwips) {
    dropDownWidth(form, cbo, timer, maxTwips);
}

void ComboDropDownHeight(QWidget*, QComboBox* cbo) {
    dropDownHeight(cbo, 3.1);
}

void ComboDropDownHeight2(QWidget*, QComboBox* cbo, QWidget*) {
    dropDownHeight(cbo, 3.5);
}

} // namespace API
