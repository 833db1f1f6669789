#!/usr/bin/env bash
# Installs what building and running Sorvane need (only what is missing: on a set-up machine no
# apt at all, so no sudo), builds what changed and starts Sorvane on this desktop.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/release"
bash "$root/scripts/install-deps.sh" build run
# Configured once; from then on the build runs CMake again by itself when a CMakeLists changes.
if [ ! -f "$build/build.ninja" ]; then
  (cd "$root" && cmake --preset release -DSORVANE_BUILD_TESTS=OFF)
fi
cmake --build "$build" --target sorvane
exec "$build/src/app/sorvane"
