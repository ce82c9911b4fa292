#pragma once
// What several benchmark programs share: one temporary folder for the run and the generated
// projects written into it.
#include "gen_altium.h"

#include <QDir>
#include <QTemporaryDir>

namespace bench {

// The run's temporary folder, removed when the program ends.
inline QTemporaryDir& root() {
    static QTemporaryDir dir;
    return dir;
}

// The generated project of that many components on 20 sheets, written on first use.
inline QString projectOf(int components) {
    const QString folder = root().path() + QStringLiteral("/") + QString::number(components);
    if (!QDir(folder).exists()) {
        QDir().mkpath(folder);
        gen::writeAltiumProject(folder, components, 20);
    }
    return folder + QStringLiteral("/Bench.PrjPcb");
}

} // namespace bench
