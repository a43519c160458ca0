#!/bin/sh
# Times the batch engine's resize (to WIDTH px wide, JPEG at the quality batch resize writes) on
# COUNT generated 24-megapixel JPEGs beside vipsthumbnail run in parallel over the cores,
# GraphicsMagick mogrify and ImageMagick mogrify; then the merge of the same photos into one PDF
# beside `cat` of the inputs, plain and flushed to the disk. Prints wall time, CPU time and peak memory of
# each run, and the PDF's size against the inputs'.
# Usage: bench/batch.sh BUILD_DIR [COUNT] [WIDTH]   (BUILD_DIR configured with -DTAVRIK_BENCH=ON)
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

# Runs the command $repeat times (once by default), each into a fresh output folder, and appends
# the fastest run's "tool wall cpu peak_kib" to results.
run() {
    tool=$1; shift
    best=""
    for attempt in $(seq "${repeat:-1}"); do
        rm -rf "$work/out"; mkdir "$work/out"
        sync
        /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$@" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; exit 1; }
        read -r t_wall user sys t_peak < "$work/time"
        if [ -z "$best" ] || [ "$(echo "$t_wall < $wall" | bc)" = 1 ]; then
            best=$attempt; wall=$t_wall; peak=$t_peak; cpu=$(echo "$user + $sys" | bc)
        fi
    done
    echo "$tool $wall $cpu $peak" >> "$work/results"
    printf '%-22s %8s %9s %10d\n' "$tool" "$wall" "$cpu" $((peak / 1024))
}

header() {
    : > "$work/results"
    echo "== $1"
    printf '%-22s %8s %9s %10s\n' tool "wall s" "cpu s" "peak MiB"
}

ratios() {
    awk '$1 == "tavrik" { w = $2; c = $3 } { wall[$1] = $2; cpu[$1] = $3 }
         END { for (t in wall) if (t != "tavrik" && wall[t] > 0)
                   printf "tavrik / %-14s wall %.2fx  cpu %.2fx\n", t, w / wall[t], c / cpu[t] }' "$work/results" | sort
}

# Batch resize writes JPEG at quality 90; the peers are asked for the same.
header "resize to ${width} px wide, JPEG"
run tavrik "$tavrik" resize "$work/in" "$work/out" "$width"
run vipsthumbnail-xargs sh -c "cd '$work/in' && ls | xargs -P $cores -n 4 vipsthumbnail -s ${width}x -o '$work/out/%s.jpg[Q=90]'"
run gm-mogrify sh -c "cd '$work/in' && gm mogrify -output-directory '$work/out' -resize ${width}x -quality 90 '*.jpg'"
run imagemagick-mogrify /usr/bin/mogrify -path "$work/out" -resize "${width}x" -quality 90 "$work/in/*.jpg"
ratios
echo "(peak memory is the largest single process; the parallel peers run $cores at once)"

# The merge takes a few seconds and the disk's write-back makes single runs vary: best of three.
repeat=3
header "merge into one PDF (best of $repeat)"
run tavrik "$tavrik" merge "$work/in" "$work/out/merged.pdf"
pdf_bytes=$(stat -c %s "$work/out/merged.pdf")
run cat sh -c "cat '$work'/in/*.jpg > '$work/out/all'"
# Tavrik flushes the PDF to the disk before it takes its name; the same copy made durable.
run cat-then-sync sh -c "cat '$work'/in/*.jpg > '$work/out/all' && sync '$work/out/all'"
ratios
inputs_bytes=$(cat "$work"/in/*.jpg | wc -c)
echo "PDF size: $pdf_bytes bytes, $(echo "scale=4; $pdf_bytes / $inputs_bytes" | bc) of the inputs' $inputs_bytes"
