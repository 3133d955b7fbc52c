#!/usr/bin/env bash
# Formats the project's C++ files (those git tracks) with the style in .clang-format.
#
#   scripts/format.sh           formats them in place
#   scripts/format.sh --check   changes nothing: lists the files that differ from the
#                               style, and fails when any does
#
# It takes clang-format 14 whatever else is installed: another version lays some
# code out otherwise, and the check would fail on a tree that this one formatted.
# The tables in resources/ are left out: their values are laid out by hand in rows,
# and clang-format would put each value on a line of its own.
set -euo pipefail
cd "$(dirname "$0")/.."

check=no
usage() { echo "usage: $0 [--check]" >&2; exit 2; }
while [ $# -gt 0 ]; do
    case "$1" in
        --check) check=yes ;;
        *) usage ;;
    esac
    shift
done

"$PWD/scripts/setup-deps.sh" --format
clang_format=clang-format-14

mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h' ':!:resources/')

if [ "$check" = no ]; then
    "$clang_format" --style=file -i "${files[@]}"
    exit 0
fi

# clang-format reports the first place in each file that differs.
if report=$("$clang_format" --style=file --dry-run -Werror --ferror-limit=1 "${files[@]}" 2>&1); then
    echo "All ${#files[@]} files follow .clang-format"
    exit 0
fi
differ=$(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted \[-Wclang-format-violations\]$/\1/p' <<<"$report")
if [ -z "$differ" ]; then
    # It failed otherwise: say how.
    echo "$report" >&2
    exit 1
fi
echo "$differ"
echo "$(wc -l <<<"$differ") of ${#files[@]} files differ from .clang-format: scripts/format.sh formats them" >&2
exit 1
