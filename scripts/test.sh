#!/usr/bin/env bash
# Installs what is missing, builds the editor, its tests and benchmarks, and runs the tests.
#
#   scripts/test.sh               Debug build in build/, then the whole test suite
#   scripts/test.sh --sanitize    the same with AddressSanitizer and
#                                 UndefinedBehaviorSanitizer, in build-sanitize/
#   scripts/test.sh --jobs N      build and test with N jobs (default: all cores)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build
sanitize=OFF
jobs=$(nproc)
usage() { echo "usage: $0 [--sanitize] [--jobs N]" >&2; exit 2; }
while [ $# -gt 0 ]; do
    case "$1" in
        --sanitize) build_dir=build-sanitize; sanitize=ON ;;
        --jobs) [ $# -ge 2 ] && [[ "$2" =~ ^[1-9][0-9]*$ ]] || usage; jobs=$2; shift ;;
        *) usage ;;
    esac
    shift
done

"$PWD/scripts/setup-deps.sh"

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNELVOR_SANITIZE=$sanitize
cmake --build "$build_dir" --parallel "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
exec bash scripts/ctest.sh "$build_dir" "$jobs"
