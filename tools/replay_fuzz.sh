#!/usr/bin/env bash
# Replays the seed corpus of every fuzz target and runs each for a short, fixed
# number of mutations (fixed seed), as ./check does after the tests. Fails on
# any crash, hang or sanitizer report; ends with "fuzz: N passed, M failed".
set -uo pipefail
cd "$(dirname "$0")/.."
runs=${FUZZ_RUNS:-3000}
source tools/build_fuzz.sh || { echo "fuzz: 0 passed, 1 failed"; exit 1; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/deepsurvey-replay.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
passed=0
failed=0
for target in "${fuzz_targets[@]}"; do
  mkdir -p "$scratch/$target/new" "$scratch/$target/crashes"
  # New entries go to the scratch folder, never into the seed corpus.
  # A font set is 17 fonts of 94 glyphs: its target makes fewer runs in the same time.
  target_runs=$runs
  [ "$target" = font_fuzz ] && target_runs=$((runs / 10))
  made=$(fuzz_made_seeds "$target" "$scratch/$target/made")
  if build-fuzz/"$target" -runs="$target_runs" -seed=1 -max_len="$(fuzz_max_len "$target")" -timeout=10 -close_fd_mask=3 \
      -artifact_prefix="$scratch/$target/crashes/" \
      "$scratch/$target/new" "$PWD/fuzzing/corpus/$target" $made >"$scratch/$target/log" 2>&1; then
    passed=$((passed + 1))
    echo "$target: passed ($(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$scratch/$target/log"))"
  else
    failed=$((failed + 1))
    echo "$target: FAILED"
    grep -E -A 30 'ERROR|runtime error|fuzz check failed|deadly signal|Timeout' "$scratch/$target/log" | head -60
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
