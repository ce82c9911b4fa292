#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and runs each for the given seconds (default
# 60), as many at once as there are cores, on its seed corpus in fuzz/corpus/<target>/, with its
# dictionary when there is one. A crash or a hang prints the reproducer's path and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build-fuzz
export ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen ZELT_NO_OPEN=1

cmake -S . -B "$build" -G Ninja -DZELT_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" --target fuzz_targets

# One target per core at a time; each writes its own log, read back in corpus order.
fuzz_target() {
    local target=$1 work="$build/fuzz-runs/$1"
    mkdir -p "$work/corpus" "$work/artifacts"
    rm -f "$work/status"
    # A hang is an input that runs ten times the slowest seed under the sanitizers on a loaded
    # two-core machine (the page painter's seed took 3.3 s there), not a busy machine's slow input.
    local args=(-max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -max_len=65536
                -artifact_prefix="$work/artifacts/" -print_final_stats=1)
    [ -f "fuzz/dict/$target.dict" ] && args+=(-dict="fuzz/dict/$target.dict")
    local status=0
    "$build/fuzz/fuzz_$target" "${args[@]}" "$work/corpus" "fuzz/corpus/$target/" >"$work/log" 2>&1 || status=$?
    echo "$status" >"$work/status"
}

targets=()
for corpus in fuzz/corpus/*/; do
    targets+=("$(basename "$corpus")")
done
for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do
        wait -n || true
    done
    fuzz_target "$target" &
done
wait

failed=()
for target in "${targets[@]}"; do
    work="$build/fuzz-runs/$target"
    echo "== $target ($seconds s)"
    if [ "$(cat "$work/status" 2>/dev/null)" != 0 ]; then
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
