#!/usr/bin/env bash
# Times vantrel check over fleets of 250, 500 and 1,000 panel images of 20 shortcuts and a Run1
# program each, on every core, beside one plain boot of the same image; prints the per-panel
# cost and the peak memory of the largest process (a worker, or the parent that collects).
# usage: bench/check_fleet.sh path/to/vantrel
set -euo pipefail

# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bench_start "$@"

template="$work/template"
make_panel "$template" 20
fleet="$work/fleet"
mkdir "$fleet"
for ((i = 0; i < 1000; i++)); do cp -r "$template/fs" "$fleet/$i"; done

timed "$vantrel" --panel "$template/panel.toml"
boot_us=$elapsed_us

echo "vantrel check, $(nproc) cores, panels of 20 shortcuts and a Run1 program:"
for count in 250 500 1000; do
    panels=()
    for ((i = 0; i < count; i++)); do panels+=("$fleet/$i"); done
    timed "$vantrel" check "${panels[@]}"
    if [[ $status -gt 1 ]]; then
        echo "note: vantrel check exited with $status" >&2
        tail -n 5 "$work/out" >&2
    fi
    printf '  %5d panels: %6d ms in all, %5d us a panel, peak RSS %d KiB\n' \
        "$count" $((elapsed_us / 1000)) $((elapsed_us / count)) "$rss_kb"
    if ((count == 1000)); then
        verdict=MISS
        if ((elapsed_us <= 60000000)); then verdict=PASS; fi
        echo "  1,000 panels within 60 s: $verdict"
        verdict=MISS
        if ((rss_kb <= 12288)); then verdict=PASS; fi
        echo "  peak memory within 12 MB: $verdict"
    fi
done
printf '  one plain boot of the same image: %d us\n' "$boot_us"
