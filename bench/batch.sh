#!/bin/sh
# Times the batch engine's resize (to WIDTH px wide, JPEG at the quality batch resize writes) on
# COUNT generated 24-megapixel JPEGs beside vipsthumbnail run in parallel over the cores,
# GraphicsMagick mogrify and ImageMagick mogrify; then the merge of the same photos into one PDF
# beside `cat` of the inputs, plain and flushed to the disk. Tavrik and each peer run in turn,
# RUNS times each (3 unless set in the environment): median wall time and peak memory, the median
# of the paired time ratios with their spread, and the PDF's size against the inputs'.
# Usage: [RUNS=n] bench/batch.sh BUILD_DIR [COUNT] [WIDTH]   (BUILD_DIR configured with -DTAVRIK_BENCH=ON)
set -eu

build=${1:?usage: bench/batch.sh BUILD_DIR [COUNT] [WIDTH]}
count=${2:-100}
width=${3:-1000}
tavrik="$build/bench/batch_run"
[ -x "$tavrik" ] || { echo "build $tavrik first (cmake -DTAVRIK_BENCH=ON; ninja batch_run)" >&2; exit 1; }
cores=$(nproc)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/in"

# Four distinct photo-like 6000 x 4000 images (smooth shapes, fine grain), copied to COUNT names.
for seed in 1 2 3 4; do
    for band in 1 2 3; do vips perlin "$work/p$band.v" 6000 4000 --cell-size $((90 * band + 60 * seed)) --seed $((seed * 10 + band)); done
    vips bandjoin "$work/p1.v $work/p2.v $work/p3.v" "$work/rgb.v"
    vips linear "$work/rgb.v" "$work/shaded.v" 90 128
    vips gaussnoise "$work/grain.v" 6000 4000 --sigma 6 --mean 0
    vips add "$work/shaded.v" "$work/grain.v" "$work/sum.v"
    vips cast "$work/sum.v" "$work/seed$seed.jpg[Q=92]" uchar
done
rm -f "$work"/*.v
i=0
while [ $i -lt "$count" ]; do
    cp "$work/seed$((i % 4 + 1)).jpg" "$work/in/$(printf 'photo%03d.jpg' $i)"
    i=$((i + 1))
done
echo "$count photos of 6000 x 4000, $(du -sm "$work/in" | cut -f1) MiB; $cores cores"

runs=${RUNS:-3}
. "$(dirname "$0")/photo_and_measure.sh"
# Every run, Tavrik's or a peer's, starts from an empty output folder.
fresh="rm -rf '$work/out' && mkdir '$work/out' && sync &&"
echo "medians of $runs runs a side, each peer run in turn with Tavrik; time is tavrik / peer, [lowest-highest] of the pairs"

# Batch resize writes JPEG at quality 90; the peers are asked for the same, and the two
# magick tools are told the size wanted, so their JPEG readers may decode at a smaller scale as
# vipsthumbnail's does.
height=$((width * 2 / 3))
resize="$fresh $tavrik resize '$work/in' '$work/out' $width"
echo "== resize to ${width} px wide, JPEG"
row_header
row "resize $count photos" "vipsthumbnail xargs" \
    $(pair "$resize" "$fresh cd '$work/in' && ls | xargs -P $cores -n 4 vipsthumbnail -s ${width}x -o '$work/out/%s.jpg[Q=90]'")
row "resize $count photos" "gm mogrify -size" \
    $(pair "$resize" "$fresh cd '$work/in' && gm mogrify -size ${width}x$height -output-directory '$work/out' -resize ${width}x -quality 90 '*.jpg'")
row "resize $count photos" "magick mogrify jpeg:size" \
    $(pair "$resize" "$fresh /usr/bin/mogrify -define jpeg:size=${width}x$height -path '$work/out' -resize ${width}x -quality 90 '$work/in/*.jpg'")
echo "(peak memory is the largest single process; vipsthumbnail runs $cores at once)"

# Tavrik flushes the PDF to the disk before it takes its name; the plain copy is made durable too.
echo "== merge into one PDF"
row_header
merge="$fresh $tavrik merge '$work/in' '$work/out/merged.pdf'"
row "merge $count photos" "cat" $(pair "$merge" "$fresh cat '$work'/in/*.jpg > '$work/out/all'")
row "merge $count photos" "cat, then sync" $(pair "$merge" "$fresh cat '$work'/in/*.jpg > '$work/out/all' && sync '$work/out/all'")
sh -c "$merge"
pdf_bytes=$(stat -c %s "$work/out/merged.pdf")
inputs_bytes=$(cat "$work"/in/*.jpg | wc -c)
echo "PDF size: $pdf_bytes bytes, $(echo "scale=4; $pdf_bytes / $inputs_bytes" | bc) of the inputs' $inputs_bytes"
