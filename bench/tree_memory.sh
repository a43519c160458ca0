#!/bin/sh
# Runs a command and writes to FILE the peak of the memory its whole process tree held at once,
# in KiB: the proportional set size (shared pages divided among the processes sharing them)
# summed over the command and every process below it, sampled every 20 ms. A batch run in
# worker processes, or a peer run as several processes, is thus measured whole, which the peak
# /usr/bin/time reports (that of the largest single process) is not.
# Usage: bench/tree_memory.sh FILE COMMAND [ARGUMENTS...]; exits with the command's status.
set -u
out=$1; shift
"$@" &
root=$!
peak=0
tree() {
    # The root and its descendants, from one listing of every process's parent.
    ps -e -o pid= -o ppid= | awk -v root="$1" '{ parent[$1] = $2 } END {
        for (p in parent) { q = p; while (q != "" && q != root && q != 1 && q != 0) q = parent[q]; if (q == root) print p } }'
}
while kill -0 "$root" 2>/dev/null; do
    total=0
    for pid in $(tree "$root"); do
        pss=$(awk '/^Pss:/ { print $2 }' "/proc/$pid/smaps_rollup" 2>/dev/null)
        total=$((total + ${pss:-0}))
    done
    [ "$total" -gt "$peak" ] && peak=$total
    sleep 0.02
done
wait "$root"
status=$?
echo "$peak" > "$out"
exit $status
