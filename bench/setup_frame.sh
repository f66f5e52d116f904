#!/usr/bin/env bash
# Times the setup dialog's first complete frame beside the automatic launch and the desktop's
# first complete frame after it, all headless on small panels and taken in turns, and prints
# each with its whole run and peak RSS; and, in the same turns, an empty boot (the program on
# flash and no shortcuts) beside /bin/true, the least a process costs. Always exits 0 once it
# ran: the targets are reported as PASS or MISS.
# usage: bench/setup_frame.sh path/to/vantrel
#
# The window system waits for input only once nothing is queued and no window is left to
# paint, and hands the frame to the display just before it waits. Nobody is at a headless
# display, so the panel switches off right then: the trace's power_off line marks the first
# complete frame. The launch is marked by its shell_execute line. A panel with no program of its
# own boots onto the desktop, which a headless run draws once when asked for a screenshot, and
# switches off as the dialog does. The trace goes to a pipe and those lines are stamped as they
# arrive; times run from just before the process starts.
set -euo pipefail

# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bench_start "$@"

runs=10
shortcuts=4
panel="$work/panel"
make_panel "$panel" "$shortcuts"
shell_panel="$work/shell-panel"
make_panel "$shell_panel" "$shortcuts"
rm "$shell_panel/fs/Flash Disk/Run/Run1/Panel.exe"
empty_panel="$work/empty-panel"
make_panel "$empty_panel" 0

# Each line read, after the wall clock in microseconds.
stamp_lines() {
    local line
    while IFS= read -r line; do
        printf '%s %s\n' "${EPOCHREALTIME//[!0-9]/}" "$line"
    done
}

# Microseconds from the start of the last run to its first traced event $1; nothing if none.
since_start() {
    local stamp line
    while read -r stamp line; do
        if [[ $line == *"\"event\":\"$1\""* ]]; then
            echo $((stamp - start_us))
            return
        fi
    done <"$work/stamps"
}

# One headless boot of the panel in folder $1, its desktop emptied first, with the further
# arguments "$@"; sets the timed() results and the stamps of its window, desktop, launch and
# switch-off.
boot_once() {
    local folder=$1
    shift
    empty_folder "$folder/fs/Windows/Desktop"
    timed "$vantrel" --panel "$folder/panel.toml" --display headless --trace /dev/fd/3 "$@" \
        3> >(grep --line-buffered -E '"event":"(window|desktop|shell_execute|power_off)"' |
            stamp_lines >"$work/stamps")
    # The reader ends once the program has closed the pipe; grep fails when nothing matched.
    wait "$!" || true
    window_us=$(since_start window)
    desktop_us=$(since_start desktop)
    launch_us=$(since_start shell_execute)
    off_us=$(since_start power_off)
}

# Keeps the run (named by prefix $1) whose milestone ($2 us) came soonest, and its whole run.
keep_best() {
    local -n mark=${1}_mark
    if ((mark == 0 || $2 < mark)); then
        mark=$2
        printf -v "${1}_whole" '%s' "$elapsed_us"
    fi
}

note() {
    echo "note: $1 (status $status):" >&2
    tail -n 5 "$work/out" >&2
}

# The shortest of the runs that went through, into the variable named $1.
keep_shortest() {
    local -n shortest=$1
    if [[ $status -eq 0 ]] && ((shortest == 0 || elapsed_us < shortest)); then
        shortest=$elapsed_us
    fi
}

# Only runs that reached their milestone count.
auto_mark=0 auto_whole=0 auto_kb=0
setup_mark=0 setup_whole=0 setup_kb=0
shell_mark=0 shell_whole=0
desktop_mark=0 desktop_whole=0 desktop_kb=0
empty_whole=0 true_whole=0
for ((run = 0; run < runs; run++)); do
    boot_once "$panel"
    if [[ $status -eq 0 && -n $launch_us ]]; then
        keep_best auto "$launch_us"
        if ((rss_kb > auto_kb)); then auto_kb=$rss_kb; fi
    else
        note "the automatic launch started nothing"
    fi

    boot_once "$panel" -- -DEV
    # A switch-off before the dialog's window would time something else.
    if [[ $status -eq 0 && -n $window_us && -n $off_us ]] && ((window_us <= off_us)); then
        keep_best setup "$off_us"
        if ((rss_kb > setup_kb)); then setup_kb=$rss_kb; fi
    else
        note "setup mode gave no frame after a window"
    fi

    boot_once "$shell_panel" --screenshot "$work/desktop.png"
    if [[ $status -eq 0 && -n $desktop_us && -n $off_us ]] && ((desktop_us <= off_us)); then
        # The shell starts after the launcher has looked on the SD card ten times.
        keep_best shell "$launch_us"
        keep_best desktop "$off_us"
        if ((rss_kb > desktop_kb)); then desktop_kb=$rss_kb; fi
    else
        note "the automatic launch gave no frame after the desktop"
    fi

    empty_folder "$empty_panel/fs/Windows/Desktop"
    timed "$vantrel" --panel "$empty_panel/panel.toml" --display headless
    keep_shortest empty_whole
    timed /bin/true
    keep_shortest true_whole
done

# A figure, or "-" when no run reached the milestone.
or_dash() {
    if (($2 > 0)); then "$1" "$2"; else echo -; fi
}

printf '\nsetup dialog beside the automatic launch and its desktop: best of %d, headless, panels with %d shortcuts\n' \
    "$runs" "$shortcuts"
printf 'ms from the process start to the milestone and to the exit in the run that got there\n'
printf 'soonest; RSS the largest of the runs\n\n'
printf '%-22s %-22s %10s %10s %12s\n' mode milestone "to it ms" "whole ms" "peak RSS MB"
printf '%-22s %-22s %10s %10s %12s\n' "automatic launch" "program started" \
    "$(or_dash ms "$auto_mark")" "$(or_dash ms "$auto_whole")" "$(or_dash mb "$auto_kb")"
printf '%-22s %-22s %10s %10s %12s\n' "setup dialog (-DEV)" "first complete frame" \
    "$(or_dash ms "$setup_mark")" "$(or_dash ms "$setup_whole")" "$(or_dash mb "$setup_kb")"
printf '%-22s %-22s %10s %10s %12s\n' "launch of the shell" "shell started" \
    "$(or_dash ms "$shell_mark")" "$(or_dash ms "$shell_whole")" "$(or_dash mb "$desktop_kb")"
printf '%-22s %-22s %10s %10s %12s\n' "desktop after it" "first complete frame" \
    "$(or_dash ms "$desktop_mark")" "$(or_dash ms "$desktop_whole")" "$(or_dash mb "$desktop_kb")"
printf '%-22s %-22s %10s %10s %12s\n' "empty boot" "exit" - "$(or_dash ms "$empty_whole")" -
printf '%-22s %-22s %10s %10s %12s\n' "/bin/true" "exit" - "$(or_dash ms "$true_whole")" -

# A target's ratio of whole runs ($2 / $3) and whether it is at most $4 hundredths.
target() {
    if (($2 == 0 || $3 == 0)); then
        printf '  %-44s %s\n' "$1" "-"
        return
    fi
    local verdict=MISS
    if (($2 * 100 <= $4 * $3)); then verdict=PASS; fi
    printf '  %-44s %6s %s\n' "$1" "$(ratio "$2" "$3")" "$verdict"
}
printf '\ntargets (whole runs):\n'
target "setup dialog / automatic launch <= 2" "$setup_whole" "$auto_whole" 200
target "empty boot / /bin/true <= 3" "$empty_whole" "$true_whole" 300
exit 0
