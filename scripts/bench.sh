#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs them: 5 repetitions, medians.
# Extra arguments go to Google Benchmark (e.g. --benchmark_filter=Move).
# Then the real mouse path under Wine (scripts/bench_wine.sh, with its own
# defaults), which says so and is skipped without the windows build or Wine;
# DROVANA_BENCH_WINE=0 skips it too.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset bench >/dev/null
cmake --build --preset bench --target drovana_bench
build/bench/bench/drovana_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_display_aggregates_only=true "$@"

echo
echo "== the real mouse path under Wine (scripts/bench_wine.sh)"
if [ "${DROVANA_BENCH_WINE:-1}" = 0 ]; then
  echo "bench_wine: skipped: DROVANA_BENCH_WINE=0"
else
  scripts/bench_wine.sh
fi
