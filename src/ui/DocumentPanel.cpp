#include "ui/DocumentPanel.h"

#include <QDir>
#include <QFileInfo>

void DocumentPanel::setDocument(const QString& path) {
    path_ = path;
    setToolTip(QDir::toNativeSeparators(path));
    fit();
}

void DocumentPanel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fit();
}

void DocumentPanel::fit() {
    if (path_.isEmpty()) return;
    const QFileInfo file(path_);
    const QString named = QStringLiteral("Записан ") + file.fileName();
    const QString in = QStringLiteral(" в ");
    const QString folder = QDir::toNativeSeparators(file.path());
    const int room = contentsRect().width() - fontMetrics().horizontalAdvance(named + in);
    // Without room for the name the whole line is shortened in its middle, its beginning and the
    // folder's end in view rather than a line cut at the panel's edge; with room for the name alone
    // the folder is left to the tip.
    if (fontMetrics().horizontalAdvance(named) > contentsRect().width())
        setText(fontMetrics().elidedText(named + in + folder, Qt::ElideMiddle, contentsRect().width()));
    else if (room < fontMetrics().horizontalAdvance(QStringLiteral("…")))
        setText(named);
    else
        setText(named + in + fontMetrics().elidedText(folder, Qt::ElideMiddle, room));
}
