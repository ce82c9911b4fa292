#include "import/WorkWithPC.h"

#include "platform/error/VbError.h"
#include "platform/safe/FileAccess.h"
#include "platform/vb/VbString.h"

#include <QStringDecoder>

namespace WorkWithPC {

QString ReadTextFile(const QString& path, const QString& charset) {
    QString name = vb::Trim(charset);
    if (name.isEmpty()) name = QStringLiteral("windows-1251");
    QStringDecoder decoder(name.toUtf8().constData());
    if (!decoder.isValid()) return {};
    try {
        return decoder.decode(vb::readFile(path, vb::FileKind::Text));
    } catch (const vb::Error&) {
        return {};
    }
}

} // namespace WorkWithPC
