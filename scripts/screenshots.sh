#!/usr/bin/env bash
# Remakes the pictures in docs/images (shown in the README) with the program
# itself, offscreen: the main window with a small sample register and the entry
# dialog.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/setup.sh
cmake -S . -B build/shots -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVELL_BENCHMARKS=OFF
cmake --build build/shots --target screenshot_tests
mkdir -p docs/images
QT_QPA_PLATFORM=offscreen QUORVELL_SCREENSHOT_DIR="$root/docs/images" build/shots/tests/screenshots/screenshot_tests
echo "Pictures written to docs/images."
