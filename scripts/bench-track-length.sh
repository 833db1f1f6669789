#!/usr/bin/env bash
# Builds the optimised track-length benchmark, makes the full track corpus (a few hundred
# files) when it is missing, times the exact probe against the bare TagLib loop, then over a
# folder of 1,000 ordinary tracks, then on single 4 GiB hostile files (most of them sparse; one
# is written whole, so 4 GiB of free disk is needed for a moment).
#
#   bash scripts/bench-track-length.sh [CORPUS_FOLDER]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/bench"
corpus="${1:-$build/track-corpus}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSORVANE_BUILD_BENCH=ON \
  -DSORVANE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target sorvane_track_length_bench
if [ ! -f "$corpus/manifest.tsv" ]; then
  bash "$root/scripts/make-track-corpus.sh" "$corpus"
fi
"$build/bench/sorvane_track_length_bench" "$corpus" 9
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/bench/sorvane_track_length_bench" --thousand "$corpus" "$work" 9
"$build/bench/sorvane_track_length_bench" --hostile "$work" 4096
