#!/usr/bin/env bash
# The real mouse path under Wine, measured: SendInput moves through the hook
# ("Drovana DLL.dll"), the main window's procedure and the core of a running
# Drovana.exe, against a host whose window only counts the hook's messages
# (bench/wine/). Prints each repetition and the medians and ratios of the
# receiver's CPU time per event. Not a test: nothing is asserted.
#
#   scripts/bench_wine.sh [EVENTS [RATE [REPETITIONS]]]   (5000 1000 5)
#   IGNORE=N scripts/bench_wine.sh ...   with N programs (none of them in
#                                        front) in preferences.ini's ignore list
#   TRAIL=on|off scripts/bench_wine.sh   the trail on or off, with the middle
#                                        button as the trigger, pressed where
#                                        each square starts and released where
#                                        it ends: a gesture a square
#   TRAIL=on|off HELD=1 scripts/bench_wine.sh
#                                        with Ctrl as the trigger instead, held
#                                        (on the X server's keyboard, which Wine
#                                        follows) all along: one long gesture
#                                        that goes over its own trail again and
#                                        again
#
# Needs the windows build (cmake --preset windows; its targets are brought
# up to date here), Wine and Xvfb; without them it says so and exits 0. It
# starts its own Xvfb and Wine session (tests/e2e/run_e2e.sh, prefix
# build/windows/bench-wine/wine, created on the first run) and ends it.
set -euo pipefail
cd "$(dirname "$0")/.."

events=${1:-5000}
rate=${2:-1000}
repetitions=${3:-5}
build=build/windows
harness=tests/e2e/run_e2e.sh

skip() {
  echo "bench_wine: skipped: $*"
  exit 0
}
for tool in wine wineserver Xvfb; do
  command -v "$tool" >/dev/null || skip "$tool is missing (scripts/setup.sh installs it)"
done
[ -f "$build/build.ninja" ] || skip "no windows build in $build (cmake --preset windows)"
cmake --build --preset windows --target drovana drovana_hook pellix drovana_wine_bench drovana_wine_host >/dev/null

session=$(pwd)/$build/bench-wine
run=$session/run
mkdir -p "$run"
cp "$build/app/Drovana.exe" "$build/app/Drovana DLL.dll" "$build/app/Pellix.dll" "$run/"

# The default settings; a library of 10 Direct groups of 10 patterns that
# the square the benchmark draws (right, down, left, up) follows but never
# completes: each ends in a diagonal. Should one complete all the same (a
# jump of the pointer), it starts cmd.exe, which ends at once.
printf ' 0 \r\n 0 \r\n 480 \r\n 480 \r\nFalse\r\n .12 \r\n 120 \r\n 200 \r\n-.05 \r\n' >"$run/startup.ini"
loop=31203120
: >"$run/patterns.ini"
for g in $(seq 0 9); do
  printf 'Group %d\r\n 2 \r\n\r\n 10 \r\n' "$g" >>"$run/patterns.ini"
  for p in $(seq 0 9); do
    k=$((g * 10 + p))
    actions=${loop:$((k % 4)):$((1 + k / 4 % 4))}$((4 + k % 4))
    printf 'Pattern %d\r\n 0 \r\ncmd.exe /c exit\r\n 0 \r\n%s\r\n' "$k" "$actions" >>"$run/patterns.ini"
  done
done
: >"$run/externals.ini"
: >"$run/preferences.ini"
for i in $(seq 1 "${IGNORE:-0}"); do printf 'ignore=program%02d.exe\r\n' "$i" >>"$run/preferences.ini"; done
if [ -n "${TRAIL:-}" ]; then
  trigger=middle mode=(squares)
  [ -z "${HELD:-}" ] || trigger=ctrl mode=()
  printf 'trigger=%s\r\ntrail=%s\r\n' "$trigger" "$TRAIL" >>"$run/preferences.ini"
fi

cleanup() { "$harness" stop "$session" >/dev/null 2>&1 || true; }
trap cleanup EXIT
"$harness" start "$session"
"$harness" run "$session" "$run/Drovana.exe" >/dev/null 2>&1 &
"$harness" run "$session" "$build/bench/wine/host/drovana_wine_host.exe" >/dev/null 2>&1 &

# The Unix pid of this session's process whose command line has $1 (the
# harness's own shell, which has it too, is not one: Wine names its
# processes after their programs).
unix_pid() {
  local end=$((SECONDS + 30)) pid
  while [ $SECONDS -lt $end ]; do
    for pid in $(pgrep -f -- "$1" || true); do
      case "$(cat "/proc/$pid/comm" 2>/dev/null)" in bash | run_e2e.sh) continue ;; esac
      # A process can end between pgrep and here: its files are gone then.
      if { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$session/wine"; then
        echo "$pid"
        return 0
      fi
    done
    sleep 0.2
  done
  echo "bench_wine: no process $1 in the session" >&2
  return 1
}
drovana=$(unix_pid "bench-wine/run/Drovana.exe")
host=$(unix_pid "drovana_wine_host.exe")
server=$(unix_pid "wineserver")
explorer=$(unix_pid "explorer.exe")
# Its lines, then the figures pooled over the repetitions: with few events
# in a repetition (the options window's idle cost is subtracted from a small
# sum) the median of the ratios is noisy, the ratio of the sums less so.
if [ -n "${TRAIL:-}" ] && [ -n "${HELD:-}" ]; then
  command -v xdotool >/dev/null || skip "xdotool is missing (scripts/setup.sh installs it)"
  # shellcheck disable=SC1091
  display=$(. "$session/session" && echo "$display")
  DISPLAY=$display xdotool keydown ctrl
  release_ctrl() { DISPLAY=$display xdotool keyup ctrl || true; }
  trap 'release_ctrl; cleanup' EXIT
fi
"$harness" run "$session" "$build/bench/wine/drovana_wine_bench.exe" "$events" "$rate" "$repetitions" \
  "$drovana" "$host" "$server" "$explorer" ${mode[@]+"${mode[@]}"} | awk '
  { print }
  $1 ~ /^[0-9]+$/ && NF == 11 {
    if (!($2 in posted)) order[++n] = $2
    posted[$2] += $5; cpu[$2] += $8; server[$2] += $10
  }
  END {
    if (n == 0) exit
    print "\npooled over the repetitions: all CPU time beyond idle over all events received"
    for (i = 1; i <= n; ++i) {
      r = order[i]
      perEvent = posted[r] ? cpu[r] * 1000 / posted[r] : 0
      hostPerEvent = posted["host"] ? cpu["host"] * 1000 / posted["host"] : 0
      line = sprintf("  %-15s %8.2f us/event", r, perEvent)
      if (r != "host" && hostPerEvent > 0) line = line sprintf("   %5.2f x the host", perEvent / hostPerEvent)
      else line = line "                 "
      print line sprintf("   (wineserver %.2f us/event)", posted[r] ? server[r] * 1000 / posted[r] : 0)
    }
  }'
