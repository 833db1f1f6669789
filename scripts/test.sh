#!/usr/bin/env bash
# Installs what Sorvane needs, then builds and runs every test: once in the development build
# (warnings are errors), once under AddressSanitizer and UndefinedBehaviorSanitizer, once for
# Windows under Wine, checks the formatting of the sources, runs the benchmark in its small mode,
# and builds, checks and installs the Debian package.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh" build run test package bench browser
# Node.js and npm for the catalogue page's browser tests, where the machine has none of its own.
command -v npm > /dev/null || bash "$root/scripts/install-deps.sh" node
# puppeteer-core and axe-core, at the versions of the lock file; no browser is downloaded.
(cd "$root/tests/browser" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund)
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
      --gtest_filter='*Unreadable*:*not_searched*:*WriteRight*:*contract*:Bad_input.*:Listing_file_test.*')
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
  # CTest makes the Wine session ready first (tests/wine_session.sh); its server leaves by
  # itself a minute after the last test.
  ctest --preset windows-x64 -j "$jobs"
  # The 32-bit programs only: their tests, which the 64-bit run has run, could not run here.
  cmake --preset windows-x86 -S "$root"
  cmake --build --preset windows-x86 -j "$jobs" --target sorvane sorvane-liste
}

# The Debian package as a user gets it: built (after the benchmark, whose release build it
# shares), its menu entry, metainfo and manual validated, installed on this machine with apt,
# and its programs run from where it put them. A package that was not installed before is
# removed again.
check_package() {
  local build="$root/build/release" sudo=() was_installed warnings log pid
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  bash "$root/scripts/package.sh"
  desktop-file-validate "$root/data/io.github.sorvane.Sorvane.desktop"
  appstreamcli validate --no-net "$build/data/io.github.sorvane.Sorvane.metainfo.xml"
  warnings="$(MANWIDTH=80 man --warnings -E UTF-8 -l "$build/data/sorvane-liste.1" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || { echo "$warnings" >&2; return 1; }

  was_installed="$(dpkg-query -W -f='${db:Status-Status}' sorvane 2>/dev/null || true)"
  (cd "$build" && "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y ./sorvane_*.deb)
  sorvane-liste --version
  man -w sorvane-liste
  # The window program starts from the package and stays up, its libraries, platform and
  # windows all found; then it is stopped.
  log="$(mktemp)"
  QT_QPA_PLATFORM=offscreen sorvane >"$log" 2>&1 &
  pid=$!
  sleep 5
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "the installed sorvane did not stay up:" >&2
    cat "$log" >&2
    return 1
  fi
  kill "$pid"
  wait "$pid" || true
  rm -f "$log"
  if [ "$was_installed" != installed ]; then "${sudo[@]}" apt-get purge -y sorvane; fi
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
bash "$root/bench/catalogue.sh" --small
check_package
