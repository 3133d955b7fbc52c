#!/bin/sh
# Started without a display, the editor says so and fails instead of crashing,
# also while another editor runs on the same machine: its single-instance check
# must not answer first.
#   NoDisplayTest.sh EDITOR XVFB_RUN
editor=$1
xvfb_run=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# An editor running on a virtual display, as a user's would be.
"$xvfb_run" -a sh -c 'echo $$ > "$1"; exec "$2"' sh "$work/pid" "$editor" >/dev/null 2>&1 &
for _ in $(seq 50); do [ -s "$work/pid" ] && break; sleep 0.1; done
sleep 2

# A display that cannot exist: with none set, the editor would try ":0.0", which
# may be a real one on a developer's machine.
out=$(env DISPLAY=:none "$editor" 2>&1)
rc=$?
echo "$out"

running=no
if [ -s "$work/pid" ] && kill -0 "$(cat "$work/pid")" 2>/dev/null; then
    running=yes
    kill "$(cat "$work/pid")"
fi
wait

[ "$running" = yes ] || { echo "the other editor did not stay running"; exit 1; }
[ $rc -ne 0 ] && echo "$out" | grep -q 'no display'
