#!/usr/bin/env bash
# Builds Quorvell and runs every test:
#   0. the C++ sources keep the layout of .clang-format
#   1. build/test   warnings are errors; the benchmarks are built too (not run)
#   2. run the tests headless (QT_QPA_PLATFORM=offscreen), then those labelled x11
#      on an X server (Xvfb) with a window manager (openbox);
#      then build/release: the README's install commands, the installation, its
#      program in run.sh's virtual display, and the Debian package
#   3. build/asan   the same under AddressSanitizer and UndefinedBehaviorSanitizer
#   4. run the tests again there
#   5. build/fuzz   with clang and libFuzzer
#   6. fuzz each target for a fixed time over its seeds: the register file
#      reader, the help library, the profile and the resource script
# Any failure stops the run and names the stage that failed.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

# Every core the machine has; CI's smallest machine has two.
jobs=$(nproc)
test_timeout=300
fuzz_seconds=30       # the register file reader
fuzz_seconds_other=20 # each other target

stage() {
    local name=$1
    shift
    echo
    echo "==== $name"
    if ! "$@"; then
        echo
        echo "test.sh: FAILED at stage: $name" >&2
        exit 1
    fi
}

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    # Paths relative to the checkout, so that a fresh clone elsewhere (as CI makes)
    # still finds what an earlier run compiled.
    export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
fi

# Qt wants a private runtime directory; a fresh one keeps every run alike.
XDG_RUNTIME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/quorvell-test-runtime.XXXXXX")
chmod 700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

run_tests() {
    local build=$1 log=$2
    # pipefail carries ctest's status through tee.
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure --no-tests=error \
        -j"$jobs" --timeout "$test_timeout" -LE x11 2>&1 | tee "$log"
}

