#!/usr/bin/env bash
# Builds and runs every benchmark (Release) and prints their figures.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
sw_install_missing "${SW_BUILD_PACKAGES[@]}" "${SW_TEST_PACKAGES[@]}"
BUILD_DIR=${BUILD_DIR:-build-bench}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSLATEWISE_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
for b in "$BUILD_DIR"/bin/bench_*; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    "$b" "$@"
done
