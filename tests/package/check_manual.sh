#!/usr/bin/env bash
# Checks the manual page: it renders without a single warning, it has the
# sections a reader looks for, its exit statuses are the README's, and its
# example excerpt is what the program really writes.
#
#   check_manual.sh PAGE README PROGRAM EXAMPLES_FOLDER
set -u
page=$1
readme=$2
program=$3
case $program in /*) ;; *) program=$PWD/$program ;; esac
examples=$4

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

# Rendering: groff with every warning on, and man itself when it is there.
if ! timeout 30 groff -man -ww -z "$page" 2> "$scratch/groff.err" || [ -s "$scratch/groff.err" ]; then
  echo "groff warns about $page:"
  cat "$scratch/groff.err"
  failed=1
fi
if command -v man > /dev/null 2>&1; then
  if ! MANPAGER=cat MANWIDTH=80 timeout 30 man --warnings=w -l "$page" > "$scratch/man.out" 2> "$scratch/man.err" \
     || [ -s "$scratch/man.err" ]; then
    echo "man -l warns about $page:"
    cat "$scratch/man.err"
    failed=1
  fi
  if ! grep -q 'zenthoria-trails' "$scratch/man.out"; then
    echo "man -l rendered nothing recognisable"
    failed=1
  fi
fi

# The sections, in order.
want="NAME SYNOPSIS DESCRIPTION FILES EXIT_STATUS EXAMPLES DIAGNOSTICS"
have=$(sed -n 's/^\.SH "\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' "$page" | tr ' ' '_' | grep -xE "$(echo "$want" | tr ' ' '|')" | tr '\n' ' ')
if [ "${have% }" != "$want" ]; then
  echo "sections: want \"$want\", have \"${have% }\""
  failed=1
fi

# The exit statuses: the tags under EXIT STATUS against the README's table.
sed -n '/^\.SH "\{0,1\}EXIT STATUS/,/^\.SH/p' "$page" | sed -n 's/^\.B \([0-9][0-9]*\)$/\1/p' | sort -n > "$scratch/page.codes"
sed -n '/^## Exit statuses/,/^## /p' "$readme" | sed -n 's/^| \([0-9][0-9]*\) |.*/\1/p' | sort -n > "$scratch/readme.codes"
if [ ! -s "$scratch/page.codes" ] || ! cmp -s "$scratch/page.codes" "$scratch/readme.codes"; then
  echo "exit statuses differ (manual page, then README):"
  diff "$scratch/page.codes" "$scratch/readme.codes"
  failed=1
fi

# The example: the first "$ printf ... | zenthoria-trails .../NAME.dat" under
# EXAMPLES, and the lines after it up to the end of the display, against a run
# of the program on that example map (line ends and trailing blanks aside, as
# the page shows them).
unroff() { sed -e 's/\\(aq/'"'"'/g' -e 's/\\-/-/g' -e 's/\\e/\\/g'; }
sed -n '/^\.SH EXAMPLES/,/^\.SH/p' "$page" | sed -n '/^\$ printf /,/^\.EE/p' | sed '$d' | unroff > "$scratch/example"
command_line=$(head -n 1 "$scratch/example")
answers=$(printf '%s\n' "$command_line" | sed -n "s/^\\\$ printf '\([^']*\)' | zenthoria-trails .*\$/\1/p")
map=$(printf '%s\n' "$command_line" | sed -n 's/.*[ /]\([^ /]*\.dat\)$/\1/p')
if [ -z "$answers" ] || [ -z "$map" ] || [ ! -f "$examples/$map" ]; then
  echo "no example command of the form \"\$ printf '...' | zenthoria-trails .../NAME.dat\" naming a map of $examples:"
  echo "  $command_line"
  failed=1
else
  tail -n +2 "$scratch/example" > "$scratch/shown"
  # shellcheck disable=SC2059
  (cd "$examples" && printf "$answers" | timeout 30 "$program" "$map") | tr -d '\r' | sed 's/ *$//' > "$scratch/real"
  if [ ! -s "$scratch/shown" ] || ! cmp -s "$scratch/shown" "$scratch/real"; then
    echo "the example output on the page differs from a real run (page, then program):"
    diff "$scratch/shown" "$scratch/real" | head -n 20
    failed=1
  fi
fi
exit $failed
