#!/usr/bin/env bash
# Installs what Sorvane needs, then builds and runs every test: once in the development build
# (warnings are errors), once under AddressSanitizer and UndefinedBehaviorSanitizer, and checks
# the formatting of the sources.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
jobs="$(nproc)"

run_suite() {
  local preset="$1"
  cmake --preset "$preset" -S "$root"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
}

cd "$root"
run_suite dev
run_suite sanitize
bash "$root/scripts/check-format.sh"
