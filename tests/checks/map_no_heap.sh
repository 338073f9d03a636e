#!/usr/bin/env bash
# zenthoria-map's own code allocates nothing on the heap: --version, a usage
# error, the whole help and a command's, the pockets of a maximal map (as text, nested, and as pictures of
# one door and of two), a long course on it (also through via sectors and
# around avoided ones), the nearest sectors of a kind, the sectors around one
# (as text and as a picture), the map's figures, a map read with warnings,
# the check of both maps, their merge (to standard output and into a file),
# their diff and the JSON documents of the commands make exactly as many
# allocation calls, counted by a
# preloaded library; the counts are printed.
#   map_no_heap.sh PROGRAM ALLOC_COUNTER_LIBRARY MAPGEN
set -u
program=$1
counter=$2
mapgen=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1

"$mapgen" maximal 3 > max.dat || { echo "mapgen failed"; exit 1; }
printf '%s\r\n' '::Zenthoria Data file::' 'Dock sector: 0' 1 'no number' 0 'Sector data starts here...' \
  '1 2 2 0 -1 0' '2 1 1 -1 0' > warnings.dat

counts=()
run() {  # run NAME STATUS ARG...
  local name=$1 want=$2
  shift 2
  timeout 60 env ZENTHORIA_ALLOC_LOG="$scratch/$name.count" LD_PRELOAD="$counter" \
    "$program" "$@" < /dev/null > "$name.out" 2> "$name.err"
  local status=$?
  if [ "$status" != "$want" ] || [ ! -s "$name.count" ]; then
    echo "$name run: exit status $status, expected $want"; head -n 5 "$name.err"; exit 1
  fi
  counts+=("$name $(cat "$name.count")")
}
# The counter itself must see allocations where there are some.
timeout 60 env ZENTHORIA_ALLOC_LOG="$scratch/shell.count" LD_PRELOAD="$counter" bash -c 'x=$(echo a b c); y=${x// /-}' < /dev/null
[ "$(cat shell.count 2>/dev/null || echo 0)" -gt 0 ] || { echo "the counter counts nothing"; exit 1; }
run version 0 --version
run usage 2 pockets --bogus max.dat
run help 0 --help
run command-help 0 near --help
run pockets 0 pockets --nested --max-size 1000 max.dat
run picture 0 pockets --nested --dot max.dat
run two-doors-picture 0 pockets --doors 2 --nested --dot max.dat
run course 0 course max.dat 1 1000
run ways 0 course --via 500 --via 2 --avoid 3,4 max.dat 1 1000
run near 0 near --count 1000 --avoid 5 dead-ends max.dat 1
run traps 1 near traps max.dat 1
run around 0 around --depth 3 max.dat 1
run around-picture 0 around --dot max.dat 1
run summary 0 summary max.dat
run atlas 0 atlas --max-size 1000 max.dat
run warnings 1 pockets warnings.dat
run check 1 check max.dat
run findings 1 check warnings.dat
run merge 0 merge max.dat max.dat
run merge-output 1 merge --output out.dat max.dat warnings.dat
run diff 1 diff warnings.dat max.dat
run json-pockets 0 pockets --json --doors 2 --nested max.dat
run json-course 0 course --json --via 500 --avoid 3,4 max.dat 1 1000
run json-near 0 near --json --count 1000 ports max.dat 1
run json-around 0 around --json --depth 3 max.dat 1
run json-summary 0 summary --json max.dat
run json-warnings 1 pockets --json --from 999 warnings.dat
run json-check 1 check --json warnings.dat
run json-diff 1 diff --json warnings.dat max.dat
[ -s pockets.out ] && grep -q '^door ' pockets.out || { echo "the maximal map lists no pocket"; exit 1; }
echo "allocation calls: ${counts[*]}"
first=${counts[0]##* }
for entry in "${counts[@]}"; do
  [ "${entry##* }" = "$first" ] || { echo "the runs differ: the program allocates ($entry, version $first)"; exit 1; }
done
