# shellcheck shell=bash
# Helpers for the end-to-end runs in an X server: sourced, not run. They start an X server and a
# window manager, start Kestra and find its window, read the window's frame and properties and
# the settings file, and close Kestra.
#     source "$here/x-session-helpers.sh"
# start_kestra sets kestra (the process), window (its window) and kestra_errors (a file holding
# its standard error); wait_for_kestra sets kestra_status.

fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs the command until it succeeds, for at most the given seconds.
wait_for() { # seconds, command...
    local deadline=$((SECONDS + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}

# Starts a virtual X server on a display of its own and exports DISPLAY. The display is drawn
# at random from a range of its own and taken only when free (the server's lock file says so):
# xvfb-run -a can pick a display that another test is just taking.
start_x_server() { # screen, such as 1280x1024x24
    local display
    for _ in $(seq 20); do
        display=$((RANDOM % 800 + 200))
        [ -e "/tmp/.X$display-lock" ] && continue
        # -noreset: the server would otherwise start over each time its last client leaves,
        # and refuse the next one meanwhile.
        Xvfb ":$display" -screen 0 "$1" -nolisten tcp -noreset >/dev/null 2>&1 &
        X_SERVER_PID=$!
        if wait_for 20 server_answers ":$display" "$X_SERVER_PID" \
            && kill -0 "$X_SERVER_PID" 2>/dev/null; then
            export DISPLAY=":$display"
            return
        fi
        kill "$X_SERVER_PID" 2>/dev/null || true
        wait "$X_SERVER_PID" 2>/dev/null || true
    done
    fail "no X server could be started"
}

# Whether the X server answers, or has given up (which ends the waiting too).
server_answers() { # display pid
    xprop -display "$1" -root >/dev/null 2>&1 || ! kill -0 "$2" 2>/dev/null
}

stop_x_server() {
    kill "$X_SERVER_PID" 2>/dev/null || true
    wait "$X_SERVER_PID" 2>/dev/null || true
}

# Starts openbox; it ends with the X server or with stop_window_manager.
start_window_manager() {
    local log
    log="$(mktemp)"
    openbox >"$log" 2>&1 &
    WINDOW_MANAGER_PID=$!
    wait_for 10 wmctrl -m || fail "the window manager did not start: $(cat "$log")"
}

stop_window_manager() {
    kill "$WINDOW_MANAGER_PID" 2>/dev/null || true
    wait "$WINDOW_MANAGER_PID" 2>/dev/null || true
}

# The visible window of the given title, if there is one.
window_titled() { # title
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}

has_window() { # title
    [ -n "$(window_titled "$1")" ]
}

# Starts the program and waits until its window is shown and the activation that follows it has
# had time to run.
start_kestra() { # program, arguments...
    kestra_errors="$(mktemp)"
    "$@" 2>"$kestra_errors" &
    kestra=$!
    wait_for 20 has_window Kestra || fail "no window titled Kestra: $(cat "$kestra_errors")"
    window="$(window_titled Kestra)"
    sleep 1
}

# Waits for the program to end; its exit code goes to kestra_status.
wait_for_kestra() {
    kestra_status=0
    wait "$kestra" || kestra_status=$?
}

# Closes the window as the window manager's close does and checks the exit code.
close_kestra() {
    wmctrl -i -c "$window"
    wait_for_kestra
    [ "$kestra_status" -eq 0 ] \
        || fail "exit code $kestra_status after closing: $(cat "$kestra_errors")"
}

# The window's outer frame: left top width height, from its client area and the frame extents
# the window manager gives it.
frame_geometry() { # window
    local x y width height left=0 right=0 top=0 bottom=0 extents
    eval "$(xwininfo -id "$1" | awk '
        /Absolute upper-left X/ { print "x=" $NF } /Absolute upper-left Y/ { print "y=" $NF }
        /^ *Width:/ { print "width=" $NF } /^ *Height:/ { print "height=" $NF }')"
    extents="$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ' ')"
    if [ -n "$extents" ]; then
        IFS=, read -r left right top bottom <<<"$extents"
    fi
    echo "$((x - left)) $((y - top)) $((width + left + right)) $((height + top + bottom))"
}

# A property of a window as text: the quoted value, or the whole answer when not quoted.
window_property() { # window property
    xprop -id "$1" "$2" | sed -n 's/^[^=]* = "\(.*\)"$/\1/p'
}

frame_is() { # "left top width height" window
    [ "$(frame_geometry "$2")" = "$1" ]
}

is_maximised() { # window
    xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ \
        && xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_VERT
}

is_not_maximised() { # window
    ! xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED
}

# The keys of a settings file as "[Section]Key=Value" lines, for one section or all.
settings_keys() { # file [section]
    awk -v only="${2:-}" '/^\[/ { section = $0; next } /=/ && (only == "" || section == "[" only "]") {
        print section $0 }' "$1" | tr -d '\r'
}
