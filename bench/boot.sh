#!/usr/bin/env bash
# Times whole boots of vantrel on panels with 100, 1,000 and 10,000 shortcuts, beside cp copying
# the same shortcut files into an empty folder (the floor), and prints a report. Always exits 0
# once it ran: the targets are reported as PASS or MISS, not enforced.
# usage: bench/boot.sh path/to/vantrel
set -euo pipefail

if [[ $# -ne 1 || ! -x $1 ]]; then
    echo "usage: $0 path/to/vantrel" >&2
    exit 2
fi
vantrel=$(realpath "$1")
if [[ ! -x /usr/bin/time ]]; then
    echo "$0: /usr/bin/time is missing (Debian package time)" >&2
    exit 2
fi

sizes=(100 1000 10000)
runs=3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A valid shortcut: the count of the command's characters, '#', the quoted command, a NUL.
write_shortcut() {
    local file=$1 command="\"$2\""
    printf '%d#%s\0' "${#command}" "$command" >"$file"
}

make_panel() {
    local panel=$1 count=$2
    local shortcuts="$panel/fs/Flash Disk/SHORTCUT"
    mkdir -p "$shortcuts" "$panel/fs/Flash Disk/Run/Run1" "$panel/fs/Windows/Desktop"
    echo "placeholder for the panel application" >"$panel/fs/Flash Disk/Run/Run1/Panel.exe"
    echo "placeholder for the panel shell" >"$panel/fs/Windows/explorer.exe"
    printf 'root = "fs"\n' >"$panel/panel.toml"
    local i
    for ((i = 1; i <= count; i++)); do
        write_shortcut "$shortcuts/Program $(printf '%05d' "$i").lnk" '\Windows\explorer.exe'
    done
    write_shortcut "$shortcuts/Vantrel.lnk" '\Flash Disk\Run\Run1\Panel.exe'
}

now_us() {
    local ns
    ns=$(date +%s%N)
    echo $((ns / 1000))
}

# Runs a command under /usr/bin/time; sets elapsed_us, rss_kb and status.
timed() {
    local start end
    start=$(now_us)
    status=0
    /usr/bin/time -f %M -o "$work/rss" "$@" >"$work/out" 2>&1 </dev/null || status=$?
    end=$(now_us)
    elapsed_us=$((end - start))
    rss_kb=$(tail -n 1 "$work/rss")
}

empty_folder() {
    find "$1" -mindepth 1 -delete
}

# 1234567 us -> "1234.6"
ms() {
    local tenths=$((($1 + 50) / 100))
    echo "$((tenths / 10)).$((tenths % 10))"
}

# a / b with two decimals
ratio() {
    local hundredths=$((($1 * 100 + $2 / 2) / $2))
    printf '%d.%02d' $((hundredths / 100)) $((hundredths % 100))
}

declare -A vantrel_us cp_us peak_kb desktop_files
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
    desktop_files[$count]=$(find "$desktop" -mindepth 1 -maxdepth 1 | wc -l)

    best=0
    for ((run = 0; run < runs; run++)); do
        empty_folder "$floor"
        timed cp -rT "$panel/fs/Flash Disk/SHORTCUT" "$floor"
        if ((best == 0 || elapsed_us < best)); then best=$elapsed_us; fi
    done
    cp_us[$count]=$best
done

printf '\nwhole boots, best of %d (each onto an empty desktop)\n\n' "$runs"
printf '%10s %12s %10s %7s %14s %14s\n' shortcuts "vantrel ms" "cp ms" ratio "peak RSS KB" "desktop files"
max_kb=0
for count in "${sizes[@]}"; do
    printf '%10d %12s %10s %7s %14d %14d\n' "$count" "$(ms "${vantrel_us[$count]}")" \
        "$(ms "${cp_us[$count]}")" "$(ratio "${vantrel_us[$count]}" "${cp_us[$count]}")" \
        "${peak_kb[$count]}" "${desktop_files[$count]}"
    if ((peak_kb[$count] > max_kb)); then max_kb=${peak_kb[$count]}; fi
done

verdict() {
    if (($1)); then echo PASS; else echo MISS; fi
}
floor_ratio_100=$((vantrel_us[10000] * 100 / cp_us[10000]))
growth_100=$((vantrel_us[10000] * 100 / vantrel_us[1000]))
printf '\ngrowth 10,000 vs 1,000 shortcuts: %sx\n\n' "$(ratio "${vantrel_us[10000]}" "${vantrel_us[1000]}")"
printf 'targets:\n'
printf '  %-42s %s\n' "vantrel/cp at 10,000 <= 1.5" "$(verdict $((floor_ratio_100 <= 150)))"
printf '  %-42s %s\n' "growth 10,000 vs 1,000 <= 12x" "$(verdict $((growth_100 <= 1200)))"
printf '  %-42s %s\n' "peak RSS <= 10 MB (largest: $max_kb KB)" "$(verdict $((max_kb <= 10240)))"
exit 0
