#!/bin/sh
# An editor fuzz target runs on no display, whatever DISPLAY names: a display it
# could reach must not be able to end its run. DISPLAY names a virtual X server of
# this test's own, which is ended while the target runs its inputs; the run must
# still go through all of them and finish cleanly. The target is held (stopped)
# while its server ends, once it is seen in the middle of its inputs: a target
# that was through them before its display ended would prove nothing.
#   DisplayGoneTest.sh TARGET XVFB MORE_INPUTS
# MORE_INPUTS is how many inputs the target runs after its seeds: enough to last a
# few seconds, so that the server ends while the target is still at work.
target=$(readlink -f "$1")
xvfb=$2
more_inputs=$3
work=$(mktemp -d)
server=
fuzzer=
cleanup() {
    [ -n "$fuzzer" ] && kill "$fuzzer" 2>/dev/null && kill -CONT "$fuzzer" 2>/dev/null
    [ -n "$server" ] && kill "$server" 2>/dev/null
    wait
    rm -rf "$work"
}
trap cleanup EXIT

# A process's state letter (T: stopped, Z: ended but not reaped yet, which
# kill -0 would still find); empty once it is gone.
state_of() {
    sed -n 's/^.*) \([A-Za-z]\).*$/\1/p' "/proc/$1/stat" 2>/dev/null
}
running() {
    case $(state_of "$1") in Z|X|"") return 1 ;; esac
}

. "$(dirname "$0")/../scripts/private-xvfb.sh"
start_private_xvfb "$xvfb" 640x480x24
server=$xvfb_pid
if [ -z "$display" ]; then
    echo "the virtual X server did not start"
    exit 1
fi
export DISPLAY=:$display

"$target" --write-seeds "$work/seeds" >/dev/null 2>&1 || { echo "the seeds could not be written"; exit 1; }
seeds=$(ls "$work/seeds" | wc -l)
mkdir "$work/corpus"

# The fuzzer counts the seeds among its runs.
(cd "$work" && exec "$target" -seed=1 -runs=$((seeds + more_inputs)) -detect_leaks=0 -max_len=512 \
    -print_final_stats=1 corpus seeds) >"$work/log" 2>&1 &
fuzzer=$!

# Once the seeds have run, the target has its editor and works on new inputs.
for _ in $(seq 1200); do
    grep -q "INITED" "$work/log" && break
    running "$fuzzer" || break
    sleep 0.1
done
if ! running "$fuzzer"; then
    echo "the target ended before its display went away"
    cat "$work/log"
    exit 1
fi

# Held, the target cannot get through its inputs while its display ends. Once it
# has stopped, it must not have said that it is through them (libFuzzer's closing
# "Done N runs").
kill -STOP "$fuzzer"
for _ in $(seq 1200); do
    case $(state_of "$fuzzer") in T|Z|X|"") break ;; esac
    sleep 0.1
done
if [ "$(state_of "$fuzzer")" != T ] || grep -q "^Done [0-9]* runs" "$work/log"; then
    echo "the target had ended or was through its inputs before its display could end (too few inputs?)"
    tail -n 20 "$work/log"
    exit 1
fi
kill "$server"
wait "$server"
server=
kill -CONT "$fuzzer"
echo "display :$display ended while the target ran"

wait "$fuzzer"
rc=$?
fuzzer=
executed=$(awk '/stat::number_of_executed_units/ { print $2 }' "$work/log")
echo "the target ran $executed inputs and ended with $rc"
if [ $rc -ne 0 ] || [ "$executed" != $((seeds + more_inputs)) ] || grep -q "JUCE Assertion failure" "$work/log"; then
    tail -n 40 "$work/log"
    exit 1
fi
