#pragma once
// What the programs the launcher starts do first, before any application is made.
#include "app/CommandWords.h"
#include "app/Start_Main.h"

#include <QHashSeed>

// The same input gives the same files: the PDF writer orders its fonts by hash, which must not
// follow a seed drawn anew each run. The user starts the launcher beside the program, whose name it
// goes by: its settings and its lock; its data lies in the same folder.
inline void StartAsLaunched() {
    QHashSeed::setDeterministicGlobalSeed();
    if (const QString folder = CommandLine::ExecutableFolderPath(); !folder.isEmpty())
        Start::sLaunchExe = folder + QStringLiteral("/" ZELT_LAUNCHER_FILE);
}
