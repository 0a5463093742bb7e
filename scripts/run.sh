#!/usr/bin/env bash
# Builds the Windows binaries and runs Drovana under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows

exe=build/windows/app/Drovana.exe
if [ ! -f "$exe" ]; then
  echo "Drovana.exe is not built yet: so far the project has its recognition core and its tests."
  echo "Run scripts/test.sh to build and test them."
  exit 0
fi
exec wine "$exe"
