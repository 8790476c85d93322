# The measurements of bench/run. Each appends "KEY VALUE" lines through record (stats.sh); a
# measurement that cannot be taken records nothing and says why on standard error.
# Sourced by bench/run, which sets BUILD, WORK, RUNS, SIZES (ladder indices) and the helpers.

note() { echo "bench: $*" >&2; }

# Ladder byte size of an index: 2^(i-3) MB from index 4 on (the only indices measured here).
ladder_bytes() { echo $(( (1 << ($1 - 3)) * 1048576 )); }
ladder_mb() { echo $(( 1 << ($1 - 3) )); }

# Warm blocks (the limit of the kernels) and a fresh block per copy, mapped and unmapped with
# it (the limit of an interval that fills new blocks, as enlarge, load and rotate do).
measure_memcpy() {
    local i value
    for i in $SIZES; do
        while read -r value; do record "memcpy.$i" "$value"; done \
            < <("$BUILD/pelorix-memcpy-rate" "$(ladder_bytes "$i")" "$RUNS")
        while read -r value; do record "memcpy_fresh.$i" "$value"; done \
            < <("$BUILD/pelorix-memcpy-rate" --fresh "$(ladder_bytes "$i")" "$RUNS")
    done
}

# The limit of two steps done in turn on one image, as NAME.i: the first step moves the image's
# bytes at FIRST's rate, the second NUM/DEN of them at SECOND's. Run k of the one is paired with
# run k of the other.
derive_paired_limit() {
    local name=$1 first=$2 second=$3 num=$4 den=$5 i
    for i in $SIZES; do
        awk -v i="$i" -v name="$name" -v first="$first" -v second="$second" -v num="$num" -v den="$den" '
            $1 == first "." i { a[++n] = $2 }
            $1 == second "." i { b[++m] = $2 }
            END { for (k = 1; k <= n && k <= m; k++) if (a[k] > 0 && b[k] > 0)
                      printf "%s.%s %.1f\n", name, i, 1 / (1 / a[k] + num / den / b[k]) }' "$DATA" >>"$DATA"
    done
}

# The limit of load+display: the file's bytes read without the page cache, then the image turned
# into a 32-bit bitmap, 4/3 of its bytes in fresh memory.
derive_load_limit() { derive_paired_limit load_limit disk_read memcpy_fresh 4 3; }

# MB/s (2^20 bytes) of one unbuffered sequential transfer of BYTES in 1 MiB pieces: write or read,
# from fio's JSON report.
fio_rate() {
    local mode=$1 bytes=$2 file=$3
    fio --name="direct-$mode" --filename="$file" --rw="$mode" --bs=1M --direct=1 --size="$bytes" \
        --ioengine=psync --fallocate=none --output-format=json --output="$WORK/fio.json" 2>"$WORK/fio.err" &&
        python3 "$top/bench/lib/figures.py" fio "$mode" "$WORK/fio.json"
}

dd_rate() {
    local mode=$1 bytes=$2 file=$3 pieces=$(( $2 / 1048576 ))
    if [ "$mode" = write ]; then
        dd if=/dev/zero of="$file" bs=1M count="$pieces" oflag=direct 2>&1
    else
        dd if="$file" of=/dev/null bs=1M count="$pieces" iflag=direct 2>&1
    fi | awk -F', ' '/copied/ { split($1, b, " "); split($3, s, " ")
                                if (s[1] > 0) printf "%.1f\n", b[1] / s[1] / 1048576 }'
}

measure_disk() {
    local i run mode rate tool=fio_rate file="$WORK/direct-io.dat"
    command -v fio >/dev/null || { tool=dd_rate; note "fio is missing: the disk limit is taken with dd"; }
    # shellcheck disable=SC2034  # named in the table
    DISK_TOOL=${tool%_rate}
    for i in $SIZES; do
        for run in $(seq "$RUNS"); do
            for mode in write read; do
                [ "$mode" = write ] && rm -f "$file"
                rate=$($tool "$mode" "$(ladder_bytes "$i")" "$file")
                [ -n "$rate" ] || note "unbuffered $mode of $(ladder_mb "$i") MB failed in $WORK (no O_DIRECT there?)"
                record "disk_$mode.$i" "$rate"
            done
            # Beside each write, how fast the system takes back written memory: save's interval
            # ends by releasing the image's block and its bitmap.
            record "unmap.$i" "$("$BUILD/pelorix-memcpy-rate" --unmap "$(ladder_bytes "$i")" 1)"
        done
    done
    rm -f "$file"
}

