#!/usr/bin/env bash
# The object files the program leaves out whole, as its linker finds them: links zelt-app once more
# as the build links it, with --gc-sections and a map, from the build's own objects. An object of
# the program's libraries that gives the program nothing (its archive member never taken, or every
# section of it dropped) must match a line of scripts/unreached.txt that takes its whole file
# ("<file> *"). The files of the waiting/ folders are outside the program's link: each matches a
# line of its own, and one found in the program's libraries fails the check.
# Usage: scripts/unlinked.sh [--list] [build folder, default build]
#   --list   every object left out with the line that explains it, "<source file>  <- <line>"
set -euo pipefail
project="$(cd "$(dirname "$0")/.." && pwd)"
mode=check
case "${1:-}" in --list) mode=list; shift ;; esac
build="$(cd "${1:-$project/build}" && pwd)"
explained="$project/scripts/unreached.txt"

cmake --build "$build" --target zelt-app >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The program's link as the build runs it, its output and map put aside.
cd "$build"
link="$(ninja -t commands zelt-app | tail -n1)"
link="${link#: && }"
link="${link% && :}"
[[ $link == *" -o zelt-app "* ]] || { echo "unlinked: no link of zelt-app in $build" >&2; exit 1; }
link="${link/ -o zelt-app / -o $work/zelt-app -Wl,--gc-sections -Wl,-Map=$work/map }"
eval "$link" >/dev/null

# The program's libraries as the link names them, and "<member> <archive>" for each of their objects.
mapfile -t archives < <(tr ' ' '\n' <<<"$link" | grep -E '^src/libzelt_[a-z_]+\.a$' | sort -u)
[ ${#archives[@]} -gt 0 ] || { echo "unlinked: the link of zelt-app names none of the program's libraries" >&2; exit 1; }
for archive in "${archives[@]}"; do ar t "$archive" | sed "s|\$| $archive|"; done | sort -u >"$work/members"

# The members that give the program something: an input section of some size in the map's
# allocated output, the unwinding tables aside (they follow whatever their code became).
awk '
    /^Linker script and memory map/ { map = 1; next }
    !map { next }
    /^\.(comment|debug|gnu\.attributes|stab)/ { exit }
    /^[^ ]/ { pending = ""; next }
    /^ [^ ]/ && NF == 1 { pending = $1; next }
    /^ [^ ]/ && NF >= 4 { section = $1; size = $3; file = $4 }
    /^  +0x/ && pending != "" && NF >= 3 { section = pending; size = $2; file = $3; pending = "" }
    file != "" {
        if (size != "0x0" && section !~ /^\.eh_frame/ && match(file, /\.a\([^()]+\)$/))
            print substr(file, RSTART + 3, RLENGTH - 4)
        file = ""
    }
' "$work/map" | sort -u >"$work/kept"
[ -s "$work/kept" ] || { echo "unlinked: the map of zelt-app holds no object of the program's libraries" >&2; exit 1; }

# Each source of src/ by its object's name, "<member> <file>"; two sources of one name in the
# program's libraries would be one member, and the check could not tell which was left out.
(cd "$project" && find src -name '*.cpp' -printf '%f.o %p\n') | sort >"$work/sources"
twice="$(cut -d' ' -f1 "$work/sources" | uniq -d | grep -xFf <(cut -d' ' -f1 "$work/members") || true)"
[ -z "$twice" ] || { echo "unlinked: sources of one name, one object for both: $twice" >&2; exit 1; }

mapfile -t lines < <(grep -E '^[^#][^|]*\| ' "$explained")
waiting() { [[ $1 == */waiting/* ]]; }
# The first line that takes the whole file, of the waiting folders' lines or of the others.
explaining() {
    local file=$1 line pattern
    for line in "${lines[@]}"; do
        pattern="$(sed -E 's/ *\| .*//' <<<"$line")"
        [ "${pattern#* }" = "*" ] || continue
        if waiting "${pattern%% *}"; then waiting "$file" || continue; else waiting "$file" && continue; fi
        # shellcheck disable=SC2053 # the pattern is a glob
        if [[ $file == ${pattern%% *} ]]; then
            echo "$line"
            return
        fi
    done
}

failed=0
: >"$work/listed"
while read -r member archive; do
    file="$(awk -v m="$member" '$1 == m { print $2; exit }' "$work/sources")"
    [ -n "$file" ] || continue
    if waiting "$file"; then
        echo "unlinked: a waiting file in the program's link: $file ($archive)"
        failed=1
        continue
    fi
    grep -qxF "$member" "$work/kept" && continue
    line="$(explaining "$file")"
    if [ -z "$line" ]; then
        echo "unlinked: left out of the program, unexplained: $file"
        failed=1
        continue
    fi
    echo "$file  <- $line" >>"$work/listed"
done <"$work/members"

# Every waiting file says why it waits, and every waiting line names a file.
declare -A used=()
while read -r file; do
    line="$(explaining "$file")"
    if [ -z "$line" ]; then
        echo "unlinked: a waiting file no line explains: $file"
        failed=1
        continue
    fi
    used[$line]=1
    echo "$file  <- $line" >>"$work/listed"
done < <(cd "$project" && find src -path '*/waiting/*.cpp' | sort)
for line in "${lines[@]}"; do
    if waiting "${line%% *}" && [ -z "${used[$line]:-}" ]; then
        echo "unlinked: a waiting line that names no waiting file: $line"
        failed=1
    fi
done

[ $mode = list ] && sort "$work/listed"
[ $failed = 0 ]
