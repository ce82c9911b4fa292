#pragma once
#include "platform/error/VbError.h"

#include <functional>

// The number of the vb::Error an action throws, 0 when it throws none.
inline long errorNumber(const std::function<void()>& action) {
    try {
        action();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}
