#!/usr/bin/env bash
# Builds the test suite with clang under AddressSanitizer and UndefinedBehaviorSanitizer in
# build-fuzz/ (the folder the fuzz targets share, so their build serves both) and runs it; a
# finding fails the test that met it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-fuzz
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 QT_QPA_PLATFORM=offscreen ZELT_NO_OPEN=1

cmake -S . -B "$build" -G Ninja -DZELT_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j4
