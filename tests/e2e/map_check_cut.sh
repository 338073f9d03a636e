#!/usr/bin/env bash
# zenthoria-map's check on a file with more findings than the load keeps
# (10,000): sector 1 listed 10,007 times. The listing runs in file order up to
# the first finding not kept, the findings in the records before it included
# and those after it not, then the count of the rest and of them all.
#   map_check_cut.sh PROGRAM
set -u
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1

# Lines 1 to 5 the head, 6 the first listing of sector 1, 7 sector 2 (an exit
# one-way to 1 and one to itself), 8 to 10013 sector 1 again, the last with
# its exit to itself: 10,006 repeats.
{
  printf '%s\r\n' '::Zenthoria Data file::' 'Dock sector: 0' 0 0 'Sector data starts here...' '1 1 2 -1 0' '2 2 1 2 -1 0'
  for ((line = 8; line <= 10012; line++)); do printf '1 1 2 -1 0\r\n'; done
  printf '1 1 1 -1 0\r\n'
} > big.dat

# Kept: the repeats on lines 8 to 10007; the first not kept is on line 10008.
# Listed: sector 2's two findings on line 7 and the 10,000 repeats; not
# listed: the other 6 repeats and sector 1's exit to itself on line 10013.
{
  echo 'big.dat:7: sector 2: exit 1 is one-way: sector 1 has no exit to 2'
  echo 'big.dat:7: sector 2: exit 2 leads to the sector itself'
  for ((line = 8; line <= 10007; line++)); do
    echo "big.dat:$line: sector 1 listed again (first on line 6): the last listing stands"
  done
  echo '7 more findings from line 10008 on are not listed'
  echo '10009 findings in big.dat'
} > expected.out

timeout 60 "$program" check big.dat < /dev/null > actual.out 2> actual.err
status=$?
failed=0
if ! cmp -s expected.out actual.out; then
  echo "check on $(wc -l < big.dat) lines differs (expected, then program):"
  diff expected.out actual.out | head -n 20
  failed=1
fi
if [ -s actual.err ] || [ "$status" != 1 ]; then
  echo "exit status $status, expected 1; standard error:"
  head -n 5 actual.err
  failed=1
fi
exit $failed
