#include "core/Progress.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace Progress {

void Show(const Caption& label, const QString& text) {
    if (!label) return;
    label(text);
    QCoreApplication::processEvents();
}

void YieldToEvents() {
    // The clock is read only every so many calls: reading it costs more than a line of a sheet.
    static QElapsedTimer sinceLast;
    static unsigned calls = 0;
    constexpr qint64 intervalMs = 15;
    if (++calls % 64 != 0) return;
    if (sinceLast.isValid() && sinceLast.elapsed() < intervalMs) return;
    QCoreApplication::processEvents();
    sinceLast.start();
}

} // namespace Progress
