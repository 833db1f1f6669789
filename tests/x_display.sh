#!/bin/sh
# Runs a program that opens windows: on the X display of the environment when there is one
# (a developer's own, to watch the tests), otherwise on a virtual display of its own that
# xvfb-run starts on a free number and stops afterwards, as large as a laptop's screen.
#
#   sh x_display.sh PROGRAM [ARGUMENTS...]
if [ -n "$DISPLAY" ]; then
  exec "$@"
fi
exec xvfb-run --auto-servernum --server-args="-screen 0 1366x768x24" "$@"
