#!/usr/bin/env bash
# vantrel check's two figures. Its CPU beside --scratch boots of the same images: 20 images of
# 1,000 shortcuts, checked in one run by one worker and booted one process each, one after
# another (on a loaded machine, work spread over every core costs more CPU than the same work in
# one), alternately three times; the median of the ratios of user + system time, children
# included. And a fleet of
# 10,000 images of 20 shortcuts and a Run1 program each (made of hard links, so that making it
# costs little), checked on every core: its time, and the peak RSS of the parent alone (the
# workers' are their own) at 1,000 and 10,000 images, read from /proc while it runs. Prints
# markdown table rows; the targets are reported as PASS or MISS, not enforced.
# usage: bench/check_fleet.sh path/to/vantrel
set -euo pipefail

# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bench_start "$@"

# The CPU time in ms (user + system, its children included) of a command.
cpu_ms() {
    /usr/bin/time -f '%U %S' -o "$work/cpu" "$@" >/dev/null 2>&1 </dev/null || true
    local user system
    read -r user system <"$work/cpu"
    # Base 10 spelt out: a time such as 0.08 would read as octal.
    echo $(((10#${user/./} + 10#${system/./}) * 10))
}

# Run by a bash of its own, so that its CPU time is counted apart.
# shellcheck disable=SC2317
boot_each() {
    local image
    for image in "$@"; do
        "$vantrel" --scratch --panel "$image" --display headless >/dev/null 2>&1 </dev/null || true
    done
}

median() {
    printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"
}

big="$work/big"
make_panel "$big" 1000
images=()
for ((i = 0; i < 20; i++)); do
    cp -al "$big/fs" "$work/big-$i"
    images+=("$work/big-$i")
done
ratios=() check_cpu=() boot_cpu=()
export -f boot_each
export vantrel
for ((run = 0; run < 3; run++)); do
    check=$(cpu_ms "$vantrel" check --jobs 1 "${images[@]}")
    boots=$(cpu_ms bash -c 'boot_each "$@"' _ "${images[@]}")
    check_cpu+=("$check") boot_cpu+=("$boots")
    ratios+=("$(ratio "$check" "$boots")")
done
cpu_ratio=$(median "${ratios[@]}")

# Ten images, ten of those, and so on: forty cp processes make the 10,000.
make_panel "$work/template" 20
level="$work/l1"
mkdir "$level"
for i in {0..9}; do cp -al "$work/template/fs" "$level/$i"; done
for depth in 2 3 4; do
    mkdir "$work/l$depth"
    for i in {0..9}; do cp -al "$work/l$((depth - 1))" "$work/l$depth/$i"; done
done
fleet=("$work"/l4/*/*/*/*)

# Runs vantrel check on the first $1 images of the fleet; sets elapsed_us, status and parent_kb,
# the peak RSS of the checking process itself, sampled from /proc until it ends.
check_fleet() {
    local end=0 pid key value state name
    status=0 parent_kb=0
    now_us start_us
    "$vantrel" check "${fleet[@]:0:$1}" >"$work/out" 2>&1 </dev/null &
    pid=$!
    while :; do
        state="" name=""
        while read -r key value _; do
            case $key in
            Name:) name=$value ;;
            State:) state=$value ;;
            VmHWM:) if [[ $name == vantrel ]] && ((value > parent_kb)); then parent_kb=$value; fi ;;
            esac
        done 2>/dev/null <"/proc/$pid/status" || true
        if [[ -z $state || $state == Z ]]; then break; fi
        sleep 0.02
    done
    wait "$pid" || status=$?
    now_us end
    elapsed_us=$((end - start_us))
    if ((status > 1)); then
        echo "note: vantrel check exited with $status on $1 images:" >&2
        tail -n 5 "$work/out" >&2
    fi
}
check_fleet 1000
small_kb=$parent_kb
check_fleet 10000
fleet_us=$elapsed_us fleet_kb=$parent_kb

verdict() {
    if (($1)); then echo PASS; else echo MISS; fi
}
printf 'vantrel check, %d cores; CPU ms of check / of the boots, three runs: %s / %s\n' "$(nproc)" \
    "${check_cpu[*]}" "${boot_cpu[*]}"
printf 'targets:\n'
printf '  %-58s %s\n' "check CPU / --scratch boot CPU <= 0.5" \
    "$(verdict $((${cpu_ratio/./} <= 50)))"
# Growth of a few hundred KB at most is the fleet's own arguments.
printf '  %-58s %s\n' "parent peak RSS at 10,000 images within 1 MB of 1,000's" \
    "$(verdict $((fleet_kb <= small_kb + 1024)))"
printf '| vantrel check, 20 images of 1,000 shortcuts | %s ms CPU | %s × --scratch boots (%s ms) |\n' \
    "$(median "${check_cpu[@]}")" "$cpu_ratio" "$(median "${boot_cpu[@]}")"
printf '| vantrel check, fleet of 10,000 images | %s s | parent peak RSS %s MB (%s MB at 1,000) |\n' \
    "$(ms $((fleet_us / 1000)))" "$(mb "$fleet_kb")" "$(mb "$small_kb")"
exit 0
