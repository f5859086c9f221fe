#!/bin/sh
# Runs a window test on the current X display, or on a private Xvfb when there is none.
if [ -n "${DISPLAY:-}" ]; then
    exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1024x768x24" "$@"
