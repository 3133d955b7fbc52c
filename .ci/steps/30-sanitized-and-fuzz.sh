#!/usr/bin/env bash
# The clang build with AddressSanitizer and UndefinedBehaviorSanitizer: the whole
# test suite sanitized, then every fuzz target's regression run over its seeds.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec bash scripts/fuzz.sh
