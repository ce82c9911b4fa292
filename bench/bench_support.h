#pragma once
// What several benchmark programs share: one temporary folder for the run and the generated
// projects written into it, and a road timed beside its floor.
#include "gen_altium.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <exception>
#include <functional>
#include <vector>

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

// The seconds a call takes.
template <class Call>
double secondsOf(Call&& call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

// A road against its floor, each side a call that gives the seconds of its own timed part (what it
// prepares outside the clock is its own affair). After a warm-up of each, road and floor run
// alternately `pairs` times, so that a slow spell of a shared machine moves both sides of a pair:
// the counters give each side's median and the median of the pairs' ratios. A side that fails
// throws, and the benchmark is skipped with its message. Register with Iterations(1).
inline void roadBesideFloor(benchmark::State& state, const std::function<double()>& road,
                            const std::function<double()>& floor, int pairs = 5) {
    std::vector<double> roads, floors, ratios;
    for (auto _ : state) {
        try {
            road();
            floor();
            for (int i = 0; i < pairs; ++i) {
                roads.push_back(road());
                floors.push_back(floor());
                ratios.push_back(roads.back() / floors.back());
            }
        } catch (const std::exception& failed) {
            state.SkipWithError(failed.what());
            return;
        }
    }
    state.counters["road_ms"] = median(roads) * 1000;
    state.counters["floor_ms"] = median(floors) * 1000;
    state.counters["ratio"] = median(ratios);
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
