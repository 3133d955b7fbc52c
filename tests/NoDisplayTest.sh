#!/bin/sh
# Started without a display, the editor says so and fails instead of crashing,
# also while another editor runs on the same machine: its single-instance check
# must not answer first.
#   NoDisplayTest.sh EDITOR XVFB_RUN
#
# The other editor is one of our own on a virtual display, or, where an editor
# already runs on the machine (a user's, or another test run's), that one: ours
# then finds it and quits as a second instance does.
editor=$1
xvfb_run=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The single-instance lock that every editor on the machine competes for: the
# framework's lock file, held with a POSIX write lock by the running editor.
lock_dir=/var/tmp
[ -d "$lock_dir" ] || lock_dir=/tmp
lock_file="$lock_dir/juceAppLock_Nelvor Editor"

# Prints the process id of the editor holding the lock, or nothing. The kernel's
# list of locks names the file by device and inode; only the inode is compared, as
# a file in a layered file system shows another device than the one it is locked on.
lock_holder() {
    inode=$(stat -c %i "$lock_file" 2>/dev/null) || return 0
    awk -v inode="$inode" '$2 == "POSIX" && $4 == "WRITE" && $6 ~ (":" inode "$") { print $5; exit }' /proc/locks
}

# Ends our own editor, unless it ended already.
stop_ours() {
    if [ ! -s "$work/status" ] && [ -n "$ours" ] && kill -0 "$ours" 2>/dev/null; then
        kill "$ours"
    fi
    wait
}

# One try; returns 2 when an editor that is not ours went away in the middle, so
# that the test cannot tell anything.
try_once() {
    rm -f "$work/pid" "$work/status"
    ( "$xvfb_run" -a sh -c 'echo $$ > "$1"; exec "$2"' sh "$work/pid" "$editor" >"$work/editor.log" 2>&1
      echo $? > "$work/status" ) &

    # Until ours holds the lock, or has quit finding another editor holding it.
    ours=
    for _ in $(seq 300); do
        [ -s "$work/pid" ] && ours=$(cat "$work/pid")
        [ -n "$ours" ] && [ "$(lock_holder)" = "$ours" ] && break
        [ -s "$work/status" ] && break
        sleep 0.1
    done
    holder=$(lock_holder)
    if [ -z "$holder" ]; then
        if [ -s "$work/status" ]; then
            [ "$(cat "$work/status")" = 0 ] && return 2
            echo "the other editor did not start"
        else
            echo "the other editor runs but holds no lock in /proc/locks"
        fi
        stop_ours
        cat "$work/editor.log"
        return 1
    fi

    # A display that cannot exist: with none set, the editor would try ":0.0",
    # which may be a real one on a developer's machine.
    out=$(env DISPLAY=:none "$editor" 2>&1)
    rc=$?
    echo "$out"

    still=$(lock_holder)
    stop_ours

    if [ "$still" != "$holder" ]; then
        [ "$holder" = "$ours" ] || return 2
        echo "the other editor did not stay running"
        return 1
    fi
    [ $rc -ne 0 ] && echo "$out" | grep -q 'no display'
}

for _ in 1 2 3; do
    try_once
    result=$?
    [ $result -eq 2 ] || exit $result
    echo "the editor that ran beside the test went away; trying again"
done
echo "no editor stayed running beside the test"
exit 1
