#!/bin/sh
# The set-up of the Windows tests under Wine: one Wine server for the whole run, and the prefix
# made, before any test. Started afresh for each test program, a server costs about a second a
# test, and a program that connects while the last one's server is leaving is refused. wineboot
# starts Wine's own background programs here, with their output elsewhere: started by a test
# program, they would keep its output open and CTest would wait for them. The server leaves by
# itself a minute after the last program, or when the run's clean-up stops it.
#
#   sh wine_session.sh start WINE64 | sh wine_session.sh stop
set -e
prefix="${WINEPREFIX:-$HOME/.wine}"
case "$1" in
  start)
    mkdir -p "$prefix"
    WINEPREFIX="$prefix" wineserver -k > /dev/null 2>&1 || true
    WINEPREFIX="$prefix" wineserver -p60 > /dev/null 2>&1
    WINEPREFIX="$prefix" "$2" wineboot --init > /dev/null 2>&1
    ;;
  stop)
    WINEPREFIX="$prefix" wineserver -k > /dev/null 2>&1 || true
    ;;
esac
