#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and runs each for the given seconds (default
# 60) on its seed corpus in fuzz/corpus/<target>/, with its dictionary when there is one. A crash
# or a hang prints the reproducer's path and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build-fuzz
export ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen ZELT_NO_OPEN=1

cmake -S . -B "$build" -G Ninja -DZELT_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" --target fuzz_targets

failed=()
for corpus in fuzz/corpus/*/; do
    target=$(basename "$corpus")
    work="$build/fuzz-runs/$target"
    mkdir -p "$work/corpus" "$work/artifacts"
    args=(-max_total_time="$seconds" -timeout=2 -rss_limit_mb=2048 -max_len=65536
          -artifact_prefix="$work/artifacts/" -print_final_stats=1)
    [ -f "fuzz/dict/$target.dict" ] && args+=(-dict="fuzz/dict/$target.dict")
    echo "== $target ($seconds s)"
    if ! "$build/fuzz/fuzz_$target" "${args[@]}" "$work/corpus" "$corpus" >"$work/log" 2>&1; then
        failed+=("$target")
        grep -E "ERROR|SUMMARY|fuzz:|Test unit written" "$work/log" || tail -20 "$work/log"
    fi
    # Executions run and coverage (edges, features) reached.
    echo "   $(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$work/log" | grep -oE '[0-9]+$' || echo 0) runs," \
        "$(grep -E '^#[0-9]+' "$work/log" | grep -oE 'cov: [0-9]+ ft: [0-9]+' | tail -1 || true)"
done

if [ ${#failed[@]} -ne 0 ]; then
    echo "fuzzing found faults in: ${failed[*]} (reproducers under $build/fuzz-runs/<target>/artifacts/)"
    exit 1
fi
echo "fuzzing: no crash or hang in ${seconds} s a target"
