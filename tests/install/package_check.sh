#!/usr/bin/env bash
# Checks the Debian package that `cpack -G DEB` made in a build directory:
#     bash tests/install/package_check.sh BUILD_DIR
# Every file of the build's installed_files.txt is in it under /usr, and nothing is
# outside /usr; its dependencies were worked out from the programs' libraries;
# lintian finds no error (its warnings are printed); apt could install it here;
# and, unpacked into a scratch root, its program comes up offscreen.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "$1" && pwd)

fail() {
    echo "package_check: $*" >&2
    exit 1
}

shopt -s nullglob
packages=("$build"/quorvell_*.deb)
shopt -u nullglob
((${#packages[@]} == 1)) || fail "expected one quorvell_*.deb in $build, found ${#packages[@]}"
deb=${packages[0]}
echo "package_check: $(basename "$deb")"

# ---- Contents ---------------------------------------------------------------------------
contents=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||')
while IFS= read -r pattern; do
    [[ -z "$pattern" ]] && continue
    found=""
    while IFS= read -r path; do
        # shellcheck disable=SC2053 # the pattern is meant to match
        if [[ "$path" == usr/$pattern ]]; then
            found=1
            break
        fi
    done <<<"$contents"
    [[ -n "$found" ]] || fail "not in the package: /usr/$pattern"
done <"$build/installed_files.txt"
outside=$(grep -v '^usr/' <<<"$contents" || true)
[[ -z "$outside" ]] || fail "files outside /usr: $outside"
grep -q '^usr/share/man/man1/.*\.1$' <<<"$contents" && fail "uncompressed manual pages in the package"
echo "package_check: all $(grep -c . "$build/installed_files.txt") files are in it, under /usr"

# ---- Control fields ---------------------------------------------------------------------
[[ "$(dpkg-deb -f "$deb" Package)" == quorvell ]] || fail "the package is not named quorvell"
depends=$(dpkg-deb -f "$deb" Depends)
depend_names=$(sed 's/ *([^)]*)//g; s/ *| */\n/g; s/, */\n/g' <<<"$depends")
# qvl draws SVG charts with Qt SVG; the offscreen platform it draws on comes with libqt6gui6.
needed="libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6"
for library in $needed; do
    grep -qxF "$library" <<<"$depend_names" || fail "Depends lacks $library: $depends"
done
echo "package_check: Depends: $depends"

# ---- lintian: errors fail, the rest is shown ---------------------------------------------
lintian_status=0
lintian --fail-on error "$deb" || lintian_status=$?
((lintian_status == 0)) || fail "lintian reports errors"
echo "package_check: no lintian errors"

# ---- Installable: apt's answer, without installing --------------------------------------
apt-get install --simulate --no-install-recommends "$deb" >"$build/apt-simulate.log" 2>&1 ||
    fail "apt would not install it: $(cat "$build/apt-simulate.log")"
grep -q '^Inst quorvell ' "$build/apt-simulate.log" || fail "apt would not install it: $(cat "$build/apt-simulate.log")"
echo "package_check: apt would install it"

# ---- Unpacked into a scratch root, the program starts -----------------------------------
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorvell-package-check.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch/root"
bash "$here/installed_check.sh" "$scratch/root/usr" "$build/installed_files.txt"
