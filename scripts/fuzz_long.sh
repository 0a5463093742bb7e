#!/usr/bin/env bash
# Fuzzes the libFuzzer targets one after another on corpora kept between
# runs, so that long runs add up, and reports each target's executions.
#
#   scripts/fuzz_long.sh [--seconds N] [--runs N] [--until N] [--merge] [--no-build] [TARGET...]
#
# --seconds N  at most N seconds per target (default 600 unless --runs or
#              --until is given)
# --runs N     at most N executions per target in this run
# --until N    until the target's executions over all runs reach N
# --merge      afterwards, shrink each corpus to the inputs that keep its
#              coverage (libFuzzer keeps every input it ever found new)
# --no-build   use the fuzz preset as it is built
#
# Corpora: $DROVANA_FUZZ_CORPUS/<target> (default
# ~/.local/share/drovana/fuzz-corpus), seeded from fuzz/corpus/<kind> at
# every run. Failing inputs are kept in $DROVANA_FUZZ_CORPUS/findings, the
# last run's libFuzzer output in logs/, every run's figures in runs.tsv
# (target, date, executions, seconds, corpus files). Exits with 1 when a
# target failed.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/fuzz_targets.sh

seconds="" runs="" until="" merge=0 build=1 targets=()
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --until) until=$2; shift 2 ;;
    --merge) merge=1; shift ;;
    --no-build) build=0; shift ;;
    -*) echo "fuzz_long: unknown option $1" >&2; exit 2 ;;
    *)
      [ -n "${fuzz_seeds[$1]:-}" ] || { echo "fuzz_long: no target $1 (${fuzz_targets[*]})" >&2; exit 2; }
      targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=("${fuzz_targets[@]}")
[ -n "$seconds$runs$until" ] || seconds=600

root="${DROVANA_FUZZ_CORPUS:-$HOME/.local/share/drovana/fuzz-corpus}"
mkdir -p "$root/findings" "$root/logs"
touch "$root/runs.tsv"

if [ "$build" = 1 ]; then
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz
fi

total_of() { awk -F'\t' -v t="$1" '$1 == t { n += $3 } END { print n + 0 }' "$root/runs.tsv"; }

failed=0
for target in "${targets[@]}"; do
  corpus="$root/$target"
  log="$root/logs/$target.log"
  mkdir -p "$corpus"
  limits=()
  [ -z "$seconds" ] || limits+=(-max_total_time="$seconds")
  want=$runs
  if [ -n "$until" ]; then
    left=$((until - $(total_of "$target")))
    if [ "$left" -le 0 ]; then
      echo "fuzz_long: $target has $(total_of "$target") executions already"
      continue
    fi
    [ -n "$want" ] && [ "$want" -lt "$left" ] || want=$left
  fi
  [ -z "$want" ] || limits+=(-runs="$want")

  before=$(find "$root/findings" -name "$target-*" | sort)
  start=$(date +%s%N)
  status=0
  "build/fuzz/fuzz/$target" "${limits[@]}" "${fuzz_limits[@]}" -print_final_stats=1 \
    -artifact_prefix="$root/findings/$target-" "$corpus" "fuzz/corpus/${fuzz_seeds[$target]}" >"$log" 2>&1 || status=$?
  end=$(date +%s%N)

  # A run that stops at a failure prints no final stats; its last status
  # line has the count.
  executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  [ -n "$executed" ] || executed=$(sed -n 's/^#\([0-9]*\).*/\1/p' "$log" | tail -n 1)
  executed=${executed:-0}
  elapsed=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", (b - a) / 1e9 }')
  if [ "$status" = 0 ] && [ "$merge" = 1 ]; then
    rm -rf "$corpus.merged" "$corpus.old"
    mkdir "$corpus.merged"
    if "build/fuzz/fuzz/$target" -merge=1 "${fuzz_limits[@]}" "$corpus.merged" "$corpus" \
      >"$root/logs/$target.merge.log" 2>&1; then
      mv "$corpus" "$corpus.old" && mv "$corpus.merged" "$corpus" && rm -rf "$corpus.old"
    else
      echo "fuzz_long: $target: the merge failed (see logs/$target.merge.log); the corpus stays as it was"
      rm -rf "$corpus.merged"
    fi
  fi
  files=$(find "$corpus" -type f | wc -l)
  kib=$(($(du -sb "$corpus" | cut -f1) / 1024))
  printf '%s\t%s\t%s\t%s\t%s\n' "$target" "$(date -u +%FT%TZ)" "$executed" "$elapsed" "$files" >>"$root/runs.tsv"
  awk -v t="$target" -v n="$executed" -v s="$elapsed" -v all="$(total_of "$target")" -v f="$files" -v k="$kib" \
    'BEGIN { printf "fuzz_long: %s: %d executions in %.0f s (%.0f/s); %d in all runs; corpus %d files, %d KiB\n",
             t, n, s, (s > 0 ? n / s : 0), all, f, k }'

  new=$(comm -13 <(echo "$before") <(find "$root/findings" -name "$target-*" | sort))
  if [ "$status" != 0 ] || [ -n "$new" ]; then
    echo "fuzz_long: $target failed (exit status $status); see $log${new:+ and:}"
    [ -z "$new" ] || echo "$new" | sed 's/^/  /'
    failed=1
  fi
done
exit "$failed"
