#!/usr/bin/env bash
# Builds Quorvell and runs it. With a display (DISPLAY or WAYLAND_DISPLAY set) the
# program opens there; without one it runs on a virtual X display (TigerVNC's
# Xvnc) that a VNC viewer reaches on 127.0.0.1 only.
#
# The program keeps its settings in quorvell.ini in the current directory, so it
# runs in the directory this script was started from.
set -euo pipefail

start_dir=$(pwd)
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build/run"

bash "$root/scripts/setup.sh"

# A user's build must not fail on a warning a newer compiler invents, so no -Werror here.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUORVELL_WERROR=OFF -DQUORVELL_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target quorvell -j2

program="$build/app/quorvell"
if [[ ! -x "$program" ]]; then
    program=$(find "$build" -type f -name quorvell -perm -u+x -print -quit)
fi
if [[ -z "$program" || ! -x "$program" ]]; then
    echo "run: the build produced no quorvell program" >&2
    exit 1
fi

cd "$start_dir"

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    exec "$program"
fi

# ---- No display: a virtual one ---------------------------------------------------------
xvnc_pid=""
auth_file=$(mktemp "${TMPDIR:-/tmp}/quorvell-xauth.XXXXXX")
# A session without a desktop has no runtime directory; Qt wants a private one.
runtime_dir=""
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
    runtime_dir=$(mktemp -d "${TMPDIR:-/tmp}/quorvell-runtime.XXXXXX")
    chmod 700 "$runtime_dir"
    export XDG_RUNTIME_DIR=$runtime_dir
fi
stop_display() {
    if [[ -n "$xvnc_pid" ]] && kill -0 "$xvnc_pid" 2>/dev/null; then
        kill "$xvnc_pid" 2>/dev/null || true
        wait "$xvnc_pid" 2>/dev/null || true
    fi
    rm -f "$auth_file"
    if [[ -n "$runtime_dir" ]]; then
        rm -rf "$runtime_dir"
    fi
}
trap stop_display EXIT
trap 'exit 130' INT TERM

port_in_use() {
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# X clients need the cookie; VNC viewers need nothing but are only let in from this machine.
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')

display=""
for n in $(seq 1 99); do
    if [[ -e "/tmp/.X$n-lock" || -e "/tmp/.X11-unix/X$n" ]] || port_in_use $((5900 + n)); then
        continue
    fi
    xauth -q -f "$auth_file" add ":$n" . "$cookie"
    Xvnc ":$n" -localhost -interface 127.0.0.1 -rfbport $((5900 + n)) -SecurityTypes None \
        -geometry 1024x768 -depth 24 -auth "$auth_file" -nolisten tcp \
        >"${TMPDIR:-/tmp}/quorvell-xvnc-$n.log" 2>&1 &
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
    kill "$xvnc_pid" 2>/dev/null || true
    wait "$xvnc_pid" 2>/dev/null || true
    xvnc_pid=""
done
if [[ -z "$display" ]]; then
    echo "run: could not start a virtual display (Xvnc); see ${TMPDIR:-/tmp}/quorvell-xvnc-*.log" >&2
    exit 1
fi

echo "Connect a VNC viewer to 127.0.0.1:$((5900 + display))"
status=0
DISPLAY=":$display" XAUTHORITY="$auth_file" QT_QPA_PLATFORM=xcb "$program" || status=$?
exit "$status"
