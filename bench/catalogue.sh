#!/usr/bin/env bash
# The catalogue's benchmark: the page made from collections of 10,000, 100,000 and 1,000,000
# files against the --recursif --csv listing of the same collection in the same run, then the
# page opened in Debian's headless Chromium. It prints the table; nothing is asserted on time.
#
#   bash bench/catalogue.sh [--small] [--work FOLDER] [SIZE...]
#
# --small is CI's quick run, on 2,000 files, so that the benchmark keeps working. The
# collections are made once in the work folder and kept there (a million sparse files: put the
# folder on a tmpfs such as /dev/shm to make them in minutes rather than in half an hour).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sizes=()
work=""
while [ $# -gt 0 ]; do
  case "$1" in
    --small) sizes=(2000) ;;
    --work) work="$2"; shift ;;
    *) sizes+=("$1") ;;
  esac
  shift
done
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000 1000000)
cleanup=""
if [ -z "$work" ]; then
  work="$(mktemp -d "${TMPDIR:-/tmp}/sorvane-catalogue-bench.XXXXXX")"
  cleanup="$work"
fi
trap '[ -z "$cleanup" ] || rm -rf "$cleanup"' EXIT

cd "$root"
cmake --preset release -DSORVANE_BUILD_BENCH=ON -DSORVANE_BUILD_TESTS=OFF >/dev/null
cmake --build --preset release -j "$(nproc)" --target sorvane-liste
python3 "$root/bench/catalogue_bench.py" "$root/build/release/src/app/sorvane-liste" "$work" \
  "${sizes[@]}"
