#!/usr/bin/env bash
# Runs a command on a virtual X display of its own: TigerVNC's Xvnc with the
# Openbox window manager, reachable by a VNC viewer from this machine only
# (127.0.0.1) and only with a password. Stops both when the command ends and
# exits with the command's status.
#
#     bash scripts/virtual_display.sh COMMAND [ARGS...]
#
# The password is made at random for each start and printed beside the address,
# unless QUORVELL_VNC_PASSWORD_FILE names a password file of your own (made once
# with TigerVNC's `vncpasswd FILE`); then that password is asked for.
# The command sees DISPLAY and XAUTHORITY, and QUORVELL_VNC_PORT (the port a
# viewer connects to).
set -euo pipefail

if (($# == 0)); then
    echo "virtual_display: no command given" >&2
    exit 2
fi

tmp=${TMPDIR:-/tmp}
xvnc_pid=""
wm_pid=""
# The X cookie and the VNC password file, readable by this user alone.
private_dir=$(mktemp -d "$tmp/quorvell-display.XXXXXX")
chmod 700 "$private_dir"
auth_file="$private_dir/xauthority"
password_file="$private_dir/vncpasswd"
# A session without a desktop has no runtime directory; Qt wants a private one.
runtime_dir=""
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
    runtime_dir=$(mktemp -d "$tmp/quorvell-runtime.XXXXXX")
    chmod 700 "$runtime_dir"
    export XDG_RUNTIME_DIR=$runtime_dir
fi
stop_process() {
    local pid=$1
    if [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
}
stop_display() {
    stop_process "$wm_pid"
    stop_process "$xvnc_pid"
    rm -rf "$private_dir"
    if [[ -n "$runtime_dir" ]]; then
        rm -rf "$runtime_dir"
    fi
}
trap stop_display EXIT
trap 'exit 130' INT TERM

port_in_use() {
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# ---- The VNC password ------------------------------------------------------------------
password=""
if [[ -n "${QUORVELL_VNC_PASSWORD_FILE:-}" ]]; then
    if [[ ! -r "$QUORVELL_VNC_PASSWORD_FILE" || ! -s "$QUORVELL_VNC_PASSWORD_FILE" ]]; then
        echo "virtual_display: cannot read the VNC password file $QUORVELL_VNC_PASSWORD_FILE" \
            "(make one with: vncpasswd $QUORVELL_VNC_PASSWORD_FILE)" >&2
        exit 1
    fi
    cp "$QUORVELL_VNC_PASSWORD_FILE" "$password_file"
else
    # VNC authentication uses the first 8 characters of a password; letters and
    # digits alone, so that it is easy to type into a viewer.
    password=$(python3 -c 'import secrets, string
print("".join(secrets.choice(string.ascii_letters + string.digits) for _ in range(8)))')
    (umask 077 && printf '%s\n' "$password" | vncpasswd -f >"$password_file")
fi
chmod 600 "$password_file"

# ---- The display -----------------------------------------------------------------------
# X clients need the cookie; VNC viewers need the password and are let in from this machine only.
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
(umask 077 && : >"$auth_file")

display=""
for n in $(seq 1 99); do
    if [[ -e "/tmp/.X$n-lock" || -e "/tmp/.X11-unix/X$n" ]] || port_in_use $((5900 + n)); then
        continue
    fi
    xauth -q -f "$auth_file" add ":$n" . "$cookie"
    Xvnc ":$n" -localhost -interface 127.0.0.1 -rfbport $((5900 + n)) \
        -SecurityTypes VncAuth -PasswordFile "$password_file" \
        -geometry 1024x768 -depth 24 -auth "$auth_file" -nolisten tcp \
        >"$tmp/quorvell-xvnc-$n.log" 2>&1 &
    xvnc_pid=$!
    # Wait until the server listens, or give up on this number if it died (taken after all).
    for _ in $(seq 1 100); do
        if [[ -S "/tmp/.X11-unix/X$n" ]] && port_in_use $((5900 + n)); then
            display=$n
            break
        fi
        kill -0 "$xvnc_pid" 2>/dev/null || break
        sleep 0.1
    done
    [[ -n "$display" ]] && break
    stop_process "$xvnc_pid"
    xvnc_pid=""
done
if [[ -z "$display" ]]; then
    echo "virtual_display: could not start a virtual display (Xvnc); see $tmp/quorvell-xvnc-*.log" >&2
    exit 1
fi
export DISPLAY=":$display" XAUTHORITY="$auth_file" QUORVELL_VNC_PORT=$((5900 + display))

# ---- The window manager: title bars, moving, closing -----------------------------------
openbox --sm-disable >"$tmp/quorvell-openbox-$display.log" 2>&1 &
wm_pid=$!
# Windows mapped before the manager runs would come up without frames: wait until it
# has announced itself on the root window.
wm_up=""
for _ in $(seq 1 50); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        wm_up=1
        break
    fi
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.1
done
if [[ -z "$wm_up" ]]; then
    echo "virtual_display: the window manager (openbox) did not start; see $tmp/quorvell-openbox-$display.log" >&2
    exit 1
fi

if [[ -n "$password" ]]; then
    echo "Connect a VNC viewer to 127.0.0.1:$QUORVELL_VNC_PORT (password: $password)"
else
    echo "Connect a VNC viewer to 127.0.0.1:$QUORVELL_VNC_PORT (with the password of $QUORVELL_VNC_PASSWORD_FILE)"
fi
status=0
"$@" || status=$?
exit "$status"
