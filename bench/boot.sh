#!/usr/bin/env bash
# Times whole boots of vantrel on panels with 100 to 100,000 shortcuts, beside cp copying
# the same shortcut files into an empty folder (the floor), and again onto the full desktop; prints
# a report. Always exits 0 once it ran: the targets are reported as PASS or MISS, not enforced.
# usage: bench/boot.sh path/to/vantrel
set -euo pipefail

# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bench_start "$@"

sizes=(100 1000 10000 100000)
runs=3

declare -A vantrel_us again_us cp_us peak_kb desktop_files
for count in "${sizes[@]}"; do
    panel="$work/panel-$count"
    make_panel "$panel" "$count"
    desktop="$panel/fs/Windows/Desktop"
    floor="$work/floor-$count"
    mkdir "$floor"

    best=0 peak=0
    for ((run = 0; run < runs; run++)); do
        empty_folder "$desktop"
        timed "$vantrel" --panel "$panel/panel.toml"
        if [[ $status -ne 0 ]]; then
            echo "note: vantrel exited with $status on $count shortcuts:" >&2
            tail -n 5 "$work/out" >&2
        fi
        if ((best == 0 || elapsed_us < best)); then best=$elapsed_us; fi
        if ((rss_kb > peak)); then peak=$rss_kb; fi
    done
    vantrel_us[$count]=$best
    peak_kb[$count]=$peak

    # Onto the desktop the last boot left: every copy replaces the one there.
    best=0
    for ((run = 0; run < runs; run++)); do
        timed "$vantrel" --panel "$panel/panel.toml"
        if ((best == 0 || elapsed_us < best)); then best=$elapsed_us; fi
    done
    again_us[$count]=$best
    desktop_files[$count]=$(find "$desktop" -mindepth 1 -maxdepth 1 | wc -l)

    best=0
    for ((run = 0; run < runs; run++)); do
        empty_folder "$floor"
        timed cp -rT "$panel/fs/Flash Disk/SHORTCUT" "$floor"
        if ((best == 0 || elapsed_us < best)); then best=$elapsed_us; fi
    done
    cp_us[$count]=$best
done

printf '\nwhole boots, best of %d (each onto an empty desktop; "again": onto the full one)\n\n' "$runs"
printf '%10s %12s %10s %7s %14s %14s %14s\n' shortcuts "vantrel ms" "cp ms" ratio "peak RSS KB" \
    "desktop files" "again ms"
for count in "${sizes[@]}"; do
    printf '%10d %12s %10s %7s %14d %14d %14s\n' "$count" "$(ms "${vantrel_us[$count]}")" \
        "$(ms "${cp_us[$count]}")" "$(ratio "${vantrel_us[$count]}" "${cp_us[$count]}")" \
        "${peak_kb[$count]}" "${desktop_files[$count]}" "$(ms "${again_us[$count]}")"
done

verdict() {
    if (($1)); then echo PASS; else echo MISS; fi
}
floor_ratio_100=$((vantrel_us[10000] * 100 / cp_us[10000]))
growth_100=$((vantrel_us[10000] * 100 / vantrel_us[1000]))
again_ratio_100=$((again_us[10000] * 100 / cp_us[10000]))
printf '\ngrowth 10,000 vs 1,000 shortcuts: %sx\n' "$(ratio "${vantrel_us[10000]}" "${vantrel_us[1000]}")"
printf 'onto the full desktop at 10,000 / cp: %sx\n' "$(ratio "${again_us[10000]}" "${cp_us[10000]}")"

# System calls a shortcut, first boot and again, where strace is at hand (Debian package strace).
calls_first="" calls_again=""
if command -v strace >/dev/null; then
    count_calls() {
        strace -f -qq -o "$work/calls" "$vantrel" --panel "$work/panel-10000/panel.toml" \
            >/dev/null 2>&1 </dev/null || true
        echo $(($(wc -l <"$work/calls") / 10000))
    }
    empty_folder "$work/panel-10000/fs/Windows/Desktop"
    calls_first=$(count_calls)
    calls_again=$(count_calls)
    printf 'system calls a shortcut at 10,000: %s first boot, %s again (strace; start-up included)\n' \
        "$calls_first" "$calls_again"
fi
printf '\n'

printf 'targets:\n'
printf '  %-42s %s\n' "vantrel/cp at 10,000 <= 1.2" "$(verdict $((floor_ratio_100 <= 120)))"
printf '  %-42s %s\n' "again/cp at 10,000 <= 0.5" "$(verdict $((again_ratio_100 <= 50)))"
if [[ -n $calls_first ]]; then
    printf '  %-42s %s\n' "system calls a shortcut, first boot <= 10" "$(verdict $((calls_first <= 10)))"
fi
printf '  %-42s %s\n' "growth 10,000 vs 1,000 <= 12x" "$(verdict $((growth_100 <= 1200)))"
printf '  %-42s %s\n' "peak RSS at 10,000 <= 8 MB" "$(verdict $((peak_kb[10000] <= 8192)))"
printf '  %-42s %s\n' "peak RSS at 100,000 <= 16 MB" "$(verdict $((peak_kb[100000] <= 16384)))"
exit 0
