#!/usr/bin/env bash
# Installs the Debian packages that the named sets need, when missing.
# usage: scripts/deps.sh SET...   run | test | fuzz | package | device (no set: all of them)
set -euo pipefail

# Building the program and running it: the compiler and build tools, llvm-rc for the resources,
# the libraries it links and loads, and the fonts its face map names.
run=(
    cmake ninja-build g++ make pkg-config llvm
    libtomlplusplus-dev nlohmann-json3-dev
    libfreetype-dev libfontconfig-dev libpng-dev libsdl2-dev
    fonts-nanum-coding fonts-dejavu-core
)
# The tests and benchmarks; the window tests run an X server, type with xdotool and grab the
# window with xwd (x11-apps); the benchmarks measure with /usr/bin/time; the fuzz targets' replays
# take clang's FuzzedDataProvider header; the launcher is built for Windows too and run under Wine
# (its own tests, --on wine and the differential tests).
test=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool x11-apps time clang
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64)
# The libFuzzer targets are built with clang and its fuzzer runtime.
fuzz=(clang libclang-rt-14-dev)
# CPack's .deb finds the libraries the package depends on with dpkg-shlibdeps and file.
package=(dpkg-dev file)
# The device check cross-compiles the launcher with MinGW-w64 and its resources with windres.
device=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64)

sets=("$@")
[[ ${#sets[@]} -eq 0 ]] && sets=(run test fuzz package device)

# Every set builds the program as well.
packages=("${run[@]}")
for set in "${sets[@]}"; do
    case $set in
        run) ;;
        test) packages+=("${test[@]}") ;;
        fuzz) packages+=("${fuzz[@]}") ;;
        package) packages+=("${package[@]}") ;;
        device) packages+=("${device[@]}") ;;
        *)
            echo "usage: $0 [run|test|fuzz|package|device]..." >&2
            exit 2
            ;;
    esac
done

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
