#!/usr/bin/env bash
# Builds Slatewise (Release) and starts it. Without a display it starts the program under
# Xvfb, saves a screenshot of the toolbar and says where.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
sw_install_missing "${SW_BUILD_PACKAGES[@]}" "${SW_RUN_PACKAGES[@]}"

BUILD_DIR=${BUILD_DIR:-build-release}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSLATEWISE_TESTS=OFF -DSLATEWISE_BENCH=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" --target slatewise
EXE="$BUILD_DIR/bin/slatewise"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    exec "$EXE" "$@"
fi

echo "No display found: starting Slatewise under Xvfb."
sw_start_xvfb 1920x1080x24
"$EXE" "$@" &
APP_PID=$!
sleep 3
SHOT="$PWD/$BUILD_DIR/toolbar-screenshot.png"
/usr/bin/convert x:root -crop 400x200+400+0 +repage "$SHOT" 2>/dev/null || import -window root -crop 400x200+400+0 "$SHOT"
echo "Screenshot of the toolbar: $SHOT"
kill $APP_PID 2>/dev/null || true
kill $SW_XVFB_PID 2>/dev/null || true
