#pragma once
#include "platform/error/VbError.h"

#include <QDir>
#include <QString>

namespace vb {

// The safe writer's failure to write a file. The user reads the file's name and the reason in one
// sentence; a caller that names the file in words of its own takes the reason alone.
class WriteError : public Error {
public:
    WriteError(long number, const QString& path, const QString& reason)
        : Error(number, QStringLiteral("Не удалось записать файл %1: %2").arg(QDir::toNativeSeparators(path), reason)),
          reason_(reason) {}

    const QString& reason() const noexcept { return reason_; }

private:
    QString reason_;
};

} // namespace vb