# The limit of save: the image written unbuffered, then its block and its 32-bit bitmap (4/3 of
# its bytes) released, 7/3 of its bytes given back.
derive_save_limit() { derive_paired_limit save_limit disk_write unmap 7 3; }

# One unattended run per repetition in a folder of its own under the start directory, so that
# its image files go to the disk whose limit was measured. The log's results lines give the
# seconds; each becomes MB/s of the image's size (column 1), and scroll MB/s (decimal millions
# of bytes of screen) is brought to 2^20 bytes like every other rate here.
measure_pelorix() {
    local run dir top=0 i
    for i in $SIZES; do [ "$(ladder_mb "$i")" -gt "$top" ] && top=$(ladder_mb "$i"); done
    for run in $(seq "$RUNS"); do
        dir="$WORK/pelorix-$run"
        mkdir -p "$dir"
        if ! (cd "$dir" && timeout 1800 "$BUILD/pelrx" AUTO, MAXSIZE "$top", NOVESA, RUNSECS 1) \
            >"$dir/terminal.txt" 2>&1; then
            note "pelrx run $run failed; its terminal output ends:"
            tail -5 "$dir/terminal.txt" >&2
        fi
        [ -f "$dir/ROROdod.txt" ] || { note "pelrx run $run left no ROROdod.txt"; continue; }
        grep -q "ERROR MESSAGE" "$dir/ROROdod.txt" && note "pelrx run $run: $(grep "ERROR MESSAGE" "$dir/ROROdod.txt")"
        for i in $SIZES; do
            awk -v mb="$(ladder_mb "$i")" -v i="$i" '
                NF == 8 && $1 ~ /^[0-9.]+$/ && $8 ~ /^[0-9]+$/ && $1 + 0 == mb {
                    rate("pelorix_enlarge", $2); rate("pelorix_save", $3); rate("pelorix_load", $4)
                    print "pelorix_scroll." i, $6 * 1e6 / 1048576
                    rate("pelorix_rotate", $7)
                }
                # A time the log prints as 0.00 gives no rate; it is noted, so that the table can
                # tell it from a figure that is not there.
                function rate(key, seconds) {
                    if (seconds > 0) print key "." i, mb / seconds
                    else print key "." i ".zero", 1
                }' "$dir/ROROdod.txt" >>"$DATA"
        done
        record scroll_flatness "$(scroll_flatness "$dir/ROROdod.txt")"
    done
}

# The largest scroll MB/s of a run's sizes from 2 MB up over the smallest: the scroll copies at
# most a screenful whatever the image, so the machine gives every size about the same rate.
scroll_flatness() {
    awk 'NF == 8 && $1 ~ /^[0-9.]+$/ && $8 ~ /^[0-9]+$/ && $1 >= 2 && $6 > 0 {
             if (n++ == 0 || $6 < least) least = $6
             if ($6 > most) most = $6
         }
         END { if (n > 1) printf "%.3f\n", most / least }' "$1"
}

# The kernels alone, from the Google Benchmark program's JSON: one value per repetition, its
# bytes_per_second as MB/s of 2^20 bytes (figures.py tells which figure each benchmark is). Sets
# CONVERTERS (the row converters the CPU runs, in the benchmark's order) and USED_CONVERTER (the
# one the layer converts with).
CONVERTERS=""
USED_CONVERTER=""
measure_kernels() {
    [ -x "$BUILD/bench/pelorix_bench" ] || { note "pelorix_bench was not built: kernel figures are missing"; return 0; }
    local dims=() i dim blur="" rotate=""
    for i in $SIZES; do
        dim=$(( (i % 2 ? 288 : 204) << ((i - i % 2) / 2) ))
        dims+=("$i:$dim")
        blur="$blur|$(( dim / 2 ))"
        rotate="$rotate|$dim"
    done
    # Only the table's sizes: the benchmark's other sizes would add minutes (a 512 MB blur).
    "$BUILD/bench/pelorix_bench" --benchmark_format=json --benchmark_repetitions="$RUNS" \
        --benchmark_filter="^BM_(BlurDouble/(${blur#|})|Rotate/(${rotate#|})|BitBltScreenful|MemcpyScreenful|Expand24To32/[a-z0-9]+/(${rotate#|})|MemcpyConvertedBytes/(${rotate#|}))\$" \
        --benchmark_min_time=0.2 >"$WORK/kernels.json" 2>"$WORK/kernels.err" ||
        { note "pelorix_bench failed: $(tail -1 "$WORK/kernels.err")"; return 0; }
    USED_CONVERTER=$(python3 "$top/bench/lib/figures.py" converter "$WORK/kernels.json")
    CONVERTERS=$(python3 "$top/bench/lib/figures.py" converters "$WORK/kernels.json")
    python3 "$top/bench/lib/figures.py" kernels "$WORK/kernels.json" "${dims[@]}" >>"$DATA"
}

