#!/usr/bin/env bash
# `make run` hands on how the tool ended: status 0, and 255 (the break key),
# end it without a word from make and with status 0; any other status, or a
# tool killed by a signal, fails it with make's error line. A pretend tool in
# a pretend build folder stands in for the program (SETUP and CMAKE do
# nothing), so that only the run recipe is under test; the break key at a
# terminal, which reaches make too, is tried with the real program in
# tests/pty/terminal_test.cpp.
#   make_run.sh SOURCE_DIR
set -u
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
mkdir "$scratch/build"
: > "$scratch/build/CMakeCache.txt"

# Case NAME TOOL_BODY STATUS ERRORS: the pretend tool runs TOOL_BODY; make must
# end with STATUS, and the standard error of the run (line numbers of the
# Makefile written NN) must match the pattern ERRORS; an empty one: nothing.
Case() {
  printf '#!/bin/sh\necho "the tool ran on $1"\n%s\n' "$2" > "$scratch/build/zenthoria-trails"
  chmod +x "$scratch/build/zenthoria-trails"
  env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL timeout 60 make -s -C "$source_dir" run SETUP=true CMAKE=true \
    BUILD_DIR="$scratch/build" EXAMPLE_MAP=the.dat < /dev/null > "$scratch/out" 2> "$scratch/err"
  local status=$?
  if [ "$status" != "$3" ] || [ "$(cat "$scratch/out")" != "the tool ran on the.dat" ] ||
     [[ $(sed 's/Makefile:[0-9]*:/Makefile:NN:/' "$scratch/err") != $4 ]]; then
    echo "$1: make ended with $status, expected $3; standard output, then standard error:"
    cat "$scratch/out" "$scratch/err"
    [ -z "$4" ] || echo "expected on standard error: $4"
    failed=1
  fi
}

Case "a normal end" "exit 0" 0 ""
Case "the break key's end, 255" "exit 255" 0 ""
Case "a run-time error" "exit 2" 2 'make: \*\*\* \[Makefile:NN: run\] Error 2'
Case "another status above 128" "exit 254" 2 'make: \*\*\* \[Makefile:NN: run\] Error 254'
Case "killed by a signal" 'kill -TERM $$' 2 '*make: \*\*\* \[Makefile:NN: run\] *'
exit $failed
