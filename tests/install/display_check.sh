#!/usr/bin/env bash
# Run by scripts/virtual_display.sh, inside the display it made (see
# virtual_display_check.sh):
#     bash scripts/virtual_display.sh bash tests/install/display_check.sh PROGRAM STATE_FILE
# Checks that a window manager runs there, that the VNC port asks for a password,
# and that PROGRAM (the installed quorvell) comes up framed by the manager with
# its help found: after the product information the main window shows with no
# "Message:" box, F1 opens the help window, and the manager closes that again
# (Alt+F4). Writes the display's number into STATE_FILE so that the caller can
# check that it is gone afterwards.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
state_file=$2
echo "${DISPLAY#:}" >"$state_file"

fail() {
    echo "display_check: $*" >&2
    exit 1
}

# The window manager, by the name it announces.
check_window=$(xprop -root _NET_SUPPORTING_WM_CHECK | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
[[ -n "$check_window" ]] || fail "no window manager announced on the root window"
wm_name=$(xprop -id "$check_window" _NET_WM_NAME)
[[ "$wm_name" == *'"Openbox"'* ]] || fail "the window manager is not Openbox: $wm_name"
echo "display_check: window manager: Openbox"

# QUORVELL_CHECK_VNC_PASSWORD: the password that must let a viewer in, when the caller knows it.
python3 "$here/vnc_security.py" "$QUORVELL_VNC_PORT" ${QUORVELL_CHECK_VNC_PASSWORD:+"$QUORVELL_CHECK_VNC_PASSWORD"}

# The program, from a directory of its own.
workdir=$(mktemp -d "${TMPDIR:-/tmp}/quorvell-display-check.XXXXXX")
program_pid=""
cleanup() {
    if [[ -n "$program_pid" ]] && kill -0 "$program_pid" 2>/dev/null; then
        kill "$program_pid" 2>/dev/null || true
        wait "$program_pid" 2>/dev/null || true
    fi
    rm -rf "$workdir"
}
trap cleanup EXIT
(cd "$workdir" && exec env QT_QPA_PLATFORM=xcb "$program") >"$workdir/program.log" 2>&1 &
program_pid=$!

# The managed windows' ids, and their titles, one a line.
window_ids() {
    xprop -root _NET_CLIENT_LIST 2>/dev/null | sed -n 's/.*window id # //p' | tr -d ','
}
window_with_title() {
    local id
    for id in $(window_ids); do
        if [[ "$(xprop -id "$id" _NET_WM_NAME 2>/dev/null)" == *"= \"$1\"" ]]; then
            echo "$id"
            return
        fi
    done
}
titles() {
    local id
    for id in $(window_ids); do
        xprop -id "$id" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
    done
}
product="Quorvell - Personal Checkbook Register, Version 1.0"
# Waits until a managed window has one of the titles given (each a whole line);
# false after 10 s.
wait_for_title() {
    local _
    for _ in $(seq 1 100); do
        kill -0 "$program_pid" 2>/dev/null || fail "the program ended: $(cat "$workdir/program.log")"
        seen=$(titles)
        for title in "$@"; do
            grep -qxF "$title" <<<"$seen" && return 0
        done
        sleep 0.1
    done
    return 1
}
seen=""
wait_for_title "$product" || fail "no product information came up; windows: ${seen:-none}"
# Framed by the manager: it reports the title bar and borders it put around a
# window, and what the user may do with it. Prints the title bar's height.
check_framed() {
    local id extents top
    id=$(window_with_title "$1")
    [[ -n "$id" ]] || fail "\"$1\" is not among the managed windows"
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= //p')
    IFS=', ' read -r _ _ top _ <<<"$extents"
    [[ -n "${top:-}" ]] && ((top > 0)) || fail "\"$1\" has no title bar (frame extents: ${extents:-none})"
    local actions
    actions=$(xprop -id "$id" _NET_WM_ALLOWED_ACTIONS)
    [[ "$actions" == *_NET_WM_ACTION_MOVE* && "$actions" == *_NET_WM_ACTION_CLOSE* ]] ||
        fail "\"$1\" cannot be moved and closed: $actions"
    echo "$top"
}
top=$(check_framed "$product")
echo "display_check: the program came up framed (title bar $top px) with its windows: $(tr '\n' ';' <<<"$seen")"

# The product information goes with Enter; then the program loads its help and
# shows its main window, or says "Could NOT load Help" in a message box first.
xdotool windowactivate --sync "$(window_with_title "$product")"
xdotool key Return
wait_for_title "Quorvell" "Message:" || fail "no main window after the product information; windows: ${seen:-none}"
if grep -qx "Message:" <<<"$seen"; then
    fail "the program showed a message at start (its help library not found?); windows: $(tr '\n' ';' <<<"$seen")"
fi
echo "display_check: the main window came up, with no message: the help library was found"

# Help, in a window of its own that the manager frames and closes.
xdotool windowactivate --sync "$(window_with_title "Quorvell")"
xdotool key F1
wait_for_title "Quorvell Help" || fail "F1 opened no help window; windows: ${seen:-none}"
check_framed "Quorvell Help" >/dev/null
xdotool windowactivate --sync "$(window_with_title "Quorvell Help")"
xdotool key alt+F4
for _ in $(seq 1 100); do
    [[ -z "$(window_with_title "Quorvell Help")" ]] && break
    sleep 0.1
done
[[ -z "$(window_with_title "Quorvell Help")" ]] || fail "the window manager's Alt+F4 did not close the help window"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended when its help window was closed"
echo "display_check: F1 opened the help window, framed; Alt+F4 closed it"
