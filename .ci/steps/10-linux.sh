#!/usr/bin/env bash
# The Linux program: build, then the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec bash scripts/test.sh
