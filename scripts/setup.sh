#!/usr/bin/env bash
# Shared set-up for ./play and ./test: install missing Debian packages, then configure and build
# one CMake preset. Quick when nothing changed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

missing_packages() {
    local pkg
    while read -r pkg; do
        [[ -z "$pkg" || "$pkg" == \#* ]] && continue
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || echo "$pkg"
    done < "$root/scripts/packages.txt"
}

install_packages() {
    local missing
    missing=$(missing_packages | tr '\n' ' ')
    [[ -z "${missing// /}" ]] && return 0
    echo "Installing Debian packages: $missing"
    local sudo=""
    if [[ $(id -u) -ne 0 ]]; then
        if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
            sudo="sudo"
        else
            echo "These packages are missing and this user cannot install them. Run:" >&2
            echo "  sudo apt-get update && sudo apt-get install -y $missing" >&2
            exit 1
        fi
    fi
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
}

build_preset() {
    local preset="$1"
    local dir="$root/build/$preset"
    if [[ ! -f "$dir/CMakeCache.txt" ]]; then
        cmake --preset "$preset" -S "$root"
    fi
    cmake --build --preset "$preset" -j "$(nproc)"
}
