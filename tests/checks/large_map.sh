#!/usr/bin/env bash
# A map far larger than the program's memory, streamed: about 300 MB of sector
# lines are written into a FIFO while the program reads them, so the map never
# exists whole on disk or in memory. The output must be exact, with the true
# totals, and the program's peak resident set stays small (printed; a reader
# that held the map would need hundreds of MB).
#   large_map.sh PROGRAM PEAK_RSS_TOOL
set -u
program=$1
peak_rss=$2
records=10000000
scratch=$(mktemp -d)
writer=
trap '[ -n "$writer" ] && kill "$writer" 2>/dev/null; rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
mkfifo big.dat
{
  printf '::Zenthoria Data file::\r\nDock sector:1000\r\n0\r\n0\r\nSector data starts here...\r\n'
  printf '1 1 2 -1 0\r\n2 2 1 3 -1 0\r\n3 3 2 1 1 8 0\r\n'
  # 30 bytes a record; the last record of sector 1000 wins.
  yes $'1000 6 1 2 3 4 5 6 8 32767\r' | head -n $((records - 3))
} > big.dat &
writer=$!

timeout 300 "$peak_rss" "$program" big.dat < /dev/null > actual.out 2> actual.err
status=$?
# A program that stopped early leaves the writer blocked; it is not needed now.
kill "$writer" 2>/dev/null
wait "$writer" 2>/dev/null
writer=

{
  printf 'Space Dock location 1000\r\nInfo for 0 notes \r\nInfo for 0 ports\r\n'
  printf 'Total of %d sectors, %d ports.\r\n' "$records" "$((records - 2))"
  printf 'length of trail to dead end sectors:\r\n'
  printf ' 1:   0.   2:   1.   3:   0.   4:   0.   5:   0.   6:   0.   7:   0.   8:   0.  \r\n\r\n'
  printf 'Sectors with maximum trails:\r\n    1\r\n\r\n'
  printf 'Which lengths do you want to check for back doors? (0 to abort) \r\n'
} > expected.out
cat actual.err
failed=0
[ "$status" = 0 ] || { echo "exit status $status"; failed=1; }
cmp -s expected.out actual.out || { echo "standard output differs:"; diff <(od -c expected.out) <(od -c actual.out) | head -20; failed=1; }
rss=$(sed -n 's/^peak RSS: \([0-9]*\) kB$/\1/p' actual.err)
[ -n "$rss" ] && [ "$rss" -lt 65536 ] || { echo "peak RSS not below 64 MB"; failed=1; }
exit $failed
