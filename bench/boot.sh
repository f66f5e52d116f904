#!/usr/bin/env bash
# Times whole boots of vantrel on panels with 100 to 100,000 shortcuts, beside cp copying
# the same shortcut files into an empty folder (the floor), and again onto the full desktop; prints
# a report. At 10,000 shortcuts the ratios to cp are medians of runs taken in turn with cp's, so
# that a load that comes and goes weighs on both; those figures end the report as table rows.
# Always exits 0 once it ran: the targets are reported as PASS or MISS, not enforced.
# usage: bench/boot.sh path/to/vantrel
set -euo pipefail

# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bench_start "$@"

sizes=(100 1000 10000 100000)
runs=3
paired_runs=7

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
# At 10,000: first boot, boot onto the desktop it left, and cp, in turn; medians.
median() {
    printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"
}
panel10k="$work/panel-10000"
desktop10k="$panel10k/fs/Windows/Desktop"
floor10k="$work/floor-10000"
first_runs=() again_runs=() cp_runs=()
for ((run = 0; run < paired_runs; run++)); do
    empty_folder "$desktop10k"
    timed "$vantrel" --panel "$panel10k/panel.toml"
    first_runs+=("$elapsed_us")
    timed "$vantrel" --panel "$panel10k/panel.toml"
    again_runs+=("$elapsed_us")
    empty_folder "$floor10k"
    timed cp -rT "$panel10k/fs/Flash Disk/SHORTCUT" "$floor10k"
    cp_runs+=("$elapsed_us")
done
first_us=$(median "${first_runs[@]}")
again_paired_us=$(median "${again_runs[@]}")
cp_paired_us=$(median "${cp_runs[@]}")
floor_ratio_100=$((first_us * 100 / cp_paired_us))
again_ratio_100=$((again_paired_us * 100 / cp_paired_us))
growth_100=$((vantrel_us[10000] * 100 / vantrel_us[1000]))
printf '\ngrowth 10,000 vs 1,000 shortcuts: %sx\n' "$(ratio "${vantrel_us[10000]}" "${vantrel_us[1000]}")"

# System calls a shortcut, first boot and again, where strace is at hand (Debian package strace);
# the start-up's calls are counted in.
calls_first="-" calls_again="-"
if command -v strace >/dev/null; then
    count_calls() {
        strace -c -f -o "$work/calls" "$vantrel" --panel "$panel10k/panel.toml" \
            >/dev/null 2>&1 </dev/null || true
        awk '$NF == "total" { printf "%.1f\n", $4 / 10000 }' "$work/calls"
    }
    empty_folder "$desktop10k"
    calls_first=$(count_calls)
    calls_again=$(count_calls)
fi

printf '\n10,000 shortcuts, medians of %d runs each in turn with cp (%s ms):\n\n' "$paired_runs" \
    "$(ms "$cp_paired_us")"
printf '| first boot, 10,000 shortcuts | %s ms | %s × cp | %s calls a shortcut |\n' \
    "$(ms "$first_us")" "$(ratio "$first_us" "$cp_paired_us")" "$calls_first"
printf '| boot onto an identical desktop, 10,000 shortcuts | %s ms | %s × cp | %s calls a shortcut |\n' \
    "$(ms "$again_paired_us")" "$(ratio "$again_paired_us" "$cp_paired_us")" "$calls_again"
printf '\n'

printf 'targets:\n'
printf '  %-42s %s\n' "vantrel/cp at 10,000 <= 1.2" "$(verdict $((floor_ratio_100 <= 120)))"
printf '  %-42s %s\n' "again/cp at 10,000 <= 0.5" "$(verdict $((again_ratio_100 <= 50)))"
if [[ $calls_first != - ]]; then
    printf '  %-42s %s\n' "system calls a shortcut, first boot <= 10" "$(verdict $((calls_first <= 10)))"
fi
printf '  %-42s %s\n' "growth 10,000 vs 1,000 <= 12x" "$(verdict $((growth_100 <= 1200)))"
printf '  %-42s %s\n' "peak RSS at 10,000 <= 8 MB" "$(verdict $((peak_kb[10000] <= 8192)))"
printf '  %-42s %s\n' "peak RSS at 100,000 <= 16 MB" "$(verdict $((peak_kb[100000] <= 16384)))"
exit 0
