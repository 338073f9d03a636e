#!/usr/bin/env bash
# Every numeric field one step beyond its limits, as a table of cases. Each case
# replaces one line of a small valid map and gives the exact standard output,
# exit status and standard error of the run; the runs have no input. Each case
# runs twice: on the map as it is, and with more sector lines after its last
# line, so that a bad line never stands only at the end of the file.
#   field_limits.sh PROGRAM TABLE
#
# A table row is  name | line | replacement | stdout | status | stderr  where
# stdout is written with printf %b escapes (\r\n) and stderr is the one line
# after "zenthoria-trails: ". Lines starting with # are comments.
set -u
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
table=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1

base=(
  '::Zenthoria Data file::'
  'Dock sector:3'
  '1'
  '    2 first note'
  '1'
  ' 5 100 -20 7'
  'Sector data starts here...'
  '1 2 2 3 -1 0'
  '2 2 1 3 4 0'
  '3 1 1 -1 0'
)
# Sector lines added after the map's last line for the second run.
more=(
  '4 1 3 -1 0'
  '5 2 4 6 2 0'
  '6 1 5 -1 0'
)

failed=0
cases=0
while IFS='|' read -r name line replacement stdout status stderr; do
  name=$(echo "$name" | sed 's/^ *//; s/ *$//')
  case "$name" in ''|'#'*) continue ;; esac
  line=$(echo "$line" | tr -d ' ')
  replacement=${replacement# }; replacement=${replacement% }
  stdout=${stdout# }; stdout=${stdout% }
  status=$(echo "$status" | tr -d ' ')
  stderr=${stderr# }; stderr=${stderr% }
  rows=("${base[@]}")
  rows[$((line - 1))]=$replacement
  printf '%b' "$stdout" > expected.out
  printf 'zenthoria-trails: %s\n' "$stderr" > expected.err
  for placing in as-is more-after; do
    [ "$placing" = more-after ] && rows+=("${more[@]}")
    for row in "${rows[@]}"; do printf '%s\r\n' "$row"; done > limits.dat
    timeout 20 "$program" limits.dat < /dev/null > actual.out 2> actual.err
    got=$?
    cases=$((cases + 1))
    if ! cmp -s expected.out actual.out || ! cmp -s expected.err actual.err || [ "$got" != "$status" ]; then
      echo "case $name ($placing): differs"
      diff <(od -c expected.out) <(od -c actual.out) | head -10
      diff expected.err actual.err
      [ "$got" != "$status" ] && echo "exit status $got, expected $status"
      failed=1
    fi
  done
done < "$table"
[ "$cases" -gt 0 ] || { echo "no cases in $table"; exit 1; }
exit $failed
