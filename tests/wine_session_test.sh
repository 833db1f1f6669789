#!/bin/sh
# A second start of the Wine session (another run of the tests, a script working in the build's
# prefix) while a program runs in the first: the program must end as it would have, with its
# whole output and its status, not be ended without a word.
#
#   sh wine_session_test.sh WINE64 WINE_SESSION_SCRIPT SORVANE_LISTE_EXE WORK_FOLDER
set -e
wine64="$1" session="$2" program="$3" work="$4"
rm -rf "$work"
mkdir -p "$work/many"
i=0
while [ "$i" -lt 2000 ]; do
  : > "$work/many/f$i.txt"
  i=$((i + 1))
done
"$wine64" "$program" --liste --taille --date "Z:$work/many" > "$work/out" 2> "$work/err" &
running=$!
sh "$session" start "$wine64"
status=0
wait "$running" || status=$?
lines=$(wc -l < "$work/out")
if [ "$status" -ne 0 ] || [ "$lines" -ne 2001 ]; then
  echo "the program ended with status $status after $lines lines of 2001: $(cat "$work/err")" >&2
  exit 1
fi
rm -rf "$work"
