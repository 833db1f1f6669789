#!/usr/bin/env bash
# Opens a CSV listing of sorvane-liste in LibreOffice Calc without a window and checks every
# cell, twice: with the settings Calc ships for a .csv (fields split on ",", ";" and Tab, double
# quotes, the encoding told by the byte order mark, formulas not computed), and with formulas
# computed, spaces trimmed and special numbers detected, the boxes a user may tick. Each time:
# each value in its own column, names holding separators, quotes, formula signs and control
# characters whole, sizes and durations as numbers, dates as their text, empty values empty,
# and no cell a formula. Installs LibreOffice Calc (package group "libreoffice") when soffice is
# missing.
#
#   bash scripts/check-csv-in-libreoffice.sh [SORVANE_LISTE]
#
# SORVANE_LISTE defaults to the dev build's program, built when missing. Prints the cells and
# "LibreOffice: every cell as expected", or what differs, with status 1.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
program="${1:-$root/build/dev/src/app/sorvane-liste}"
if [ ! -x "$program" ]; then
  (cd "$root" && cmake --preset dev >/dev/null && cmake --build --preset dev --target sorvane-liste)
fi
command -v soffice >/dev/null || bash "$root/scripts/install-deps.sh" libreoffice

work="$(mktemp -d "${TMPDIR:-/tmp}/sorvane-csv.XXXXXX")"
trap 'rm -rf "$work"' EXIT
export TZ=Europe/Paris
music="$work/Musique"
mkdir -p "$music/Jazz; live" "$music/Été"

# A WAV track of 2.5 s: 8-bit mono at 8,000 Hz, 20,000 frames of silence.
wav() {
  printf 'RIFF\x44\x4e\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00'
  printf '\x40\x1f\x00\x00\x40\x1f\x00\x00\x01\x00\x08\x00data\x20\x4e\x00\x00'
  head -c 20000 /dev/zero | tr '\0' '\200'
}
wav >"$music/Jazz; live/01 \"So What\".wav"
printf '12345' >"$music/Été/à la plage.txt"
printf 'x' >"$music/=1+2.txt"
printf 'ab' >"$music/-intro.txt"
printf 'abc' >"$music/+33 6 12.txt"
printf 'abcd' >"$music/@maison.txt"
printf '' >"$music/Hôtel, « chambre ».txt"
printf '' >"$music/x,=1+1.txt"
printf '' >"$music/q,=HYPERLINK(CHAR(104)).txt"
printf '' >"$music/  =1+1.txt"
printf '' >"$music/$(printf 'tab\t=1+1.txt')"
printf '' >"$music/$(printf 'csi\302\23331m.txt')"
touch -d '2024-03-07 13:05:09' "$music"/* "$music"/*/*
touch -d '2022-06-01 08:30:00' "$music/Jazz; live" "$music/Été"

"$program" --csv --recursif --taille --date --duree --sortie "$work/musique.csv" "$music"

# Opens the listing with Calc's CSV import OPTIONS (its filter options: separators, quote,
# encoding, first row, column types, language, quoted fields as text, special numbers, -, -,
# trim spaces, -, compute formulas) into $work/musique.fods. Calc's own profile is in the work
# folder, so that the user's is neither used nor changed.
open_in_calc() {
  rm -f "$work/musique.fods"
  (cd "$work" && HOME="$work" soffice --headless -env:UserInstallation="file://$work/profile" \
    --infilter="CSV:$1" --convert-to fods --outdir "$work" musique.csv >/dev/null 2>&1)
}

