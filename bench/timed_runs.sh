# Sourced by the batch benches that run two sides in turn. Needs $work, a scratch folder, and
# $here, the bench folder.

# One timed run into a fresh output folder; appends "side wall cpu peak_kib" to $work/runs.
timed() {
    side=$1; shift
    rm -rf "$work/out"; mkdir "$work/out"
    sync
    # The peak is the whole process tree's: Tavrik with its batch workers, all the peer's processes.
    "$here/tree_memory.sh" "$work/peak" /usr/bin/time -f "%e %U %S" -o "$work/time" "$@" >/dev/null 2>"$work/err" \
        || { cat "$work/err" >&2; exit 1; }
    read -r wall user sys < "$work/time"
    peak=$(cat "$work/peak")
    echo "$side $wall $(echo "$user + $sys" | bc) $peak" >> "$work/runs"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
