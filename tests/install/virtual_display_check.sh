#!/usr/bin/env bash
# The virtual display of scripts/run.sh, with the installed program in it:
#     bash tests/install/virtual_display_check.sh PROGRAM
# Twice: with the password made at random (and printed), and with a password file
# of the user's own (QUORVELL_VNC_PASSWORD_FILE), whose password must let a viewer
# in. Each time display_check.sh checks the window manager, the VNC port and the
# program inside; afterwards the display must be gone.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorvell-virtual-display-check.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "virtual_display_check: $*" >&2
    exit 1
}

# Runs the display with display_check.sh inside; its output goes to the log too.
check_once() {
    local log=$scratch/output
    rm -f "$scratch/state"
    "$@" bash "$root/scripts/virtual_display.sh" bash "$here/display_check.sh" "$program" "$scratch/state" |
        tee "$log"
    grep -q '^Connect a VNC viewer to 127\.0\.0\.1:59[0-9][0-9] ' "$log" || fail "no address printed"
    # The display and its window manager end with the command they ran.
    local n
    n=$(cat "$scratch/state")
    if [[ -e "/tmp/.X11-unix/X$n" ]] || (exec 3<>"/dev/tcp/127.0.0.1/$((5900 + n))") 2>/dev/null; then
        fail "the virtual display :$n is still up after its command ended"
    fi
}

check_once env
grep -qE '\(password: [A-Za-z0-9]{8}\)$' "$scratch/output" || fail "no password printed beside the address"

password=$(python3 -c 'import secrets; print(secrets.token_hex(4))')
printf '%s\n' "$password" | vncpasswd -f >"$scratch/passwd"
check_once env QUORVELL_VNC_PASSWORD_FILE="$scratch/passwd" QUORVELL_CHECK_VNC_PASSWORD="$password"
grep -qF "(with the password of $scratch/passwd)" "$scratch/output" || fail "the password file is not named"
