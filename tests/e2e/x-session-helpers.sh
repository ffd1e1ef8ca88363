# Helpers for the end-to-end runs in an X server: sourced, not run.

fail() { echo "FAIL: $*" >&2; exit 1; }

wait_for() { # seconds, command...
    local deadline=$((SECONDS + $1)); shift
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}

# Starts openbox; it ends with the X server.
start_window_manager() {
    openbox >/dev/null 2>&1 &
    wait_for 10 wmctrl -m || fail "the window manager did not start"
}

# Starts the program and waits for its window; sets kestra (the process) and window (its id).
start_kestra() { # program, arguments...
    "$@" &
    kestra=$!
    wait_for 20 bash -c 'wmctrl -l | grep -q " Kestra$"' || fail "no window titled Kestra"
    window="$(wmctrl -l | awk '$NF == "Kestra" { print $1; exit }')"
    # The activation runs when the window first has the focus.
    wait_for 10 bash -c "xprop -id $window _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_VERT" \
        || fail "the window was not maximised"
}

# Closes the window as the window manager's close does and checks the exit code.
close_kestra() {
    wmctrl -i -c "$window"
    local status=0
    wait "$kestra" || status=$?
    [ $status -eq 0 ] || fail "exit code $status"
}
