#!/usr/bin/env bash
# Builds the release configuration with the benchmarks, makes the corpus in a temporary folder
# (empty files with varied names, and WAV, MP3 and WMA tracks of known lengths), runs every
# listing scenario against its references and prints the table. Nothing is asserted on time.
#
#   bash bench/run.sh [--small] [--rounds N]
#
# --small is the quick run that CI makes so that the benchmark keeps working: a few hundred
# files and the tests' small track corpus; its figures mean little.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
small=()
rounds=()
while [ $# -gt 0 ]; do
  case "$1" in
    --small) small=(--small) ;;
    --rounds) rounds=(--rounds "$2"); shift ;;
    *) echo "usage: bench/run.sh [--small] [--rounds N]" >&2; exit 2 ;;
  esac
  shift
done

# exiftool is a reference only: without it that column is left out.
if ! command -v exiftool >/dev/null; then
  echo "bench: exiftool is missing (Debian package libimage-exiftool-perl); its column is left out" >&2
fi

cd "$root"
cmake --preset release -DSORVANE_BUILD_BENCH=ON -DSORVANE_BUILD_TESTS=OFF >/dev/null
cmake --build --preset release -j "$(nproc)" --target sorvane_listing_bench \
  sorvane_listing_runner sorvane_bare_readdir sorvane_bare_readdir_stat sorvane_bare_taglib

work="$(mktemp -d "${TMPDIR:-/tmp}/sorvane-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
echo "Making the tracks ..."
bash "$root/scripts/make-track-corpus.sh" "${small[@]}" "$work/tracks" >/dev/null 2>&1
"$root/build/release/bench/sorvane_listing_bench" "${small[@]}" "${rounds[@]}" \
  --work "$work/files" --tracks "$work/tracks" 2> >(grep -v XDG_RUNTIME_DIR >&2)
