# Statistics over the measurement file: every measurement is one line "KEY VALUE", one per run.
# Sourced by bench/run; DATA names the file.

# Adds one value for KEY (nothing when the value is empty: a failed measurement stays missing).
record() {
    [ -n "$2" ] && printf '%s %s\n' "$1" "$2" >>"$DATA"
    return 0
}

# "median min max" of KEY's values, or nothing when it has none.
summary() {
    awk -v key="$1" '$1 == key { print $2 }' "$DATA" | sort -g | awk '
        { v[NR] = $1 }
        END {
            if (NR == 0) exit
            median = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "%.9g %.9g %.9g\n", median, v[1], v[NR]
        }'
}

# "median min max" of A / B: the quotient of the medians, and the widest spread that the runs
# allow (least A over most B, most A over least B).
quotient() {
    local a b
    a=$(summary "$1")
    b=$(summary "$2")
    [ -n "$a" ] && [ -n "$b" ] || return 0
    awk -v a="$a" -v b="$b" 'BEGIN {
        split(a, x, " "); split(b, y, " ")
        if (y[1] <= 0 || y[2] <= 0 || y[3] <= 0) exit
        printf "%.9g %.9g %.9g\n", x[1] / y[1], x[2] / y[3], x[3] / y[2]
    }'
}

# process_seconds OUTFILE COMMAND...: the seconds the command takes as a whole process, timed by
# hyperfine (one run, no shell between), all it prints kept in OUTFILE (vips reports its progress
# on standard output); fails when it fails.
process_seconds() {
    local output=$1
    shift
    hyperfine --runs 1 -N --style none --output "$output" --export-json "$WORK/hyperfine.json" \
        -- "$(printf '%q ' "$@")" >/dev/null 2>"$WORK/hyperfine.err" || return 1
    python3 "$top/bench/lib/figures.py" hyperfine "$WORK/hyperfine.json"
}
