#!/usr/bin/env bash
# Builds Drovana for Windows and runs it under Wine on your display, in a
# Wine prefix of its own (default ~/.local/share/drovana/wine; set
# DROVANA_PREFIX to choose another) with a virtual desktop, which gives the
# program a taskbar with a notification area for its tray icon.
#
#   scripts/run.sh [--record FILE] [--desktop WIDTHxHEIGHT]
#
# Drovana runs from C:\Drovana in that prefix and keeps its files there
# (patterns.ini, externals.ini, startup.ini); each run copies the newly
# built binaries over the old ones and leaves the files alone.
set -euo pipefail

desktop=1280x800
record=""
while [ $# -gt 0 ]; do
  case "$1" in
    --desktop) desktop=${2:?size, e.g. 1280x800}; shift 2 ;;
    # Absolute while the working folder is still the caller's; it becomes a
    # Windows path only in the program's prefix (below).
    --record) record=$(realpath -m "${2:?file}"); shift 2 ;;
    *) echo "usage: scripts/run.sh [--record FILE] [--desktop WIDTHxHEIGHT]" >&2; exit 2 ;;
  esac
done
cd "$(dirname "$0")/.."
. scripts/wine_fonts.sh

if [ -z "${DISPLAY:-}" ]; then
  cat >&2 <<'MSG'
run.sh: there is no display (DISPLAY is not set). Drovana is a desktop program:
run this from a graphical session, or start a virtual display and use it, e.g.
  Xvfb :5 -screen 0 1280x800x24 &  DISPLAY=:5 scripts/run.sh
and look at it with a VNC viewer (x11vnc -display :5) or take a screenshot
(DISPLAY=:5 import -window root shot.png).
MSG
  exit 1
fi

scripts/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target drovana

export WINEPREFIX=${DROVANA_PREFIX:-$HOME/.local/share/drovana/wine}
export WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/.drovana-ready" ]; then
  echo "run.sh: creating the Wine prefix $WINEPREFIX (once, about 20 seconds)"
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ /d Drovana /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Drovana /t REG_SZ /d "$desktop" /f >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.drovana-ready"
fi
link_wine_fonts "$WINEPREFIX"

# winepath is a Wine program: run before WINEPREFIX is set, it would create
# (and translate into) a default prefix in ~/.wine.
arguments=()
if [ -n "$record" ]; then
  windows_record=$(winepath -w "$record" 2>/dev/null) || true
  if [ -z "$windows_record" ]; then
    echo "run.sh: Wine cannot name $record as a Windows path" >&2
    exit 1
  fi
  arguments+=(--record "$windows_record")
fi

folder="$WINEPREFIX/drive_c/Drovana"
mkdir -p "$folder"
cp build/windows/app/Drovana.exe "build/windows/app/Drovana DLL.dll" build/windows/app/Pellix.dll "$folder/"
echo "run.sh: starting C:\\Drovana\\Drovana.exe (its files: $folder)"
exec wine 'C:\Drovana\Drovana.exe' "${arguments[@]}"
