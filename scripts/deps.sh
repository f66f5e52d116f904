#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need, when missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ clang llvm make pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    libtomlplusplus-dev nlohmann-json3-dev
    libclang-rt-14-dev time
    libfreetype-dev libfontconfig-dev libpng-dev fonts-nanum-coding fonts-dejavu-core
    libsdl2-dev xvfb xdotool x11-apps
)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -ne 0 ]]; then
    echo "vantrel: these Debian packages are missing: ${missing[*]}" >&2
    echo "vantrel: install them as root: apt-get install ${missing[*]}" >&2
    exit 1
fi

echo "vantrel: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
