#!/usr/bin/env bash
# The main job: builds Pelorix and runs one unattended benchmark in the folder given by
# RUN_DIR (default: ./pelorix-run). The results are appended to ROROdod.txt there.
# Arguments are batch parameters added to AUTO, e.g. "MAXSIZE 64" or "RUNSECS 5".
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
run=${RUN_DIR:-$PWD/pelorix-run}

# The build talks on standard error, so that standard output holds the run's results alone.
# Only what the run uses is built: the program, its display report and the chart tool.
BUILD_DIR=${BUILD_DIR:-$top/build-release} bash "$top/tools/build.sh" -DCMAKE_BUILD_TYPE=Release pelrx pelrx-chart vesa >&2
program=${BUILD_DIR:-$top/build-release}/pelrx
mkdir -p "$run"
cd "$run"
status=0
"$program" AUTO "$@" || status=$?
echo "Results appended to $run/ROROdod.txt (exit status $status)" >&2
exit $status
