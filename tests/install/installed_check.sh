#!/usr/bin/env bash
# Checks an installation of Quorvell, as the test command makes it:
#     bash tests/install/installed_check.sh PREFIX FILE_LIST
# FILE_LIST is installed_files.txt of the build (one shell pattern a line, relative
# to PREFIX). Checks that every file is there, that the desktop entry, the AppStream
# metadata and the manual pages are valid, that the icons are the SVG's picture,
# and that the installed program, started offscreen from a directory of its own,
# comes up and stays up.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
prefix=$(cd "$1" && pwd)
file_list=$2

fail() {
    echo "installed_check: $*" >&2
    exit 1
}

# ---- The files ---------------------------------------------------------------------------
shopt -s nullglob
while IFS= read -r pattern; do
    [[ -z "$pattern" ]] && continue
    # shellcheck disable=SC2206 # the pattern is meant to expand
    matches=("$prefix"/$pattern)
    ((${#matches[@]} > 0)) || fail "not installed: $pattern"
done <"$file_list"
shopt -u nullglob
[[ -x "$prefix/bin/quorvell" ]] || fail "bin/quorvell is not executable"
echo "installed_check: all $(grep -c . "$file_list") files are in $prefix"

# ---- What the desktop reads --------------------------------------------------------------
desktop-file-validate "$prefix/share/applications/quorvell.desktop"
metainfo="$prefix/share/metainfo/org.quorvell.quorvell.metainfo.xml"
appstreamcli validate --no-net "$metainfo"
# The form with screenshots, as a build given QUORVELL_SCREENSHOT_URL_BASE writes it.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorvell-installed-check.XXXXXX")
program_pid=""
cleanup() {
    if [[ -n "$program_pid" ]] && kill -0 "$program_pid" 2>/dev/null; then
        kill "$program_pid" 2>/dev/null || true
        wait "$program_pid" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT
cmake -DINPUT="$root/resources/quorvell.metainfo.xml.in" -DOUTPUT="$scratch/with-screenshots.metainfo.xml" \
    -DVERSION=1.0 -DSCREENSHOT_URL_BASE=https://quorvell.org/images -P "$root/resources/metainfo.cmake"
grep -q '<image>https://quorvell.org/images/main-window.png</image>' "$scratch/with-screenshots.metainfo.xml" ||
    fail "the metadata has no screenshot when given an address for them"
appstreamcli validate --no-net "$scratch/with-screenshots.metainfo.xml"
# Manual pages: groff warns about every macro or escape it cannot make sense of.
for page in "$prefix"/share/man/man1/*.1*; do
    if [[ "$page" == *.gz ]]; then
        zcat "$page" >"$scratch/page"
    else
        cp "$page" "$scratch/page"
    fi
    warnings=$(groff -man -ww -z "$scratch/page" 2>&1)
    [[ -z "$warnings" ]] || fail "$(basename "$page"): $warnings"
    grep -q '^\.SH NAME' "$scratch/page" || fail "$(basename "$page") has no NAME section"
done
echo "installed_check: desktop entry, metadata and manual pages are valid"
python3 "$here/icon_check.py" "$prefix"

# ---- The program, offscreen, from elsewhere ----------------------------------------------
mkdir "$scratch/elsewhere"
(cd "$scratch/elsewhere" && exec env QT_QPA_PLATFORM=offscreen "$prefix/bin/quorvell") \
    >"$scratch/program.log" 2>&1 &
program_pid=$!
# It waits in its product information for a user; a program that cannot start
# (a missing library or Qt plugin) ends at once.
for _ in $(seq 1 30); do
    kill -0 "$program_pid" 2>/dev/null || fail "the installed program ended at start: $(cat "$scratch/program.log")"
    sleep 0.1
done
echo "installed_check: the installed program came up offscreen from another directory"

# ---- qvl: a register made, shown and charted -------------------------------------------
qvl_dir="$scratch/qvl"
mkdir "$qvl_dir"
printf 'Date,Description,Amount\n2026-01-02,Deposit,100.00\n2026-01-05,Rent,-250.00\n' >"$qvl_dir/in.csv"
# No display, no platform chosen: qvl needs neither.
run_qvl() { (cd "$qvl_dir" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/qvl" "$@"); }
run_qvl import a.qvl --from csv in.csv >/dev/null || fail "the installed qvl could not import"
run_qvl show a.qvl | grep -qF -- "-\$150.00" || fail "the installed qvl shows no balance of -\$150.00"
run_qvl chart a.qvl -o a.png || fail "the installed qvl could not draw a PNG chart"
run_qvl chart a.qvl -o a.svg || fail "the installed qvl could not draw an SVG chart"
[[ "$(head -c 8 "$qvl_dir/a.png" | od -An -tx1 | tr -d ' ')" == 89504e470d0a1a0a ]] ||
    fail "the installed qvl's PNG chart is no PNG"
grep -q '<svg' "$qvl_dir/a.svg" || fail "the installed qvl's SVG chart is no SVG"
echo "installed_check: the installed qvl imports, shows and charts without a display"
