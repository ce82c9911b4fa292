#!/usr/bin/env bash
# The generation's globals check follows the calls: a global read two calls below the entry point
# fails it until its list names it, and a listed global no function reaches any more fails it too.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "generation-globals: $*" >&2; exit 1; }

mkdir -p "$work/tree/scripts" "$work/tree/src/core" "$work/build/src/CMakeFiles/zelt_app.dir/writer"
cp "$here/scripts/generation-globals.sh" "$work/tree/scripts/"
cat >"$work/tree/src/core/Start.h" <<'HEADER'
#pragma once
namespace Start {
inline bool Spaced = false;
inline const int kFixed = 1;
} // namespace Start
HEADER
object="$work/build/src/CMakeFiles/zelt_app.dir/writer/fill.o"
compile() {
    printf '%s\n' '#include "core/Start.h"' "namespace Helpers { int spaced(int x) { return $1; } }" \
        'namespace WorkWithEX { int DocumentFill(int x) { return Helpers::spaced(x) + Start::kFixed; } }' \
        >"$work/fill.cpp"
    "${CXX:-c++}" -O0 -c -I"$work/tree/src" "$work/fill.cpp" -o "$object"
}
check() { "$work/tree/scripts/generation-globals.sh" "$work/build" >"$work/out" 2>&1; }

compile 'Start::Spaced ? x + 1 : x'
: >"$work/tree/scripts/generation-globals.txt"
! check || fail "an unlisted read passed: $(cat "$work/out")"
grep -q $'^unlisted\tStart::Spaced\tcore/Start.h\tHelpers::spaced(int)' "$work/out" ||
    fail "the read is not named with its reader: $(cat "$work/out")"
grep -q 'kFixed' "$work/out" && fail "a constant is named: $(cat "$work/out")"

echo 'service Start::Spaced  read on purpose' >"$work/tree/scripts/generation-globals.txt"
check || fail "a listed read is refused: $(cat "$work/out")"

compile 'x'
! check || fail "a listed global nothing reads passed: $(cat "$work/out")"
grep -q 'no longer named by the generation: Start::Spaced' "$work/out" || fail "the stale line is not named: $(cat "$work/out")"
