#pragma once
// The part of the start-up sequence that every run needs, with windows or without.
#include <QString>

namespace Start {

// The executable's full path: `sLaunchExe`, or the running process's.
QString LaunchExe();
// The computer, the user and the program's name, which every run reads first.
void Identity();
// The program-wide objects every run needs: the version, the program folder, the customer profile,
// the database and its caches, the settings record and the links below the windows. False, said in
// a box, when the database cannot be reached; `n` tells how far it came for the box of a failure.
bool Services(int& n);
// The version as the windows and the boxes' titles show it, the minor with at least two digits:
// "1.00.0".
QString VersionNumberText();

} // namespace Start
