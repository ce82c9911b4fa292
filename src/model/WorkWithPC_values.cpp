#include "model/WorkWithPC_values.h"

#include "platform/vb/VbNumber.h"

namespace WorkWithPC {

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
