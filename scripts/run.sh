#!/usr/bin/env bash
# Builds Quorvell and runs it. With a display (DISPLAY or WAYLAND_DISPLAY set) the
# program opens there; without one it runs on a virtual X display (TigerVNC's
# Xvnc, with the Openbox window manager) that a VNC viewer reaches on 127.0.0.1
# only, with the password printed beside the address (or the one in the file
# QUORVELL_VNC_PASSWORD_FILE names).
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
    -DQUORVELL_WERROR=OFF -DBUILD_TESTING=OFF >/dev/null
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

# No display: a virtual one, with a window manager and a VNC password (see virtual_display.sh).
exec bash "$root/scripts/virtual_display.sh" env QT_QPA_PLATFORM=xcb "$program"
