#!/bin/sh
# Times the editor's open + crop to the centred half + quarter turn clockwise + JPEG quality 80 of
# a generated 24-megapixel photo beside the same steps with the vips command line: best wall time
# of RUNS runs, peak memory, and the ratios.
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

# The command line's steps, each its own run of vips through an uncompressed file.
cat > "$work/vips.sh" <<SCRIPT
vips crop "$work/photo.jpg" "$work/c.v" 1500 1000 3000 2000 &&
vips rot "$work/c.v" "$work/r.v" d90 &&
vips jpegsave "$work/r.v" "$work/v.jpg" --Q 80
SCRIPT

set -- $(measure "$tavrik" "$work/photo.jpg" "$work/t.jpg"); t_time=$1; t_mem=$2
set -- $(measure sh "$work/vips.sh"); v_time=$1; v_mem=$2
[ "$(vipsheader -f width "$work/t.jpg")x$(vipsheader -f height "$work/t.jpg")" = 2000x3000 ] || { echo "wrong output size" >&2; exit 1; }

echo "== 6000x4000 JPEG -> centred half, turned clockwise, JPEG quality 80; best of $runs"
printf '%-10s %10s %10s\n' tool seconds "peak MiB"
printf '%-10s %10s %10d\n' tavrik "$t_time" $((t_mem / 1024))
printf '%-10s %10s %10d\n' vips "$v_time" $((v_mem / 1024))
echo "$t_time $v_time $t_mem $v_mem" | awk '{ printf "tavrik / vips: time %.2fx, peak memory %.2fx\n", $1 / $2, $3 / $4 }'
