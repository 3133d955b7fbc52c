#!/usr/bin/env bash
# Installs what is missing, builds the editor, its tests and benchmarks, and runs the tests.
# Pass --sanitize to build and test with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

"$PWD/scripts/setup-deps.sh"

build_dir=build
sanitize=OFF
if [ "${1:-}" = "--sanitize" ]; then
    build_dir=build-sanitize
    sanitize=ON
fi

jobs=$(nproc)
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNELVOR_SANITIZE=$sanitize
cmake --build "$build_dir" --parallel "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build_dir" --output-on-failure --no-tests=error --parallel "$jobs"
