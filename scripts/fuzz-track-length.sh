#!/usr/bin/env bash
# Runs each track-length fuzz target for a while, seeded from the test corpus when there is one.
#
#   bash scripts/fuzz-track-length.sh BUILD_FOLDER [SECONDS_PER_TARGET] [SEED_CORPUS]
#
# BUILD_FOLDER is a build configured with CXX=clang++ and -DSORVANE_FUZZ=ON (see
# fuzz/CMakeLists.txt). Crashes, sanitizer reports and any input that takes more than a second
# (-timeout=1: a slow path is a finding too) stop a target's run with its input kept in
# BUILD_FOLDER/fuzz-findings. The "huge" target reads each input as the start of a 4 GiB file
# of zeros. Set FUZZ_TARGETS to run only some of the targets.
set -euo pipefail
build="$(cd "${1:?usage: fuzz-track-length.sh BUILD_FOLDER [SECONDS] [SEEDS]}" && pwd)"
seconds="${2:-150}"
seeds="${3:-}"
cmake --build "$build" --target sorvane_fuzzers -j2
findings="$build/fuzz-findings"
mkdir -p "$findings"
for format in ${FUZZ_TARGETS:-mp3 wav asf flac ogg mp4 adts aiff avi matroska track huge}; do
  corpus="$build/fuzz-corpus/$format"
  mkdir -p "$corpus"
  if [ -n "$seeds" ]; then
    case "$format" in
      mp3) pattern='*.mp3' ;;
      wav) pattern='*.wav' ;;
      asf) pattern='*.wma' ;;
      flac) pattern='*.flac' ;;
      ogg) pattern='*.o[gp][gau]*' ;;
      mp4) pattern='*.m[4op][4abv]*' ;;
      adts) pattern='*.aac' ;;
      aiff) pattern='*.aif*' ;;
      avi) pattern='*.avi' ;;
      matroska) pattern='*.[mw][ke][avb]*' ;;
      *) pattern='*' ;;
    esac
    # Small seeds only: the fuzzer mutates the first bytes it is given.
    find "$seeds" -name "$pattern" -size -200k -exec cp -n {} "$corpus/" \;
  fi
  echo "fuzzing $format for $seconds s"
  "$build/fuzz/sorvane_fuzz_${format}_length" -max_total_time="$seconds" -timeout=1 \
    -rss_limit_mb=2048 -max_len=65536 -artifact_prefix="$findings/$format-" -print_final_stats=1 \
    "$corpus" 2>&1 | tail -12
done
