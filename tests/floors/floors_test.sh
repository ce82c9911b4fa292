#!/usr/bin/env bash
# The floor checks catch what they are there for: an include of a higher floor planted in a lower
# one, in either form, a header of Qt Widgets below the windows, and a call from an object of a lower floor into one of a higher floor; the
# source tree as it is and a call downwards pass.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "floors: $*" >&2; exit 1; }

mkdir -p "$work/tree/scripts"
cp -r "$here/src" "$work/tree/"
cp "$here/scripts/check-layers.sh" "$work/tree/scripts/"
"$work/tree/scripts/check-layers.sh" >"$work/out" || fail "the source tree is refused: $(cat "$work/out")"
for planted in '#include <writer/DocColumns.h>' '#include "writer/DocColumns.h"' '#  include <ui/frmMain.h>' \
    '#include <QLabel>' '#include <QtWidgets/QWidget>'; do
    cp "$here/src/core/clsCRC.h" "$work/tree/src/core/clsCRC.h"
    echo "$planted" >>"$work/tree/src/core/clsCRC.h"
    ! "$work/tree/scripts/check-layers.sh" >"$work/out" || fail "passed: $planted"
    grep -q '^src/core/clsCRC.h:[0-9]*: ' "$work/out" || fail "not named: $planted: $(cat "$work/out")"
done

mkdir -p "$work/objects/core" "$work/objects/ui"
cxx=${CXX:-c++}
echo 'void frmShow(); void coreWork() { frmShow(); }' >"$work/core.cpp"
echo 'void frmShow() {} void coreWork(); void uiWork() { coreWork(); }' >"$work/ui.cpp"
"$cxx" -c "$work/core.cpp" -o "$work/objects/core/core.o"
"$cxx" -c "$work/ui.cpp" -o "$work/objects/ui/ui.o"
! "$here/scripts/check-symbols.sh" "$work/objects" >"$work/out" || fail "an upward call passed"
grep -q 'core/core.o uses frmShow' "$work/out" || fail "the upward call is not named: $(cat "$work/out")"
echo 'void coreWork() {}' >"$work/core.cpp"
"$cxx" -c "$work/core.cpp" -o "$work/objects/core/core.o"
"$here/scripts/check-symbols.sh" "$work/objects" >"$work/out" || fail "a downward call is refused: $(cat "$work/out")"
