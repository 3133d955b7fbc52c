#!/usr/bin/env bash
# The Windows program: MinGW cross-build in Release, the test programs under wine
# on a virtual display, then the smoke start of NelvorEditor.exe.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec bash scripts/windows.sh --test --smoke
