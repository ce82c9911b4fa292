#include "platform/error/VbError.h"

#include <utility>

namespace vb {

Error::Error(long number, QString description, QString source)
    : number_(number), description_(std::move(description)), source_(std::move(source)),
      what_(QStringLiteral("%1: %2").arg(number_).arg(description_).toUtf8()) {}

} // namespace vb
