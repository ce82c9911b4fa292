#!/usr/bin/env bash
# Installs the Debian packages that building and running Зельт need; with --test also what only
# the tests need. Quiet and quick when everything is already there.
set -euo pipefail

packages=(
    g++ cmake ninja-build
    qt6-base-dev libqt6sql6-sqlite libsqlite3-dev
    libzip-dev zlib1g-dev
    # The benchmarks' reference workbook writer.
    libxlsxwriter-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    ccache
    fonts-liberation2 fonts-liberation fonts-crosextra-carlito libfontconfig-dev
    qt6-translations-l10n
)

# The spreadsheet program that prints the documents (either build of it will do) and the PDF tools.
[ "${1:-}" = --test ] && packages+=("libreoffice-calc-nogui|libreoffice-calc" poppler-utils)
# A real X server with a window manager, for the windows' layout test as a user sees them.
[ "${1:-}" = --test ] && packages+=(xvfb openbox libxcb1-dev)
# The README's Makefile of the examples, which CI runs as written.
[ "${1:-}" = --test ] && packages+=(make)
# Real KiCad projects no one here wrote, which the KiCad reader's tests load.
[ "${1:-}" = --test ] && packages+=(kicad-demos)
# An independent reader of compound files, which checks the ones the program writes.
[ "${1:-}" = --test ] && packages+=(python3-olefile)
# The fuzz targets and the sanitizer suite: clang and its libFuzzer runtime.
[ "${1:-}" = --test ] && packages+=(clang libclang-rt-dev)

missing=()
for entry in "${packages[@]}"; do
    found=
    for p in ${entry//|/ }; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' && found=1
    done
    [ -n "$found" ] || missing+=("${entry%%|*}")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
