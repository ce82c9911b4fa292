#!/usr/bin/env bash
# The functions of src/ that nothing in the program reaches, as the linker finds them: links zelt
# with every member of its libraries, each function in a section of its own and nothing inlined
# (-O0), in a build folder of its own, and takes the sections the linker drops as unused. Each
# function must match a line of scripts/unreached.txt, which says what waits there and why; a
# function no line explains fails the check, and so does a line that explains nothing or takes a
# whole folder.
# Usage: scripts/unreached.sh [--list | --count] [build folder, default build-unreached]
#   --list   every unreached function, "<file>:<line> <lines> <function>  <- <pattern>"
#   --count  the number of unreached functions and of their lines, per explanation and in all
set -euo pipefail
project="$(cd "$(dirname "$0")/.." && pwd)"
mode=check
case "${1:-}" in --list | --count) mode=${1#--}; shift ;; esac
build="${1:-$project/build-unreached}"
explained="$project/scripts/unreached.txt"

cmake -S "$project" -B "$build" -G Ninja -DZELT_UNREACHED=ON -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_CXX_FLAGS=-g1 -DCMAKE_C_FLAGS=-g1 >/dev/null
# The link runs each time: its messages are the list.
rm -f "$build/src/zelt_unreached"
link="$(cmake --build "$build" --target zelt_unreached 2>&1)" || { echo "$link" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# "<object> <symbol>" per dropped function: the section .text.<symbol> of <object>.
sed -nE "s/.*removing unused section '\.text\.([^']+)' in file '[^']*\(([^()]+)\)'.*/\2 \1/p" <<<"$link" |
    sort -u >"$work/dropped"
[ -s "$work/dropped" ] || { echo "unreached: the link of $build/src/zelt_unreached listed no section" >&2; exit 1; }

# "<object> <symbol> <source>:<line>" of every function the program's objects define.
find "$build/src" -name '*.o' -path '*/zelt_*.dir/*' -print0 |
    xargs -0 nm -A -l --defined-only 2>/dev/null |
    awk '$2 ~ /^[TtWw]$/ && NF >= 4 { sub(/:[0-9a-f]+$/, "", $1); n = split($1, p, "/"); print p[n], $3, $4 }' |
    sort -u >"$work/defined"

# The dropped functions with a source in src/ of this checkout, the source's path taken from its
# last "/src/" (the objects may come from another checkout through the compiler cache), one line
# each as "<file> <line> <symbol>".
join -j1 <(awk '{ print $1 "|" $2 }' "$work/dropped" | sort) \
    <(awk '{ print $1 "|" $2, $3 }' "$work/defined" | sort) |
    awk -v project="$project" '{
        split($1, key, "|"); where = $2
        line = where; sub(/.*:/, "", line); file = where; sub(/:[0-9]+$/, "", file)
        if (!match(file, /\/src\/.*/)) next
        file = substr(file, RSTART + 1)
        if (file ~ /_autogen\//) next
        print file, line, key[2]
    }' | while read -r file line symbol; do
        [ -f "$project/$file" ] && echo "$file $line $symbol"
    done | sort -u | sort -k1,1 -k2,2n >"$work/found"

# The lines of each function: from its first line to the brace that closes its body.
awk -v project="$project" '
    function extent(file, first,   text, n, depth, opened, i, c, next2, quote, comment) {
        n = 0; depth = 0; opened = 0; comment = 0
        while ((getline text < (project "/" file)) > 0) {
            if (++n < first) continue
            quote = ""
            for (i = 1; i <= length(text); i++) {
                c = substr(text, i, 1); next2 = substr(text, i, 2)
                if (comment) { if (next2 == "*/") { comment = 0; i++ } continue }
                if (quote != "") { if (c == "\\") i++; else if (c == quote) quote = ""; continue }
                if (next2 == "//") break
                if (next2 == "/*") { comment = 1; i++; continue }
                if (c == "\"" || c == "'\''") { quote = c; continue }
                if (c == "{") { depth++; opened = 1 }
                if (c == "}" && --depth == 0 && opened) { close(project "/" file); return n - first + 1 }
            }
        }
        close(project "/" file)
        return 1
    }
    { print $1 ":" $2, extent($1, $2), $3 }
' "$work/found" >"$work/measured"

# Each function with the first explanation whose pattern its "<file> <function>" matches.
demangled="$(cut -d' ' -f3 "$work/measured" | c++filt)"
paste -d' ' <(cut -d' ' -f1,2 "$work/measured") <(echo "$demangled") >"$work/named"
mapfile -t patterns < <(sed -nE 's/^([^#][^|]*)\| .*/\1/p' "$explained" | sed -E 's/ +$//')
# A line names its files: one that takes a whole folder would let whatever lands there pass unread.
for pattern in "${patterns[@]}"; do
    case "${pattern%% *}" in */\*) echo "unreached: a whole folder explained at once: $pattern"; exit 1 ;; esac
done
# The waiting folders' lines explain files outside the program's link (scripts/unlinked.sh reads
# them): a function of one of those files found here is unexplained.
mapfile -t patterns < <(for pattern in "${patterns[@]}"; do [[ ${pattern%% *} == */waiting/* ]] || echo "$pattern"; done)
declare -A used=()
: >"$work/listed"
: >"$work/counted"
unexplained=0
while read -r where lines name; do
    key="${where%:*} $name"
    match=""
    for pattern in "${patterns[@]}"; do
        # shellcheck disable=SC2053 # the pattern is a glob
        if [[ $key == $pattern ]]; then match=$pattern; break; fi
    done
    if [ -z "$match" ]; then
        echo "unreached: unexplained: $where $name"
        unexplained=1
        continue
    fi
    used[$match]=1
    echo "$where $lines $name  <- $match" >>"$work/listed"
    echo "$match	${where%:*}	${where##*:}	$lines" >>"$work/counted"
done <"$work/named"

stale=0
for pattern in "${patterns[@]}"; do
    [ -n "${used[$pattern]:-}" ] || { echo "unreached: explains nothing: $pattern"; stale=1; }
done

case $mode in
list) cat "$work/listed" ;;
count)
    # A line counts once, for the first function that holds it: a lambda lies inside its function.
    sort -t'	' -k2,2 -k3,3n "$work/counted" | awk -F'\t' '
        { n[$1]++; N++; for (i = $3; i < $3 + $4; i++) if (!(($2, i) in seen)) { seen[$2, i] = 1; l[$1]++; L++ } }
        END { for (p in n) printf "%5d functions %6d lines  %s\n", n[p], l[p], p
              printf "%5d functions %6d lines  in all\n", N, L }' | sort -k1,1nr
    ;;
esac
[ $unexplained = 0 ] && [ $stale = 0 ]
