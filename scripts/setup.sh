#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, run and test Drovana.
# Idempotent: when every package is present it only checks and returns.
set -euo pipefail

packages=(
  # native build, unit tests, sanitizers, fuzzers, benchmarks
  cmake ninja-build g++ clang libclang-rt-14-dev clang-format
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # Windows cross build
  g++-mingw-w64-i686 gcc-mingw-w64-i686
  # end-to-end runs of the real binaries
  wine wine32:i386 wine64 fonts-wine xvfb xdotool imagemagick
  # installer and portable zip
  nsis zip unzip
)

missing=()
for p in "${packages[@]}"; do
  # dpkg-query prints "install ok installed" only for a fully installed package.
  if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "setup: done"
