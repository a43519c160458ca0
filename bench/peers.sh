#!/bin/sh
# Times Tavrik's pixel work beside tools that do the same job, on generated photos and a
# screenshot. Each case runs both sides in turn, RUNS times each, and prints the median wall time
# and peak memory of each side, the median of the paired time ratios with their lowest and
# highest, and the ratio of the peaks.
# Usage: bench/peers.sh BUILD_DIR [RUNS]   (BUILD_DIR configured with -DTAVRIK_BENCH=ON)
set -eu

build=${1:?usage: bench/peers.sh BUILD_DIR [RUNS]}
runs=${2:-5}
bench="$build/bench"
for tool in pixels_scale_encode pixels_screen_picture pixels_pdf pixels_threads pixels_png_rewrite qt_scaled_reader; do
    [ -x "$bench/$tool" ] || { echo "build $bench/$tool first (cmake -DTAVRIK_BENCH=ON)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. "$(dirname "$0")/photo_and_measure.sh"
make_photo png
make_screenshot
# A translucent PNG: the photo with an alpha of smooth shapes.
vips perlin "$work/p1.v" 6000 4000 --cell-size 250 --seed 1
vips copy "$work/photo.jpg" "$work/photo.v"
vips linear "$work/p1.v" "$work/alpha.v" 100 155 --uchar
vips bandjoin "$work/photo.v $work/alpha.v" "$work/rgba.png"
rm -f "$work"/*.v
# The photo as a camera held upright stores it: the same pixels, tagged to be turned a quarter.
convert "$work/photo.jpg" -orient RightTop -quality 92 "$work/turned.jpg"
# The photo in the formats whose loaders wait for more of the file.
vips copy "$work/photo.jpg" "$work/photo.tif[compression=deflate]"
vips copy "$work/photo.jpg" "$work/photo.webp[Q=90]"
# 50 megapixels.
vips resize "$work/photo.jpg" "$work/big.jpg[Q=92]" 1.4434
# Many 11-megapixel photos for the PDF and the threaded run.
vips resize "$work/photo.jpg" "$work/small.jpg[Q=92]" 0.6667
# PDF pages from PNG files: photos of 2000 x 1333, screenshots of 1440 x 900, a grey photo.
vips resize "$work/photo.jpg" "$work/page-photo.png" 0.3333
vips resize "$work/screenshot.png" "$work/page-screen.png" 0.5
vips colourspace "$work/page-photo.png" "$work/page-grey.png" b-w
mkdir "$work/pages" "$work/png-pages" "$work/many" "$work/out-t" "$work/out-v"
for i in $(seq -w 1 40); do cp "$work/small.jpg" "$work/pages/page$i.jpg"; done
for i in $(seq -w 1 50); do cp "$work/small.jpg" "$work/many/photo$i.jpg"; done
for i in $(seq 1 50); do
    case $((i % 3)) in 0) kind=photo ;; 1) kind=screen ;; *) kind=grey ;; esac
    cp "$work/page-$kind.png" "$work/png-pages/$(printf 'page%02d.png' "$i")"
done

echo "medians of $runs runs a side, run in turn; time is tavrik / peer, [lowest-highest] of the pairs"
row_header
row "6000x4000 JPEG -> 1000 wide, q80" vipsthumbnail \
    $(pair "$bench/pixels_scale_encode $work/photo.jpg $work/t.jpg 1000" "vipsthumbnail $work/photo.jpg -s 1000x -o $work/v.jpg[Q=80]")
row "6000x4000 JPEG -> 1000x800, q80" vipsthumbnail \
    $(pair "$bench/pixels_scale_encode $work/photo.jpg $work/t.jpg 1000 800" "vipsthumbnail $work/photo.jpg -s 1000x800! -o $work/v.jpg[Q=80]")
row "  EXIF-turned -> 667 wide, q80" vipsthumbnail \
    $(pair "$bench/pixels_scale_encode $work/turned.jpg $work/t.jpg 667" "vipsthumbnail $work/turned.jpg -s 667x -o $work/v.jpg[Q=80]")
row "6000x4000 RGBA PNG -> 1000 wide" vipsthumbnail \
    $(pair "$bench/pixels_scale_encode $work/rgba.png $work/t.png 1000" "vipsthumbnail $work/rgba.png -s 1000x -o $work/v.png")
row "6000x4000 TIFF -> 1000 wide, q80" vipsthumbnail \
    $(pair "$bench/pixels_scale_encode $work/photo.tif $work/t.jpg 1000" "vipsthumbnail $work/photo.tif -s 1000x -o $work/v.jpg[Q=80]")
row "6000x4000 WebP -> 1000 wide, q80" vipsthumbnail \
    $(pair "$bench/pixels_scale_encode $work/photo.webp $work/t.jpg 1000" "vipsthumbnail $work/photo.webp -s 1000x -o $work/v.jpg[Q=80]")
row "50 MP JPEG -> screen picture" "Qt scaled reader" \
    $(pair "$bench/pixels_screen_picture $work/big.jpg" "$bench/qt_scaled_reader $work/big.jpg 4096")
# Tavrik starts its pixel library once, when it starts, and then makes a picture per opened
# image; the two tools print the seconds from opening the file to the picture in memory.
row "  same, from file to picture" "Qt scaled reader" \
    $(pair_printed "$bench/pixels_screen_picture $work/big.jpg" "$bench/qt_scaled_reader $work/big.jpg 4096")

pages=$(ls "$work"/pages/*.jpg | tr '\n' ' ')
row "40 JPEG photos -> one PDF" img2pdf $(pair "$bench/pixels_pdf $work/t.pdf $pages" "img2pdf -o $work/i.pdf $pages")
row "40 JPEG photos -> one PDF" "cat (plain read)" $(pair "$bench/pixels_pdf $work/t.pdf $pages" "cat $pages > $work/c.pdf")
png_pages=$(ls "$work"/png-pages/*.png | tr '\n' ' ')
row "50 PNG pages -> one PDF" img2pdf $(pair "$bench/pixels_pdf $work/t.pdf $png_pages" "img2pdf -o $work/i.pdf $png_pages")
# What a page's pixels take in its PNG: the compressed data of its IDAT chunks.
image_data=0
for f in $work/png-pages/*.png; do
    image_data=$((image_data + $(python3 -c '
import struct, sys
data = open(sys.argv[1], "rb").read(); at = 8; total = 0
while at < len(data):
    length, kind = struct.unpack(">I4s", data[at:at + 8]); total += length if kind == b"IDAT" else 0; at += 12 + length
print(total)' "$f")))
done
echo "  PDF sizes: tavrik $(stat -c %s "$work/t.pdf"), img2pdf $(stat -c %s "$work/i.pdf"), PNG image data $image_data bytes"

# The batch window's PNG compression beside vips writing the same pixels at the same zlib level.
for input in photo screenshot; do
    for level in 1 6 9; do
        set -- $(pair "$bench/pixels_png_rewrite $work/$input.png $work/t.png $level" "vips pngsave $work/$input.png $work/v.png --compression $level")
        row "$input PNG, rewritten at level $level" "vips pngsave" "$@"
        t_size=$(stat -c %s "$work/t.png"); v_size=$(stat -c %s "$work/v.png")
        printf '  sizes: tavrik %d, vips %d bytes: %.3fx (input %d)\n' "$t_size" "$v_size" \
            "$(echo "$t_size / $v_size" | bc -l)" "$(stat -c %s "$work/$input.png")"
    done
done

# Eight separate processes run at once; their memory adds up, so the peer's peak is eight times
# the largest single process.
many=$(ls "$work"/many/*.jpg | tr '\n' ' ')
: > "$work/each"
for f in $work/many/*.jpg; do
    /usr/bin/time -a -o "$work/each" -f "%M" vipsthumbnail "$f" -s 1600x -o "$work/out-v/%s.jpg[Q=80]"
done
peer_memory=$(($(sort -n "$work/each" | tail -1) * 8))
row "50 photos -> 1600 wide, 8 at once" "vipsthumbnail x8 procs" \
    $(pair "$bench/pixels_threads 8 $work/out-t 1600 $many" \
        "ls $work/many/*.jpg | xargs -P8 -n1 sh -c 'vipsthumbnail \"\$0\" -s 1600x -o $work/out-v/%s.jpg[Q=80]'")
