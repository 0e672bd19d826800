#!/usr/bin/env bash
# Installs the Debian packages Kerbside needs, if any are missing. Usage: tools/setup-deps.sh [play|test]
set -euo pipefail

build_packages=(
    cmake ninja-build g++ pkg-config
    libsdl2-dev libepoxy-dev libbullet-dev libsqlite3-dev nlohmann-json3-dev libglm-dev libstb-dev
    fonts-dejavu-core libcli11-dev libcpp-httplib-dev libgl1-mesa-dri libegl-dev libegl1-mesa-dev
)
test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev mono-devel clang libclang-rt-14-dev sox clang-format
)

packages=("${build_packages[@]}")
if [ "${1:-play}" = "test" ]; then
    packages+=("${test_packages[@]}")
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
