#!/usr/bin/env bash
# The sanitized build: clang with AddressSanitizer and UndefinedBehaviorSanitizer
# in build-fuzz/, JUCE compiled once for both of its uses. It builds the whole test
# suite and runs it sanitized, with every check, then runs every fuzz target over
# the seeds that the target generates itself, for a fixed number of inputs (a
# regression check). The fuzz targets run their own copy of the project's code,
# built for repeatable runs (fuzz/CMakeLists.txt).
#
#   scripts/fuzz.sh                     build, sanitized suite, regression runs
#   scripts/fuzz.sh --no-tests          build and regression runs only
#   scripts/fuzz.sh --search [RUNS]     build, then a longer search: each target runs
#                                       RUNS inputs (default 10,000,000; the main
#                                       component's target a tenth, the transfers
#                                       target a 40th), growing its corpus
#                                       in build-fuzz/corpus/TARGET
#   --targets "a b"                     only these targets (names without fuzz_); by
#                                       default every target the build declares
#                                       (fuzz/CMakeLists.txt)
#   --jobs N                            build and test with N jobs (default: all cores)
#   --fuzz-jobs N                       run each target's inputs in N processes at once
#
# A crash, leak or sanitizer report ends a run; the input is left in build-fuzz/
# findings/TARGET. The targets that build the editor run it on no display, whatever
# DISPLAY names (see fuzz/FuzzEditor.cpp).
set -euo pipefail
cd "$(dirname "$0")/.."

mode=regression
tests=yes
search_runs=10000000
regression_runs=20000
# The transfers target's inputs each end with the traffic run out, often a load of
# the whole memory: it runs this fraction of the inputs.
transfers_share=40
jobs=$(nproc)
fuzz_jobs=1
targets=

while [ $# -gt 0 ]; do
    case "$1" in
        --no-tests) tests=no ;;
        --search)
            mode=search
            if [ $# -gt 1 ] && [[ "$2" =~ ^[0-9]+$ ]]; then search_runs=$2; shift; fi ;;
        --targets) targets=$2; shift ;;
        --jobs) jobs=$2; shift ;;
        --fuzz-jobs) fuzz_jobs=$2; shift ;;
        *) echo "unknown option: $1" >&2; exit 2 ;;
    esac
    shift
done

# The fuzzer runtime comes with clang's runtime libraries.
"$PWD/scripts/setup-deps.sh" --fuzz

build_dir="$PWD/build-fuzz"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DNELVOR_FUZZ=ON
[ -n "$targets" ] || targets=$(cat "$build_dir/fuzz/fuzz-targets.txt")

# The log shows what each library and program is checked with, as the build
# compiles it: each set of sanitizer flags, then the targets whose files have it.
echo "== sanitizer flags"
awk '/"command":/ {
    target = ""; flags = ""
    for (i = 1; i <= NF; i++) {
        if ($i == "-o") { target = $(i + 1); sub(/\.dir\/.*/, "", target); sub(/.*\//, "", target) }
        else if ($i ~ /^-f(no-)?sanitize/) flags = flags " " $i
    }
    if (target in seen) next
    seen[target] = 1
    if (!(flags in members)) order[++sets] = flags
    members[flags] = members[flags] " " target
}
END { for (s = 1; s <= sets; s++) printf "  %s\n    for:%s\n", substr(order[s], 2), members[order[s]] }' \
    "$build_dir/compile_commands.json"

cmake --build "$build_dir" --parallel "$jobs"

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

if [ "$tests" = yes ] && [ "$mode" = regression ]; then
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
        bash scripts/ctest.sh "$build_dir" "$jobs"
fi

# A smaller quarantine keeps the editor targets' many 8 KB messages from paging.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1:quarantine_size_mb=64

status=0
for t in $targets; do
    exe="$build_dir/fuzz/fuzz_$t"
    seeds="$build_dir/seeds/$t"
    findings="$build_dir/findings/$t"
    rm -rf "$seeds"
    mkdir -p "$findings"
    "$exe" --write-seeds "$seeds" >/dev/null

    if [ "$mode" = regression ]; then
        # New inputs go to a scratch folder; -seed makes the run of one process the
        # same each time. It must not read that folder back every second (-reload):
        # the folder keeps inputs that the fuzzer has since replaced with shorter
        # ones, and reading it back runs them again, after whatever input the clock
        # says. Processes side by side (--fuzz-jobs) share their finds that way,
        # and are not repeatable.
        runs=$regression_runs
        # The main component's inputs are slow (a patch selection posts hundreds of
        # messages, a connection loads the whole memory): fewer of them keep the
        # check within a minute.
        [ "$t" = midi_input ] && runs=$((regression_runs / 10))
        [ "$t" = transfers ] && runs=$((regression_runs / transfers_share))
        work=$(mktemp -d)
        corpus=("$work" "$seeds")
        options=(-seed=1)
        [ "$fuzz_jobs" -eq 1 ] && options+=(-reload=0)
    else
        runs=$search_runs
        [ "$t" = midi_input ] && runs=$((search_runs / 10))
        [ "$t" = transfers ] && runs=$((search_runs / transfers_share))
        mkdir -p "$build_dir/corpus/$t"
        corpus=("$build_dir/corpus/$t" "$seeds")
        options=()
    fi

    # A file of all 512 patches is 102,400 bytes; a flash read-back reply 4,689. The
    # main component's target does most per byte: shorter inputs run faster.
    case "$t" in
        patch_files) max_len=102400 ;;
        midi_input|transfers) max_len=512 ;;
        text_patch_table) max_len=2048 ;;
        *) max_len=8192 ;;
    esac

    # The editor targets keep state between inputs (the log grows, messages are
    # posted and freed later), so the fuzzer's check after each input would see
    # leaks that are none; LeakSanitizer still checks the whole run at its end.
    case "$t" in
        midi_input|update_replies|transfers) options+=(-detect_leaks=0) ;;
    esac

    rm -f "$findings"/fuzz-*.log "$findings/log.txt"
    echo "== fuzz_$t: $runs inputs"
    start=$(date +%s)
    if [ "$fuzz_jobs" -gt 1 ]; then
        options+=(-jobs="$fuzz_jobs" -workers="$fuzz_jobs" -runs=$(( (runs + fuzz_jobs - 1) / fuzz_jobs )))
    else
        options+=(-runs="$runs")
    fi
    ok=yes
    (cd "$findings" && "$exe" "${options[@]}" -max_len=$max_len -rss_limit_mb=4096 \
        -print_final_stats=1 "${corpus[@]}") >"$findings/log.txt" 2>&1 || ok=no
    logs=("$findings/log.txt")
    [ "$fuzz_jobs" -gt 1 ] && logs+=("$findings"/fuzz-*.log)

    # JUCE only prints its assertions: any of them is a finding too.
    if grep -q "JUCE Assertion failure" "${logs[@]}"; then ok=no; fi
    # With several processes the main log repeats each worker's log: count each once.
    counted=("$findings/log.txt")
    [ "$fuzz_jobs" -gt 1 ] && counted=("$findings"/fuzz-*.log)
    executed=$(cat "${counted[@]}" | awk '/stat::number_of_executed_units/ {n += $2} END {print n + 0}')
    if [ $ok = yes ]; then
        echo "   passed in $(( $(date +%s) - start )) s: $executed inputs run"
    else
        echo "   FAILED after $executed inputs: see $findings"
        tail -n 40 "${logs[@]}"
        status=1
    fi
    [ "$mode" = regression ] && rm -rf "$work"
done

exit $status
