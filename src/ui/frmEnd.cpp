#include "ui/frmEnd.h"

#include "core/Start.h"
#include "ui/Forms.h"
#include "ui/Guarded.h"

#include <QPointer>

namespace {

QPointer<frmEnd> loadedWatcher;

} // namespace

frmEnd::frmEnd(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("frmEnd"));
    tmrEnd = new QTimer(this);
    tmrEnd->setObjectName(QStringLiteral("tmrEnd"));
    tmrEnd->setInterval(5000);
    connectGuarded(tmrEnd, &QTimer::timeout, this, "tmrEnd_Timer", &frmEnd::tmrEnd_Timer);
    tmrEnd->start();
    // The second look waits in the event loop instead of sleeping, so the window stays alive.
    tmrSecondLook = new QTimer(this);
    tmrSecondLook->setSingleShot(true);
    tmrSecondLook->setInterval(500);
    connectGuarded(tmrSecondLook, &QTimer::timeout, this, "secondLook", &frmEnd::secondLook);
}

frmEnd* frmEnd::Load() {
    if (!loadedWatcher) loadedWatcher = new frmEnd;
    return loadedWatcher;
}

void frmEnd::tmrEnd_Timer() {
    if (Start::bBusy) return;
    if (Forms::anyVisible()) return;
    if (!tmrSecondLook->isActive()) tmrSecondLook->start();
}

void frmEnd::secondLook() {
    if (Forms::anyVisible()) return;
    for (QWidget* form : Forms::loaded())
        if (form != this) Forms::unload(form);
    const QList<QWidget*> left = Forms::loaded();
    if (left.size() == 1 && left.constFirst() == this) Q_EMIT programEnds();
}
