#pragma once
// What the start-up sequence needs from the process that runs it, so that tests can run it on a
// program folder of their own.
#include "platform/system/System.h"

#include <QString>
#include <memory>

namespace Start {

// The full path of the executable the user starts (the launcher beside the program) and its command
// line (without the program's name). Empty: those of the running process.
inline QString sLaunchExe;
inline QString sCommandLine;

// The instance lock, taken by the first run of the sequence and held for the life of the process.
inline std::unique_ptr<sys::SingleInstance> instanceLock;

// How the last run of the sequence ended.
enum class StartEnd { Shown, CommandLine, Failed };
inline StartEnd lastStartEnd = StartEnd::Failed;

} // namespace Start
