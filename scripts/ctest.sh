#!/usr/bin/env bash
# Runs a build's test suite with ctest, for scripts/test.sh, fuzz.sh and windows.sh:
#
#   scripts/ctest.sh BUILD_DIR JOBS
#
# A run that finds no test fails: a build whose tests are missing must not pass for
# a tested one. ctest shows a program's output only when it fails; after the run, a
# line for each entry tells how many tests its GoogleTest program ran, read from
# the log that ctest keeps of every entry's output. The exit status is ctest's.
set -uo pipefail

[ $# -eq 2 ] || { echo "usage: $0 BUILD_DIR JOBS" >&2; exit 2; }
build_dir=$1
jobs=$2
log=$build_dir/Testing/Temporary/LastTest.log

# A log left by an earlier run must not be read as this one's.
rm -f "$log"
ctest --test-dir "$build_dir" --output-on-failure --no-tests=error --parallel "$jobs"
status=$?

# Each entry's block in the log starts with "N/TOTAL Test: NAME"; its program's
# summary says "[==========] 12 tests from 3 test suites ran." and, when some were,
# "[  SKIPPED ] 2 tests." and "[  FAILED  ] 1 test, listed below:".
if [ -f "$log" ]; then
    tr -d '\r' < "$log" | awk '
        function flush() {
            if (name == "") return
            if (ran == "") line = "no GoogleTest summary in its output"
            else {
                line = ran (ran == 1 ? " test" : " tests")
                if (skipped) line = line ", " skipped " skipped"
                if (failed) line = line ", " failed " failed"
                total += ran
            }
            printf "%d\t  %-24s %s\n", number, name, line
            name = ""
            entries++
        }
        /^[0-9]+\/[0-9]+ Test: / {
            flush()
            number = $1 + 0; name = $3; ran = ""; skipped = 0; failed = 0
        }
        /^\[==========\] [0-9]+ tests? from .* ran\./ { ran = $2 }
        /^\[  SKIPPED \] [0-9]+ tests?[.,]/ { skipped = $4 }
        /^\[  FAILED  \] [0-9]+ tests?, listed below:/ { failed = $4 }
        END {
            flush()
            if (entries == 0) exit
            printf "0\tTests run by each entry:\n"
            printf "%d\t  %-24s %d tests\n", 1e9, "all entries", total
        }' | sort -n | cut -f2-
fi
exit $status
