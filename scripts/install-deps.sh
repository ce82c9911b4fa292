#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Зельт need.
# Quiet and quick when everything is already there.
set -euo pipefail

packages=(
    g++ cmake ninja-build
    qt6-base-dev libqt6sql6-sqlite libsqlite3-dev
    libxlsxwriter-dev libzip-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    ccache
    fonts-liberation2 fonts-crosextra-carlito
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
