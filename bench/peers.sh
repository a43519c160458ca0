#!/bin/sh
# Times Tavrik's pixel work beside tools that do the same job, on generated photo-like images:
# best wall time of RUNS runs, its peak memory, and Tavrik's ratios to the peer.
# Usage: bench/peers.sh BUILD_DIR [RUNS]   (BUILD_DIR configured with -DTAVRIK_BENCH=ON)
set -eu

build=${1:?usage: bench/peers.sh BUILD_DIR [RUNS]}
runs=${2:-5}
bench="$build/bench"
for tool in pixels_scale_encode pixels_screen_picture pixels_pdf pixels_threads qt_scaled_reader; do
    [ -x "$bench/$tool" ] || { echo "build $bench/$tool first (cmake -DTAVRIK_BENCH=ON)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. "$(dirname "$0")/photo_and_measure.sh"
make_photo
# A translucent PNG: the photo with an alpha of smooth shapes.
vips perlin "$work/p1.v" 6000 4000 --cell-size 250 --seed 1
vips copy "$work/photo.jpg" "$work/photo.v"
vips linear "$work/p1.v" "$work/alpha.v" 100 155 --uchar
vips bandjoin "$work/photo.v $work/alpha.v" "$work/rgba.png"
# 50 megapixels.
vips resize "$work/photo.jpg" "$work/big.jpg[Q=92]" 1.4434
# Many 11-megapixel photos for the PDF and the threaded run.
vips resize "$work/photo.jpg" "$work/small.jpg[Q=92]" 0.6667
mkdir "$work/pages" "$work/many" "$work/out-t" "$work/out-v"
for i in $(seq -w 1 40); do cp "$work/small.jpg" "$work/pages/page$i.jpg"; done
for i in $(seq -w 1 50); do cp "$work/small.jpg" "$work/many/photo$i.jpg"; done

printf '%-34s %8s %8s  %-22s %8s %8s  %6s %6s\n' case "tavrik s" MiB peer "peer s" MiB time memory
# Runs Tavrik's command ($1, a string) and the peer's ($3), then prints one line of the table.
compare() {
    name=$1; tavrik=$2; peer_name=$3; peer=$4
    set -- $(measure sh -c "$tavrik"); t_time=$1; t_mem=$2
    set -- $(measure sh -c "$peer"); p_time=$1; p_mem=$2
    if [ -n "${peer_memory:-}" ]; then p_mem=$peer_memory; fi
    printf '%-34s %8s %8d  %-22s %8s %8d  %5.2fx %5.2fx\n' "$name" "$t_time" $((t_mem / 1024)) "$peer_name" "$p_time" \
        $((p_mem / 1024)) "$(echo "$t_time / $p_time" | bc -l)" "$(echo "$t_mem / $p_mem" | bc -l)"
}

# Like compare, with the seconds each command prints of its own work (the best of $runs runs).
compare_work() {
    name=$1; tavrik=$2; peer_name=$3; peer=$4
    t_time=$(best_printed sh -c "$tavrik"); p_time=$(best_printed sh -c "$peer")
    printf '%-34s %8s %8s  %-22s %8s %8s  %5.2fx\n' "$name" "$t_time" "" "$peer_name" "$p_time" "" \
        "$(echo "$t_time / $p_time" | bc -l)"
}

compare "6000x4000 JPEG -> 1000 wide, q80" "$bench/pixels_scale_encode $work/photo.jpg $work/t.jpg 1000" \
    vipsthumbnail "vipsthumbnail $work/photo.jpg -s 1000x -o $work/v.jpg[Q=80]"
compare "6000x4000 JPEG -> 1000x800, q80" "$bench/pixels_scale_encode $work/photo.jpg $work/t.jpg 1000 800" \
    vipsthumbnail "vipsthumbnail $work/photo.jpg -s 1000x800! -o $work/v.jpg[Q=80]"
compare "6000x4000 RGBA PNG -> 1000 wide" "$bench/pixels_scale_encode $work/rgba.png $work/t.png 1000" \
    "vips resize" "vips resize $work/rgba.png $work/v.png 0.16667"
compare "50 MP JPEG -> screen picture" "$bench/pixels_screen_picture $work/big.jpg" \
    "Qt scaled reader" "$bench/qt_scaled_reader $work/big.jpg 4096"
# Tavrik starts its pixel library once, when it starts, and then makes a picture per opened
# image; the two tools print the seconds from opening the file to the picture in memory.
compare_work "  same, from file to picture" "$bench/pixels_screen_picture $work/big.jpg" \
    "Qt scaled reader" "$bench/qt_scaled_reader $work/big.jpg 4096"
pages=$(ls "$work"/pages/*.jpg | tr '\n' ' ')
if command -v img2pdf >/dev/null; then
    compare "40 photos -> one PDF" "$bench/pixels_pdf $work/t.pdf $pages" img2pdf "img2pdf -o $work/i.pdf $pages"
fi
compare "40 photos -> one PDF" "$bench/pixels_pdf $work/t.pdf $pages" "cat (plain read)" "cat $pages > $work/c.pdf"

# Eight separate processes run at once; their memory adds up, so the peer's peak is eight times
# the largest single process.
many=$(ls "$work"/many/*.jpg | tr '\n' ' ')
: > "$work/each"
for f in $work/many/*.jpg; do
    /usr/bin/time -a -o "$work/each" -f "%M" vipsthumbnail "$f" -s 1600x -o "$work/out-v/%s.jpg[Q=80]"
done
peer_memory=$(($(sort -n "$work/each" | tail -1) * 8))
compare "50 photos -> 1600 wide, 8 at once" "$bench/pixels_threads 8 $work/out-t 1600 $many" \
    "vipsthumbnail x8 procs" "ls $work/many/*.jpg | xargs -P8 -n1 sh -c 'vipsthumbnail \"\$0\" -s 1600x -o $work/out-v/%s.jpg[Q=80]'"
