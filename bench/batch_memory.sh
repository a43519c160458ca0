#!/bin/sh
# Peak memory (of the whole process tree: the run and its workers) of the batch engine's resize (to 1000 px wide) on 50, 200 and 800 generated
# 3.5-megapixel JPEGs and on 100 of 24 megapixels, with wall and CPU time. Given a second build
# (another version of Tavrik), runs the two in turn, A B A B ..., and prints both sides' medians
# and the median of the paired ratios, so that a machine busy with other work weighs on both alike.
# Usage: bench/batch_memory.sh BUILD_DIR [OTHER_BUILD_DIR] [ROUNDS]
#        (each BUILD_DIR configured with -DTAVRIK_BENCH=ON, batch_run built)
set -eu

build=${1:?usage: bench/batch_memory.sh BUILD_DIR [OTHER_BUILD_DIR] [ROUNDS]}
other=${2:-}
rounds=${3:-3}
for dir in "$build" $other; do
    [ -x "$dir/bench/batch_run" ] || { echo "build $dir/bench/batch_run first (cmake -DTAVRIK_BENCH=ON; ninja batch_run)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. "$(dirname "$0")/make_photos.sh"

make_photos "$work/small50" 50 2304 1536
make_photos "$work/small200" 200 2304 1536
make_photos "$work/small800" 800 2304 1536
make_photos "$work/large100" 100 6000 4000

# Appends "side wall cpu peak_kib" of one resize of FOLDER by the build to $work/runs.
resize() {
    side=$1; dir=$2; folder=$3
    rm -rf "$work/out"; mkdir "$work/out"
    # The peak is the whole process tree's (the run and its batch workers), not one process's.
    "$(dirname "$0")/tree_memory.sh" "$work/peak" /usr/bin/time -f "%e %U %S" -o "$work/time" \
        "$dir/bench/batch_run" resize "$work/$folder" "$work/out" 1000 >/dev/null 2>"$work/err" || { cat "$work/err" >&2; exit 1; }
    read -r wall user sys < "$work/time"
    peak=$(cat "$work/peak")
    echo "$side $wall $(echo "$user + $sys" | bc) $peak" >> "$work/runs"
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The median of one column (2 wall, 3 cpu, 4 peak) of one side's runs.
column() {
    awk -v side="$1" -v c="$2" '$1 == side { print $c }' "$work/runs" | median
}

# The median, lowest and highest of this side's figure over the other's, run by run.
ratios() {
    awk -v c="$1" '$1 == "this" { a[++n] = $c } $1 == "other" { b[++m] = $c }
                   END { for (i = 1; i <= n && i <= m; i++) print a[i] / b[i] }' "$work/runs" | sort -n > "$work/ratios"
    printf '%.2fx (%.2f-%.2f)' "$(median < "$work/ratios")" "$(head -1 "$work/ratios")" "$(tail -1 "$work/ratios")"
}

echo "resize to 1000 px wide, $rounds rounds, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-26s %-6s %8s %8s %9s\n' photos side "wall s" "cpu s" "peak MiB"
for folder in small50 small200 small800 large100; do
    : > "$work/runs"
    round=0
    while [ $round -lt "$rounds" ]; do
        resize this "$build" $folder
        if [ -n "$other" ]; then resize other "$other" $folder; fi
        round=$((round + 1))
    done
    case $folder in
        small*) label="${folder#small} x 2304x1536 (3.5 MP)" ;;
        *) label="${folder#large} x 6000x4000 (24 MP)" ;;
    esac
    for side in this ${other:+other}; do
        printf '%-26s %-6s %8s %8s %9.0f\n' "$label" $side "$(column $side 2)" "$(column $side 3)" \
            "$(column $side 4 | awk '{ print $1 / 1024 }')"
    done
    if [ -n "$other" ]; then
        echo "  this / other: wall $(ratios 2), cpu $(ratios 3), peak $(ratios 4)"
    fi
done
echo "(medians of the runs; this = $build${other:+, other = $other})"
