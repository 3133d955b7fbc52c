#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing the editor need.
# With --windows, also those that cross-build the Windows program and run it under
# wine; with --fuzz, those of the clang build with sanitizers and fuzz targets; with
# --format, the clang-format that scripts/format.sh formats and checks the code with.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config ccache lld
    juce-modules-source
    libasound2-dev libfreetype-dev libfontconfig1-dev libx11-dev libxext-dev
    libxinerama-dev libxrandr-dev libxcursor-dev libpng-dev libjpeg-dev zlib1g-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth fonts-dejavu-core fonts-mplus fonts-liberation2
)

for arg in "$@"; do
    case "$arg" in
        --windows) packages+=(g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev googletest wine64 wine) ;;
        --fuzz) packages+=(clang libclang-rt-dev) ;;
        --format) packages+=(clang-format-14) ;;
        *) echo "usage: $0 [--windows] [--fuzz] [--format]" >&2; exit 2 ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update -q
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
