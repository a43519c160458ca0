#!/bin/sh
# How long a batch worker takes to start and end, against another build's worker: the cost every
# run pays once per core before its first image. Started without its arguments, a worker loads its
# libraries, finds nobody to serve and ends. Rounds alternate the two sides; hyperfine prints each.
#   sh bench/worker_startup.sh <build> <other build> [rounds]
set -eu
new="$1/Tavrik.app/Contents/MacOS/TavrikBatchWorker"
old="$2/Tavrik.app/Contents/MacOS/TavrikBatchWorker"
rounds="${3:-5}"
echo "libraries loaded: $(ldd "$new" | wc -l) against $(ldd "$old" | wc -l)"
i=0
while [ "$i" -lt "$rounds" ]; do
  hyperfine -N -i --warmup 5 --runs 40 --style basic "$new" "$old" 2>/dev/null | grep -E "Time|±|faster|Benchmark"
  hyperfine -N -i --warmup 5 --runs 40 --style basic "$old" "$new" 2>/dev/null | grep -E "Time|faster|Benchmark"
  i=$((i + 1))
done
