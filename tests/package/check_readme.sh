#!/usr/bin/env bash
# Checks the README's worked examples against the program, byte for byte but
# for the CRs of the tool's line ends (blanks at the ends of lines count): the
# small map loads with exactly the report shown under it, the trail line shown
# for the example map is what asking for its length gives, and the short
# session prints what the README shows when its commands run, in the README's
# folder, as they are written; and the companion's check of the small map
# prints what the README shows.
#
#   check_readme.sh README PROGRAM
set -u
. "$(dirname "${BASH_SOURCE[0]}")/document_checks.sh"
readme=$(realpath "$1")
StartCheck "$2"
# The README's folder, where its examples run: the source tree.
tree=$(dirname "$readme")

# The fenced block that follows the first line matching a pattern.
BlockAfter() {
  awk -v pattern="$1" '
    !found && $0 ~ pattern { found = 1; next }
    found == 1 && /^```/ { found = 2; next }
    found == 2 && /^```/ { exit }
    found == 2 { print }' "$readme"
}
# The program's output as a Markdown block shows it: without the CRs.
Shown() { tr -d '\r'; }

BlockAfter '^A complete small map:' | sed 's/$/\r/' > "$scratch/mymap.dat"
BlockAfter '^For the small map above the report is' > "$scratch/report"
if [ ! -s "$scratch/mymap.dat" ] || [ ! -s "$scratch/report" ]; then
  echo "the README has no small map with its report"
  failed=1
else
  (cd "$scratch" && timeout 30 "$program" mymap.dat < /dev/null) | Shown | head -n "$(wc -l < "$scratch/report")" > "$scratch/real"
  if ! cmp -s "$scratch/report" "$scratch/real"; then
    echo "the small map's report differs (README, then program):"
    diff "$scratch/report" "$scratch/real" | cat -A
    failed=1
  fi
fi

# The companion's check of the small map: the command its block shows, run
# beside the small map, prints the rest of the block.
BlockAfter '^`zenthoria-map check` finds' > "$scratch/check"
command=$(sed -n '1s/^\$ //p' "$scratch/check")
case $command in
  'zenthoria-map check mymap.dat')
    tail -n +2 "$scratch/check" > "$scratch/check.shown"
    (cd "$scratch" && PATH="$(dirname "$program"):$PATH" timeout 30 bash -c "$command" < /dev/null) > "$scratch/check.real"
    if ! cmp -s "$scratch/check.shown" "$scratch/check.real"; then
      echo "the check of the small map differs (README, then program):"
      diff "$scratch/check.shown" "$scratch/check.real"
      failed=1
    fi ;;
  *) echo "the README shows no check of the small map (\"$command\")"; failed=1 ;;
esac

# The trail line: the map is named by its path in the source tree.
BlockAfter 'asking for trails of length [0-9]+ shows' > "$scratch/trail"
length=$(grep -oE 'asking for trails of length [0-9]+ shows' "$readme" | head -n 1 | grep -oE '[0-9]+')
map=$(grep -oE 'the example map, `examples/[^`]*\.dat`' "$readme" | head -n 1 | sed 's/.*`\(examples\/[^`]*\)`/\1/')
if [ ! -s "$scratch/trail" ] || [ -z "$length" ] || [ -z "$map" ] || [ ! -f "$tree/$map" ]; then
  echo "the README shows no trail line of a named length for an example map"
  failed=1
else
  (cd "$tree" && printf '%s\n0\n' "$length" | timeout 30 "$program" "$map") | Shown > "$scratch/run"
  while IFS= read -r line; do
    if ! grep -qxF -- "$line" "$scratch/run"; then
      echo "asking $map for trails of length $length does not give the README's line \"$line\""
      failed=1
    fi
  done < "$scratch/trail"
fi

# The short session: its lines that start with "$ " are the commands, run in
# turn in the README's folder, and the rest is what they print.
BlockAfter '^A short session on the example map' > "$scratch/session"
sed -n 's/^\$ //p' "$scratch/session" > "$scratch/session.commands"
if [ ! -s "$scratch/session.commands" ]; then
  echo "the README shows no short session"
  failed=1
else
  grep -v '^\$ ' "$scratch/session" > "$scratch/session.shown"
  (cd "$tree" && PATH="$(dirname "$program"):$PATH" timeout 30 bash -e "$scratch/session.commands") | Shown \
    > "$scratch/session.real"
  if ! cmp -s "$scratch/session.shown" "$scratch/session.real"; then
    echo "the short session differs (README, then program):"
    diff "$scratch/session.shown" "$scratch/session.real" | cat -A
    failed=1
  fi
fi
exit $failed
