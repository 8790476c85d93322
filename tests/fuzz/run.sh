#!/bin/sh
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UBSan) from the program's
# own sources and runs each for a bounded time, starting from its corpus in corpus/<target>/.
#   tests/fuzz/run.sh [SECONDS_PER_TARGET]     (default 45; longer by hand)
# Build output and the inputs found go to $PELORIX_FUZZ_BUILD (default build-fuzz/ in the repo).
# Exits non-zero when a target finds a crash; the input is kept there as crash-*.
set -eu

seconds=${1:-45}
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
out=${PELORIX_FUZZ_BUILD:-$repo/build-fuzz}
cxx=${CLANGXX:-clang++}
mkdir -p "$out"

build() {
    target=$1
    shift
    # Each source becomes its path in the repo, kept one word whatever the repo's path holds.
    for source in "$@"; do
        set -- "$@" "$repo/$source"
        shift
    done
    "$cxx" -std=c++20 -g -O1 -I"$repo" -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
        -o "$out/$target" "$here/${target}_fuzz.cpp" "$@"
}

run() {
    target=$1
    maxlen=$2
    mkdir -p "$out/corpus-$target"
    echo "fuzzing $target for $seconds s"
    # The fuzzer's running commentary goes to a file; its end is shown, all of it on a finding.
    log="$out/$target.log"
    if "$out/$target" -max_total_time="$seconds" -max_len="$maxlen" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$out/$target-" -print_final_stats=1 \
        "$out/corpus-$target" "$here/corpus/$target" >"$log" 2>&1; then
        tail -n 12 "$log"
    else
        cat "$log"
        return 1
    fi
}

build batchparams app/batchparams.cpp app/runstate.cpp app/exitstatus.cpp app/sizeladder.cpp
build logviewer results/viewer.cpp results/logreader.cpp results/logformat.cpp app/messagebox.cpp app/runstate.cpp app/exitstatus.cpp

# Command lines are at most 255 characters; logs up to a few entries of 64 KB are enough to
# reach every branch of the line reader and the fixed-position parser.
status=0
run batchparams 300 || status=1
run logviewer 65536 || status=1
exit $status
