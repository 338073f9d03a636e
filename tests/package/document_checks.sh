# What the checks of the documents (the manual pages, the README and the
# example transcripts) have in common; sourced by them. The checks keep their
# state in shell variables: `program`, the program under test; `examples`, the
# examples folder; `scratch`, a scratch folder; `failed`, 1 after any fault.

# StartCheck PROGRAM [EXAMPLES]: sets `program` to PROGRAM made absolute
# against the current folder (so that it still names the program after a cd)
# and `examples` to EXAMPLES; makes `scratch`, a scratch folder removed when
# the shell ends; and sets `failed` to 0.
StartCheck() {
  program=$1
  case $program in /*) ;; *) program=$PWD/$program ;; esac
  examples=${2-}
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  failed=0
}

# Standard input with the groff escapes the pages use turned back into the
# characters they stand for.
unroff() { sed -e 's/\\(aq/'"'"'/g' -e 's/\\-/-/g' -e 's/\\e/\\/g'; }

# CheckPageRenders PAGE [WORD]: groff with every warning on, and man itself
# when it is there, render PAGE without a single warning; given WORD, man's
# rendering (kept in $scratch/man.out) must hold it.
CheckPageRenders() {
  local page=$1 word=${2-}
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
    if [ -n "$word" ] && ! grep -q "$word" "$scratch/man.out"; then
      echo "man -l rendered nothing recognisable"
      failed=1
    fi
  fi
}

# CheckPageSections PAGE WANT [--among-others]: the section headings of PAGE,
# blanks written as underscores, are the words of WANT in that order; with
# --among-others, other sections may come before, between and after them.
CheckPageSections() {
  local page=$1 want=$2 among=${3-} have
  have=$(sed -n 's/^\.SH "\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' "$page" | tr ' ' '_' |
         if [ "$among" = --among-others ]; then grep -xE "$(echo "$want" | tr ' ' '|')"; else cat; fi | tr '\n' ' ')
  if [ "${have% }" != "$want" ]; then
    echo "sections: want \"$want\", have \"${have% }\""
    failed=1
  fi
}

# The exit statuses PAGE lists: the tags under EXIT STATUS, one a line, in the
# page's order.
PageExitStatuses() {
  sed -n '/^\.SH "\{0,1\}EXIT STATUS/,/^\.SH/p' "$1" | sed -n 's/^\.B \([0-9][0-9]*\)$/\1/p'
}

# SplitDisplays OPEN CLOSE: the lines of standard input between a line
# matching OPEN and the next matching CLOSE (extended regular expressions,
# without backslashes, which awk -v would take), each display in its own file
# $scratch/display.N, numbered from 1.
SplitDisplays() {
  awk -v dir="$scratch" -v opening="$1" -v closing="$2" '
    inside && $0 ~ closing { inside = 0; next }
    $0 ~ opening { n++; inside = 1; next }
    inside { print > (dir "/display." n) }'
}

# The command a display shows: its first line without the "$ " prompt, or
# nothing when the display does not start with a prompt.
DisplayCommand() { head -n 1 "$1" | sed -n 's/^\$ //p'; }

# RunInExamplesCopy COMMAND: runs the shell command line COMMAND, the folder
# of `program` first on PATH, in `run`, a fresh copy ($scratch/run) of the
# maps of `examples`; its standard output goes to $scratch/real, its standard
# error to $scratch/real.err, and its exit status to `status`.
RunInExamplesCopy() {
  run=$scratch/run
  rm -rf "$run" && mkdir "$run" && cp "$examples"/*.dat "$run"/
  (cd "$run" && PATH="$(dirname "$program"):$PATH" timeout 30 bash -c "$1") > "$scratch/real" 2> "$scratch/real.err"
  status=$?
}

# CompareShown DISPLAY HEADING [--not-empty]: the lines of DISPLAY after its
# first (kept in $scratch/shown) are the bytes of the run in $scratch/real;
# otherwise HEADING and the difference are written. With --not-empty a
# display that shows nothing fails too.
CompareShown() {
  tail -n +2 "$1" > "$scratch/shown"
  if { [ "${3-}" = --not-empty ] && [ ! -s "$scratch/shown" ]; } || ! cmp -s "$scratch/shown" "$scratch/real"; then
    echo "$2"
    diff "$scratch/shown" "$scratch/real" | head -n 20
    failed=1
  fi
}
