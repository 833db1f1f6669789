#!/usr/bin/env bash
# Installs what Sorvane needs, then builds and runs every test: once in the development build
# (warnings are errors), once under AddressSanitizer and UndefinedBehaviorSanitizer, once for
# Windows under Wine, checks the formatting of the sources, and runs the benchmark in its small
# mode.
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

# Windows: the same sources cross-compiled with mingw-w64. The 64-bit build runs its tests under
# Wine (the engine, readers and platform tests, and the golden files through sorvane-liste.exe);
# the 32-bit one is built and linked only, as this machine cannot run a 32-bit program. It
# measures the track corpus that the dev build made, rather than making one of its own.
run_windows_builds() {
  bash "$root/scripts/install-deps.sh" windows
  cmake --preset windows-x64 -S "$root" \
    -DSORVANE_TRACK_CORPUS_DIR="$root/build/dev/tests/tracks/corpus/track-corpus"
  cmake --build --preset windows-x64 -j "$jobs"
  # One Wine server serves every test program (started afresh for each, Wine costs about a
  # second a test) and the prefix is made before any test (some 20 s). The server leaves by
  # itself a minute after the last program, should the tests stop this script first; one still
  # running from an earlier run serves as well.
  local wine=(env WINEPREFIX="$root/build/windows-x64/wine-prefix" WINEDEBUG=-all
    TZ="CET-1CEST,M3.5.0,M10.5.0/3" LC_ALL=fr_FR.UTF-8)
  "${wine[@]}" wineserver -p60 > /dev/null 2>&1 || true
  "${wine[@]}" /usr/lib/wine/wine64 wineboot --init > /dev/null 2>&1
  # A test program that Wine failed to start, with no output at all, was seen once in some
  # thousand starts: a failing test gets one more run, and fails the suite if it fails again.
  ctest --preset windows-x64 -j "$jobs" --repeat until-pass:2
  "${wine[@]}" wineserver -k
  cmake --preset windows-x86 -S "$root"
  cmake --build --preset windows-x86 -j "$jobs"
}

cd "$root"
run_suite dev
run_access_tests_unprivileged
run_suite sanitize
run_windows_builds
bash "$root/scripts/check-format.sh"
# The benchmark in its small mode, so that it keeps building and running; its figures are
# printed, never judged.
bash "$root/bench/run.sh" --small --rounds 3
