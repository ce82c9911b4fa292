#include "core/Start.h"

namespace Start {

void SetMainFormReady(bool bReady) {
    if (mainFormReady) mainFormReady(bReady);
}

} // namespace Start
