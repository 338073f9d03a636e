#!/usr/bin/env bash
# The program's own code allocates nothing on the heap: a run on empty space and
# a run on a maximal map (20 notes, 400 ports, 1000 sectors, 100 dead ends with
# trails of 9) answering many questions make exactly as many allocation calls,
# counted by a preloaded library. Whatever the C and C++ runtimes allocate while
# the process starts is the same in both runs; the counts are printed.
#   no_heap.sh PROGRAM ALLOC_COUNTER_LIBRARY
set -u
program=$1
counter=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1

awk 'BEGIN {
  printf "::Zenthoria Data file::\r\nDock sector:1000\r\n20\r\n"
  for (i = 1; i <= 20; i++) printf "%5d %s\r\n", i * 50, "a note of sixty characters or more, so that the text is cut here"
  printf "400\r\n"
  for (i = 1; i <= 400; i++) printf "%d 32767 -32768 %d\r\n", (i * 7) % 1000 + 1, i
  printf "Sector data starts here...\r\n"
  for (g = 0; g < 100; g++) {
    b = g * 10
    printf "%d 1 %d -1 0\r\n", b + 1, b + 2
    for (s = b + 2; s <= b + 9; s++) printf "%d 2 %d %d 8 32767\r\n", s, s - 1, s + 1
    printf "%d 6 %d %d %d %d %d %d 3 -32768\r\n", b + 10, b + 9, b + 1, (b + 10) % 1000 + 1, b + 5, b + 10, 1000
  }
}' > max.dat
{ for round in 1 2 3; do for n in 9 1 2 3 4 5 6 7 8 10 11 -5 32767 "9 9"; do echo "$n"; done; done; echo 0; } > answers

run() {  # run NAME INPUT ARG...
  local name=$1 input=$2
  shift 2
  # env replaces itself with the program, so the count is the program's own.
  timeout 60 env ZENTHORIA_ALLOC_LOG="$scratch/$name.count" LD_PRELOAD="$counter" \
    "$program" "$@" < "$input" > "$name.out" 2> "$name.err"
  local status=$?
  if [ "$status" != 0 ] || [ ! -s "$name.count" ]; then
    echo "$name run: exit status $status"; cat "$name.err"; exit 1
  fi
}
printf '\n' > enter
# The counter itself must see allocations where there are some.
timeout 60 env ZENTHORIA_ALLOC_LOG="$scratch/shell.count" LD_PRELOAD="$counter" bash -c 'x=$(echo a b c); y=${x// /-}' < /dev/null
[ "$(cat shell.count 2>/dev/null || echo 0)" -gt 0 ] || { echo "the counter counts nothing"; exit 1; }
run empty enter
run maximal answers max.dat

grep -q $'^Total of 1000 sectors, 900 ports\\.\r$' maximal.out || { echo "the maximal map did not load whole"; head -c 2000 maximal.out; exit 1; }
trails=$(grep -c $'^[0-9]* back door .* ok \r$' maximal.out)
[ "$trails" = 600 ] || { echo "expected 600 trail lines, found $trails"; exit 1; }

empty=$(cat empty.count)
maximal=$(cat maximal.count)
echo "allocation calls: empty space $empty, maximal map with $(wc -l < answers) answers $maximal"
[ "$empty" = "$maximal" ] || { echo "the runs differ: the program allocates"; exit 1; }
