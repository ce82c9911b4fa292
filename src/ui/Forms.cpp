#include "ui/Forms.h"

#include <QApplication>
#include <QWidget>

namespace Forms {

namespace {

const char* const kUnloaded = "zeltUnloaded";

} // namespace

QList<QWidget*> loaded() {
    QList<QWidget*> forms;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->parentWidget() || widget->property(kUnloaded).toBool()) continue;
        const Qt::WindowType type = widget->windowType();
        if (type != Qt::Window && type != Qt::Dialog) continue;
        forms.append(widget);
    }
    return forms;
}

bool anyVisible() {
    for (QWidget* form : loaded())
        if (form->isVisible()) return true;
    return false;
}

bool unload(QWidget* form) {
    if (!form->close()) return false;
    markUnloaded(form);
    return true;
}

void markUnloaded(QWidget* form) {
    if (form->property(kUnloaded).toBool()) return;
    form->setProperty(kUnloaded, true);
    form->deleteLater();
}

bool isLoaded(const QWidget* form) {
    return form && !form->property(kUnloaded).toBool();
}

} // namespace Forms
