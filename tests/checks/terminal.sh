#!/usr/bin/env bash
# The console on a terminal, through a pseudo-terminal made by script(1): the
# terminal echoes what is typed, and turns each LF the program writes into
# CR LF, so the program's CR LF arrives as CR CR LF.
#   terminal.sh PROGRAM MAP
# MAP is a small valid map whose dead end 3 has a trail of 3.
set -u
program=$(realpath "$1")
map=$(realpath "$2")
command -v script >/dev/null || { echo "script(1) is missing (util-linux)"; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$map" "$scratch/map.dat"
cd "$scratch" || exit 1

failed=0
# run NAME WAIT_FOR KEYS... : starts the program on a terminal; once WAIT_FOR
# has appeared on the screen, types each KEYS argument in turn, a moment apart.
# script(1) starts the program through $SHELL -c; the exec makes the program
# the only process on the terminal, since a shell such as dash left waiting
# there would itself be killed by the Ctrl-C and turn the status into 130.
run() {
  local name=$1 wait_for=$2
  shift 2
  rm -f screen
  {
    for _ in $(seq 1 200); do
      grep -qF "$wait_for" screen 2>/dev/null && break
      sleep 0.05
    done
    for keys in "$@"; do printf '%b' "$keys"; sleep 0.3; done
    sleep 1
  } | timeout 30 script -qec "exec $program $args" /dev/null > screen
  got=$?
}
expect() {  # expect NAME STATUS SCREEN
  printf '%b' "$3" > expected
  if [ "$got" != "$2" ]; then echo "$1: exit status $got, expected $2"; failed=1; fi
  if ! cmp -s expected screen; then
    echo "$1: the screen differs:"; diff <(od -c expected) <(od -c screen) | head -20; failed=1
  fi
}

# Ctrl-C at the file-name prompt: the terminal shows "^C" itself, so the
# program only ends the line, and exits with 255.
args=''
run break-on-terminal 'file?  ' '\003'
expect break-on-terminal 255 'Name of data file?  ^C\r\r\n'

# A last line ended by Ctrl-D instead of Enter: the terminal has not moved to a
# new line, so the program does; then the end of input ends the prompt loop.
args=map.dat
prompt='Which lengths do you want to check for back doors? (0 to abort) '
run last-line-without-enter 'abort) ' '3\004' '\004'
expect last-line-without-enter 0 "Space Dock location 3\r\r\nInfo for 2 notes \r\r\nInfo for 1 ports\r\r\nTotal of 3 sectors, 1 ports.\r\r\nlength of trail to dead end sectors:\r\r\n 1:   0.   2:   0.   3:   1.   4:   0.   5:   0.   6:   0.   7:   0.   8:   0.  \r\r\n\r\r\nSectors with maximum trails:\r\r\n    3\r\r\n\r\r\n${prompt}3\r\r\n3 back door 1 ok 2 back door \r\r\n${prompt}\r\r\n"
exit $failed
