#include "import/WorkWithPC.h"

#include "platform/vb/VbString.h"

#include <QFile>
#include <QStringDecoder>

namespace WorkWithPC {

QString ReadTextFile(const QString& path, const QString& charset) {
    QString name = vb::Trim(charset);
    if (name.isEmpty()) name = QStringLiteral("windows-1251");
    QStringDecoder decoder(name.toUtf8().constData());
    if (!decoder.isValid()) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return decoder.decode(file.readAll());
}

} // namespace WorkWithPC
