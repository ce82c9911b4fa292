#include "ui/Guarded.h"

#include "core/Start.h"
#include "platform/error/VbError.h"

void showHandlerFailure(const char* handler, const std::exception* error) noexcept {
    try {
        const QString description = error ? vb::Description(*error) : QStringLiteral("Неизвестная ошибка");
        Start::ShowError(QString::fromUtf8(handler) + QStringLiteral(": ") + description);
    } catch (...) {
        // The box itself failed: nothing is left to tell the user with.
    }
}
