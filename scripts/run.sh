#!/usr/bin/env bash
# Installs what is missing, builds the editor and starts it.
#
#   scripts/run.sh             Release build in build-release/, then the editor
#   scripts/run.sh --jobs N    build with N jobs (default: all cores)
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
usage() { echo "usage: $0 [--jobs N]" >&2; exit 2; }
while [ $# -gt 0 ]; do
    case "$1" in
        --jobs) [ $# -ge 2 ] && [[ "$2" =~ ^[1-9][0-9]*$ ]] || usage; jobs=$2; shift ;;
        *) usage ;;
    esac
    shift
done

"$PWD/scripts/setup-deps.sh"

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DNELVOR_BUILD_TESTS=OFF
cmake --build build-release --parallel "$jobs" --target NelvorEditor
exec ./build-release/NelvorEditor
