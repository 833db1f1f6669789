#!/usr/bin/env bash
# Installs what Sorvane needs, builds it and starts it on this desktop.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh" build run
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSORVANE_BUILD_TESTS=OFF
cmake --build "$root/build/release" --target sorvane
exec "$root/build/release/src/app/sorvane"
