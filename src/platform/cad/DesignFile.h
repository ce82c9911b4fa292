#pragma once
// Reading a design file the program did not make, as every file is read (vb::openForReading):
// without blocking, taken only when it is a regular file no larger than the limit, read whole.
// Anything else raises vb::Error naming the file and why, in the program's words.
#include "platform/safe/FileAccess.h"

#include <QByteArray>
#include <QString>

namespace cad {

inline constexpr qint64 DesignFileLimit = qint64(512) * 1024 * 1024;

// `identity`, when given, receives what the file read is, to tell it under another name.
QByteArray readDesignFile(const QString& path, qint64 limit = DesignFileLimit, vb::FileIdentity* identity = nullptr);

} // namespace cad
