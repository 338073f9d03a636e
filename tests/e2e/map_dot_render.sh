#!/usr/bin/env bash
# The pictures of zenthoria-map: on each map given and on generated maps of
# every shape, with one door and with two, with and without --nested (and on
# the corridors and worst maps with every pocket, --max-size 1000), the --dot
# output is a digraph with LF line ends that declares each node once, before
# the first edge; it renders with `dot -Tsvg` without a word on standard
# error; it has the exit status of the text listing; every door and sector the
# listing names is a node, and each listed pocket's box carries the pocket's
# line as its label. The pictures of the maximal map, plain and nested, come
# out at most three times as wide as they are high, or as high as wide, and
# small enough for a bitmap that dot need not scale down. The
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
# The maximal map is the one the benchmarks time.
for shape in maximal corridors worst deep; do
  seed=7
  [ "$shape" = maximal ] && seed=1
  "$mapgen" "$shape" "$seed" > "$scratch/$shape.dat" || { echo "mapgen $shape failed"; exit 1; }
  maps+=("$scratch/$shape.dat")
done

runs=()
for map in "${maps[@]}"; do
  runs+=("$map|" "$map|--nested" "$map|--doors 2" "$map|--doors 2 --nested")
done
runs+=("$scratch/corridors.dat|--max-size 1000" "$scratch/worst.dat|--max-size 1000 --nested")

# Renders $scratch/dot into $scratch/svg; says what dot wrote, and fails, when
# it fails or writes anything on standard error.
renders_quietly() {
  if ! dot -Tsvg "$scratch/dot" > "$scratch/svg" 2> "$scratch/dot.err" || [ -s "$scratch/dot.err" ]; then
    echo "$1: dot -Tsvg complains:"
    head -n 5 "$scratch/dot.err"
    return 1
  fi
}

failed=0
for entry in "${runs[@]}"; do
    map=${entry%%|*}
    options=${entry#*|}
    what="$(basename "$map") ${options:-(outermost)}"
    # shellcheck disable=SC2086
    "$program" pockets $options "$map" > "$scratch/text" 2> /dev/null
    text_status=$?
    # shellcheck disable=SC2086
    "$program" pockets $options --dot "$map" > "$scratch/dot" 2> /dev/null
    dot_status=$?
    if [ "$(head -n 1 "$scratch/dot")" != "digraph pockets {" ] || grep -q $'\r' "$scratch/dot"; then
      echo "$what: not a digraph pockets with LF line ends"
      failed=1
    fi
    # Node declarations: a line that starts with a sector number and holds no
    # edge; none after the first edge, none twice.
    declarations=$(awk '/^ *[0-9]+ *->/ { edges = 1; next }
                        /^ *[0-9]+( |;)/ { if (edges) print "after an edge: " $0; if (seen[$1]++) print "twice: " $1 }' "$scratch/dot")
    if [ -n "$declarations" ]; then
      echo "$what: declarations out of place:"
      echo "$declarations" | head -n 5
      failed=1
    fi
    if [ "$dot_status" != "$text_status" ]; then
      echo "$what: --dot exits with $dot_status, the listing with $text_status"
      failed=1
    fi
    if ! renders_quietly "$what"; then
      failed=1
      continue
    fi
    # The picture of the maximal map fits a screen: neither side more than
    # three times the other, and both within the 32767 pixels (at 96 to the
    # inch) that dot draws bitmaps of without scaling them down.
    case $what in
      "maximal.dat (outermost)" | "maximal.dat --nested")
        size=$(sed -n 's/^<svg width="\([0-9.]*\)pt" height="\([0-9.]*\)pt".*/\1 \2/p' "$scratch/svg")
        if ! awk -v size="$size" 'BEGIN { split(size, s, " "); exit !(s[1] > 0 && s[2] > 0 && s[1] <= 3 * s[2] && s[2] <= 3 * s[1] &&
                                                                    s[1] * 96 / 72 <= 32767 && s[2] * 96 / 72 <= 32767) }'; then
          echo "$what: the picture is ${size:-of no size} points: more than three times as wide as high or as high as wide, or too large"
          failed=1
        fi
        ;;
    esac
    # The doors and sectors of the listing's pocket lines.
    sed -n 's/^doors* \([0-9 ]*\): [^:]*: \(.*\)$/\1 \2/p' "$scratch/text" | tr ' ' '\n' | sort -u > "$scratch/listed"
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
    # Each pocket line's head ("door 8: 8 sectors, depth 8", "doors 2 3: ...")
    # labels a box.
    sed -n 's/^\(doors* [0-9 ]*: [0-9]* sectors*, depth [0-9]*\):.*/\1/p' "$scratch/text" | sort > "$scratch/heads"
    sed -n 's|^<text[^>]*>\(doors* [0-9 ]*: [0-9]* sectors*, depth [0-9]*\)</text>$|\1|p' "$scratch/svg" | sort > "$scratch/labels"
    unlabelled=$(comm -23 "$scratch/heads" "$scratch/labels" | head -n 3 | tr '\n' ';')
    if [ -n "$unlabelled" ]; then
      echo "$what: listed but no box so labelled: $unlabelled"
      failed=1
    fi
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
      if ! renders_quietly "$what"; then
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
