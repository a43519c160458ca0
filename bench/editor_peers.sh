#!/bin/sh
# Times the editor's open + crop to the centred half + quarter turn clockwise + JPEG quality 80 of
# a generated 24-megapixel photo beside the same steps with the vips command line, the two run in
# turn RUNS times each: median wall time and peak memory of each, and the median of the paired
# time ratios with their lowest and highest.
# Usage: bench/editor_peers.sh BUILD_DIR [RUNS]   (BUILD_DIR configured with -DTAVRIK_BENCH=ON)
set -eu

build=${1:?usage: bench/editor_peers.sh BUILD_DIR [RUNS]}
runs=${2:-5}
tavrik="$build/bench/editor_crop_rotate_encode"
[ -x "$tavrik" ] || { echo "build $tavrik first (cmake -DTAVRIK_BENCH=ON; ninja editor_crop_rotate_encode)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. "$(dirname "$0")/photo_and_measure.sh"
make_photo

# The command line needs two steps: the crop into the library's own format, then the turn
# written straight to JPEG.
peer="vips crop $work/photo.jpg $work/c.v 1500 1000 3000 2000 && vips rot $work/c.v $work/v.jpg[Q=80] d90"

echo "== 6000x4000 JPEG -> centred half, turned clockwise, JPEG quality 80; medians of $runs runs a side, run in turn"
row_header
row "open, crop, turn, JPEG" "vips crop + vips rot" $(pair "$tavrik $work/photo.jpg $work/t.jpg" "$peer")
[ "$(vipsheader -f width "$work/t.jpg")x$(vipsheader -f height "$work/t.jpg")" = 2000x3000 ] || { echo "wrong output size" >&2; exit 1; }
