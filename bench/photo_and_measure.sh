# Sourced by the peer benchmarks: the generated photo and the timing of one command.
# Both expect $work (a scratch folder) and $runs.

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

# Prints "seconds kilobytes": the best time and the lowest peak of $runs runs of the command.
measure() {
    best_time=""; best_memory=""
    i=0
    while [ $i -lt "$runs" ]; do
        /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
        read -r t m < "$work/time"
        if [ -z "$best_time" ] || [ "$(echo "$t < $best_time" | bc)" = 1 ]; then best_time=$t; fi
        if [ -z "$best_memory" ] || [ "$m" -lt "$best_memory" ]; then best_memory=$m; fi
        i=$((i + 1))
    done
    echo "$best_time $best_memory"
}

# Prints the lowest of the figures the command prints on its output over $runs runs.
best_printed() {
    : > "$work/printed"
    i=0
    while [ $i -lt "$runs" ]; do
        "$@" >> "$work/printed" || { echo "failed: $*" >&2; exit 1; }
        i=$((i + 1))
    done
    sort -n "$work/printed" | head -1
}
