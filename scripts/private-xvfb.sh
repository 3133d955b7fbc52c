# Sourced by scripts that need an X server of their own (POSIX sh).
#   start_private_xvfb XVFB SCREEN
# starts XVFB with one screen of SCREEN (WIDTHxHEIGHTxDEPTH) on a display number
# that the server picks itself, so that it never meets a display of the machine's.
# Sets xvfb_pid to the server's process and display to its number (empty when the
# server did not start within 10 s). The server keeps itself (-noreset) when its
# last client leaves: programs that connect one after the other never meet it in
# the middle of starting anew.
start_private_xvfb() {
    _display_file=$(mktemp)
    "$1" -displayfd 3 -screen 0 "$2" -nolisten tcp -noreset 3>"$_display_file" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$_display_file" ] && break
        sleep 0.1
    done
    display=$(head -n1 "$_display_file")
    rm -f "$_display_file"
}
