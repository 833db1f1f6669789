#!/bin/sh
# The set-up of the Windows tests under Wine: one Wine server for the whole run, and the prefix
# made, before any test. Started afresh for each test program, a server costs about a second a
# test, and a program that connects while the last one's server is leaving is refused. wineboot
# starts Wine's own background programs here, with their output elsewhere: started by a test
# program, they would keep its output open and CTest would wait for them.
#
# A server that already serves the prefix is kept, never stopped: stopping a Wine server ends
# every program it serves at once, without a word to them (they end with status 0 or 1, no
# message, their files unwritten), so another run of the tests or a script working in the
# build's prefix would lose the programs it has running, and its next program would wait some
# 20 s for a new server and Wine's background programs. The session's server leaves by itself a
# minute after the last program of every run that used it.
#
#   sh wine_session.sh start WINE64
set -e
prefix="${WINEPREFIX:-$HOME/.wine}"
case "$1" in
  start)
    mkdir -p "$prefix"
    # Refused, and harmless, while a server already serves the prefix.
    WINEPREFIX="$prefix" wineserver -p60 > /dev/null 2>&1 || true
    WINEPREFIX="$prefix" "$2" wineboot --init > /dev/null 2>&1
    # The windows' tests run on a virtual display without a window manager, where Wine waits
    # about a second for one at every window it hides or shows: Wine handles the windows itself
    # instead (88 s for the windows' suite otherwise, 3.5 s so).
    WINEPREFIX="$prefix" "$2" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f \
      > /dev/null 2>&1
    ;;
  *)
    echo "usage: sh wine_session.sh start WINE64" >&2
    exit 2
    ;;
esac
