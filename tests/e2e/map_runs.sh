#!/usr/bin/env bash
# Transcripts of zenthoria-map from a table: each run's exact standard output,
# standard error and exit status.
#   map_runs.sh PROGRAM TABLE MAPS EXAMPLES
#
# Every run is made in a scratch folder holding the maps of MAPS and the
# example maps of EXAMPLES (*.dat), so the names in messages are as given.
# The table is a list of runs, each
#   $ ARGS          the command line after the program's name, as shell words
#   < FILE          its standard input: a pipe that FILE, a map of the folder, is
#                   written into (absent: /dev/null)
#   > LINE ...      its standard output, line by line (">" alone: an empty line)
#   % LINE ...      a line of its standard output ended by CR LF, as in a map file
#   ! LINE ...      its standard error, line by line (none: it must be empty)
#   ? STATUS        its exit status (absent: 0)
#   + COMMAND       a shell command run in the run's folder before it, such as
#                   a copy of a map under a name no file here could have
#   @ LOCALE        the locale it runs under, as LC_ALL (absent: C)
# Any other line (a comment, a blank line) is not read.
set -u
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
table=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
maps=$(cd "$3" && pwd)
examples=$(cd "$4" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failed=0
runs=0
args=""
input=""
out=""
err=""
status=0
setup=""
locale=C

# Runs the run gathered so far, if any, and compares; a setup and a locale
# given before a run are for that run alone.
Check() {
  [ -n "$args" ] || return 0
  Run
  args=""
  setup=""
  locale=C
}

Run() {
  runs=$((runs + 1))
  local folder=$scratch/run$runs
  mkdir "$folder"
  cp "$maps"/* "$folder"/
  cp "$examples"/*.dat "$folder"/
  if [ -n "$setup" ] && ! (cd "$folder" && bash -c "$setup"); then
    echo "\$ $args"
    echo "  setup failed"
    failed=1
    return
  fi
  local words
  eval "words=($args)"
  if [ -n "$input" ]; then
    (cd "$folder" && cat "$input" | LC_ALL=$locale timeout 20 "$program" "${words[@]}" > actual.out 2> actual.err)
  else
    (cd "$folder" && LC_ALL=$locale timeout 20 "$program" "${words[@]}" < /dev/null > actual.out 2> actual.err)
  fi
  local got=$?
  printf '%s' "$out" > "$folder/expected.out"
  printf '%s' "$err" > "$folder/expected.err"
  if ! cmp -s "$folder/expected.out" "$folder/actual.out" || ! cmp -s "$folder/expected.err" "$folder/actual.err" ||
     [ "$got" != "$status" ]; then
    echo "\$ $args"
    diff "$folder/expected.out" "$folder/actual.out" | sed 's/^/  stdout /' | head -n 20
    diff "$folder/expected.err" "$folder/actual.err" | sed 's/^/  stderr /' | head -n 10
    [ "$got" != "$status" ] && echo "  exit status $got, expected $status"
    failed=1
  fi
}

while IFS= read -r line || [ -n "$line" ]; do
  case $line in
    '$ '*) Check; args=${line#\$ }; input=""; out=""; err=""; status=0 ;;
    '+ '*) Check; setup+="${line#+ }"$'\n' ;;
    '@ '*) Check; locale=${line#@ } ;;
    '< '*) input=${line#< } ;;
    '> '*) out+="${line#> }"$'\n' ;;
    '>') out+=$'\n' ;;
    '% '*) out+="${line#% }"$'\r\n' ;;
    '! '*) err+="${line#! }"$'\n' ;;
    '? '*) status=${line#\? } ;;
  esac
done < "$table"
Check
[ "$runs" -gt 0 ] || { echo "no runs in $table"; exit 1; }
exit $failed
