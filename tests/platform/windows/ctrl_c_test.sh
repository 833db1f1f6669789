#!/bin/sh
# Ctrl+C in a console, as Wine delivers it: SIGINT to the program's process runs its console
# control handler. The program writing a listing over an earlier one deletes its hidden file and
# ends as Windows ends it (STATUS_CONTROL_C_EXIT, whose low byte 0x3A Wine gives as the status);
# the earlier listing stays as it was.
#
#   sh ctrl_c_test.sh WINE64 INTERRUPTED_WRITER_EXE WORK_FOLDER
set -eu
wine64="$1" writer="$2" work="$3"
rm -rf "$work"
mkdir -p "$work"
printf 'earlier\r\n' > "$work/catalogue.txt"
"$wine64" "$writer" "Z:$(echo "$work/catalogue.txt" | tr / '\\')" > "$work/ready" 2> "$work/err" &
child=$!
tries=0
until [ -s "$work/ready" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 300 ] || ! kill -0 "$child" 2> /dev/null; then
    kill "$child" 2> /dev/null || true
    echo "the writer did not start: $(cat "$work/err")" >&2
    exit 1
  fi
  sleep 0.1
done
[ "$(ls -A "$work" | grep -c '^\.catalogue\.txt\.sorvane-')" -eq 1 ] ||
  { kill "$child"; echo "no hidden file while the listing is written" >&2; exit 1; }
kill -INT "$child"
status=0
wait "$child" || status=$?
left="$(ls -A "$work" | grep -v '^ready$\|^err$' | tr '\n' ' ')"
if [ "$status" -ne 58 ] || [ "$left" != "catalogue.txt " ] ||
  [ "$(cat "$work/catalogue.txt")" != "$(printf 'earlier\r\n')" ]; then
  echo "status $status (58 expected), left: $left" >&2
  exit 1
fi
rm -rf "$work"
