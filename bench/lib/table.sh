# The results table of bench/run: rows of "figure, image MB, median, min..max, unit, target,
# status", printed aligned and written as Markdown and CSV. Sourced by bench/run.

ROWS=()

row() { ROWS+=("$(printf '%s\t' "$@")"); }

peer_name() {
    case $1 in imagemagick) echo ImageMagick ;; graphicsmagick) echo GraphicsMagick ;; vips) echo libvips ;; esac
}

# What a figure without values is: a peer that is not installed, a tool that reports no time
# of its own, or a measurement that failed.
absent() { echo "${1:-missing}"; }

# A log figure that every run printed as 0.00 seconds: too fast for the log's hundredths.
too_fast() { [ -z "$(summary "$1.zero")" ] || echo "log 0.00 s"; }

# A ratio without a value: missing (or too fast) when the Pelorix figure is, else what its
# comparison lacks.
ratio_absent() {
    if [ -z "$(summary "$1")" ]; then absent "$(too_fast "$1")"; else echo "${2:-missing}"; fi
}

# measurement LABEL KEY [ABSENT]: one row per size with the MB/s of KEY.
measurement() {
    local label=$1 key=$2 i s
    for i in $SIZES; do
        s=$(summary "$key.$i")
        if [ -n "$s" ]; then
            row "$label" "$(ladder_mb "$i")" "$(awk -v s="$s" 'BEGIN { split(s, v, " ")
                printf "%.1f\t%.1f..%.1f", v[1], v[2], v[3] }')" "MB/s" "" ""
        else
            s=$(too_fast "$key.$i")
            row "$label" "$(ladder_mb "$i")" "$(absent "${s:-${3:-}}")" "" "" "" ""
        fi
    done
}

# ratio LABEL NUMERATOR DENOMINATOR percent|multiple TARGET [ABSENT]: A / B per size, as a
# percentage of a limit or a multiple of a peer; the target is met when the median reaches it.
ratio() {
    local label=$1 a=$2 b=$3 kind=$4 target=$5 i q
    for i in $SIZES; do
        q=$(quotient "$a.$i" "$b.$i")
        if [ -z "$q" ]; then
            row "$label" "$(ladder_mb "$i")" "$(absent "$(ratio_absent "$a.$i" "${6:-}")")" "" "" "$(target_text "$kind" "$target")" ""
            continue
        fi
        row "$label" "$(ladder_mb "$i")" "$(awk -v q="$q" -v kind="$kind" 'BEGIN {
            split(q, v, " ")
            if (kind == "percent") printf "%.0f%%\t%.0f%%..%.0f%%\t%% of limit", 100 * v[1], 100 * v[2], 100 * v[3]
            else printf "x%.2f\tx%.2f..x%.2f\ttimes the peer", v[1], v[2], v[3]
        }')" "$(target_text "$kind" "$target")" "$(awk -v q="$q" -v kind="$kind" -v t="$target" 'BEGIN {
            split(q, v, " "); m = kind == "percent" ? 100 * v[1] : v[1]
            if (t == "") print "-"; else if (kind == "percent" ? m >= t : m > t) print "met"; else print "below"
        }')"
    done
}

target_text() {
    [ -n "$2" ] || { echo "-"; return; }
    if [ "$1" = percent ]; then echo ">= $2%"; else echo "> x$2"; fi
}

# The scroll rate's largest over its smallest in each run, sizes 2 MB up: one row for the run.
flatness_row() {
    local s top=0 i
    for i in $SIZES; do [ "$(ladder_mb "$i")" -gt "$top" ] && top=$(ladder_mb "$i"); done
    s=$(summary scroll_flatness)
    if [ -z "$s" ]; then
        row "scroll flatness: largest / smallest (log)" "2..$top" missing "" "" "<= x1.5" ""
        return
    fi
    row "scroll flatness: largest / smallest (log)" "2..$top" "$(awk -v s="$s" 'BEGIN { split(s, v, " ")
        printf "x%.2f\tx%.2f..x%.2f\ttimes\t<= x1.5\t%s", v[1], v[2], v[3], v[1] <= 1.5 ? "met" : "below" }')"
}

# The converter the layer uses is marked, and only it has a target.
converter_label() {
    if [ "$1" = "$USED_CONVERTER" ]; then echo "$1, used"; else echo "$1"; fi
}

