#!/usr/bin/env bash
# Builds the libFuzzer targets (the file readers, the replay trace reader
# and other programs' requests) and runs each for a bounded time on its seed
# corpus (fuzz/corpus/<kind>); new inputs go to build/fuzz/corpus-<target>,
# findings to build/fuzz/findings. Seconds per target: $1, default 60.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
source scripts/fuzz_targets.sh

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

run() {
  local target=$1 seeds=$2
  local work=build/fuzz/corpus-$target
  mkdir -p "$work" build/fuzz/findings
  echo "fuzz: $target for ${seconds}s"
  "build/fuzz/fuzz/$target" -max_total_time="$seconds" "${fuzz_limits[@]}" \
    -print_final_stats=1 -artifact_prefix=build/fuzz/findings/"$target"- "$work" "$seeds" 2>&1 |
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|==|SUMMARY|INFO: Running with|.*ERROR)' || true
  # libFuzzer's exit status is lost in the pipe; a finding leaves a file.
  if compgen -G "build/fuzz/findings/$target-*" >/dev/null; then
    echo "fuzz: $target found a failing input:" build/fuzz/findings/"$target"-*
    return 1
  fi
}

for target in "${fuzz_targets[@]}"; do
  run "$target" "fuzz/corpus/${fuzz_seeds[$target]}"
done