# The cells of each row of the flat ODS file, as "s:text" for a text cell, "f:value" for a
# number and nothing for an empty cell, joined by "|".
cells() {
  awk '
    function decoded(text) {
      gsub(/&apos;/, "\047", text); gsub(/&quot;/, "\"", text); gsub(/&lt;/, "<", text)
      gsub(/&gt;/, ">", text); gsub(/&amp;/, "\\&", text)
      return text
    }
    function add(cell) { row = (count++ ? row "|" : "") cell }
    /<table:table-row/ { row = ""; count = 0; pending = "" }
    /<table:table-cell/ {
      repeat = 1
      if (match($0, /number-columns-repeated="[0-9]+"/)) {
        repeat = substr($0, RSTART + 25, RLENGTH - 26)
      }
      if ($0 ~ /office:value-type="float"/) {
        match($0, /office:value="[^"]*"/)
        add("f:" substr($0, RSTART + 14, RLENGTH - 15))
      } else if ($0 ~ /office:value-type="string"/) {
        pending = "s:"
      } else {
        for (i = 0; i < repeat; i++) add("")
      }
    }
    /<text:p>/ && pending != "" {
      text = $0; sub(/.*<text:p>/, "", text); sub(/<\/text:p>.*/, "", text)
      # A run of spaces after the first is written <text:s/> or <text:s text:c="N"/>.
      while (match(text, /<text:s text:c="[0-9]+"\/>/)) {
        n = substr(text, RSTART + 15, RLENGTH - 18); spaces = ""
        for (i = 0; i < n; i++) spaces = spaces " "
        text = substr(text, 1, RSTART - 1) spaces substr(text, RSTART + RLENGTH)
      }
      gsub(/<text:s\/>/, " ", text)
      add(pending decoded(text)); pending = ""
    }
    /<\/table:table-row>/ { if (row ~ /[^|]/) print row }
  ' "$work/musique.fods"
}

expected="$(cat <<EOF
s:dossier|s:nom|s:type|s:taille|s:date|s:duree_ms
s:$music|s:'  =1+1.txt|s:fichier|f:0|s:2024-03-07T13:05:09+01:00|
s:$music|s:'+33 6 12.txt|s:fichier|f:3|s:2024-03-07T13:05:09+01:00|
s:$music|s:'-intro.txt|s:fichier|f:2|s:2024-03-07T13:05:09+01:00|
s:$music|s:'=1+2.txt|s:fichier|f:1|s:2024-03-07T13:05:09+01:00|
s:$music|s:'@maison.txt|s:fichier|f:4|s:2024-03-07T13:05:09+01:00|
s:$music|s:csi?31m.txt|s:fichier|f:0|s:2024-03-07T13:05:09+01:00|
s:$music|s:Hôtel, « chambre ».txt|s:fichier|f:0|s:2024-03-07T13:05:09+01:00|
s:$music|s:Jazz; live|s:dossier||s:2022-06-01T08:30:00+02:00|
s:$music|s:q,=HYPERLINK(CHAR(104)).txt|s:fichier|f:0|s:2024-03-07T13:05:09+01:00|
s:$music|s:tab?=1+1.txt|s:fichier|f:0|s:2024-03-07T13:05:09+01:00|
s:$music|s:x,=1+1.txt|s:fichier|f:0|s:2024-03-07T13:05:09+01:00|
s:$music|s:Été|s:dossier||s:2022-06-01T08:30:00+02:00|
s:$music/Jazz; live|s:01 "So What".wav|s:fichier|f:20044|s:2024-03-07T13:05:09+01:00|f:2500
s:$music/Été|s:à la plage.txt|s:fichier|f:5|s:2024-03-07T13:05:09+01:00|
EOF
)"
status=0
# Every box is given: a filter string that stops short of the last one computes formulas.
for settings in "as shipped:44/59/9,34,76,1,,0,false,false,,,false,,false" \
                "computing formulas:44/59/9,34,76,1,,0,false,true,,,true,,true"; do
  echo "== Calc's import ${settings%%:*} (${settings#*:})"
  open_in_calc "${settings#*:}"
  actual="$(cells)"
  printf '%s\n' "$actual"
  if [ "$actual" != "$expected" ]; then
    echo "LibreOffice: the cells differ from the expected ones:" >&2
    diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") >&2 || true
    status=1
  fi
  if grep -q 'table:formula=' "$work/musique.fods"; then
    echo "LibreOffice: a cell is a formula:" >&2
    grep -o 'table:formula="[^"]*"' "$work/musique.fods" >&2
    status=1
  fi
done
[ "$status" -eq 0 ] || exit 1
echo "LibreOffice: every cell as expected ($(soffice --version | head -n 1))"
