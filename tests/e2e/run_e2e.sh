#!/usr/bin/env bash
# The end-to-end harness: a private X display and a Wine prefix with one
# virtual desktop, in which the Windows test programs and binaries run.
#
#   run_e2e.sh                      build the windows preset, run `ctest -L e2e`
#   run_e2e.sh start DIR            start a session (Xvfb on a free display, the
#                                   prefix DIR/wine, created on first use)
#   run_e2e.sh run DIR PROGRAM ...  run a Windows program in the session
#   run_e2e.sh shot DIR FILE.png    screenshot of the session's display
#   run_e2e.sh stop DIR             end the session and everything it started
#
# CTest calls start, run and stop (tests/e2e/CMakeLists.txt). Only processes
# of this session are ended: its wineserver with `wineserver -k`, its Xvfb
# by the pid recorded at start.
set -euo pipefail

readonly desktop_size=1024x768
# shellcheck source=SCRIPTDIR/../../scripts/wine_fonts.sh
. "$(dirname "$0")/../../scripts/wine_fonts.sh"

die() {
  echo "run_e2e: $*" >&2
  exit 1
}

# Polls a condition with a deadline in seconds.
wait_for() {
  local seconds=$1
  shift
  local end=$((SECONDS + seconds))
  until "$@"; do
    [ $SECONDS -lt $end ] || return 1
    sleep 0.05
  done
}

wine_env() {
  local dir=$1
  export WINEPREFIX="$dir/wine" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
}

load_session() {
  local dir
  dir=$(cd "$1" && pwd)
  [ -f "$dir/session" ] || die "no session in $dir (run: run_e2e.sh start $dir)"
  # shellcheck disable=SC1091
  . "$dir/session"
  export DISPLAY="$display"
  wine_env "$dir"
}

# A process's start time (clock ticks after boot): with the pid it names
# one process for good, so a pid reused after a reboot is never ended.
start_time() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) } # the command name may contain blanks
  echo "$stat" | cut -d' ' -f20
}

# True while the recorded Xvfb is still running.
xvfb_alive() { [ "$(start_time "$xvfb_pid" || true)" = "$xvfb_start" ]; }

stop_session() {
  local dir=$1
  [ -f "$dir/session" ] || return 0
  load_session "$dir"
  wineserver -k 2>/dev/null || true
  if xvfb_alive; then
    kill "$xvfb_pid"
    wait_for 10 eval '! xvfb_alive' || kill -9 "$xvfb_pid" 2>/dev/null || true
  fi
  rm -f "$dir/session"
}

prefix_ready() { [ -f "$WINEPREFIX/.drovana-e2e-ready" ]; }

# First run only: a 32-bit prefix whose programs all share one virtual
# desktop, the size of the X screen. Without it Xvfb has no window manager:
# windows get no frames and hiding one stalls.
create_prefix() {
  echo "run_e2e: creating the Wine prefix $WINEPREFIX (once)"
  rm -rf "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1
  wineserver -w
  wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ /d e2e /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v e2e /t REG_SZ /d "$desktop_size" /f >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.drovana-e2e-ready"
}

# The servers started below outlive this script: they must not keep the
# caller's descriptors open (CTest's pipes, a lock the caller holds).
close_inherited_descriptors() {
  local fd
  for fd in /proc/$$/fd/*; do
    fd=${fd##*/}
    [ "$fd" -gt 2 ] 2>/dev/null && eval "exec $fd>&-" 2>/dev/null || true
  done
}

start_session() {
  local dir=$1
  close_inherited_descriptors
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  stop_session "$dir" # what an interrupted run left behind

  # Xvfb picks a free display itself and writes its number once it accepts
  # connections. Its output goes to a file: CTest waits for open pipes.
  rm -f "$dir/xvfb.display"
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "${desktop_size}x24" \
    3>"$dir/xvfb.display" </dev/null >"$dir/xvfb.log" 2>&1 &
  local pid=$!
  wait_for 20 test -s "$dir/xvfb.display" || die "Xvfb did not start: $(cat "$dir/xvfb.log")"
  printf 'display=:%s\nxvfb_pid=%s\nxvfb_start=%s\n' "$(head -n1 "$dir/xvfb.display")" "$pid" "$(start_time "$pid")" \
    >"$dir/session"

  load_session "$dir"
  wineserver -k 2>/dev/null || true # a server of this prefix that no session recorded
  prefix_ready || create_prefix
  link_wine_fonts "$WINEPREFIX"
  # A server that stays until `wineserver -k`, so that the desktop and its
  # services outlive each test program instead of starting for every one.
  wineserver -p </dev/null >/dev/null 2>&1
  wineboot </dev/null >/dev/null 2>&1
  echo "run_e2e: session on display $DISPLAY, prefix $WINEPREFIX"
}

run_in_session() {
  local dir=$1
  shift
  load_session "$dir"
  # The pointer helpers (desktop.cpp) learn here that xdotool has ended.
  mkdir -p "$dir/sync"
  DROVANA_E2E_XDOTOOL=$(command -v xdotool) DROVANA_E2E_SYNC="$(cd "$dir" && pwd)/sync" wine "$@" </dev/null
}

case "${1:-}" in
  start) start_session "${2:?session directory}" ;;
  stop) stop_session "${2:?session directory}" ;;
  run)
    dir=${2:?session directory}
    shift 2
    run_in_session "$dir" "$@"
    ;;
  shot)
    load_session "${2:?session directory}"
    import -window root "${3:?output file}"
    ;;
  "")
    cd "$(dirname "$0")/../.."
    cmake --preset windows >/dev/null
    cmake --build --preset windows
    ctest --test-dir build/windows -L e2e --output-on-failure
    ;;
  *) die "unknown command $1 (start, run, shot, stop, or nothing)" ;;
esac
