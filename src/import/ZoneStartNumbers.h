#pragma once
// The first zone number of a sheet's frame, when the documents number the zones of all sheets on.
#include <QString>
#include <functional>

namespace WorkWithAD {

// A sheet whose frame would need another "ZoneStartNumber" for its printed zones to match the
// documents'.
struct ZoneStartNeeded {
    QString path;
    QString sheetNumber;
    QString number;
    bool missing = false; // the frame has no such parameter: it is to be added
};

// When set, the load numbers the zones in memory only, as it would have written them, and names
// here each sheet it leaves unwritten, and each whose frame lacks the parameter: a run that must
// never write the design sets it.
inline std::function<void(const ZoneStartNeeded&)> zoneStartKept;

} // namespace WorkWithAD
