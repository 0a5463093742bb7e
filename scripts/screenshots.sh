#!/usr/bin/env bash
# Retakes the README's pictures (docs/screenshots/*.png) from the shots the
# end-to-end tests leave beside them (build/windows/tests/e2e/readme-*.bmp):
# each is a window, or the tray menu's corner of the screen, cut out by the
# test that showed it. Runs the suites that take them first, unless told
# not to with --no-run.
#
#   scripts/screenshots.sh [--no-run]
set -euo pipefail
cd "$(dirname "$0")/.."

shots=build/windows/tests/e2e
if [ "${1:-}" != "--no-run" ]; then
  cmake --preset windows >/dev/null
  cmake --build --preset windows
  ctest --test-dir build/windows -R 'e2e\.(session|ProgramStart|ProgramTree|ProgramOptions|ProgramPreferences|ProgramDisplay|EditorsAdd|EditorsActOn|ProgramHint)' \
    --output-on-failure
fi
for name in main-window tray-menu options-window preferences-window display-window group-editor pattern-editor keystroke pattern-keys hint trail; do
  [ -f "$shots/readme-$name.bmp" ] || { echo "screenshots: no $shots/readme-$name.bmp" >&2; exit 1; }
  # No time or program names in the file: the same picture gives the same bytes.
  convert "$shots/readme-$name.bmp" -strip "docs/screenshots/$name.png"
  echo "screenshots: docs/screenshots/$name.png ($(identify -format '%wx%h' "docs/screenshots/$name.png"))"
done
