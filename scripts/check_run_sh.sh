#!/usr/bin/env bash
# What scripts/run.sh asks of Wine, without Wine: a copy of it runs in a
# scratch tree, with HOME in the scratch folder and stand-ins on PATH for
# the build, the set-up and Wine's commands. Each Wine stand-in, like Wine,
# creates the prefix it is given, or ~/.wine when WINEPREFIX is not set.
#   check_run_sh.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "${1:?source folder}" && pwd)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
tree=$scratch/tree
bin=$scratch/bin
export HOME=$scratch/home
export DROVANA_CHECK_LOG=$scratch/wine.log
mkdir -p "$tree/scripts" "$tree/build/windows/app" "$bin" "$HOME" "$scratch/caller"
cp "$source_dir/scripts/run.sh" "$source_dir/scripts/wine_fonts.sh" "$tree/scripts/"
printf '#!/bin/sh\nexit 0\n' >"$tree/scripts/setup.sh"
printf '#!/bin/sh\nexit 0\n' >"$bin/cmake"
touch "$tree/build/windows/app/Drovana.exe" "$tree/build/windows/app/Drovana DLL.dll" \
  "$tree/build/windows/app/Pellix.dll"
cat >"$bin/wine-stand-in" <<'STUB'
#!/usr/bin/env bash
prefix=${WINEPREFIX:-$HOME/.wine}
state=existing
[ -d "$prefix" ] || state=new
mkdir -p "$prefix"
name=${0##*/}
echo "$name $state $prefix" >>"$DROVANA_CHECK_LOG"
case "$name" in
  winepath) [ "$1" = -w ] && echo "Z:${2//\//\\}" ;;
  wine) [ "$1" = reg ] || printf '%s\n' "$@" >"$DROVANA_CHECK_LOG.program" ;;
esac
exit 0
STUB
chmod +x "$tree/scripts/setup.sh" "$bin/cmake" "$bin/wine-stand-in"
for name in wine wineboot wineserver winepath; do ln -s wine-stand-in "$bin/$name"; done

status=0
fail() {
  echo "FAIL: $*"
  status=1
}

run() { (cd "$scratch/caller" && PATH=$bin:$PATH DISPLAY=:1 "$tree/scripts/run.sh" "$@") >"$scratch/out" 2>&1; }

prefix=$HOME/.local/share/drovana/wine
# A relative file is taken from the caller's working folder.
run --record 'my trace.txt' || fail "run.sh failed: $(cat "$scratch/out")"
[ ! -e "$HOME/.wine" ] || fail "a default prefix ~/.wine was created"
grep -qx "winepath existing $prefix" "$DROVANA_CHECK_LOG" ||
  fail "winepath did not run in the program's existing prefix: $(cat "$DROVANA_CHECK_LOG")"
expected=$(printf '%s\n' 'C:\Drovana\Drovana.exe' --record "Z:${scratch//\//\\}\\caller\\my trace.txt")
[ "$(cat "$DROVANA_CHECK_LOG.program" 2>/dev/null)" = "$expected" ] ||
  fail "the program was started with $(cat "$DROVANA_CHECK_LOG.program" 2>/dev/null), not $expected"

# Wine's own fonts, also in a prefix made before they were linked; a file
# the user put there is kept.
if [ -f /usr/share/wine/fonts/marlett.ttf ]; then
  fonts=$prefix/drive_c/windows/Fonts
  [ "$(readlink "$fonts/marlett.ttf")" = /usr/share/wine/fonts/marlett.ttf ] || fail "Marlett is not in the new prefix"
  mkdir -p "$fonts"
  rm -f "$fonts"/*
  echo mine >"$fonts/tahoma.ttf"
  run || fail "run.sh failed in the existing prefix: $(cat "$scratch/out")"
  [ "$(readlink "$fonts/marlett.ttf")" = /usr/share/wine/fonts/marlett.ttf ] || fail "Marlett is not in the existing prefix"
  [ "$(cat "$fonts/tahoma.ttf")" = mine ] || fail "the user's own tahoma.ttf was replaced"
  [ "$(cat "$DROVANA_CHECK_LOG.program")" = 'C:\Drovana\Drovana.exe' ] || fail "the program got arguments without --record"
else
  echo "note: /usr/share/wine/fonts (fonts-wine) is not installed; its links are not checked"
fi
exit $status