# The pictures that the peers work on, written by the program's own code: image i for the
# rotation, and image i - 2, which the peers enlarge to the size of image i as Pelorix does.
make_pictures() {
    local i k
    for i in $SIZES; do
        for k in $(( i - 2 )) "$i"; do
            [ -f "$WORK/ladder-$k.bmp" ] && continue
            "$BUILD/pelorix-ladder-bmp" "$k" "$WORK/ladder-$k.bmp" || note "pelorix-ladder-bmp $k failed"
        done
    done
}

imagemagick_command() {
    local c
    for c in magick convert-im6.q16 convert-im7.q16 convert; do
        command -v "$c" >/dev/null && { echo "$c"; return; }
    done
}

# peer_run PEER OP INDEX: whole-process MB/s of image INDEX's size, and where the tool reports
# the time of its own work (vips --vips-progress: "done in"), that figure too. The enlargement
# is bilinear (ImageMagick's and GraphicsMagick's Triangle filter, vips' linear kernel): new
# pixels from their neighbours, as Pelorix's blur makes them, not copies of one pixel.
peer_run() {
    local peer=$1 op=$2 i=$3 mb input output="$WORK/peer-out.bmp" seconds reported im
    mb=$(ladder_mb "$i")
    if [ "$op" = enlarge ]; then input="$WORK/ladder-$(( i - 2 )).bmp"; else input="$WORK/ladder-$i.bmp"; fi
    [ -f "$input" ] || return 0
    case "$peer:$op" in
        imagemagick:enlarge) im=$(imagemagick_command); set -- "$im" -define bmp:ignore-filesize=true "$input" -filter Triangle -resize 200% "$output" ;;
        imagemagick:rotate) im=$(imagemagick_command); set -- "$im" -define bmp:ignore-filesize=true "$input" -rotate 90 "$output" ;;
        graphicsmagick:enlarge) set -- gm convert "$input" -filter Triangle -resize 200% "$output" ;;
        graphicsmagick:rotate) set -- gm convert "$input" -rotate 90 "$output" ;;
        vips:enlarge) set -- vips resize "$input" "$output" 2 --kernel linear --vips-progress ;;
        vips:rotate) set -- vips rot "$input" "$output" d90 --vips-progress ;;
    esac
    if seconds=$(process_seconds "$WORK/peer.out" "$@"); then
        record "${peer}_$op.$i" "$(awk -v mb="$mb" -v s="$seconds" 'BEGIN { printf "%.3f\n", mb / s }')"
        reported=$(tr '\r' '\n' <"$WORK/peer.out" | sed -n 's/.*done in \([0-9.e-]*\)s.*/\1/p' | tail -1)
        [ -n "$reported" ] && record "${peer}_${op}_op.$i" \
            "$(awk -v mb="$mb" -v s="$reported" 'BEGIN { if (s > 0) printf "%.3f\n", mb / s }')"
    else
        note "$peer $op of $(ladder_mb "$i") MB failed: $(tr '\r' '\n' <"$WORK/peer.out" | tail -1)"
    fi
    rm -f "$output"
}

peer_present() {
    case $1 in
        imagemagick) [ -n "$(imagemagick_command)" ] ;;
        graphicsmagick) command -v gm >/dev/null ;;
        vips) command -v vips >/dev/null ;;
    esac
}

measure_peers() {
    local peer op i run
    make_pictures
    for peer in $PEERS; do
        peer_present "$peer" || { note "$peer is missing"; continue; }
        for i in $SIZES; do
            for op in enlarge rotate; do
                for run in $(seq "$RUNS"); do peer_run "$peer" "$op" "$i"; done
            done
        done
    done
}