# The tests that need a real X server and window manager (label x11): Xvfb on a
# display number it picks itself, openbox on it, the tests, then both stopped.
run_x11_tests() (
    local build=$1 log=$2 scratch xvfb_pid="" openbox_pid=""
    scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorvell-x11.XXXXXX")
    stop_x() {
        [[ -n "$openbox_pid" ]] && kill "$openbox_pid" 2>/dev/null && wait "$openbox_pid" 2>/dev/null
        [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
        rm -rf "$scratch"
    }
    trap stop_x EXIT
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do [[ -s "$scratch/display" ]] && break; sleep 0.1; done
    if [[ ! -s "$scratch/display" ]]; then
        echo "test.sh: Xvfb did not start" >&2
        cat "$scratch/xvfb.log" >&2
        return 1
    fi
    export DISPLAY=":$(head -n1 "$scratch/display")"
    # openbox's defaults, not a user's settings.
    XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache" openbox >"$scratch/openbox.log" 2>&1 &
    openbox_pid=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
    if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        echo "test.sh: openbox did not take the display $DISPLAY" >&2
        cat "$scratch/openbox.log" >&2
        return 1
    fi
    echo "X server $DISPLAY with openbox"
    QT_QPA_PLATFORM=xcb QUORVELL_X11_TESTS=1 ctest --test-dir "$build" --output-on-failure --no-tests=error \
        --timeout "$test_timeout" -L x11 2>&1 | tee "$log"
)

stage "setup" bash scripts/setup.sh

# The C++ sources keep the layout of .clang-format; a file that does not is named.
check_format() {
    git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
}
stage "layout of the C++ sources (clang-format)" check_format

# ---- 1-2: the normal build -----------------------------------------------------------------
stage "configure build/test" cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUORVELL_WERROR=ON -DQUORVELL_SANITIZE=OFF -DQUORVELL_BENCHMARKS=ON -DQUORVELL_FUZZ=OFF "${launcher[@]}"
stage "build build/test" cmake --build build/test -j"$jobs"
stage "tests (build/test)" run_tests build/test build/test/ctest.log
stage "tests on X with a window manager (build/test)" run_x11_tests build/test build/test/ctest-x11.log

# ---- install: the README's install commands, the installed program, the Debian package ----
# A user's build: Release, no tests, so neither GoogleTest nor Google Benchmark may be needed.
release_prefix="$root/build/release/scratch-prefix"
make_package() {
    rm -f build/release/quorvell_*.deb
    (cd build/release && cpack -G DEB)
}
stage "configure build/release (README install)" cmake -S . -B build/release -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON "${launcher[@]}"
stage "build build/release" cmake --build build/release -j"$jobs"
rm -rf "$release_prefix"
stage "install build/release into a scratch prefix" cmake --install build/release --prefix "$release_prefix"
stage "the installation's files, and the program started from elsewhere" \
    bash tests/install/installed_check.sh "$release_prefix" build/release/installed_files.txt
stage "the installed program in run.sh's virtual display" \
    bash tests/install/virtual_display_check.sh "$release_prefix/bin/quorvell"
stage "Debian package (cpack -G DEB in build/release)" make_package
stage "Debian package: contents, lintian, unpacked" bash tests/install/package_check.sh build/release

# ---- 3-4: sanitizers ------------------------------------------------------------------------
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Unoptimised, as sanitizer builds usually are: quick to build, and every report
# points at the line it is about.
stage "configure build/asan" cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-g -O0" -DQUORVELL_WERROR=ON -DQUORVELL_SANITIZE=ON \
    -DQUORVELL_BENCHMARKS=OFF -DQUORVELL_FUZZ=OFF "${launcher[@]}"
stage "build build/asan" cmake --build build/asan -j"$jobs"
stage "tests under ASan/UBSan (build/asan)" run_tests build/asan build/asan/ctest.log

# ---- 5-6: fuzzing ---------------------------------------------------------------------------
stage "configure build/fuzz" cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
    -DQUORVELL_WERROR=ON -DQUORVELL_SANITIZE=OFF -DQUORVELL_BENCHMARKS=OFF -DQUORVELL_FUZZ=ON \
    "${launcher[@]}"
fuzz_targets=(fuzz_reader fuzz_help fuzz_profile fuzz_script)
stage "build fuzz targets" cmake --build build/fuzz --target "${fuzz_targets[@]}" -j"$jobs"
fuzz_note=""
for target in "${fuzz_targets[@]}"; do
    fuzzer=$(find build/fuzz -type f -name "$target" -perm -u+x -print -quit)
    if [[ -z "$fuzzer" ]]; then
        echo "test.sh: FAILED at stage: build $target (no program produced)" >&2
        exit 1
    fi
    # New inputs go to a scratch corpus; the committed seeds are only read.
    # The reader's seeds are tests/fuzz/seeds, the others' tests/fuzz/seeds_<name>.
    corpus=build/fuzz/corpus/$target artifacts=build/fuzz/artifacts/$target
    rm -rf "$corpus" "$artifacts"
    mkdir -p "$corpus" "$artifacts"
    seed_dir=tests/fuzz/seeds_${target#fuzz_}
    [[ $target == fuzz_reader ]] && seed_dir=tests/fuzz/seeds
    seeds=()
    [[ -d $seed_dir ]] && seeds=("$seed_dir")
    seconds=$fuzz_seconds_other
    [[ $target == fuzz_reader ]] && seconds=$fuzz_seconds
    stage "fuzz $target for ${seconds} s" "$fuzzer" -max_total_time="$seconds" \
        -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" "${seeds[@]}"
    fuzz_note+="${fuzz_note:+; }$target ran ${seconds} s without a failure"
done

# ---- summary: ctest's closing lines come last ------------------------------------------------
echo
echo "==== summary"
echo "$fuzz_note"
echo "normal build:    $(grep -E 'tests passed|tests failed' build/test/ctest.log | tail -1)"
echo "on X (openbox):  $(grep -E 'tests passed|tests failed' build/test/ctest-x11.log | tail -1)"
echo "ASan/UBSan build:"
sed -n '/tests passed\|tests failed out of/,$p' build/asan/ctest.log
