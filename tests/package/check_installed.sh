# Checks an installed tree; sourced by the install tests.
#
#   CheckInstalledTree ROOT PREFIX SOURCE_DIR
#
# ROOT/PREFIX must hold exactly the two programs, their manual pages, and the
# README and example files in the documentation folder, each file the same as
# in the source tree; the manual pages must render without warnings from
# there, the installed program must reproduce every installed transcript, and
# the installed companion must list the example map's pockets as its
# transcript shows. Sets `failed` to 1 on any fault.
CheckInstalledTree() {
  local root=$1 prefix=$2 source=$3
  local top="$root$prefix"
  local doc="$top/share/doc/zenthoria-trails"
  local programs=(zenthoria-trails zenthoria-map)
  local program page

  for program in "${programs[@]}"; do
    if [ ! -x "$top/bin/$program" ]; then
      echo "no executable $prefix/bin/$program"
      failed=1
      return
    fi
    if ! cmp -s "$source/man/$program.1" "$top/share/man/man1/$program.1"; then
      echo "$prefix/share/man/man1/$program.1 is not the source's manual page"
      failed=1
    fi
  done
  local wanted=(README.md)
  local file
  for file in "$source"/examples/*; do wanted+=("$(basename "$file")"); done
  for file in "${wanted[@]}"; do
    local from="$source/examples/$file"
    [ "$file" = README.md ] && from="$source/README.md"
    if ! cmp -s "$from" "$doc/$file"; then
      echo "$prefix/share/doc/zenthoria-trails/$file is missing or differs from the source"
      failed=1
    fi
  done

  # Nothing but these files, wherever they landed.
  local expected actual
  expected=$( { for program in "${programs[@]}"; do
                  echo "$prefix/bin/$program"; echo "$prefix/share/man/man1/$program.1"
                done
                for file in "${wanted[@]}"; do echo "$prefix/share/doc/zenthoria-trails/$file"; done; } | sort)
  actual=$(cd "$root" && find . -type f ! -path './var/lib/dpkg/*' | sed 's/^\.//' | sort)
  if [ "$expected" != "$actual" ]; then
    echo "installed files differ (expected, then installed):"
    diff <(echo "$expected") <(echo "$actual")
    failed=1
  fi

  if command -v man > /dev/null 2>&1; then
    local warnings
    for program in "${programs[@]}"; do
      page="$top/share/man/man1/$program.1"
      warnings=$(MANPAGER=cat MANWIDTH=80 timeout 30 man --warnings=w -l "$page" 2>&1 > /dev/null)
      if [ -n "$warnings" ]; then
        echo "the installed manual page $program.1 does not render cleanly:"
        echo "$warnings"
        failed=1
      fi
    done
  fi

  bash "$(dirname "${BASH_SOURCE[0]}")/check_examples.sh" "$top/bin/zenthoria-trails" "$doc" || failed=1

  local listing
  listing=$(cd "$doc" && timeout 30 "$top/bin/zenthoria-map" pockets sol-frontier.dat 2>&1)
  # The example's pockets as the transcript table gives them.
  local expected
  expected=$(sed -n '/^\$ pockets sol-frontier.dat$/,/^$/s/^> //p' "$source/tests/e2e/map_runs.table")
  if [ -z "$expected" ] || [ "$listing" != "$expected" ]; then
    echo "the installed zenthoria-map does not list the installed example's pockets as its transcript shows:"
    echo "$listing" | head -n 10
    failed=1
  fi
}
