#!/usr/bin/env bash
# Failures the operating system reports, end to end: a full or closed standard
# output, a closed standard input, a map that cannot be read, paths that cannot
# be opened, and the break key. Each case checks the exit status and the exact
# standard error, and the exact standard output where it can be captured.
#   os_failures.sh PROGRAM MAP
# MAP is a small valid map whose dead end 3 has a trail of 3.
set -u
program=$(realpath "$1")
map=$(realpath "$2")
scratch=$(mktemp -d)
fifo_holder=
trap '[ -n "$fifo_holder" ] && kill "$fifo_holder" 2>/dev/null; rm -rf "$scratch"' EXIT
cp "$map" "$scratch/map.dat"
cd "$scratch" || exit 1

prompt='Which lengths do you want to check for back doors? (0 to abort) '
loaded=$'Space Dock location 3\r\nInfo for 2 notes \r\nInfo for 1 ports\r\nTotal of 3 sectors, 1 ports.\r\n'
loaded+=$'length of trail to dead end sectors:\r\n'
loaded+=$' 1:   0.   2:   0.   3:   1.   4:   0.   5:   0.   6:   0.   7:   0.   8:   0.  \r\n\r\n'
loaded+=$'Sectors with maximum trails:\r\n    3\r\n\r\n'

failed=0
# expect NAME STATUS STDERR [STDOUT]: compares the last run's results.
expect() {
  local name=$1 status=$2 err=$3
  if [ "$got" != "$status" ]; then echo "$name: exit status $got, expected $status"; failed=1; fi
  if [ "$(cat actual.err)" != "$err" ]; then
    echo "$name: standard error differs:"; echo " expected: $err"; echo " actual:   $(cat actual.err)"; failed=1
  fi
  if [ $# -ge 4 ]; then
    printf '%s' "$4" > expected.out
    if ! cmp -s expected.out actual.out; then
      echo "$name: standard output differs:"; diff <(od -c expected.out) <(od -c actual.out) | head -10; failed=1
    fi
  fi
}

timeout 20 "$program" map.dat < /dev/null > /dev/full 2> actual.err; got=$?
expect stdout-full 101 'zenthoria-trails: cannot write to standard output: No space left on device'

timeout 20 "$program" map.dat < /dev/null >&- 2> actual.err; got=$?
expect stdout-closed 101 'zenthoria-trails: cannot write to standard output: Bad file descriptor'

# More output than the console buffer holds meets the full disk while writing.
{ printf '::Zenthoria Data file::\r\nDock sector: 1\r\n0\r\n0\r\nSector data starts here...\r\n'
  for i in $(seq 1 2 999); do printf '%d 1 %d -1 0\r\n%d 1 %d -1 0\r\n' "$i" "$((i + 1))" "$((i + 1))" "$i"; done; } > ends.dat
printf '1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n0\n' > answers
timeout 20 "$program" ends.dat < answers > /dev/full 2> actual.err; got=$?
expect stdout-full-while-writing 101 'zenthoria-trails: cannot write to standard output: No space left on device'

# More than the console buffer holds before the first prompt: 3600 lines of
# "bad data for sector 1".
{ printf '::Zenthoria Data file::\r\nDock sector: 1\r\n0\r\n0\r\nSector data starts here...\r\n'
  for i in $(seq 1 600); do printf '1 6 0 0 0 0 0 0 -1 0\r\n'; done; } > bad.dat
timeout 20 "$program" bad.dat < /dev/null > /dev/full 2> actual.err; got=$?
expect stdout-full-while-loading 101 'zenthoria-trails: cannot write to standard output: No space left on device'

timeout 20 "$program" map.dat <&- > actual.out 2> actual.err; got=$?
expect stdin-closed 6 'zenthoria-trails: cannot read standard input: Bad file descriptor' \
  "${loaded}${prompt}"$'Runtime error 006 at 0021:0002.\r\n'

# The process's own memory: opened, but its first bytes cannot be read.
timeout 20 "$program" /proc/self/mem < /dev/null > actual.out 2> actual.err; got=$?
expect map-read-fails 161 'zenthoria-trails: /proc/self/mem:1: cannot read the map: Input/output error' \
  $'Runtime error 161 at 0021:0002.\r\n'

timeout 20 "$program" map.dat/inside.dat < /dev/null > actual.out 2> actual.err; got=$?
expect path-through-a-file 3 'zenthoria-trails: map.dat/inside.dat: cannot open the map: Not a directory' \
  $'Runtime error 003 at 0020:0001.\r\n'

ln -s loop.dat loop.dat
timeout 20 "$program" loop.dat < /dev/null > actual.out 2> actual.err; got=$?
expect symbolic-link-loop 3 'zenthoria-trails: loop.dat: cannot open the map: Too many levels of symbolic links' \
  $'Runtime error 003 at 0020:0001.\r\n'

# The break key while the program waits at the prompt: standard input is a
# FIFO kept open, so the program waits; once the prompt has arrived, SIGINT.
mkfifo keys
sleep 300 > keys &
fifo_holder=$!
timeout 60 "$program" map.dat < keys > actual.out 2> actual.err &
runner=$!
for _ in $(seq 1 200); do
  grep -q 'abort) $' actual.out 2>/dev/null && break
  sleep 0.05
done
# timeout hands the signal on to the program.
kill -INT "$runner"
wait "$runner"; got=$?
kill "$fifo_holder" 2>/dev/null; fifo_holder=
expect break-at-prompt 255 '' "${loaded}${prompt}"$'^C\r\n'

exit $failed
