#!/usr/bin/env bash
# Installs, from Debian packages, everything needed to build, run and test
# Quorvell. Safe to run again: when every package is already installed it
# returns at once without touching apt.
set -euo pipefail

packages=(
    # compilers and build tools
    g++ clang libclang-rt-14-dev cmake ninja-build pkg-config
    # the formatter whose layout the test command checks (.clang-format)
    clang-format
    # Qt 6 widgets and its platform plugins (offscreen for the tests, xcb for a display)
    qt6-base-dev qt6-qpa-plugins libqt6gui6
    # tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev
    # qvl: Qt SVG for its charts; hledger and ledger read its journals in the tests,
    # bash-completion runs its completion there
    qt6-svg-dev hledger ledger bash-completion
    # Helvetica-metric fonts for "8.Helv"
    fontconfig fonts-urw-base35 fonts-liberation2
    # the virtual display for scripts/run.sh when no display is there
    tigervnc-standalone-server xauth
    # ... with a window manager and its VNC password (vncpasswd)
    openbox tigervnc-tools
    # checks of an installation, its virtual display and the Debian package
    # (cpack's dpkg-shlibdeps is in dpkg-dev)
    x11-utils xdotool openssl desktop-file-utils appstream librsvg2-bin lintian dpkg-dev
    # the image generator and the scripts' helpers
    python3 procps
    # compiler cache: repeated test runs on one machine rebuild quickly
    ccache
    # the tests on a real X server with a real window manager (scripts/test.sh):
    # the server, the window manager, xprop/xwininfo, real clicks, and xcb
    xvfb openbox x11-utils xdotool libxcb1-dev
)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    if [[ "$status" != "installed" ]]; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} == 0)); then
    echo "setup: all packages present"
    exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null; then
        echo "setup: need root (or sudo) to install: ${missing[*]}" >&2
        exit 1
    fi
    sudo_cmd=(sudo)
fi

export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
