#!/usr/bin/env bash
# The main job: builds Pelorix and runs two unattended benchmarks in the folder given by RUN_DIR
# (default: ./pelorix-run), then charts them. The results are appended to ROROdod.txt there.
#  - the plain run, with the machine's own memory;
#  - the capped run, on a machine of CAP_MB of memory (RAMCAP) with a page file of the program's
#    own, up to images of CAP_TOP_MB: its largest images outgrow the cap and page, which is the
#    fall-off the benchmark exists to show. It needs a memory cgroup, so root or a delegated one.
# Arguments are batch parameters added to AUTO in both runs, e.g. "MAXSIZE 64" or "RUNSECS 5";
# the capped run's own RAMCAP and MAXSIZE come last and win there.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
run=${RUN_DIR:-$PWD/pelorix-run}
build=${BUILD_DIR:-$top/build-release}
# Chosen so that the capped run stays near a minute here while its two largest sizes page.
cap_mb=${CAP_MB:-96}
cap_top_mb=${CAP_TOP_MB:-128}

say() { echo "benchmark: $*" >&2; }

# The build talks on standard error, so that standard output holds the runs' results alone.
# Only what the runs use is built: the program, its display report and the chart tool.
BUILD_DIR=$build bash "$top/tools/build.sh" -DCMAKE_BUILD_TYPE=Release pelrx pelrx-chart vesa >&2
mkdir -p "$run"
cd "$run"

# The entries a run appends are counted from the log's entry headings.
entries() { [ -f ROROdod.txt ] && grep -c "BMP Image Save/Load/Edit Test" ROROdod.txt || echo 0; }
first=$(($(entries) + 1))

say "plain run: pelrx AUTO${*:+ $*}"
plain=0
"$build/pelrx" AUTO "$@" || plain=$?

say "capped run: pelrx AUTO${*:+ $*} RAMCAP $cap_mb, MAXSIZE $cap_top_mb (images beyond $cap_mb MB page)"
capped=0
"$build/pelrx" AUTO "$@" RAMCAP "$cap_mb", MAXSIZE "$cap_top_mb" || capped=$?
if [ "$capped" -eq 2 ]; then
    # A refused cap wrote nothing: the program said why and how on standard error above.
    say "no capped run: the memory cap needs a memory cgroup of the program's own (root, e.g." \
        "sudo bash tools/benchmark.sh, or a delegated cgroup: see the RAMCAP line above)"
fi

last=$(entries)
chart_status=0
png=0
if [ "$last" -ge "$first" ]; then
    chart=(-o "$run/pelorix-chart")
    # A picture too where the SVG converter is installed.
    command -v rsvg-convert >/dev/null && chart+=(--png) && png=1
    selection=$first
    [ "$last" -gt "$first" ] && selection="$first-$last"
    "$build/pelrx-chart" "${chart[@]}" "ROROdod.txt:$selection" >&2 || chart_status=$?
fi

say "results appended to $run/ROROdod.txt (entries $first to $last; exit status $plain plain, $capped capped)"
if [ "$chart_status" -eq 0 ] && [ "$last" -ge "$first" ]; then
    say "chart: $run/pelorix-chart.svg (open it in a browser), numbers: $run/pelorix-chart.csv"
    [ "$png" -eq 1 ] && say "chart as a picture: $run/pelorix-chart.png"
fi
# The plain run's status, or the capped run's failure; a refused cap is no failure of the job.
[ "$plain" -ne 0 ] && exit "$plain"
[ "$capped" -ne 0 ] && [ "$capped" -ne 2 ] && exit "$capped"
exit "$chart_status"
