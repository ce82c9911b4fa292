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
    setText(named + in + fontMetrics().elidedText(folder, Qt::ElideMiddle, std::max(room, 0)));
}
