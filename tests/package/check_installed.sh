# Checks an installed tree; sourced by the install tests.
#
#   CheckInstalledTree ROOT PREFIX SOURCE_DIR
#
# ROOT/PREFIX must hold exactly the two programs, their manual pages, the
# README in the documentation folder and every file of examples/ in its
# folder examples/, each file the same as in the source tree; the manual pages
# must render without warnings from there, the installed program must
# reproduce every installed transcript, the installed companion must list the
# example map's pockets as its transcript shows, and the installed README must
# be right where it stands: its links lead to installed files, and its
# examples, run from its folder by the installed programs, print what it
# shows. Sets `failed` to 1 on any fault.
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
  # The documents, named as in the source tree.
  local wanted=(README.md)
  local file
  for file in "$source"/examples/*; do wanted+=("examples/$(basename "$file")"); done
  for file in "${wanted[@]}"; do
    if ! cmp -s "$source/$file" "$doc/$file"; then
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

  local checks
  checks=$(dirname "${BASH_SOURCE[0]}")
  bash "$checks/check_examples.sh" "$top/bin/zenthoria-trails" "$doc/examples" || failed=1

  local listing
  listing=$(cd "$doc/examples" && timeout 30 "$top/bin/zenthoria-map" pockets sol-frontier.dat 2>&1)
  if [ "$listing" != "$(cat "$source/tests/e2e/map-cases/example-pockets/expected.out")" ]; then
    echo "the installed zenthoria-map does not list the installed example's pockets as its transcript shows:"
    echo "$listing" | head -n 10
    failed=1
  fi

  # The installed README as it stands: every link that is not an anchor or a
  # web address names an installed file beside it, and its worked examples
  # and its companion's section run from its folder.
  local link
  for link in $(grep -o '](\([^)]*\))' "$doc/README.md" | sed 's/^](\(.*\))$/\1/'); do
    case $link in '#'* | *://*) continue ;; esac
    if [ ! -f "$doc/$link" ]; then
      echo "the installed README links $link, which is not installed beside it"
      failed=1
    fi
  done
  bash "$checks/check_readme.sh" "$doc/README.md" "$top/bin/zenthoria-trails" || failed=1
  bash "$checks/check_readme_map.sh" "$doc/README.md" "$top/bin/zenthoria-map" "$doc/examples" || failed=1
}
