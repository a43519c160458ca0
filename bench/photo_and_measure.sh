# Sourced by the peer benchmarks: the generated inputs and the paired timing of two commands.
# All expect $work (a scratch folder) and $runs.

# Smooth shapes with fine grain, 6000 x 4000, as $work/photo.jpg (and .png with "png").
make_photo() {
    for seed in 1 2 3; do vips perlin "$work/p$seed.v" 6000 4000 --cell-size $((150 * seed + 100)) --seed $seed; done
    vips bandjoin "$work/p1.v $work/p2.v $work/p3.v" "$work/rgb.v"
    vips linear "$work/rgb.v" "$work/shaded.v" 90 128
    vips gaussnoise "$work/grain.v" 6000 4000 --sigma 6 --mean 0
    vips add "$work/shaded.v" "$work/grain.v" "$work/sum.v"
    vips cast "$work/sum.v" "$work/photo.jpg[Q=92]" uchar
    if [ "${1:-}" = png ]; then vips copy "$work/photo.jpg" "$work/photo.png"; fi
    rm -f "$work"/*.v
}

# A desktop screenshot of 2880 x 1800 as $work/screenshot.png: flat backgrounds, windows with
# title bars, lines of text and a soft gradient.
make_screenshot() {
    set -- -size 2880x1800 gradient:'#3a6ea5-#1d3557' -font DejaVu-Sans -pointsize 22
    for w in 0 1 2 3; do
        x=$((120 + w * 640)); y=$((90 + w * 170))
        set -- "$@" -fill '#f4f4f4' -draw "rectangle $x,$y $((x + 1100)),$((y + 1200))" \
            -fill '#d6d6d6' -draw "rectangle $x,$y $((x + 1100)),$((y + 44))" \
            -fill '#e0453a' -draw "circle $((x + 22)),$((y + 22)) $((x + 30)),$((y + 22))" -fill '#222222'
        line=0
        while [ $line -lt 36 ]; do
            set -- "$@" -annotate "+$((x + 24))+$((y + 90 + line * 31))" \
                "Line $line of window $w: the quick brown fox jumps over the lazy dog, $((line * 7919 % 1000)) items"
            line=$((line + 1))
        done
    done
    convert "$@" -type TrueColor "PNG24:$work/screenshot.png"
}

# Runs commands A ($1) and B ($2), each a shell command line, in turn (A B A B ...) $runs times
# each, so a change in the machine's load reaches both alike. Prints
# "A_seconds A_KiB B_seconds B_KiB ratio low high": the median wall time and peak memory of each
# side, the median of the paired time ratios A/B, and the lowest and highest of those ratios.
pair() {
    : > "$work/pairs"
    i=0
    while [ $i -lt "$runs" ]; do
        /usr/bin/time -f "%e %M" -o "$work/time-a" sh -c "$1" >/dev/null 2>&1 || { echo "failed: $1" >&2; exit 1; }
        /usr/bin/time -f "%e %M" -o "$work/time-b" sh -c "$2" >/dev/null 2>&1 || { echo "failed: $2" >&2; exit 1; }
        echo "$(cat "$work/time-a") $(cat "$work/time-b")" >> "$work/pairs"
        i=$((i + 1))
    done
    summarise_pairs
}

# Like pair, with the seconds each command prints of its own work instead of its wall time.
pair_printed() {
    : > "$work/pairs"
    i=0
    while [ $i -lt "$runs" ]; do
        a=$(sh -c "$1") || { echo "failed: $1" >&2; exit 1; }
        b=$(sh -c "$2") || { echo "failed: $2" >&2; exit 1; }
        echo "$a 0 $b 0" >> "$work/pairs"
        i=$((i + 1))
    done
    summarise_pairs
}

# $work/pairs holds "A_seconds A_KiB B_seconds B_KiB" a line.
summarise_pairs() {
    awk 'function median(v, n,   i, j, t) {
             for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
             return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2 }
         { n++; at[n] = $1; am[n] = $2; bt[n] = $3; bm[n] = $4; r[n] = $3 > 0 ? $1 / $3 : 0 }
         END { printf "%.3f %d %.3f %d %.2f", median(at, n), median(am, n), median(bt, n), median(bm, n), median(r, n)
               printf " %.2f %.2f\n", r[1], r[n] }' "$work/pairs"
}

# Prints one line of a comparison table from pair's output ($3...) for case $1 against peer $2.
# A peer memory given in $peer_memory (KiB) replaces the measured one.
row() {
    name=$1; peer=$2; shift 2
    p_mem=${peer_memory:-$4}
    printf '%-36s %7s %6d  %-24s %7s %6d  %5sx [%s-%s] %5.2fx\n' "$name" "$1" $(($2 / 1024)) "$peer" "$3" \
        $((p_mem / 1024)) "$5" "$6" "$7" "$(echo "$2 / ($p_mem + 1)" | bc -l)"
}

row_header() {
    printf '%-36s %7s %6s  %-24s %7s %6s  %-17s %6s\n' case "tavrik" MiB peer "peer" MiB "time (spread)" memory
}
