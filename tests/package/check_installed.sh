# Checks an installed tree; sourced by the install tests.
#
#   CheckInstalledTree ROOT PREFIX SOURCE_DIR
#
# ROOT/PREFIX must hold exactly the program, the manual page, and the README
# and example files in the documentation folder, each file the same as in the
# source tree; the manual page must render without warnings from there, and
# the installed program must reproduce every installed transcript. Sets
# `failed` to 1 on any fault.
CheckInstalledTree() {
  local root=$1 prefix=$2 source=$3
  local top="$root$prefix"
  local doc="$top/share/doc/zenthoria-trails"
  local page="$top/share/man/man1/zenthoria-trails.1"

  if [ ! -x "$top/bin/zenthoria-trails" ]; then
    echo "no executable $prefix/bin/zenthoria-trails"
    failed=1
    return
  fi
  if ! cmp -s "$source/man/zenthoria-trails.1" "$page"; then
    echo "$prefix/share/man/man1/zenthoria-trails.1 is not the source's manual page"
    failed=1
  fi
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
  expected=$( { echo "$prefix/bin/zenthoria-trails"; echo "$prefix/share/man/man1/zenthoria-trails.1";
                for file in "${wanted[@]}"; do echo "$prefix/share/doc/zenthoria-trails/$file"; done; } | sort)
  actual=$(cd "$root" && find . -type f ! -path './var/lib/dpkg/*' | sed 's/^\.//' | sort)
  if [ "$expected" != "$actual" ]; then
    echo "installed files differ (expected, then installed):"
    diff <(echo "$expected") <(echo "$actual")
    failed=1
  fi

  if command -v man > /dev/null 2>&1; then
    local warnings
    warnings=$(MANPAGER=cat MANWIDTH=80 timeout 30 man --warnings=w -l "$page" 2>&1 > /dev/null)
    if [ -n "$warnings" ]; then
      echo "the installed manual page does not render cleanly:"
      echo "$warnings"
      failed=1
    fi
  fi

  bash "$(dirname "${BASH_SOURCE[0]}")/check_examples.sh" "$top/bin/zenthoria-trails" "$doc" || failed=1
}
