#!/usr/bin/env bash
# The floor checks catch what they are there for: an include of a higher floor planted in a lower
# one, in either form, a header of Qt Widgets below the windows, a call from an object of a lower
# floor into one of a higher floor, and a Qt Widgets class used by an object below the windows
# without its header; the source tree as it is, a call downwards and the same class used by a
# window pass.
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

# A label set by the writer, its class declared by hand where no header of Qt Widgets is included.
label='class QString; class QLabel { public: void setText(const QString&); };
void setCaption(QLabel* label, const QString& text) { label->setText(text); }'
rm -rf "$work/objects"
mkdir -p "$work/objects/writer" "$work/objects/ui" "$work/objects/platform/dialogs"
echo "$label" >"$work/label.cpp"
"$cxx" -c "$work/label.cpp" -o "$work/objects/writer/label.o"
! "$here/scripts/check-symbols.sh" "$work/objects" >"$work/out" || fail "a label in the writer passed"
grep -q 'writer/label.o uses QLabel::setText(QString const&) of Qt Widgets' "$work/out" ||
    fail "the label in the writer is not named: $(cat "$work/out")"
mv "$work/objects/writer/label.o" "$work/objects/ui/label.o"
cp "$work/objects/ui/label.o" "$work/objects/platform/dialogs/label.o"
"$here/scripts/check-symbols.sh" "$work/objects" >"$work/out" || fail "a label in the windows is refused: $(cat "$work/out")"
