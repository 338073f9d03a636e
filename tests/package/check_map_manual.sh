#!/usr/bin/env bash
# Checks the companion's manual page: it renders without a single warning, it
# has the sections a reader looks for, its exit statuses are 0, 1 and 2, its
# options are the ones --help lists, and every example under EXAMPLES does
# what the page shows when it is run in the examples folder.
#
#   check_map_manual.sh PAGE PROGRAM EXAMPLES_FOLDER
set -u
page=$1
program=$2
case $program in /*) ;; *) program=$PWD/$program ;; esac
examples=$3

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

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
fi

want="NAME SYNOPSIS DESCRIPTION OPTIONS EXIT_STATUS EXAMPLES SEE_ALSO"
have=$(sed -n 's/^\.SH "\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' "$page" | tr ' ' '_' | tr '\n' ' ')
if [ "${have% }" != "$want" ]; then
  echo "sections: want \"$want\", have \"${have% }\""
  failed=1
fi

codes=$(sed -n '/^\.SH "\{0,1\}EXIT STATUS/,/^\.SH/p' "$page" | sed -n 's/^\.B \([0-9][0-9]*\)$/\1/p' | tr '\n' ' ')
if [ "$codes" != "0 1 2 " ]; then
  echo "exit statuses on the page: \"$codes\", expected 0 1 2"
  failed=1
fi

unroff() { sed -e 's/\\(aq/'"'"'/g' -e 's/\\-/-/g' -e 's/\\e/\\/g'; }

# The options: the tags under OPTIONS against the "Options:" lines of --help.
sed -n '/^\.SH OPTIONS/,/^\.SH/p' "$page" | sed -n 's/^\.BI\{0,1\} \\-\\-\([a-z\\-]*\).*/\1/p' | unroff | sort > "$scratch/page.options"
"$program" --help | sed -n '/^Options:/,/^$/p' | sed -n 's/^  --\([a-z-]*\).*/\1/p' | sort > "$scratch/help.options"
if [ ! -s "$scratch/page.options" ] || ! cmp -s "$scratch/page.options" "$scratch/help.options"; then
  echo "options differ (manual page, then --help):"
  diff "$scratch/page.options" "$scratch/help.options"
  failed=1
fi

# The examples: each display under EXAMPLES whose first line is
# "$ zenthoria-map ..." and the lines after it, up to the end of the display.
# A command that pipes its output on must run without a word on standard error.
sed -n '/^\.SH EXAMPLES/,/^\.SH/p' "$page" | unroff | awk -v dir="$scratch" '
  /^\.EX/ { n++; inside = 1; next }
  /^\.EE/ { inside = 0; next }
  inside { print > (dir "/example." n) }'
examples_run=0
for example in "$scratch"/example.*; do
  [ -e "$example" ] || continue
  command=$(head -n 1 "$example" | sed -n 's/^\$ //p')
  case $command in zenthoria-map\ *) ;; *) echo "an example does not start with \"\$ zenthoria-map\": $(head -n 1 "$example")"; failed=1; continue ;; esac
  examples_run=$((examples_run + 1))
  run=$scratch/run
  rm -rf "$run" && mkdir "$run" && cp "$examples"/*.dat "$run"/
  (cd "$run" && PATH="$(dirname "$program"):$PATH" timeout 30 bash -c "$command") > "$scratch/real" 2> "$scratch/real.err"
  status=$?
  if [ -s "$scratch/real.err" ] || { [[ $command == *'|'* ]] && [ "$status" != 0 ]; }; then
    echo "the example \"$command\" exits with $status and writes on standard error:"
    head -n 5 "$scratch/real.err"
    failed=1
  fi
  tail -n +2 "$example" > "$scratch/shown"
  if ! cmp -s "$scratch/shown" "$scratch/real"; then
    echo "the example \"$command\" differs from a real run (page, then program):"
    diff "$scratch/shown" "$scratch/real" | head -n 20
    failed=1
  fi
done
if [ "$examples_run" = 0 ]; then
  echo "no example under EXAMPLES"
  failed=1
fi
exit $failed
