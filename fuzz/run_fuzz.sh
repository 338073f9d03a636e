#!/usr/bin/env bash
# Runs each fuzz target for a fixed time, all at once, on a scratch copy of its
# seed corpus, with the tokens of fuzz/<target>.dict and comparison guidance
# (value profile), which lead it to the edges of every field's range. Fails when any target reports a crash, a sanitizer finding, a
# leak, an input slower than a second or more memory than libFuzzer allows (2 GB); the input
# that did it is kept under <build>/fuzz-artifacts/.
#   run_fuzz.sh BUILD_DIR SECONDS TARGET...
set -u
build=$1
seconds=$2
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"
pids=()
for target in "$@"; do
  work="$build/fuzz-corpus/$target"
  mkdir -p "$work"
  # The fuzzer stops itself after `seconds`; the outer bound only guards a hang
  # of the fuzzer itself.
  timeout --kill-after=10 $((seconds + 60)) "$build/${target}_fuzz" \
    -max_total_time="$seconds" -timeout=1 -max_len=65536 \
    -dict="$root/fuzz/$target.dict" -use_value_profile=1 \
    -print_final_stats=1 -artifact_prefix="$artifacts/$target-" \
    "$work" "$root/fuzz/corpus/$target" > "$build/fuzz-$target.log" 2>&1 &
  pids+=($!)
done
failed=0
i=0
for target in "$@"; do
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$build/fuzz-$target.log" | grep -o '[0-9]*$')
    echo "fuzz $target: ${runs:-?} inputs in ${seconds} s, no finding"
  else
    echo "fuzz $target: FAILED (log: $build/fuzz-$target.log)"
    tail -n 40 "$build/fuzz-$target.log"
    failed=1
  fi
  i=$((i + 1))
done
exit $failed
