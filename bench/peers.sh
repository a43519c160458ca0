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

. "$(dirname "$0")/photo_and_measure.sh"
make_photo png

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
