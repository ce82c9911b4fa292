#!/usr/bin/env bash
# The mutable globals the document generation reads, as the compiled code shows them: starting at
# the generation's entry points, follows every function they call and every object whose virtual
# functions they may call (by the symbols of the object files of a build folder, as
# scripts/check-symbols.sh reads them), and names each global of the program's headers that a
# function reached reads or writes, with one function that does. A global is mutable when a header
# declares it `inline` at namespace level and not const. Each global found must be listed in
# scripts/generation-globals.txt with its kind and why; one not listed fails the check, and so does
# a line that lists a global the generation no longer names.
# Usage: scripts/generation-globals.sh [--why NAME] [build folder, default build]
#   --why NAME  the calls from an entry point down to the function or global whose name starts so
set -euo pipefail
project="$(cd "$(dirname "$0")/.." && pwd)"
why=
[ "${1:-}" = --why ] && { why=$2; shift 2; }
root=${1:-$project/build}
[ -d "$root/src" ] || { echo "generation-globals: no folder $root/src" >&2; exit 1; }

# Where a generation starts: the document kinds, the card set, the Windchill sheet.
entries='WorkWithEX::DocumentFill(|WorkWithKR::CardsToExcel(|WorkWithEX::WindchillImportSheet('
# What the generation may name and why: scripts/generation-globals.txt.
listed="$project/scripts/generation-globals.txt"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Every namespace-level inline variable that is not const: its full name and its header.
(cd "$project/src" && find . -name '*.h' -not -path '*/waiting/*' | sort) | while read -r header; do
    awk -v header="${header#./}" '
        /^[[:space:]]*namespace[[:space:]]+[A-Za-z_:]+[[:space:]]*\{/ {
            name = $0; sub(/^[[:space:]]*namespace[[:space:]]+/, "", name); sub(/[[:space:]]*\{.*/, "", name)
            stack[++depth] = name; next
        }
        /^\}[[:space:]]*\/\/[[:space:]]*namespace/ { if (depth > 0) depth--; next }
        depth > 0 && /^[[:space:]]*inline[[:space:]]/ && !/inline[[:space:]]+(constexpr|const)[[:space:]]/ {
            line = $0; sub(/[[:space:]]*(=|;|\{|\/\/).*$/, "", line)
            if (line ~ /\)$/ || line ~ /[(]$/) next
            n = split(line, words, /[[:space:]]+/); name = words[n]
            if (name !~ /^[A-Za-z_][A-Za-z0-9_]*$/) next
            ns = stack[1]; for (i = 2; i <= depth; i++) ns = ns "::" stack[i]
            print ns "::" name "\t" header
        }' "$project/src/$header"
done >"$work/globals"

# The program's objects, not the tests', benches' or tools'.
find "$root/src" -name '*.o' -path '*/zelt_*.dir/*' -not -path '*/zelt_make*' | sort >"$work/objects"
[ -s "$work/objects" ] || { echo "generation-globals: no object file under $root/src" >&2; exit 1; }

# The edges "<from> <to>" of every object: a function to what its code names (a call, a jump, a
# variable, a vtable), and a vtable or other data object to what its relocations name. A symbol
# local to its object is named "<object>|<symbol>", so that two objects' static functions of the
# same name stay apart.
while read -r object; do
    {
        echo "#locals"
        nm --defined-only "$object" 2>/dev/null | awk '$2 ~ /^[a-z]$/ { print $3 }'
        echo "#data"
        objdump -t "$object" | awk '$3 == "O" && $4 !~ /^\.text/ { print $4, $1, $5, $6 }'
        echo "#code"
        objdump -dr --no-show-raw-insn "$object"
        echo "#relocations"
        objdump -r "$object"
    } | awk -v object="$object" '
        function hex(text,   value, i) {
            value = 0
            for (i = 1; i <= length(text); i++) value = value * 16 + index("0123456789abcdef", substr(text, i, 1)) - 1
            return value
        }
        function node(symbol) {
            sub(/[+-]0x[0-9a-f]+$/, "", symbol)
            # A section symbol names the function or object of its section (-ffunction-sections).
            if (symbol ~ /^\./) {
                if (!sub(/^\.(text|data|bss|rodata|tbss|tdata)(\.(unlikely|startup|hot|exit|rel|ro|local))*\./, "", symbol))
                    return ""
            }
            return symbol in local ? object "|" symbol : symbol
        }
        function edge(to) { to = node(to); if (to != "" && to != from) print from, to }
        /^#/ { part = $0; next }
        part == "#locals" { local[$1] = 1; next }
        part == "#data" { nd++; dsection[nd] = $1; dstart[nd] = hex($2); dsize[nd] = hex($3); dname[nd] = $4; next }
        part == "#code" {
            if ($0 ~ /^[0-9a-f]+ <.+>:$/) { label = $2; sub(/^</, "", label); sub(/>:$/, "", label); from = node(label); next }
            if (from == "") next
            if ($0 ~ /^[ \t]+[0-9a-f]+: R_[A-Z0-9_]+[ \t]/) { edge($3); next }
            # A call or jump the assembler resolved inside the object names its target only here.
            if ($0 ~ /[ \t](call|jmp|j[a-z]+)[ \t]+[0-9a-f]+ <[^>+]+>$/) {
                target = $NF; sub(/^</, "", target); sub(/>$/, "", target); edge(target)
            }
            next
        }
        part == "#relocations" {
            if ($0 ~ /^RELOCATION RECORDS FOR \[.+\]:$/) { section = $4; sub(/^\[/, "", section); sub(/\]:$/, "", section); next }
            if (section ~ /^\.(text|debug|eh_frame|note|comment)/ || $1 !~ /^[0-9a-f]+$/ || NF < 3) next
            offset = hex($1)
            for (i = 1; i <= nd; i++)
                if (dsection[i] == section && offset >= dstart[i] && offset < dstart[i] + dsize[i]) {
                    from = node(dname[i]); edge($3)
                    break
                }
        }'
done <"$work/objects" | sort -u >"$work/edges"

# The functions reached from the entry points, each with the function it was first reached from.
nm --defined-only $(cat "$work/objects") 2>/dev/null | awk 'NF == 3 { print $3 }' | sort -u >"$work/symbols"
paste "$work/symbols" <(c++filt <"$work/symbols") | awk -F'\t' -v entries="$entries" '
    BEGIN { n = split(entries, list, "|") }
    { for (i = 1; i <= n; i++) if (index($2, list[i]) == 1) print $1 }' >"$work/roots"
[ -s "$work/roots" ] || { echo "generation-globals: no entry point in $root" >&2; exit 1; }

awk 'FILENAME == ARGV[1] { queue[++tail] = $1; by[$1] = "(entry)"; next }
     { out[$1] = out[$1] " " $2 }
     END {
         for (head = 1; head <= tail; head++) {
             n = split(out[queue[head]], following, " ")
             for (i = 1; i <= n; i++)
                 if (!(following[i] in by)) { by[following[i]] = queue[head]; queue[++tail] = following[i] }
         }
         for (s in by) printf "%s\t%s\n", s, by[s]
     }' "$work/roots" "$work/edges" | sed 's/[^\t]*|//g' | c++filt >"$work/reached"

if [ -n "$why" ]; then
    awk -F'\t' -v why="$why" '{ by[$1] = $2 } index($1, why) == 1 && !start { start = $1 }
        END { if (!start) exit 1; for (s = start; s != "(entry)"; s = by[s]) print s }' "$work/reached" ||
        { echo "generation-globals: the generation does not reach $why" >&2; exit 1; }
    exit 0
fi

# Each global reached, its kind as listed and one function that names it:
# "<kind>\t<global>\t<header>\t<reader>"; "unlisted" for a global no line lists.
awk -F'\t' '
    FILENAME == ARGV[1] { if ($0 !~ /^#/ && NF) { split($0, w, " "); kind[w[2]] = w[1] } next }
    FILENAME == ARGV[2] { header[$1] = $2; next }
    $1 in header { printf "%s\t%s\t%s\t%s\n", ($1 in kind ? kind[$1] : "unlisted"), $1, header[$1], $2 }
' "$listed" "$work/globals" "$work/reached" | sort -t$'\t' -k2,2 -k1,1 | sort -u -t$'\t' -k2,2 >"$work/found"

cat "$work/found"
echo "---"
cut -f1 "$work/found" | sort | uniq -c
status=0
if grep -q '^unlisted' "$work/found"; then
    echo "generation-globals: the generation names a global $listed does not list" >&2
    status=1
fi
stale="$(grep -vE '^(#|$)' "$listed" | awk '{ print $2 }' | sort | comm -23 - <(cut -f2 "$work/found" | sort))"
if [ -n "$stale" ]; then
    echo "generation-globals: listed but no longer named by the generation:" $stale >&2
    status=1
fi
exit $status
