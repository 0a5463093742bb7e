#!/usr/bin/env bash
# The test command: installs what is missing, then builds every preset and
# runs every test. Exits non-zero on the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

echo "== style"
scripts/format.sh --check

echo "== native: build and unit tests"
cmake --preset native >/dev/null
cmake --build --preset native
ctest --preset native

echo "== sanitize: unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
ctest --preset sanitize

echo "== fuzz: the file and trace readers, other programs' requests and the preferences, ${DROVANA_FUZZ_SECONDS:-60}s per target"
scripts/fuzz.sh "${DROVANA_FUZZ_SECONDS:-60}"

echo "== windows: 32-bit cross build"
cmake --preset windows >/dev/null
cmake --build --preset windows

echo "== e2e: the Windows binaries under Wine, on a private Xvfb (tests/e2e/run_e2e.sh)"
ctest --test-dir build/windows -L e2e --output-on-failure
