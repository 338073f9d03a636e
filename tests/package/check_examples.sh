#!/usr/bin/env bash
# Runs the program on every example map in a folder and compares the bytes it
# writes with the example's transcript.
#
#   check_examples.sh PROGRAM FOLDER
#
# Each map NAME.dat must come with NAME.answers (what is typed, fed to
# standard input) and NAME.transcript (the exact standard output); the run
# must end with status 0 and write nothing on standard error. The program runs
# inside FOLDER with the map named as NAME.dat.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/document_checks.sh"
StartCheck "$1"
folder=$2

maps=0
for map in "$folder"/*.dat; do
  [ -e "$map" ] || continue
  maps=$((maps + 1))
  name=$(basename "$map" .dat)
  for companion in "$name.answers" "$name.transcript"; do
    if [ ! -f "$folder/$companion" ]; then
      echo "$name.dat: $companion is missing"
      failed=1
      continue 2
    fi
  done
  (cd "$folder" && timeout 30 "$program" "$name.dat" < "$name.answers") > "$scratch/out" 2> "$scratch/err"
  status=$?
  if ! cmp -s "$folder/$name.transcript" "$scratch/out"; then
    echo "$name.dat: standard output differs from $name.transcript:"
    diff <(od -c "$folder/$name.transcript") <(od -c "$scratch/out") | head -n 20
    failed=1
  fi
  if [ -s "$scratch/err" ]; then
    echo "$name.dat: unexpected standard error:"
    head -n 5 "$scratch/err"
    failed=1
  fi
  if [ "$status" != 0 ]; then
    echo "$name.dat: exit status $status, expected 0"
    failed=1
  fi
done
if [ "$maps" = 0 ]; then
  echo "no example map (*.dat) in $folder"
  failed=1
fi
exit $failed
