#!/usr/bin/env bash
# Installs what Sorvane needs, then builds and runs every test: once in the development build
# (warnings are errors), once under AddressSanitizer and UndefinedBehaviorSanitizer, checks
# the formatting of the sources, and runs the benchmark in its small mode.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh" build run test
jobs="$(nproc)"

run_suite() {
  local preset="$1"
  cmake --preset "$preset" -S "$root"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
}

# Root reads and writes everything, so the tests of refused access skip themselves under root;
# run them once more as an unprivileged user.
run_access_tests_unprivileged() {
  if [ "$(id -u)" -ne 0 ] || ! command -v setpriv > /dev/null; then return; fi
  local suite
  for suite in sorvane_platform_tests sorvane_cli_tests; do
    (cd /tmp && setpriv --reuid=65534 --regid=65534 --clear-groups \
      env TZ="CET-1CEST,M3.5.0,M10.5.0/3" QT_QPA_PLATFORM=offscreen \
      "$root/build/dev/tests/$suite" \
      --gtest_filter='*Unreadable*:*read_access*:*not_searched*:*WriteRight*:Bad_input.*')
  done
}

cd "$root"
run_suite dev
run_access_tests_unprivileged
run_suite sanitize
bash "$root/scripts/check-format.sh"
# The benchmark in its small mode, so that it keeps building and running; its figures are
# printed, never judged.
bash "$root/bench/run.sh" --small --rounds 3
