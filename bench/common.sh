# Helpers of the whole-process benchmarks (boot.sh, setup_frame.sh); sourced, not run.
# Times come from $EPOCHREALTIME (bash 5), so that taking one starts no process.
# shellcheck shell=bash
# The sourcing script reads what these functions set.
# shellcheck disable=SC2034

# Checks "script path/to/vantrel" and /usr/bin/time; sets vantrel and work, a scratch folder
# removed on exit.
bench_start() {
    if [[ $# -ne 1 || ! -x $1 ]]; then
        echo "usage: $0 path/to/vantrel" >&2
        exit 2
    fi
    vantrel=$(realpath "$1")
    if [[ ! -x /usr/bin/time ]]; then
        echo "$0: /usr/bin/time is missing (Debian package time)" >&2
        exit 2
    fi
    if [[ -z ${EPOCHREALTIME:-} ]]; then
        echo "$0: needs bash 5 or later" >&2
        exit 2
    fi
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
}

# Sets the variable named $1 to the wall clock in microseconds.
now_us() {
    local now=$EPOCHREALTIME
    printf -v "$1" '%s' "${now//[!0-9]/}"
}

# Runs a command under /usr/bin/time, input empty, output in $work/out; sets start_us (when it
# was started), elapsed_us, rss_kb (peak RSS) and status.
timed() {
    local end=0
    status=0 start_us=0
    now_us start_us
    /usr/bin/time -f %M -o "$work/rss" "$@" >"$work/out" 2>&1 </dev/null || status=$?
    now_us end
    elapsed_us=$((end - start_us))
    rss_kb=$(tail -n 1 "$work/rss")
}

# A valid shortcut: the count of the command's characters, '#', the quoted command, a NUL.
write_shortcut() {
    local file=$1 command="\"$2\""
    printf '%d#%s\0' "${#command}" "$command" >"$file"
}

# A panel at $1 with $2 shortcuts besides the launcher's own, a Run1 program and a shell.
make_panel() {
    local panel=$1 count=$2
    local shortcuts="$panel/fs/Flash Disk/SHORTCUT"
    mkdir -p "$shortcuts" "$panel/fs/Flash Disk/Run/Run1" "$panel/fs/Windows/Desktop"
    echo "placeholder for the panel application" >"$panel/fs/Flash Disk/Run/Run1/Panel.exe"
    echo "placeholder for the panel shell" >"$panel/fs/Windows/explorer.exe"
    printf 'root = "fs"\n' >"$panel/panel.toml"
    local i number
    # printf -v: no subshell a shortcut, which a loaded machine takes minutes over at 100,000.
    for ((i = 1; i <= count; i++)); do
        printf -v number '%05d' "$i"
        write_shortcut "$shortcuts/Program $number.lnk" '\Windows\explorer.exe'
    done
    write_shortcut "$shortcuts/Vantrel.lnk" '\Flash Disk\Run\Run1\Panel.exe'
}

empty_folder() {
    find "$1" -mindepth 1 -delete
}

# 1234567 us -> "1234.6"
ms() {
    local tenths=$((($1 + 50) / 100))
    echo "$((tenths / 10)).$((tenths % 10))"
}

# 9000 KB -> "8.8"
mb() {
    local tenths=$((($1 * 10 + 512) / 1024))
    echo "$((tenths / 10)).$((tenths % 10))"
}

# a / b with two decimals
ratio() {
    local hundredths=$((($1 * 100 + $2 / 2) / $2))
    printf '%d.%02d' $((hundredths / 100)) $((hundredths % 100))
}
