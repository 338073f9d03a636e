#!/usr/bin/env bash
# The pictures of zenthoria-map: on each map given and on generated maps of
# every shape, with and without --nested, the --dot output renders with
# `dot -Tsvg` without a word on standard error, has the exit status of the
# text listing, and every door and sector the listing names is a node. The
# same for the pictures of `around` at several sectors and depths, whose
# nodes are exactly the sectors its lines list.
#   map_dot_render.sh PROGRAM MAPGEN MAP...
set -u
program=$1
mapgen=$2
shift 2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if ! command -v dot > /dev/null; then
  echo "dot (Graphviz) is not installed"
  exit 1
fi
maps=("$@")
for shape in maximal corridors worst; do
  "$mapgen" "$shape" 7 > "$scratch/$shape.dat" || { echo "mapgen $shape failed"; exit 1; }
  maps+=("$scratch/$shape.dat")
done

failed=0
for map in "${maps[@]}"; do
  for nested in "" --nested; do
    what="$(basename "$map") ${nested:-(outermost)}"
    # shellcheck disable=SC2086
    "$program" pockets $nested "$map" > "$scratch/text" 2> /dev/null
    text_status=$?
    # shellcheck disable=SC2086
    "$program" pockets $nested --dot "$map" > "$scratch/dot" 2> /dev/null
    dot_status=$?
    if [ "$dot_status" != "$text_status" ]; then
      echo "$what: --dot exits with $dot_status, the listing with $text_status"
      failed=1
    fi
    if ! dot -Tsvg "$scratch/dot" > "$scratch/svg" 2> "$scratch/dot.err" || [ -s "$scratch/dot.err" ]; then
      echo "$what: dot -Tsvg complains:"
      head -n 5 "$scratch/dot.err"
      failed=1
      continue
    fi
    # The doors and sectors of the listing's pocket lines.
    sed -n 's/^door \([0-9]*\): [^:]*: \(.*\)$/\1 \2/p' "$scratch/text" | tr ' ' '\n' | sort -u > "$scratch/listed"
    sed -n 's|^<title>\([0-9][0-9]*\)</title>$|\1|p' "$scratch/svg" | sort -u > "$scratch/nodes"
    missing=$(comm -23 "$scratch/listed" "$scratch/nodes" | tr '\n' ' ')
    if [ -n "$missing" ]; then
      echo "$what: listed but not drawn: $missing"
      failed=1
    fi
    if [ "$text_status" = 0 ] && [ ! -s "$scratch/listed" ]; then
      echo "$what: the listing names no sector although it exits with 0"
      failed=1
    fi
  done
done
for map in "${maps[@]}"; do
  for sector in 1 500; do
    for depth in 1 3; do
      what="$(basename "$map") around $sector, depth $depth"
      "$program" around --depth "$depth" "$map" "$sector" > "$scratch/text" 2> /dev/null
      text_status=$?
      "$program" around --dot --depth "$depth" "$map" "$sector" > "$scratch/dot" 2> /dev/null
      dot_status=$?
      if [ "$text_status" != 0 ] || [ "$dot_status" != 0 ]; then
        echo "$what: exits with $text_status, its picture with $dot_status"
        failed=1
      fi
      if ! dot -Tsvg "$scratch/dot" > "$scratch/svg" 2> "$scratch/dot.err" || [ -s "$scratch/dot.err" ]; then
        echo "$what: dot -Tsvg complains:"
        head -n 5 "$scratch/dot.err"
        failed=1
        continue
      fi
      sed -n 's/^\([0-9][0-9]*\) (.*$/\1/p' "$scratch/text" | sort > "$scratch/listed"
      sed -n 's|^<title>\([0-9][0-9]*\)</title>$|\1|p' "$scratch/svg" | sort > "$scratch/nodes"
      if [ ! -s "$scratch/listed" ] || ! cmp -s "$scratch/listed" "$scratch/nodes"; then
        echo "$what: the sectors listed (<) are not the nodes drawn (>):"
        diff "$scratch/listed" "$scratch/nodes" | head -n 5
        failed=1
      fi
    done
  done
done
exit $failed
