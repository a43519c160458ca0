#!/bin/sh
# Times convert, crop and the merge into one PDF, whose images the batch workers read, beside an
# earlier build that read them in its own process, in interleaved rounds (this build, the earlier
# one, this build, …) so that a busy moment of the machine falls on both sides alike; and the merge
# beside img2pdf, which also keeps JPEG bytes as they are. Cases: 100 photos of 3000 x 2000 to
# PNG, to JPEG, and cropped to their centre 1500 x 1000; 40 photos of 4000 x 3000 into one PDF.
# Prints each side's median wall time and peak memory (of the whole process tree), the median of
# the per-round ratios (this build / the other side) with their lowest and highest, and the
# machine's load before and after each case.
# Usage: bench/batch_workers_pairs.sh BUILD_DIR BASELINE_BATCH_RUN [ROUNDS]
#   (BUILD_DIR configured with -DTAVRIK_BENCH=ON, batch_run built; BASELINE_BATCH_RUN the
#   bench/batch_run of the earlier build, built from this bench/batch_run.cpp)
set -eu

build=${1:?usage: bench/batch_workers_pairs.sh BUILD_DIR BASELINE_BATCH_RUN [ROUNDS]}
baseline=${2:?usage: bench/batch_workers_pairs.sh BUILD_DIR BASELINE_BATCH_RUN [ROUNDS]}
rounds=${3:-5}
tavrik="$build/bench/batch_run"
for tool in "$tavrik" "$baseline"; do
    [ -x "$tool" ] || { echo "build $tool first (cmake -DTAVRIK_BENCH=ON; ninja batch_run)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

here=$(dirname "$0")
. "$here/make_photos.sh"
. "$here/timed_runs.sh"

load() { cut -d' ' -f1-3 /proc/loadavg; }

# Prints the medians of both sides and the per-round ratios of this build against the other side.
report() {
    label=$1 other=$2
    echo "== $label ($rounds rounds, $(nproc) cores; load before: $load_before, after: $(load))"
    for side in tavrik "$other"; do
        wall=$(awk -v s="$side" '$1 == s { print $2 }' "$work/runs" | median)
        peak=$(awk -v s="$side" '$1 == s { print $4 }' "$work/runs" | median)
        printf '  %-10s %8.2f s %8d MiB peak\n' "$side" "$wall" $((${peak%.*} / 1024))
    done
    ratios=$(awk -v o="$other" '$1 == "tavrik" { a[++n] = $2 } $1 == o { b[++m] = $2 }
                 END { for (i = 1; i <= n; i++) print a[i] / b[i] }' "$work/runs")
    spread=$(echo "$ratios" | sort -g | awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%.2f-%.2f", lo, hi }')
    printf '  tavrik / %s: %.2fx (%s)\n' "$other" "$(echo "$ratios" | median)" "$spread"
}

# Runs this build and the earlier one in turn with the same arguments.
against_baseline() {
    label=$1; shift
    : > "$work/runs"
    load_before=$(load)
    for round in $(seq "$rounds"); do
        timed tavrik "$tavrik" "$@"
        timed before "$baseline" "$@"
    done
    report "$label" before
}

make_photos "$work/photos" 100 3000 2000
make_photos "$work/pages" 40 4000 3000

against_baseline "convert 100 photos of 3000 x 2000 to PNG" convert "$work/photos" "$work/out" 1
against_baseline "convert 100 photos of 3000 x 2000 to JPEG" convert "$work/photos" "$work/out" 2
against_baseline "crop 100 photos of 3000 x 2000 to 1500 x 1000" crop "$work/photos" "$work/out" 1500 1000
against_baseline "merge 40 photos of 4000 x 3000 into one PDF" merge "$work/pages" "$work/out/all.pdf"

: > "$work/runs"
load_before=$(load)
for round in $(seq "$rounds"); do
    timed tavrik "$tavrik" merge "$work/pages" "$work/out/all.pdf"
    timed img2pdf sh -c "img2pdf '$work/pages'/*.jpg -o '$work/out/all.pdf'"
done
report "merge 40 photos of 4000 x 3000 into one PDF" img2pdf
