#!/bin/sh
# Times Tavrik's scale-and-encode beside vipsthumbnail, ImageMagick and GraphicsMagick on the same
# generated 24-megapixel photo-like image: best wall time of RUNS runs and peak memory.
# Usage: bench/peers.sh BUILD_DIR [WIDTH] [RUNS]   (BUILD_DIR configured with -DTAVRIK_BENCH=ON)
set -eu

build=${1:?usage: bench/peers.sh BUILD_DIR [WIDTH] [RUNS]}
width=${2:-1600}
runs=${3:-5}
tavrik="$build/bench/pixels_scale_encode"
[ -x "$tavrik" ] || { echo "build $tavrik first (cmake -DTAVRIK_BENCH=ON; ninja pixels_scale_encode)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Smooth shapes with fine grain, 6000 x 4000.
for seed in 1 2 3; do vips perlin "$work/p$seed.v" 6000 4000 --cell-size $((150 * seed + 100)) --seed $seed; done
vips bandjoin "$work/p1.v $work/p2.v $work/p3.v" "$work/rgb.v"
vips linear "$work/rgb.v" "$work/shaded.v" 90 128
vips gaussnoise "$work/grain.v" 6000 4000 --sigma 6 --mean 0
vips add "$work/shaded.v" "$work/grain.v" "$work/sum.v"
vips cast "$work/sum.v" "$work/photo.jpg[Q=92]" uchar
vips copy "$work/photo.jpg" "$work/photo.png"

# Prints "seconds kilobytes" for the best of $runs runs of the command.
measure() {
    best_time=""; best_memory=""
    i=0
    while [ $i -lt "$runs" ]; do
        /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>&1
        read -r t m < "$work/time"
        if [ -z "$best_time" ] || [ "$(echo "$t < $best_time" | bc)" = 1 ]; then best_time=$t; fi
        if [ -z "$best_memory" ] || [ "$m" -lt "$best_memory" ]; then best_memory=$m; fi
        i=$((i + 1))
    done
    echo "$best_time $best_memory"
}

for input in photo.jpg photo.png; do
    in="$work/$input"
    out_ext=jpg
    echo "== $input -> ${width}px wide JPEG (quality 80), best of $runs"
    printf '%-16s %10s %12s\n' tool seconds "peak MiB"
    : > "$work/results"
    for tool in tavrik vipsthumbnail imagemagick graphicsmagick; do
        case $tool in
            tavrik) set -- "$tavrik" "$in" "$work/t.$out_ext" "$width" ;;
            vipsthumbnail) set -- vipsthumbnail "$in" -s "${width}x" -o "$work/v.$out_ext[Q=80]" ;;
            imagemagick) set -- convert "$in" -filter Lanczos -resize "${width}x" -quality 80 "$work/m.$out_ext" ;;
            graphicsmagick) set -- gm convert "$in" -filter Lanczos -resize "${width}x" -quality 80 "$work/g.$out_ext" ;;
        esac
        set -- $(measure "$@")
        echo "$tool $1 $2" >> "$work/results"
        printf '%-16s %10s %12d\n' "$tool" "$1" $(($2 / 1024))
    done
    awk '$1 == "tavrik" { t = $2 } $1 != "tavrik" && (f == "" || $2 < f) { f = $2; n = $1 }
         END { if (f > 0) printf "tavrik / fastest peer (%s): %.2fx\n", n, t / f }' "$work/results"
done
