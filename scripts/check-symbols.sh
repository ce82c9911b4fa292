#!/usr/bin/env bash
# The layers of src/ as the linker sees them: an object file of a floor uses no symbol that only
# objects of a floor above it define (a call, a variable, a vtable), whatever its includes say, and
# only the windows' objects use a symbol of Qt Widgets (a header reaches a source by more ways than
# its includes). Reads every object file under the given build folder (default: build) with nm; the
# floor of an object is the first folder of its path named after a floor. Prints each offending use
# and exits 1; exits 0 when there is none.
set -euo pipefail
root=${1:-build}
[ -d "$root" ] || { echo "check-symbols: no folder $root" >&2; exit 1; }

# The floors as scripts/check-layers.sh orders them, from the ground up, and its windows' folders.
floors='platform core model db import writer cards ui|tools app'
windows='ui app platform/dialogs'

qtLibraries=$(qtpaths6 --query QT_INSTALL_LIBS 2>/dev/null || true)
widgets=$(ls "$qtLibraries"/libQt6Widgets.so.6 2>/dev/null || ldconfig -p 2>/dev/null | awk '/libQt6Widgets\.so\.6 / { print $NF; exit }')
[ -f "$widgets" ] || { echo "check-symbols: the library of Qt Widgets is not found" >&2; exit 1; }

# Paths inside the build folder, so that the folders above it name no floor.
cd "$root"
[ -n "$(find . -name '*.o' -print -quit)" ] ||
    { echo "check-symbols: no object file under $root" >&2; exit 1; }

# "WIDGETS <symbol>" per symbol Qt Widgets defines, then one line per symbol of each object,
# "<object>: <symbol> <kind> ...": kind U is a use.
{
    nm -D -P --defined-only "$widgets" | awk '{ sub(/@.*/, "", $1); print "WIDGETS", $1 }'
    find . -name '*.o' -not -path '*/fuzz/*' -not -path '*/tests/*' -not -path '*/bench/*' -print0 |
        xargs -0 nm -A -P 2>/dev/null
} | awk -v floors="$floors" -v windows="$windows" '
    BEGIN {
        n = split(floors, level, " ")
        for (i = 1; i <= n; i++) {
            m = split(level[i], names, "|")
            for (j = 1; j <= m; j++) floorOf[names[j]] = i
        }
        n = split(windows, names, " ")
        for (i = 1; i <= n; i++) windowsFolder[names[i]] = 1
    }
    # The floor of an object: the first folder of its path that names one; 0 for none. The object
    # is a window when that folder, alone or with the next, is one of the windows folders.
    function floor(path,   parts, k, i) {
        if (path in known) return known[path]
        k = split(path, parts, "/")
        for (i = 1; i < k; i++) if (parts[i] in floorOf) {
            isWindow[path] = parts[i] in windowsFolder || (parts[i] "/" parts[i + 1]) in windowsFolder
            return known[path] = floorOf[parts[i]]
        }
        return known[path] = 0
    }
    $1 == "WIDGETS" { widgets[$2] = 1; next }
    {
        object = substr($1, 1, length($1) - 1)
        f = floor(object)
        if (f == 0) next
        if ($3 == "U" && $2 in widgets && !isWindow[object]) {
            printf "%s uses %s of Qt Widgets, which only the windows\047 folders (%s) use\n", object, $2, windows
            bad = 1
        }
        if ($3 == "U") { uses[++count] = object SUBSEP $2; usedFloor[count] = f; next }
        if (!($2 in lowest) || f < lowest[$2]) { lowest[$2] = f; definer[$2] = object }
    }
    END {
        for (i = 1; i <= count; i++) {
            split(uses[i], pair, SUBSEP)
            symbol = pair[2]
            if (!(symbol in lowest) || lowest[symbol] <= usedFloor[i]) continue
            printf "%s uses %s, defined above it in %s\n", pair[1], symbol, definer[symbol]
            bad = 1
        }
        exit bad
    }
' | { command -v c++filt >/dev/null && c++filt || cat; }
