#pragma once
// The program's load state as the tests, the benchmarks and the fuzz targets start every load
// from: no source chosen, designators by the standard, the built-in attribute names, no database,
// an empty component list and empty reader tables.
#include "core/Start.h"
#include "db/clsPCADMSEDB.h"
#include "import/Common_import.h"
#include "import/DesignState.h"

namespace test {

// The built-in attribute names, each standing for itself.
inline void setBuiltInAttrNames() {
    const char* builtIn[9] = {"Title",        "SType", "Addit",    "Docum",   "Note",
                              "НАИМЕНОВАНИЕ", "Type1", "Supplier", "ProdCode"};
    for (int i = 0; i < 9; ++i)
        Start::arrAttrNames[i] = {QString::fromUtf8(builtIn[i]), QString::fromUtf8(builtIn[i])};
}

inline void resetLoad() {
    Start::sVersion = QStringLiteral("1.00.0");
    Start::bRefDesByGOST = true;
    Start::ShowComponentLocation = false;
    Start::TypeComponentLocation = QStringLiteral("1");
    Start::AutoTitle = false;
    setBuiltInAttrNames();
    Start::oPCADMSEDB.reset();
    DesignState::Reset();
}

} // namespace test