build_table() {
    local peer name present op_absent c
    row "Figure" "Image MB" "Median" "Min..Max" "Unit" "Target" "Status"
    measurement "memcpy (limit: blur, rotate kernels)" memcpy
    measurement "memcpy into fresh memory (limit: enlarge, load, rotate)" memcpy_fresh
    measurement "direct write 1 MiB, $DISK_TOOL" disk_write
    measurement "munmap of written memory (beside each write)" unmap
    measurement "direct write, then 7/3 of the image released (limit: save)" save_limit
    measurement "direct read 1 MiB, $DISK_TOOL" disk_read
    measurement "direct read, then the bitmap in fresh memory (limit: load)" load_limit
    measurement "Pelorix enlarge+display (log)" pelorix_enlarge
    measurement "Pelorix save (log)" pelorix_save
    measurement "Pelorix load+display (log)" pelorix_load
    measurement "Pelorix scroll (log)" pelorix_scroll
    measurement "Pelorix rotate (log)" pelorix_rotate
    measurement "blur kernel (bench)" kernel_blur
    measurement "rotate kernel (bench)" kernel_rotate
    measurement "BitBlt screenful (bench)" kernel_bitblt
    measurement "memcpy screenful (bench; limit: scroll, BitBlt)" kernel_memcpy_screen
    for c in $CONVERTERS; do measurement "24->32 conversion, $(converter_label "$c") (bench)" "kernel_expand_$c"; done
    measurement "memcpy of the converted bytes (bench; limit: conversion)" kernel_memcpy_converted
    for peer in $PEERS; do
        name=$(peer_name "$peer")
        present=""; op_absent="missing"
        peer_present "$peer" && { present=failed; op_absent="n/a"; }
        measurement "$name enlarge 2x bilinear (process)" "${peer}_enlarge" "$present"
        measurement "$name enlarge 2x bilinear (reported)" "${peer}_enlarge_op" "$op_absent"
        measurement "$name rotate 90 (process)" "${peer}_rotate" "$present"
        measurement "$name rotate 90 (reported)" "${peer}_rotate_op" "$op_absent"
    done
    ratio "enlarge+display / memcpy into fresh memory" pelorix_enlarge memcpy_fresh percent 25
    ratio "blur kernel / memcpy" kernel_blur memcpy percent 50
    ratio "scroll / memcpy screenful" pelorix_scroll kernel_memcpy_screen percent 50
    flatness_row
    ratio "BitBlt / memcpy screenful" kernel_bitblt kernel_memcpy_screen percent 75
    for c in $CONVERTERS; do
        ratio "24->32 conversion, $(converter_label "$c") / memcpy of its bytes" "kernel_expand_$c" \
            kernel_memcpy_converted percent "$([ "$c" = "$USED_CONVERTER" ] && echo 75)"
    done
    ratio "save / its limit (write and release)" pelorix_save save_limit percent 90
    ratio "load+display / its limit" pelorix_load load_limit percent 50
    ratio "rotate / memcpy into fresh memory" pelorix_rotate memcpy_fresh percent ""
    ratio "rotate kernel / memcpy" kernel_rotate memcpy percent ""
    for peer in $PEERS; do
        name=$(peer_name "$peer")
        present=missing; op_absent=missing
        peer_present "$peer" && { present=failed; op_absent="n/a"; }
        ratio "enlarge+display vs $name bilinear (process)" pelorix_enlarge "${peer}_enlarge" multiple 1 "$present"
        ratio "blur kernel vs $name bilinear (reported)" kernel_blur "${peer}_enlarge_op" multiple 1 "$op_absent"
        ratio "rotate vs $name (process)" pelorix_rotate "${peer}_rotate" multiple 1 "$present"
        ratio "rotate kernel vs $name (reported)" kernel_rotate "${peer}_rotate_op" multiple 1 "$op_absent"
    done
}

# Writes the rows aligned to standard output, as Markdown to $1 and as CSV to $2.
write_table() {
    printf '%s\n' "${ROWS[@]}" | awk -F'\t' -v md="$1" -v csv="$2" '
        { n = NR; for (c = 1; c <= 7; c++) { cell[n, c] = $c; if (length($c) > w[c]) w[c] = length($c) } }
        END {
            for (r = 1; r <= n; r++) {
                line = ""; mdline = "|"; csvline = ""
                for (c = 1; c <= 7; c++) {
                    line = line sprintf(c == 1 ? "%-*s" : "  %*s", w[c], cell[r, c])
                    mdline = mdline " " cell[r, c] " |"
                    csvline = csvline (c > 1 ? "," : "") "\"" cell[r, c] "\""
                }
                print line
                print mdline > md
                if (r == 1) { sep = "|"; for (c = 1; c <= 7; c++) sep = sep (c == 1 ? "---|" : "---:|"); print sep > md }
                print csvline > csv
            }
        }'
}
