#include "import/WorkWithPC.h"

#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringDecoder>

namespace WorkWithPC {

void ShowProgress(const Caption& label, const QString& text) {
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

QString ReadTextFile(const QString& path, const QString& charset) {
    QString name = vb::Trim(charset);
    if (name.isEmpty()) name = QStringLiteral("windows-1251");
    QStringDecoder decoder(name.toUtf8().constData());
    if (!decoder.isValid()) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return decoder.decode(file.readAll());
}

QString VariantToText(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::Bool:
        return vb::CStr(value.toBool());
    case QMetaType::Double:
    case QMetaType::Float:
        return vb::CStr(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
        return vb::CStr(value.toLongLong());
    default:
        return value.isNull() ? QString() : value.toString();
    }
}

} // namespace WorkWithPC
