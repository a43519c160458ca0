#!/bin/sh
# Times the batch engine's resize beside vipsthumbnail run over the cores, in interleaved rounds
# (Tavrik, peer, Tavrik, peer, …) so that a busy moment of the machine falls on both sides alike:
# 1000 photos of 800 x 600 to 400 px wide, and 100 photos of 6000 x 4000 to 1000 px wide, JPEG at
# quality 90 on both sides. Prints each side's median wall time, CPU time and peak memory (of
# the whole process tree, proportional set sizes summed), and the
# median of the per-round ratios with their lowest and highest.
# Usage: bench/batch_resize_pairs.sh BUILD_DIR [ROUNDS]   (BUILD_DIR configured with -DTAVRIK_BENCH=ON)
# With BASELINE=/path/to/another/batch_run a third side runs in each round: an earlier build,
# for before-and-after rows from the same run.
set -eu

build=${1:?usage: bench/batch_resize_pairs.sh BUILD_DIR [ROUNDS]}
rounds=${2:-5}
tavrik="$build/bench/batch_run"
[ -x "$tavrik" ] || { echo "build $tavrik first (cmake -DTAVRIK_BENCH=ON; ninja batch_run)" >&2; exit 1; }
baseline=${BASELINE:-}
cores=$(nproc)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

here=$(dirname "$0")
. "$here/make_photos.sh"

. "$here/timed_runs.sh"

# Runs every side once per round, then prints medians and the per-round ratios against the peer.
compare() {
    label=$1 input=$2 width=$3
    : > "$work/runs"
    # The peer at its best: one process per core, each given an equal share of the list.
    per=$(( ($(ls "$input" | wc -l) + cores - 1) / cores ))
    for round in $(seq "$rounds"); do
        timed tavrik "$tavrik" resize "$input" "$work/out" "$width"
        timed vipsthumbnail-xargs sh -c "cd '$input' && ls | xargs -P $cores -n $per vipsthumbnail -s ${width}x -o '$work/out/%s.jpg[Q=90]'"
        [ -z "$baseline" ] || timed baseline "$baseline" resize "$input" "$work/out" "$width"
    done
    echo "== $label ($rounds rounds, $cores cores)"
    printf '%-20s %8s %8s %9s %24s\n' side "wall s" "cpu s" "peak MiB" "wall / peer (min-max)"
    for side in tavrik baseline vipsthumbnail-xargs; do
        grep -q "^$side " "$work/runs" || continue
        wall=$(awk -v s="$side" '$1 == s { print $2 }' "$work/runs" | median)
        cpu=$(awk -v s="$side" '$1 == s { print $3 }' "$work/runs" | median)
        peak=$(awk -v s="$side" '$1 == s { print $4 }' "$work/runs" | median)
        # The i-th run of a side against the i-th run of the peer: the same moment of the machine.
        ratios=$(awk -v s="$side" '$1 == s { a[++n] = $2 } $1 == "vipsthumbnail-xargs" { b[++m] = $2 }
                     END { for (i = 1; i <= n; i++) print a[i] / b[i] }' "$work/runs")
        spread=$(echo "$ratios" | sort -g | awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%.2f-%.2f", lo, hi }')
        printf '%-20s %8.2f %8.2f %9d %12.2fx (%s)\n' "$side" "$wall" "$cpu" $((${peak%.*} / 1024)) \
            "$(echo "$ratios" | median)" "$spread"
    done
}

make_photos "$work/small" 1000 800 600
compare "1000 photos of 800 x 600 to 400 px wide" "$work/small" 400
make_photos "$work/large" 100 6000 4000
compare "100 photos of 6000 x 4000 to 1000 px wide" "$work/large" 1000
