#!/bin/sh
# Under Wine a folder holds what Linux holds: a FIFO whose name looks like a track gets no
# playing time, is never opened (a read from it would wait for a writer), and the run lists it
# with the others and succeeds.
#
#   sh fifo_duration_test.sh WINE64 SORVANE_LISTE_EXE WORK_FOLDER
set -eu
wine64="$1" program="$2" work="$3"
rm -rf "$work"
mkdir -p "$work/folder"
mkfifo "$work/folder/tube.mp3"
printf 'no audio\n' > "$work/folder/notes.txt"
status=0
"$wine64" "$program" --liste --duree "Z:$work/folder" > "$work/out" 2> "$work/err" || status=$?
# The FIFO's line, with no time after its name, and no error.
if [ "$status" -ne 0 ] || ! tr -d '\r' < "$work/out" | grep -qx 'tube.mp3 ' ||
  grep -q 'sorvane-liste:' "$work/err"; then
  echo "status $status, output:" >&2
  cat "$work/out" "$work/err" >&2
  exit 1
fi
rm -rf "$work"
