#!/usr/bin/env bash
# The globals of other modules that the document generation names, one a line with its kind:
# "setting" (a field of the settings record), "hook" (a callable a window or the command line
# registers), "service" (an object the start-up makes) or "state" (the loaded design and the run,
# named directly or read through a call of the modules that hold the loaded design).
# The generation is src/writer unless folders are given. Prints the list and the counts per kind.
set -euo pipefail
cd "$(dirname "$0")/../src"
readers=("${@:-writer}")

# Every namespace-level inline variable outside the readers: namespace, name, header, type.
find . -name '*.h' | sort | while read -r header; do
    awk -v header="${header#./}" '
        /^[[:space:]]*namespace[[:space:]]+[A-Za-z_:]+[[:space:]]*\{/ {
            name = $0; sub(/^[[:space:]]*namespace[[:space:]]+/, "", name); sub(/[[:space:]]*\{.*/, "", name)
            stack[++depth] = name; next
        }
        /^\}[[:space:]]*\/\/[[:space:]]*namespace/ { if (depth > 0) depth--; next }
        /^\/\/ ---- / { settings = index($0, "Settings record") > 0 }
        depth > 0 && /^[[:space:]]*inline[[:space:]]/ && !/inline[[:space:]]+(constexpr|const)[[:space:]]/ {
            line = $0; sub(/[[:space:]]*(=|;|\{|\/\/).*$/, "", line)
            if (line ~ /\)$/ || line ~ /[(]$/) next
            n = split(line, words, /[[:space:]]+/); name = words[n]
            if (name !~ /^[A-Za-z_][A-Za-z0-9_]*$/) next
            ns = stack[1]; for (i = 2; i <= depth; i++) ns = ns "::" stack[i]
            kind = settings ? "setting" : line ~ /std::function|Caption[[:space:]]/ ? "hook" : \
                   line ~ /unique_ptr|Application[[:space:]]|clsFunc[[:space:]]|clsRefDes[[:space:]]/ ? "service" : "state"
            print ns "::" name "\t" kind "\t" header
        }' "$header"
done >/tmp/generation-globals.$$
trap 'rm -f /tmp/generation-globals.$$' EXIT

{
    while IFS=$'\t' read -r global kind header; do
        # A global of the generation's own is named without its namespace there too.
        pattern=$global
        for r in "${readers[@]}"; do case "$header" in "$r"/*) pattern=${global##*::} ;; esac; done
        grep -rqE "(^|[^A-Za-z0-9_:])${pattern}([^A-Za-z0-9_]|$)" "${readers[@]}" &&
            printf '%s\t%s\t%s\n' "$kind" "$global" "$header"
    done </tmp/generation-globals.$$
    # The loaded design read through a function of the modules that hold it (its source's row, its
    # file, whether it has components): "state" as well, named by the call.
    for module in DesignState DesignSources; do
        # None found is an answer too, not a failure of the pipe.
        { grep -rhoE "(^|[^A-Za-z0-9_:])${module}::[A-Za-z_][A-Za-z0-9_]*\(" "${readers[@]}" || true; } |
            sed -E 's/^[^A-Za-z]+//; s/\($/()/' | while read -r call; do
            printf 'state\t%s\timport/%s.h\n' "$call" "$module"
        done
    done
} | sort -u | tee /tmp/generation-globals.$$.out
echo "---"
cut -f1 /tmp/generation-globals.$$.out | sort | uniq -c
echo "$(wc -l </tmp/generation-globals.$$.out) in all"
rm -f /tmp/generation-globals.$$.out
