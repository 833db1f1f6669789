#!/usr/bin/env bash
# Builds Sorvane's Debian package from the release configuration, without the tests:
# build/release/sorvane_<version>_<arch>.deb, whose path it prints last.
#
#   bash scripts/package.sh
#
# Needs the build group of packages and dpkg-dev (dpkg-shlibdeps reads the dependencies).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/release"
cd "$root"
cmake --preset release -DSORVANE_BUILD_TESTS=OFF -DSORVANE_BUILD_BENCH=OFF >/dev/null
cmake --build --preset release -j "$(nproc)"
rm -f "$build"/sorvane_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/sorvane_*.deb
