#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs them: 5 repetitions, medians.
# Extra arguments go to Google Benchmark (e.g. --benchmark_filter=Move).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset bench >/dev/null
cmake --build --preset bench --target drovana_bench
exec build/bench/bench/drovana_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_display_aggregates_only=true "$@"
