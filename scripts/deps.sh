#!/usr/bin/env bash
# Installs the Debian packages that Slatewise needs and that are missing. Sourced by
# run.sh and test.sh; needs root (or sudo) only when something is missing.

SW_BUILD_PACKAGES=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev libxcb1-dev libxcb-shm0-dev
    libpugixml-dev zlib1g-dev
)
SW_RUN_PACKAGES=(xvfb x11-utils imagemagick fonts-dejavu-core)
SW_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool x11-utils openbox imagemagick locales desktop-file-utils)

sw_install_missing() {
    local missing=()
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Starts an Xvfb on a free display number and exports DISPLAY; sets SW_XVFB_PID.
sw_start_xvfb() {
    local size=${1:-1920x1080x24}
    local n
    for n in $(seq 90 140); do
        [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] && continue
        Xvfb :$n -screen 0 "$size" -nolisten tcp >/dev/null 2>&1 &
        SW_XVFB_PID=$!
        export DISPLAY=:$n
        local i
        for i in $(seq 1 50); do
            xdpyinfo >/dev/null 2>&1 && return 0
            sleep 0.1
        done
        kill $SW_XVFB_PID 2>/dev/null
    done
    echo "could not start Xvfb" >&2
    return 1
}
