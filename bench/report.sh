#!/usr/bin/env bash
# Runs every benchmark once and prints their figures as one markdown table: the rows the benches
# print (lines that start with "| "), in the order they ran, under one heading. Each bench's own
# report is shown as it runs. With --docs FILE (which may be given more than once), the table is
# also written into each FILE between its two marker lines, in place of what stood there; nothing
# else of the file changes.
# usage: bench/report.sh [--docs FILE]... path/to/vantrel_bench path/to/vantrel
set -euo pipefail

here=$(dirname "${BASH_SOURCE[0]}")
begin='<!-- make bench: figures begin -->'
end='<!-- make bench: figures end -->'

docs=()
while [[ ${1:-} == --docs ]]; do
    file=${2:?--docs needs a file}
    shift 2
    if ! grep -qxF "$begin" "$file" || ! grep -qxF "$end" "$file"; then
        echo "$0: $file has no lines '$begin' and '$end' to write the table between" >&2
        exit 2
    fi
    docs+=("$file")
done
if [[ $# -ne 2 || ! -x $1 || ! -x $2 ]]; then
    echo "usage: $0 [--docs FILE]... path/to/vantrel_bench path/to/vantrel" >&2
    exit 2
fi
bench=$1 vantrel=$2

rows=$(mktemp)
trap 'rm -f "$rows" "$rows.out" "$rows.docs"' EXIT
load=$(cut -d ' ' -f 1 /proc/loadavg)

# Shows a bench's report and keeps its table rows; a bench that fails is named in the table.
run() {
    local name=$1 status=0
    shift
    printf '\n== %s\n' "$name"
    # Through standard error, which shares its offset with make's output when both go to a file.
    "$@" | tee "$rows.out" >&2 || status=${PIPESTATUS[0]}
    grep -E '^\| ' "$rows.out" >>"$rows" || true
    if ((status != 0)); then
        printf '| %s | failed with status %d | | |\n' "$name" "$status" >>"$rows"
    fi
}
run vantrel_bench "$bench"
run bench/boot.sh "$here/boot.sh" "$vantrel"
run bench/setup_frame.sh "$here/setup_frame.sh" "$vantrel"
run bench/check_fleet.sh "$here/check_fleet.sh" "$vantrel"

# Every row as wide as the heading, so that the table is one table whatever each bench prints.
table=$(
    printf '| figure | measured | beside its floor | also |\n|---|---|---|---|\n'
    awk -F '|' '{ line = $0; for (i = NF - 2; i < 4; ++i) line = line " |"; print line }' "$rows"
)
note="Measured by \`make bench\` on $(nproc) cores, load average $load at the start."
printf '\n%s\n\n%s\n' "$table" "$note"

for file in "${docs[@]}"; do
    awk -v begin="$begin" -v end="$end" -v table="$table" -v note="$note" '
        $0 == begin { print; print ""; print table; print ""; print note; print ""; skip = 1; next }
        $0 == end { skip = 0 }
        !skip { print }' "$file" >"$rows.docs"
    cat "$rows.docs" >"$file"
    printf '\nthe table is written into %s\n' "$file"
done
