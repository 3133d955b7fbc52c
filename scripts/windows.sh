#!/usr/bin/env bash
# Builds the Windows program and its tests with MinGW into build-windows/, as a
# Release build: build-windows/NelvorEditor.exe is the program to hand out (it
# needs no DLL but Windows' own), and the tests run on that same build.
#
#   scripts/windows.sh            build only (build-windows/NelvorEditor.exe)
#   scripts/windows.sh --test     then run the test programs under wine
#   scripts/windows.sh --smoke    then start NelvorEditor.exe under wine and check
#                                 that its window comes up, then close it
#   scripts/windows.sh --jobs N   build and test with N jobs (default: all cores,
#                                 or NELVOR_JOBS)
#
# --test and --smoke can be given together. Wine runs inside a virtual X server
# started here, with a wine prefix of its own in build-windows/wine. The exit
# status is non-zero when the build, a test or the smoke start fails.
set -euo pipefail
cd "$(dirname "$0")/.."

run_tests=0
run_smoke=0
jobs=${NELVOR_JOBS:-$(nproc)}
usage() { echo "usage: $0 [--test] [--smoke] [--jobs N]" >&2; exit 2; }
while [ $# -gt 0 ]; do
    case "$1" in
        --test) run_tests=1 ;;
        --smoke) run_smoke=1 ;;
        --jobs) [ $# -ge 2 ] || usage; jobs=$2; shift ;;
        *) usage ;;
    esac
    shift
done

"$PWD/scripts/setup-deps.sh" --windows

build_dir=$PWD/build-windows

NELVOR_JOBS=$jobs bash scripts/windows-deps.sh "$build_dir/deps/prefix"

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/windows/mingw-w64-x86_64.cmake" \
    -DNELVOR_WINDOWS_PREFIX="$build_dir/deps/prefix"
cmake --build "$build_dir" --parallel "$jobs"

if [ $run_tests -eq 0 ] && [ $run_smoke -eq 0 ]; then
    exit 0
fi

#------------------------------------------------------------------------------
# Wine on a virtual X server. Wine needs a display even for programs that show no
# window: messages posted from other threads are lost without one.

wine_dir=/usr/lib/wine
export WINEPREFIX=$build_dir/wine
export WINEARCH=win64
# Wine's own messages stay quiet but for what the programs write to the debug
# output: that is where JUCE reports a failed assertion or a leaked object, and
# ctest fails a test program on those reports.
export WINEDEBUG=-all,warn+seh
# No Mono or Gecko: their download questions would wait for an answer forever.
# No sound driver: the virtual display has no sound card, and the editor finds no
# MIDI ports there either way.
export WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv=d"
# Wine's Direct3D without OpenGL. The framework asks DXGI only for the screens and
# their vertical blanks, which wine answers the same without it. With OpenGL every
# program that opens a window loads Mesa's software renderer, whose exit waits for
# its shader-cache thread, a thread at the lowest priority; wine's server kills a
# process still there half a second after it has left, so on a busy machine a test
# program whose tests had all passed was reported killed.
export WINE_D3D_CONFIG=renderer=no3d
export WINESERVER=$wine_dir/wineserver
wine=$wine_dir/wine64

xvfb_pid=
cleanup() {
    "$WINESERVER" -k 2>/dev/null || true
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
}
trap cleanup EXIT

. "$PWD/scripts/private-xvfb.sh"
start_private_xvfb Xvfb 1600x1200x24
if [ -z "$display" ]; then
    echo "The virtual X server did not start" >&2
    exit 1
fi
export DISPLAY=:$display

# A prefix of the build's own. The virtual display has no window manager: with
# wine drawing its windows' frames itself (Managed=N), closing a window takes a
# fraction of a second instead of twelve.
if [ ! -f "$WINEPREFIX/.nelvor-ready" ]; then
    rm -rf "$WINEPREFIX"
    "$wine" wineboot --init >/dev/null 2>&1
    "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    "$WINESERVER" -w
    touch "$WINEPREFIX/.nelvor-ready"
fi

# Keep one wineserver and wine's desktop process running for the whole run: else
# the first program started brings up wine's services, which hold on to the
# output pipe of whoever started it long after that program has ended.
"$WINESERVER" -p
"$wine" wineboot >/dev/null 2>&1

status=0

if [ $run_tests -eq 1 ]; then
    bash scripts/ctest.sh "$build_dir" "$jobs" || status=1
fi

if [ $run_smoke -eq 1 ]; then
    echo "Smoke start: NelvorEditor.exe under wine"
    "$wine" "$build_dir/tests/nelvor_smoke_start.exe" "$build_dir/NelvorEditor.exe" || status=1
fi

exit $status
