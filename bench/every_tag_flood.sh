#!/bin/bash
# Every tag the program knows, repeated 100,000 times by the loopback test
# game server (the whole-program test EveryTagFlood, run here for its
# figures): for each tag the seconds a typed line took, the seconds to read
# the flood and to be done after it, and the share of a core the program
# used once done and while an effect played, beside the figures the
# program aims at. The test holds each tag's seconds against a reference
# flood taken just before it and counts ticks and frames, which a busy
# machine cannot break; the absolute figures are measured and reported
# here, never asserted: run it on a quiet machine and note `uptime`.
#
#   bench/every_tag_flood.sh                          # every slice of build/
#   EVERY_TAG_FLOOD_ONLY="tag login,tag dirs" bench/every_tag_flood.sh
#   BUILD=build-asan bench/every_tag_flood.sh
#
# Needs a build with the tests (build/tests/test_e2e_gui), Xvfb and openbox.
# Targets: a typed line within LINE_TARGET seconds (1), the flood read within
# READ_TARGET (2), done within DONE_TARGET after it (2), idle and while an
# effect plays under CPU_TARGET percent of a core (2).
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-build}
TEST=$ROOT/$BUILD/tests/test_e2e_gui
LINE_TARGET=${LINE_TARGET:-1}
READ_TARGET=${READ_TARGET:-2}
DONE_TARGET=${DONE_TARGET:-2}
CPU_TARGET=${CPU_TARGET:-2}
[ -x "$TEST" ] || { echo "no test program at $TEST (build with -DBRENMOOR_TESTS=ON)" >&2; exit 2; }
out=$(mktemp /tmp/brenmoor-every-tag.XXXXXX)
trap 'rm -f "$out"' EXIT
echo "== $(uptime)"
OWN_DISPLAY_WM=openbox "$ROOT/tests/support/own_display.sh" "$TEST" --gtest_filter='Slices/EveryTagFlood.*' \
  >"$out" 2>&1
status=$?
grep -E '^idle before the floods' "$out"
# One line a tag, as the test prints it:
#   tag login  line 0.31 s (reference 0.20), read in 1.20 s and done 0.05 s after (reference 0.40), ...
#   ... CPU 0.3 % (while the effect played 9.0 ticks/s 8.0 frames/s, CPU 1.1 %) how
awk -v line_t="$LINE_TARGET" -v read_t="$READ_TARGET" -v done_t="$DONE_TARGET" -v cpu_t="$CPU_TARGET" '
  / line [0-9.]+ s \(reference / {
    what = $1 " " $2
    line = read = done = cpu = play = ""
    for (i = 3; i <= NF; i++) {
      if ($i == "line" && line == "") line = $(i + 1)
      if ($i == "read" && $(i + 1) == "in") read = $(i + 2)
      if ($i == "done" && done == "") done = $(i + 1)
      if ($i == "CPU" && cpu == "") cpu = $(i + 1)
      else if ($i == "CPU") play = $(i + 1)
    }
    sub(/\)?,?$/, "", play)
    over = ""
    if (line + 0 > line_t) over = over " line"
    if (read + 0 > read_t) over = over " read"
    if (done + 0 > done_t) over = over " done"
    if (cpu + 0 >= cpu_t) over = over " idle-cpu"
    if (play != "" && play + 0 >= cpu_t) over = over " playing-cpu"
    printf "%-22s line %5s s  read %6s s  done after %6s s  idle CPU %5s %%  playing CPU %5s %%  %s\n",
      what, line, read, done, cpu, (play == "" ? "-" : play), (over == "" ? "within targets" : "over:" over)
  }' "$out"
echo "== the test program ended with status $status (its own bounds: see its output with VERBOSE=1)"
[ "${VERBOSE:-0}" = 1 ] && cat "$out"
exit 0
