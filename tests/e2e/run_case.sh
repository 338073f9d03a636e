#!/usr/bin/env bash
# Runs the program on one transcript case and compares every byte.
#
# A case is a folder holding:
#   args             the command-line arguments, one per line (absent: none)
#   input            what is typed, fed to standard input (absent: /dev/null)
#   setup            optional bash script run first in the case's scratch copy
#   locale           the locale the program runs under, as LC_ALL (absent: C)
#   expected.out     the exact standard output
#   expected.status  the exit status (absent: 0)
#   expected.err     the exact standard error (absent: it must be empty)
# plus the map files the arguments or the input name. The program runs in a
# scratch copy of the folder, so names in messages are the names as given.
set -u
program=$1
case_dir=$2

scratch=$(mktemp -d)
trap 'chmod -R u+rwx "$scratch" 2>/dev/null; rm -rf "$scratch"' EXIT
cp -R "$case_dir"/. "$scratch"/
cd "$scratch" || exit 1
if [ -f setup ]; then
  bash ./setup || { echo "setup failed"; exit 1; }
fi

args=()
[ -f args ] && mapfile -t args < args
input=/dev/null
[ -f input ] && input=input
locale=C
[ -f locale ] && locale=$(tr -d ' \r\n' < locale)
want_status=0
[ -f expected.status ] && want_status=$(tr -d ' \r\n' < expected.status)

LC_ALL=$locale "$program" "${args[@]}" < "$input" > actual.out 2> actual.err
status=$?

failed=0
if ! cmp -s expected.out actual.out; then
  echo "standard output differs (expected, then actual, with octal escapes):"
  diff <(od -c expected.out) <(od -c actual.out) | head -n 40
  failed=1
fi
want_err=/dev/null
[ -f expected.err ] && want_err=expected.err
if ! cmp -s "$want_err" actual.err; then
  echo "standard error differs:"
  diff "$want_err" actual.err | head -n 20
  failed=1
fi
if [ "$status" != "$want_status" ]; then
  echo "exit status $status, expected $want_status"
  failed=1
fi
exit $failed
