#!/bin/sh
# The window program's command line as a script or a terminal uses it: --help and --version
# answer on the standard output and end with status 0, without a screen; two folders and an
# unknown option end with status 2 and the reason on the standard error, and no window opens.
# Under Wine the outputs are files, as a redirection in cmd.exe gives them.
#
#   sh window_command_line_test.sh WORK_FOLDER VERSION PROGRAM [EMULATOR]
set -eu
work="$1" version="$2" program="$3" emulator="${4:-}"
rm -rf "$work"
mkdir -p "$work"
failures=0

# Runs the program on the words given, without a display: a window that opened would fail to
# find one and end with another status than the one expected.
check() {
  expected_status="$1" stream="$2" expected_text="$3"
  shift 3
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb ${emulator:+"$emulator"} "$program" "$@" \
    > "$work/out" 2> "$work/err" < /dev/null || status=$?
  tr -d '\r' < "$work/$stream" > "$work/shown"
  if [ "$status" -ne "$expected_status" ] || ! grep -qF -- "$expected_text" "$work/shown"; then
    echo "sorvane $*: status $status (expected $expected_status), $stream without «$expected_text»:" >&2
    cat "$work/out" "$work/err" >&2
    failures=$((failures + 1))
  fi
}

check 0 out "Usage : sorvane [options] [DOSSIER]" --help
check 0 out "sorvane $version" -V
check 2 err "sorvane: un seul DOSSIER à la fois, « deux » est de trop" un deux
check 2 err "sorvane: option inconnue : --aide" --aide
check 2 err "Usage : sorvane [options] [DOSSIER]" --aide
[ "$failures" -eq 0 ] && rm -rf "$work"
exit "$failures"
