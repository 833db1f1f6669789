#!/bin/sh
# The X display of the tests whose programs open windows under Wine, for one run of the tests:
# the environment's when it has one (a developer's own, to watch them), otherwise a virtual
# Xvfb display on a free number, as large as a laptop's screen, started before the first test
# and stopped after the last. Wine binds a prefix's desktop to the display its first program
# found, so these programs have a prefix of their own (WINEPREFIX with "-windows" added), made
# on their display. Before the display exists (CTest asks the program for its tests first) the
# program runs as it is, in the usual prefix: listing the tests opens no window.
#
# Given Wine's loader, start also makes that prefix ready on the display, as wine_session.sh
# makes the other one, so that the first two programs started at once do not both make it.
#
#   sh x_display.sh start STATE_FILE [WINE64] | stop STATE_FILE | run STATE_FILE PROGRAM [ARGS...]
set -e
state="$2"
here="$(cd "$(dirname "$0")" && pwd)"

prepare_prefix() {
  [ -n "$1" ] || return 0
  DISPLAY="$(cat "$state")" WINEPREFIX="${WINEPREFIX:-$HOME/.wine}-windows" \
    sh "$here/wine_session.sh" start "$1"
}

case "$1" in
  start)
    rm -f "$state" "$state.pid"
    if [ -n "$DISPLAY" ]; then
      echo "$DISPLAY" > "$state"
      prepare_prefix "$3"
      exit 0
    fi
    number=90
    while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; do
      number=$((number + 1))
    done
    Xvfb ":$number" -screen 0 1366x768x24 -nolisten tcp > /dev/null 2>&1 &
    echo $! > "$state.pid"
    tries=0
    while [ ! -e "/tmp/.X11-unix/X$number" ]; do
      tries=$((tries + 1))
      if [ $tries -gt 100 ]; then
        echo "x_display.sh: Xvfb did not start on :$number" >&2
        exit 1
      fi
      sleep 0.1
    done
    echo ":$number" > "$state"
    prepare_prefix "$3"
    ;;
  stop)
    if [ -f "$state.pid" ]; then
      kill "$(cat "$state.pid")" 2> /dev/null || true
    fi
    rm -f "$state" "$state.pid"
    ;;
  run)
    shift 2
    if [ -f "$state" ]; then
      DISPLAY="$(cat "$state")"
      WINEPREFIX="${WINEPREFIX:-$HOME/.wine}-windows"
      export DISPLAY WINEPREFIX
    fi
    exec "$@"
    ;;
  *)
    echo "usage: sh x_display.sh start|stop|run STATE_FILE [PROGRAM ...]" >&2
    exit 2
    ;;
esac
