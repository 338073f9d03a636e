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

# RenderAt80 PAGE: PAGE as man shows it on a terminal of 80 columns
# (MANWIDTH=80), as plain UTF-8 text; where man is missing, groff with the
# line length man-db gives it for that width, 78 columns.
RenderAt80() {
  if command -v man > /dev/null 2>&1; then
    LC_ALL=C.UTF-8 MANPAGER=cat MANWIDTH=80 timeout 30 man -l "$1" 2> /dev/null
  else
    LC_ALL=C.UTF-8 timeout 30 groff -man -Tutf8 -rLL=78n -rLT=78n -P-cbou "$1" 2> /dev/null
  fi
}

# CheckPageLayout PAGE: rendered at 80 columns, PAGE has no line wider than
# the terminal (an example command or output line too long for it) and
# breaks no program name or path across two lines: the word a line ends with
# a hyphen, joined to the first word of the next, holds "zenthoria" or a
# slash (zentho-ria-map, zenthoria-/map, /usr/share/doc/zen-thoria-trails/).
CheckPageLayout() {
  RenderAt80 "$1" > "$scratch/at80"
  if [ ! -s "$scratch/at80" ]; then
    echo "$1 does not render at 80 columns"
    failed=1
    return
  fi
  local faults
  faults=$(perl -CSD -ne '
    chomp;
    if (length($_) > 80) { print "wider than 80 columns (" . length($_) . "): $_\n" }
    if (defined $broken) {
      my ($rest) = /^\s*(\S*)/;
      my $word = ($broken =~ s/\x{2010}$//r) . $rest;
      print "broken across two lines: $broken / $rest\n" if $word =~ m{zenthoria|/};
      undef $broken;
    }
    $broken = $1 if /(\S*[-\x{2010}])$/;' "$scratch/at80")
  if [ -n "$faults" ]; then
    echo "$1 rendered at 80 columns (MANWIDTH=80):"
    echo "$faults"
    failed=1
  fi
}

# CheckExampleWrites PAGE: no command under EXAMPLES writes (>, >>, -o,
# --output, tee) into the documentation folder: to a path in it, or to a
# relative path while the commands stand in it. They stand in it after a cd
# there, and from the first command that names a file of `examples` by its
# bare name, which only finds it there, unless a cp brought that file to the
# current folder first. Commands are the lines of a display that start with
# "$ ", with the lines that follow one ending in |, && or \.
CheckExampleWrites() {
  local page=$1 here=elsewhere copied=" " command word target next i
  local -a words
  local doc_path='share/doc/zenthoria-trails'
  while IFS= read -r command; do
    read -ra words <<< "$command"
    next=
    for i in "${!words[@]}"; do
      word=${words[$i]}
      case $word in
        cd) if [[ ${words[$((i + 1))]-} == *"$doc_path"* ]]; then here=doc; else here=elsewhere; fi ;;
        cp) [ "${words[-1]}" = . ] && copied+="$(for w in "${words[@]:i+1}"; do basename "$w"; done | tr '\n' ' ')" ;;
      esac
      if [[ $word != */* ]] && [ -n "$word" ] && [ -e "$examples/$word" ] && [ $here = elsewhere ] &&
         [[ $copied != *" $word "* ]]; then
        here=doc
      fi
    done
    for i in "${!words[@]}"; do
      word=${words[$i]}
      target=
      if [ -n "$next" ]; then
        [[ $word == -* ]] || { target=$word; next=; }
        [ "$next" = tee ] && [[ $word == -* ]] && continue
      fi
      case $word in
        '>' | '>>' | '1>' | '2>' | -o | --output) next=file ;;
        tee) next=tee ;;
        '>&'* | *'>&'*) ;;
        '>>'?* | '>'?*) target=${word#>>}; target=${target#>} ;;
        --output=*) target=${word#--output=} ;;
      esac
      [ -n "$target" ] || continue
      if [[ $target == *"$doc_path"* ]] || { [[ $target != /* && $target != '~'* && $target != '$'* ]] && [ $here = doc ]; }; then
        echo "the example \"$command\" writes $target into the documentation folder"
        failed=1
      fi
    done
  done < <(sed -n '/^\.SH EXAMPLES/,/^\.SH/p' "$page" | unroff | awk '
    /^[.]EX/ { inside = 1; more = 0; next }
    /^[.]EE/ { inside = 0; more = 0; next }
    inside && (more || /^\$ /) {
      text = $0
      if (!more) text = substr(text, 3)
      command = more ? command " " text : text
      more = command ~ /(\||&&|\\)[ \t]*$/
      sub(/\\[ \t]*$/, "", command)
      if (!more) print command
    }')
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

# DisplayPart DISPLAY command|output: the command a display shows, its first
# line without the "$ " prompt and the lines that go on with it while it ends
# in |, && or \ (a command too long for one line; they stay lines of the
# command); or the lines after the command, what it prints. A display that
# does not start with a prompt has no command, and its output is the lines
# after its first.
DisplayPart() {
  awk -v part="$2" '
    NR == 1 { prompted = sub(/^\$ /, ""); command = $0; done = !prompted || $0 !~ /(\||&&|\\)[ \t]*$/; next }
    !done { command = command "\n" $0; done = $0 !~ /(\||&&|\\)[ \t]*$/; next }
    part == "output" { print }
    END { if (part == "command" && prompted) print command }' "$1"
}
DisplayCommand() { DisplayPart "$1" command; }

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
# command (kept in $scratch/shown) are the bytes of the run in $scratch/real;
# otherwise HEADING and the difference are written. With --not-empty a
# display that shows nothing fails too.
CompareShown() {
  DisplayPart "$1" output > "$scratch/shown"
  if { [ "${3-}" = --not-empty ] && [ ! -s "$scratch/shown" ]; } || ! cmp -s "$scratch/shown" "$scratch/real"; then
    echo "$2"
    diff "$scratch/shown" "$scratch/real" | head -n 20
    failed=1
  fi
}
