#!/usr/bin/env bash
# Builds a release of Drovana: the installer and a portable zip of the same
# binaries, with their SHA-256 sums, in build/windows/release/:
#   Drovana-<version>-setup.exe
#   Drovana-<version>-portable.zip   (a folder Drovana-<version>/ with the three binaries)
#   SHA256SUMS
# The version is the project's (the top CMakeLists.txt), which the program's
# version resource and the installer take too.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target drovana_installer

version=$(sed -n 's/^#define DROVANA_VERSION_TEXT "\(.*\)"$/\1/p' build/windows/generated/drovana_version.h)
[ -n "$version" ] || { echo "release.sh: no version in build/windows/generated/drovana_version.h" >&2; exit 1; }
release=build/windows/release
setup="Drovana-$version-setup.exe"
zip="Drovana-$version-portable.zip"
[ -f "$release/$setup" ] || { echo "release.sh: $release/$setup was not built" >&2; exit 1; }

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/Drovana-$version"
cp build/windows/app/Drovana.exe "build/windows/app/Drovana DLL.dll" build/windows/app/Pellix.dll \
  "$stage/Drovana-$version/"
rm -f "$release/$zip"
(cd "$stage" && zip -q -9 -r -X "$OLDPWD/$release/$zip" "Drovana-$version")

(cd "$release" && sha256sum "$setup" "$zip" > SHA256SUMS)
echo "release.sh: $release/"
cat "$release/SHA256SUMS"
