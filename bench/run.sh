#!/usr/bin/env bash
# Builds the release configuration with the benchmarks, makes the corpus in a temporary folder
# (empty files with varied names, and WAV, MP3 and WMA tracks of known lengths), runs every
# listing scenario against its references and prints the table. Nothing is asserted on time.
#
#   bash bench/run.sh [--small] [--rounds N]
#
# --small is the quick run that CI makes so that the benchmark keeps working: a few hundred
# files and the tests' small track corpus; its figures mean little. The scenarios on a slow
# share mount a FUSE file system of the benchmark's own; where /dev/fuse cannot be used they
# are skipped with a message. The benchmark fails when a listing made with reads in flight
# differs by one byte from the one made a read at a time.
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
targets=(sorvane_listing_bench sorvane_listing_runner sorvane_bare_readdir
         sorvane_bare_readdir_stat sorvane_bare_taglib sorvane_bare_probe)
# The slow share needs libfuse3 (package group "bench"); without it its scenarios are skipped.
if pkg-config --exists fuse3; then targets+=(sorvane_slow_fs); fi
cmake --build --preset release -j "$(nproc)" --target "${targets[@]}"

work="$(mktemp -d "${TMPDIR:-/tmp}/sorvane-bench.XXXXXX")"
# The benchmark unmounts its share itself; this is for a run cut short. Under errexit a failing
# command in the trap would become the script's status, hence the "|| true".
trap 'fusermount3 -u "$work/files/share-mount" 2>/dev/null || true; rm -rf "$work"' EXIT
echo "Making the tracks ..."
bash "$root/scripts/make-track-corpus.sh" "${small[@]}" "$work/tracks" >/dev/null 2>&1
"$root/build/release/bench/sorvane_listing_bench" "${small[@]}" "${rounds[@]}" \
  --work "$work/files" --tracks "$work/tracks" 2> >(grep -v XDG_RUNTIME_DIR >&2)
