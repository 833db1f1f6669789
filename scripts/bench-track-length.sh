#!/usr/bin/env bash
# Builds the optimised track-length benchmark, makes the full track corpus (a few hundred
# files) when it is missing, and times the exact probe against the bare TagLib loop.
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
