#pragma once
// Whether the run stores the settings the user changes: the windows do, the command line only reads
// them, so a store it cannot read is said as the defaults taken, not as settings that will be lost.
namespace Start {

inline bool bSettingsStored = true;

} // namespace Start
