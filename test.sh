#!/usr/bin/env bash
# Builds Slatewise and runs every test: the offscreen ones, and those that need an X server
# under an Xvfb started here. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
sw_install_missing "${SW_BUILD_PACKAGES[@]}" "${SW_TEST_PACKAGES[@]}"

# A comma-decimal locale for the second run of the unit tests.
if ! locale -a 2>/dev/null | grep -qi '^de_DE.utf8$'; then
    if [ "$(id -u)" -eq 0 ]; then
        sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen 2>/dev/null || true
        locale-gen >/dev/null 2>&1 || true
    fi
fi

BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"

sw_start_xvfb 1920x1080x24
trap 'kill $SW_XVFB_PID 2>/dev/null || true' EXIT

status=0
(cd "$BUILD_DIR" && ctest --output-on-failure -j 2 -LE e2e) || status=1
if locale -a 2>/dev/null | grep -qi '^de_DE.utf8$'; then
    echo "Unit tests once more under LC_ALL=de_DE.UTF-8"
    (cd "$BUILD_DIR" && LC_ALL=de_DE.UTF-8 ctest --output-on-failure -j 2 -L offscreen) || status=1
fi
# The end-to-end tests drive the real program; they take the screen one at a time.
(cd "$BUILD_DIR" && ctest --output-on-failure -L e2e) || status=1
exit $status
