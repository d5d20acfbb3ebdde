#!/usr/bin/env bash
# Builds and runs every benchmark (Release) and prints their figures. Arguments are passed to
# every program, e.g. --benchmark_filter=Save or --benchmark_repetitions=5.
# bench_capture reads a real X screen: when DISPLAY is not set, an Xvfb of 1920x1080 is started
# for it and stopped at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
sw_install_missing "${SW_BUILD_PACKAGES[@]}" "${SW_TEST_PACKAGES[@]}"
BUILD_DIR=${BUILD_DIR:-build-bench}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSLATEWISE_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"

SW_XVFB_PID=
trap '[ -n "$SW_XVFB_PID" ] && kill "$SW_XVFB_PID" 2>/dev/null || true' EXIT

failed=()
for b in "$BUILD_DIR"/bin/bench_*; do
    [ -x "$b" ] || continue
    name=$(basename "$b")
    if [ "$name" = bench_capture ] && [ -z "${DISPLAY:-}" ]; then
        sw_start_xvfb 1920x1080x24 || unset DISPLAY
    fi
    echo "== $name"
    "$b" "$@" || failed+=("$name")
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "failed: ${failed[*]}" >&2
    exit 1
fi
