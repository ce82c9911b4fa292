#include "platform/system/TextView.h"

#include "platform/system/System.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace sys {

bool openAsText(const QString& path) {
    const QFileInfo file(path);
    if (!file.isFile()) return false;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file);
    if (!type.inherits(QStringLiteral("text/plain")) || type.inherits(QStringLiteral("application/x-desktop")) ||
        type.inherits(QStringLiteral("application/x-shellscript")))
        return false;
    return shellOpen(file.absoluteFilePath());
}

} // namespace sys
