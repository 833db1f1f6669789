#!/usr/bin/env bash
# Runs sorvane-liste.exe under Wine again and again over the golden listings' kinds of run, to
# catch a failure that comes once in a thousand runs: every run must end with status 0 and its
# whole output, or with a status and a message. A run that does not is kept with its standard
# error and Wine's own error messages, in the work folder.
# Not part of the tests: it takes some twenty minutes for 3,000 runs.
#
#   bash scripts/soak-windows-cli.sh SORVANE_LISTE_EXE WORK_FOLDER [RUNS]
set -uo pipefail
# The masks reach the program as they are, never expanded here.
set -f
program="$1" work="$2" runs="${3:-3000}"
wine="${WINE64:-/usr/lib/wine/wine64}"
export WINEPREFIX="${WINEPREFIX:-$HOME/.wine}" WINEDEBUG="${WINEDEBUG:--all,err+all}"
rm -rf "$work"
mkdir -p "$work/folder/Sous-dossier A/Plus bas" "$work/folder/Sous-dossier B" "$work/failures"
for sub in "" "/Sous-dossier A" "/Sous-dossier A/Plus bas" "/Sous-dossier B"; do
  printf 'alpha\n' > "$work/folder$sub/Alpha.txt"
  printf 'bêta, à lire\n' > "$work/folder$sub/beta é.txt"
  : > "$work/folder$sub/empty.dat"
  printf 'no MPEG audio\n' > "$work/folder$sub/corrupt.mp3"
  printf 'secret' > "$work/folder$sub/.hidden"
done
windows_folder="Z:$(echo "$work/folder" | tr / '\\')"
windows_file="Z:$(echo "$work/listing.htm" | tr / '\\')"
variants=(
  "--html --sous-dossiers --masque * --sortie $windows_file"
  "--html --sous-dossiers --masque * --sortie -"
  "--texte --taille --date --sous-dossiers --masque *.* --sortie $windows_file"
  "--csv --recursif --duree --sortie $windows_file"
  "--json --recursif --sortie -"
  "--liste --taille --sous-dossiers"
)
failures=0
started=$(date +%s)
for ((run = 1; run <= runs; run++)); do
  variant="${variants[$((run % ${#variants[@]}))]}"
  rm -f "$work/listing.htm"
  # The variant's words are split at spaces; the folder is one word of its own.
  # shellcheck disable=SC2086
  "$wine" "$program" $variant "$windows_folder" \
    > "$work/out" 2> "$work/err"
  status=$?
  bad=""
  if [ "$status" -ne 0 ]; then
    bad="status $status"
    grep -q 'sorvane-liste: ' "$work/err" || bad="$bad without a message"
  elif [[ "$variant" == *"$windows_file"* ]] && [ ! -s "$work/listing.htm" ]; then
    bad="no listing file"
  elif [[ "$variant" != *"$windows_file"* ]] && [ ! -s "$work/out" ]; then
    bad="no output"
  fi
  if [ -n "$bad" ]; then
    failures=$((failures + 1))
    kept="$work/failures/run-$run"
    mkdir -p "$kept"
    cp "$work/out" "$work/err" "$kept/"
    echo "$variant" > "$kept/arguments"
    echo "run $run: $bad ($variant)" | tee -a "$work/failures/summary"
  fi
  if ((run % 250 == 0)); then
    echo "$run runs, $failures failed, $(($(date +%s) - started)) s"
  fi
done
echo "$runs runs, $failures failed"
