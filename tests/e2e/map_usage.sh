#!/usr/bin/env bash
# The command line of zenthoria-map: every usage error from a table, then
# --version against the project's version, and what happens when standard
# output cannot take it: a full disk stops it, a pipe without a reader ends
# it by SIGPIPE, as any Unix tool.
#   map_usage.sh PROGRAM TABLE VERSION
#
# A table row is  args | status | stderr  where stderr is the explanation line
# after "zenthoria-map: "; the pointer to --help must follow it and standard
# output must stay empty. Lines starting with # are comments.
set -u
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
table=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
version=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
printf '%s\r\n' '::Zenthoria Data file::' 'Dock sector: 0' 0 0 'Sector data starts here...' \
  '1 1 2 -1 0' '2 1 1 -1 0' > map.dat

failed=0
cases=0
while IFS='|' read -r args status stderr; do
  case "$args" in '#'*) continue ;; esac
  [ -z "$status" ] && continue
  read -ra words <<< "$args"
  status=$(echo "$status" | tr -d ' ')
  stderr=${stderr# }; stderr=${stderr% }
  printf "zenthoria-map: %s\nTry 'zenthoria-map --help' for more information.\n" "$stderr" > expected.err
  timeout 20 "$program" "${words[@]}" < /dev/null > actual.out 2> actual.err
  got=$?
  cases=$((cases + 1))
  if [ -s actual.out ] || ! cmp -s expected.err actual.err || [ "$got" != "$status" ]; then
    echo "case \"$args\": differs"
    [ -s actual.out ] && { echo "standard output:"; head -n 5 actual.out; }
    diff expected.err actual.err
    [ "$got" != "$status" ] && echo "exit status $got, expected $status"
    failed=1
  fi
done < "$table"
[ "$cases" -gt 0 ] || { echo "no cases in $table"; exit 1; }

printf 'zenthoria-map %s\n' "$version" > expected.out
timeout 20 "$program" --version < /dev/null > actual.out 2> actual.err
got=$?
if ! cmp -s expected.out actual.out || [ -s actual.err ] || [ "$got" != 0 ]; then
  echo "--version: status $got, output \"$(cat actual.out)\", expected \"zenthoria-map $version\""
  failed=1
fi

# A full disk: the explanation alone and status 2, no run-time error report.
if [ -w /dev/full ]; then
  printf 'zenthoria-map: cannot write to standard output: %s\n' "No space left on device" > expected.err
  timeout 20 "$program" pockets map.dat < /dev/null > /dev/full 2> actual.err
  got=$?
  if ! cmp -s expected.err actual.err || [ "$got" != 2 ]; then
    echo "pockets > /dev/full: status $got, expected 2; standard error:"
    cat actual.err
    failed=1
  fi
fi

# A pipe whose reader has gone: its write end stays open on fd 6 alone.
mkfifo pipe
exec 5<> pipe
exec 4< pipe 6> pipe
exec 4<&- 5>&-
timeout 20 "$program" pockets map.dat < /dev/null >&6 2> actual.err
got=$?
exec 6>&-
if [ "$got" != $((128 + $(kill -l PIPE))) ] || [ -s actual.err ]; then
  echo "pockets into a pipe without a reader: status $got, expected death by SIGPIPE; standard error:"
  cat actual.err
  failed=1
fi
exit $failed
