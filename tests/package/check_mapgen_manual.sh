#!/usr/bin/env bash
# Checks the generator's manual page: it renders without a single warning,
# and at 80 columns with no line too wide and no name or path broken across
# lines; it has the sections a reader looks for; its shapes are the ones the
# program takes and its usage names; its exit statuses are 0, 1 and 2 and
# the program ends with each where the page says; no example writes into the
# documentation folder, and every example under EXAMPLES does what the page
# shows when it is run (the companion beside the generator).
#
#   check_mapgen_manual.sh PAGE PROGRAM EXAMPLES_FOLDER
set -u
. "$(dirname "${BASH_SOURCE[0]}")/document_checks.sh"
page=$1
StartCheck "$2" "$3"

CheckPageRenders "$page" 'zenthoria-mapgen'
CheckPageLayout "$page"
CheckExampleWrites "$page"

# The sections, exactly these, in order.
CheckPageSections "$page" "NAME SYNOPSIS DESCRIPTION SHAPES OPTIONS EXIT_STATUS EXAMPLES SEE_ALSO"

# The shapes: the tags under SHAPES. Each is taken by the program, which
# writes a map of it; and every word of the usage it writes on a usage error
# and of its --help that the program takes as a shape is on the page.
sed -n '/^\.SH SHAPES/,/^\.SH/p' "$page" | sed -n '/^\.TP$/{n;s/^\.B \([a-z]*\)$/\1/p}' | sort > "$scratch/page.shapes"
usage=$("$program" 2>&1 > /dev/null)
help=$("$program" --help 2> /dev/null) || help=
for word in $(printf '%s\n%s\n' "$usage" "$help" | grep -o '[a-z][a-z]*' | sort -u); do
  if "$program" "$word" 1 > "$scratch/map" 2> /dev/null; then echo "$word"; fi
done > "$scratch/taken.shapes"
if [ ! -s "$scratch/page.shapes" ] || ! cmp -s "$scratch/page.shapes" "$scratch/taken.shapes"; then
  echo "shapes differ (manual page, then the usage's words that the program takes as shapes):"
  diff "$scratch/page.shapes" "$scratch/taken.shapes"
  failed=1
fi
while read -r shape; do
  if ! "$program" "$shape" 1 > "$scratch/map" 2> "$scratch/err" || [ -s "$scratch/err" ] ||
     [ "$(head -c 24 "$scratch/map")" != $'::Zenthoria Data file::\r' ]; then
    echo "the shape $shape on the page does not give a map"
    failed=1
  fi
done < "$scratch/page.shapes"

# The exit statuses: 0 for a map written, 1 when standard output cannot be
# written, 2 for a usage error.
codes=$(PageExitStatuses "$page" | tr '\n' ' ')
if [ "$codes" != "0 1 2 " ]; then
  echo "exit statuses on the page: \"$codes\", expected 0 1 2"
  failed=1
fi
"$program" maximal 1 > /dev/null 2>&1; ok=$?
if [ -w /dev/full ]; then "$program" maximal 1 > /dev/full 2> /dev/null; full=$?; else full=1; fi
"$program" maximal -1 > /dev/null 2>&1; usage_error=$?
if [ "$ok $full $usage_error" != "0 1 2" ]; then
  echo "statuses of a map, a full disk and a bad seed: $ok $full $usage_error, expected 0 1 2"
  failed=1
fi

# The examples: each display under EXAMPLES whose first line is
# "$ zenthoria-mapgen ..." and the lines after it, up to the end of the
# display. A command that pipes its output on must run without a word on
# standard error.
sed -n '/^\.SH EXAMPLES/,/^\.SH/p' "$page" | unroff | SplitDisplays '^[.]EX' '^[.]EE'
examples_run=0
for example in "$scratch"/display.*; do
  [ -e "$example" ] || continue
  command=$(DisplayCommand "$example")
  case $command in
    zenthoria-mapgen\ *) ;;
    *) echo "an example does not start with \"\$ zenthoria-mapgen\": $(head -n 1 "$example")"; failed=1; continue ;;
  esac
  examples_run=$((examples_run + 1))
  RunInExamplesCopy "set -o pipefail; $command"
  if [ -s "$scratch/real.err" ] || [ "$status" != 0 ]; then
    echo "the example \"$command\" exits with $status and writes on standard error:"
    head -n 5 "$scratch/real.err"
    failed=1
  fi
  CompareShown "$example" "the example \"$command\" differs from a real run (page, then program):"
done
if [ "$examples_run" = 0 ]; then
  echo "no example under EXAMPLES"
  failed=1
fi
exit $failed
