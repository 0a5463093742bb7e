#!/usr/bin/env bash
# The README names the release's files of the project's version: the one
# place the version is written is the top CMakeLists.txt.
#   check_release_names.sh VERSION README
set -euo pipefail
version=$1
readme=$2
status=0
for name in "Drovana-$version-setup.exe" "Drovana-$version-portable.zip" "Drovana $version"; do
  if ! grep -qF "$name" "$readme"; then
    echo "README does not name \"$name\" (the version is $version)"
    status=1
  fi
done
exit $status
