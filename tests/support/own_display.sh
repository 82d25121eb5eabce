#!/bin/sh
# Runs one test command on an X server of its own, so tests that move the
# pointer, press keys, take screenshots or own the clipboard never meet
# another test's windows, focus or selections. Xvfb picks a free display
# number itself (-displayfd) and is stopped when the command ends; anything
# the test left running on it loses its display and ends too.
# The server starts without its OpenGL extension (loading the software
# renderer is half of its start-up time and nothing here draws with it);
# OWN_DISPLAY_GLX=1 keeps it, for a test that must see the program refuse it.
# OWN_DISPLAY_WM=openbox runs that window manager on the display before the
# command starts, as a player's desktop has one (tests that need one start
# it themselves; this runs every other test under one too).
glx="-extension GLX"
[ "${OWN_DISPLAY_GLX:-}" = 1 ] && glx=""
ready=$(mktemp "${TMPDIR:-/tmp}/brenmoor-display.XXXXXX") || exit 70
Xvfb -displayfd 3 -screen 0 1280x1024x24 $glx -nolisten tcp 3>"$ready" >/dev/null 2>&1 &
xvfb=$!
number=""
i=0
while [ $i -lt 200 ]; do
  # The number is complete once its line has ended.
  if [ "$(wc -l < "$ready")" -ge 1 ]; then
    number=$(tr -dc 0-9 < "$ready")
    break
  fi
  kill -0 $xvfb 2>/dev/null || break
  sleep 0.05
  i=$((i + 1))
done
rm -f "$ready"
if [ -z "$number" ]; then
  echo "own_display.sh: Xvfb did not start" >&2
  kill $xvfb 2>/dev/null
  exit 70
fi
wm=""
if [ "${OWN_DISPLAY_WM:-}" = openbox ]; then
  DISPLAY=":$number" openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  # Managing once the root window names its manager.
  i=0
  while [ $i -lt 200 ] && ! DISPLAY=":$number" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window; do
    sleep 0.05
    i=$((i + 1))
  done
fi
DISPLAY=":$number" "$@"
status=$?
[ -n "$wm" ] && kill $wm 2>/dev/null
kill $xvfb 2>/dev/null
wait $xvfb 2>/dev/null
exit $status
