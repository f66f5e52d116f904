#!/usr/bin/env bash
# Records the conformance fixtures: builds every program of programs/ with winegcc, runs it on
# Debian's Wine on a virtual X screen the size of the panel's, and writes what it observed to
# expected/<program>.txt under a header naming Wine's version. The suite never runs this; run it
# by hand (as root the first time, so that the packages can be installed) and commit the
# fixtures it writes.
#
#   tests/conformance/record.sh [PROGRAM ...]    # default: every program
#
# Wine runs as an ordinary user: run as root, it would let a program write a read-only file.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
screen="800x480x24"
runner_user=nobody

install_wine() {
    command -v winegcc >/dev/null && command -v wine >/dev/null && command -v xvfb-run >/dev/null &&
        return 0
    if [[ $(id -u) -ne 0 ]]; then
        echo "record.sh: install Wine first, as root: apt-get install -y wine64 wine64-tools xvfb" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq wine64 wine64-tools xvfb
}

# Against Wine's msvcrt.dll rather than its universal C library: the panel's C library is of the
# older line (an unbounded swprintf, three exponent digits, _snwprintf's -1 on a cut text).
build_program() {
    local name=$1 out=$2
    winegcc -mno-cygwin -D_MSVCR_VER=0 -D_CRT_NON_CONFORMING_SWPRINTFS -DUNICODE -D_UNICODE \
        -Wall -Wextra -Werror -O1 -I"$here/observe" -o "$out/$name.exe" \
        "$here/programs/$name.c" "$here/observe/observe.c" "$here/observe/to_stdout.c" \
        -lgdi32 -luser32 -lmsvcrt
}

# On the virtual display: a scratch prefix, then every program from C:\, so that a path starting
# with "\" is on drive C:, as it is on the panel's root. Leaves <name>.out, or <name>.failed.
run_on_display() {
    local work=$1
    shift
    export HOME="$work/home" WINEPREFIX="$work/prefix" WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
    mkdir -p "$HOME"
    wineboot --init >/dev/null 2>&1
    wineserver --wait
    wine --version >"$work/wine-version"
    local name
    for name in "$@"; do
        (cd "$WINEPREFIX/drive_c" && timeout 120 wine "$work/$name.exe.so" >"$work/$name.out") ||
            mv "$work/$name.out" "$work/$name.failed"
    done
    wineserver --kill || true
}

main() {
    if [[ ${1:-} == --on-display ]]; then
        shift
        run_on_display "$@"
        return
    fi
    install_wine
    local names=("$@")
    if [[ ${#names[@]} -eq 0 ]]; then
        local source
        for source in "$here"/programs/*.c; do names+=("$(basename "$source" .c)"); done
    fi
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    local name
    for name in "${names[@]}"; do build_program "$name" "$work"; done

    local as_runner=()
    if [[ $(id -u) -eq 0 ]]; then
        chown -R "$runner_user:" "$work"
        chmod 755 "$work"
        as_runner=(runuser -u "$runner_user" --)
    fi
    # Access control is off so that the runner reaches the server xvfb-run started as root.
    xvfb-run --auto-servernum --server-args="-screen 0 $screen -ac" \
        "${as_runner[@]}" bash "$here/record.sh" --on-display "$work" "${names[@]}"

    local version status=0
    version=$(cat "$work/wine-version")
    mkdir -p "$here/expected"
    for name in "${names[@]}"; do
        if [[ ! -f "$work/$name.out" ]]; then
            echo "record.sh: $name failed on Wine; its fixture is left as it was" >&2
            status=1
            continue
        fi
        {
            echo "# recorded with $version on Xvfb $screen"
            tr -d '\r' <"$work/$name.out"
        } >"$here/expected/$name.txt"
        echo "record.sh: $name: $(grep -vc '^#' "$here/expected/$name.txt") lines"
    done
    return $status
}

main "$@"
