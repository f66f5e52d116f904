#!/usr/bin/env bash
# Runs every fuzz_* binary of a fuzz build for a bounded time each and fails on the first crash.
# usage: fuzz/run.sh BUILD_DIR [SECONDS]   (SECONDS a target, default 20)
# Corpora grow in BUILD_DIR/fuzz-corpus/<target>, crash inputs land in BUILD_DIR/fuzz-artifacts;
# a target that fails is reported with the inputs it wrote, or as having written none.
# A target starts from its seeds (fuzz/corpus/<target>) and from the inputs that once crashed it
# (tests/data/fuzz/<target>); its dictionary, if any, is fuzz/<target>.dict.
set -euo pipefail

if [[ $# -lt 1 || $# -gt 2 ]]; then
    echo "usage: $0 BUILD_DIR [SECONDS]" >&2
    exit 2
fi
build_dir=$1
seconds=${2:-20}
fuzz_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
regression_dir=$fuzz_dir/../tests/data/fuzz

# The binaries sit in BUILD_DIR/fuzz (CMake's folder for fuzz/) or in BUILD_DIR itself.
mapfile -t targets < <(find "$build_dir" "$build_dir/fuzz" -maxdepth 1 -type f -name 'fuzz_*' \
    -perm -u+x 2>/dev/null | sort -u)
if [[ ${#targets[@]} -eq 0 ]]; then
    echo "$0: no fuzz_* binaries in $build_dir (configure with -DVANTREL_FUZZ=ON)" >&2
    exit 2
fi

failed=()
for binary in "${targets[@]}"; do
    name=$(basename "$binary")
    target=${name#fuzz_}
    corpus=$build_dir/fuzz-corpus/$name
    artifacts=$build_dir/fuzz-artifacts/$name
    mkdir -p "$corpus" "$artifacts"
    # A hang is a finding too: no input of any target takes seconds.
    options=(-max_total_time="$seconds" -timeout=10 -artifact_prefix="$artifacts/"
        -print_final_stats=1)
    dict=$fuzz_dir/$target.dict
    [[ -f $dict ]] && options+=(-dict="$dict")
    seeds=()
    for folder in "$fuzz_dir/corpus/$target" "$regression_dir/$target"; do
        [[ -d $folder ]] && seeds+=("$folder")
    done
    echo "== $name: $seconds s"
    # The inputs of earlier runs stay in the folder: only one this run wrote is named.
    started=$(date +%s.%N)
    status=0
    "$binary" "${options[@]}" "$corpus" "${seeds[@]}" || status=$?
    if [[ $status -ne 0 ]]; then
        failed+=("$name")
        mapfile -t written < <(find "$artifacts" -maxdepth 1 -type f -newermt "@$started" | sort)
        if [[ ${#written[@]} -eq 0 ]]; then
            echo "== $name FAILED with status $status and wrote no input; see its output above" >&2
        fi
        for input in "${written[@]}"; do
            echo "== $name FAILED; the input is $input: keep it in tests/data/fuzz/$target" >&2
        done
    fi
done

if [[ ${#failed[@]} -gt 0 ]]; then
    echo "fuzz targets that failed: ${failed[*]}" >&2
    exit 1
fi
echo "all fuzz targets ran $seconds s without a crash"
