#!/usr/bin/env bash
# Installs what is missing, builds the editor and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

"$PWD/scripts/setup-deps.sh"

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DNELVOR_BUILD_TESTS=OFF
cmake --build build-release --parallel "$(nproc)" --target NelvorEditor
exec ./build-release/NelvorEditor "$@"
