#pragma once
// What several benchmark programs share: one temporary folder for the run and the generated
// projects written into it.
#include "gen_altium.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace bench {

// The run's temporary folder, removed when the program ends.
inline QTemporaryDir& root() {
    static QTemporaryDir dir;
    return dir;
}

// The generated project of that many components on 20 sheets, written on first use; its sheets
// saved as text or binary.
inline QString projectOf(int components, bool binary = false) {
    const QString folder =
        root().path() + QStringLiteral("/") + QString::number(components) + (binary ? QStringLiteral("b") : QString());
    if (!QDir(folder).exists()) {
        QDir().mkpath(folder);
        gen::writeAltiumProject(folder, components, 20, binary);
    }
    return folder + QStringLiteral("/Bench.PrjPcb");
}

// The benchmarks of a program that drives the windows' code: on the offscreen platform, nothing
// opened with the desktop's programs, settings the run stores kept in its own folder.
inline int runOffscreen(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ZELT_NO_OPEN", "1");
    qputenv("XDG_CONFIG_HOME", (root().path() + QStringLiteral("/config")).toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
