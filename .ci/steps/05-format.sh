#!/usr/bin/env bash
# The code's layout: every C++ file follows .clang-format (scripts/format.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
exec bash scripts/format.sh --check
