#!/bin/sh
# Runs one test command on an X server of its own, so tests that move the
# pointer, press keys, take screenshots or own the clipboard never meet
# another test's windows, focus or selections. The server (on a free
# display number, below) is stopped when the command ends; anything the
# test left running on it loses its display and ends too.
# The server starts without its OpenGL extension (loading the software
# renderer is half of its start-up time and nothing here draws with it);
# OWN_DISPLAY_GLX=1 keeps it, for a test that must see the program refuse it.
# OWN_DISPLAY_WM=openbox runs that window manager on the display before the
# command starts, as a player's desktop has one (tests that need one start
# it themselves; this runs every other test under one too).
# OWN_DISPLAY_SCREEN=<width>x<height> gives the screen that size (1280x1024
# when not given), for a test that shows the program on a smaller screen
# (tests/support/sized_display.h).
# OWN_DISPLAY_STACKS_AFTER=<seconds>: a command still running after that
# long has the stacks of every thread of it and of its children written to
# standard error (with gdb, when it is there), so a test that hangs until
# CTest's time-out ends it leaves a trace of where it was.
# It never resets when its last client leaves: tests connect and disconnect
# all the time, and a program that connects while the server resets is
# turned away ("Unable to initialize GTK+").
glx="-extension GLX"
screen="${OWN_DISPLAY_SCREEN:-1280x1024}"
[ "${OWN_DISPLAY_GLX:-}" = 1 ] && glx=""
# Clients try a display's abstract socket before its file in /tmp/.X11-unix,
# and the abstract name is shared by everything on this network, while the
# lock files Xvfb picks a free number by are not (a program with a /tmp of
# its own sees none of them). So the number is one whose abstract name
# nobody holds, and the server is used only once it holds that name itself.
held() { grep -q "@/tmp/.X11-unix/X$1\$" /proc/net/unix 2>/dev/null; }
owns_name() {
  for inode in $(awk -v name="@/tmp/.X11-unix/X$2" '$8 == name { print $7 }' /proc/net/unix 2>/dev/null); do
    ls -l /proc/$1/fd 2>/dev/null | grep -q "socket:\[$inode\]" && return 0
  done
  return 1
}
number=""
candidate=$((100 + $$ % 800))
tries=0
while [ -z "$number" ] && [ $tries -lt 40 ]; do
  tries=$((tries + 1))
  candidate=$((candidate + 1))
  if held $candidate || [ -e "/tmp/.X$candidate-lock" ]; then
    continue
  fi
  ready=$(mktemp "${TMPDIR:-/tmp}/brenmoor-display.XXXXXX") || exit 70
  # No key repeats: on a busy machine a synthetic key's release can come
  # later than the repeat delay, and the server would type the key twice.
  Xvfb ":$candidate" -displayfd 3 -screen 0 ${screen}x24 $glx -nolisten tcp -noreset -ardelay 3600000 \
    3>"$ready" >/dev/null 2>&1 &
  xvfb=$!
  i=0
  while [ $i -lt 200 ]; do
    # The number is written once the server listens.
    if [ "$(wc -l < "$ready")" -ge 1 ]; then
      owns_name $xvfb $candidate && number=$candidate
      break
    fi
    kill -0 $xvfb 2>/dev/null || break
    sleep 0.05
    i=$((i + 1))
  done
  rm -f "$ready"
  if [ -z "$number" ]; then
    kill $xvfb 2>/dev/null
    wait $xvfb 2>/dev/null
  fi
done
if [ -z "$number" ]; then
  echo "own_display.sh: Xvfb did not start" >&2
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
# Runs the rest of the line after $1 seconds, in the background ($! is it);
# killing that first calls it off. The timer holds none of the outputs and
# goes with it: CTest waits for every holder of the test's output.
later() {
  seconds=$1
  shift
  (
    timer=""
    trap '[ -n "$timer" ] && kill $timer 2>/dev/null; exit 0' TERM
    sleep "$seconds" </dev/null >/dev/null 2>&1 &
    timer=$!
    wait $timer
    "$@"
  ) &
}
# The processes that have the file $1 open.
holders() {
  find /proc/[0-9]*/fd -lname "$1" 2>/dev/null | cut -d/ -f3 | sort -u
}
command_line() { tr '\0' ' ' 2>/dev/null < /proc/$1/cmdline; }
stacks() {
  echo "own_display.sh: $2: $(command_line $1)" >&2
  gdb -p $1 -batch -nx -ex "thread apply all bt" </dev/null 2>&1 | grep -E "^(Thread|#)" >&2
}
# Says where the test stands after OWN_DISPLAY_STACKS_AFTER seconds.
report_stall() {
  after="still running after ${OWN_DISPLAY_STACKS_AFTER} s"
  if kill -0 $command 2>/dev/null; then
    for pid in $command $(pgrep -P $command); do stacks $pid "$after"; done
    return
  fi
  echo "own_display.sh: the command ended; its display is $after" >&2
  kill -0 $xvfb 2>/dev/null && stacks $xvfb "$after"
  for pid in $(holders "$output"); do
    echo "own_display.sh: holds the test's output: $pid $(command_line $pid)" >&2
  done
}
# The test's output reaches this script's through a relay of its own: CTest
# waits for every holder of a test's output, and something the test started
# may hold it long after the test (this ends the relay instead).
folder=$(mktemp -d "${TMPDIR:-/tmp}/brenmoor-output.XXXXXX") && mkfifo "$folder/output" || {
  echo "own_display.sh: no folder for the test's output" >&2
  kill $xvfb
  exit 70
}
output="$folder/output"
cat "$output" &
relay=$!
DISPLAY=":$number" "$@" >"$output" 2>&1 &
command=$!
watcher=""
if [ -n "${OWN_DISPLAY_STACKS_AFTER:-}" ] && command -v gdb >/dev/null 2>&1; then
  later "$OWN_DISPLAY_STACKS_AFTER" report_stall
  watcher=$!
fi
wait $command
status=$?
[ -n "$wm" ] && kill $wm 2>/dev/null
# The server is given ten seconds to end, then made to.
kill $xvfb 2>/dev/null
later 10 kill -KILL $xvfb </dev/null >/dev/null 2>&1
deadline=$!
wait $xvfb 2>/dev/null
kill $deadline 2>/dev/null
# The relay ends once no one holds the test's output; two seconds on, what
# still holds it (something the test started and left running) is named and
# ended.
later 2 kill $relay </dev/null >/dev/null 2>&1
deadline=$!
if ! wait $relay 2>/dev/null; then
  for pid in $(holders "$output"); do
    echo "own_display.sh: the test's output was still held by: $pid $(command_line $pid)" >&2
    kill -KILL $pid 2>/dev/null
  done
fi
kill $deadline 2>/dev/null
rm -rf "$folder"
[ -n "$watcher" ] && kill $watcher 2>/dev/null
exit $status
