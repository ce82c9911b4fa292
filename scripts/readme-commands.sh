#!/usr/bin/env bash
# Runs every command of the README's command-line section as written, from a scratch copy of the
# project's examples with the built program as build/zelt, and examples/Makefile twice: the second
# run must find everything up to date. Usage: scripts/readme-commands.sh [build folder]
set -euo pipefail
project="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$project/build}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$project/examples" "$work/"
ln -s "$build" "$work/build"
cd "$work"
# No display: what a pipeline has.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
commands="$(sed -n '/^## Из командной строки/,/^## /p' "$project/README.md" | sed -n 's/^    \(build\/zelt .*\|make .*\)$/\1/p')"
[ -n "$commands" ] || { echo "readme-commands: no command found in README.md" >&2; exit 1; }
while IFS= read -r command; do
    echo "readme-commands: $command"
    bash -c "$command" >/dev/null
done <<<"$commands"
if ! make -q -f examples/Makefile; then
    echo "readme-commands: examples/Makefile is not up to date after its run" >&2
    exit 1
fi
echo "readme-commands: every command ran"
