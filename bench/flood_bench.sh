#!/bin/bash
# The whole program under a flood: 100,000 coloured lines from a loopback
# game server, measured beside TinTin++ with the shared flood benchmark
# (corpus, servers, sampler and summary come from there, so the figures
# compare with every other run of it). Runs by hand, never from the tests.
#
#   bench/flood_bench.sh                 # tintin + build/brenmoor, 3 runs each, interleaved
#   BASE_BIN=/path/to/older/brenmoor bench/flood_bench.sh
#                                        # also the older program, interleaved, for a before/after table
#
# Env: FLOOD_BENCH_DIR (the shared flood benchmark; found beside the
# checkout when unset), BRENMOOR_BIN (default build/brenmoor), BASE_BIN,
# REPEAT (3), FLOOD_DIR (/tmp/flood-bench), and the knobs of the shared
# scripts (TOL, FLAT, DELAY, RUN_TIMEOUT, CHUNK, WIN_W, WIN_H).
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${FLOOD_BENCH_DIR:-}" ]; then
  for d in "$ROOT/../shared/flood-bench" "$ROOT/../../shared/flood-bench"; do
    [ -x "$d/bench.sh" ] && FLOOD_BENCH_DIR=$(cd "$d" && pwd) && break
  done
fi
[ -n "${FLOOD_BENCH_DIR:-}" ] && [ -x "$FLOOD_BENCH_DIR/run_brenmoor.sh" ] ||
  { echo "flood benchmark not found: set FLOOD_BENCH_DIR" >&2; exit 2; }
PY=${PY:-/usr/bin/python3}
REPEAT=${REPEAT:-3}
NLINES=${FLOOD_LINES:-100000}
SEED=${SEED:-20261214}
NEW_BIN=${BRENMOOR_BIN:-$ROOT/build/brenmoor}
BASE_BIN=${BASE_BIN:-}
export FLOOD_DIR=${FLOOD_DIR:-/tmp/flood-bench}
export CORPUS=${CORPUS:-$FLOOD_DIR/corpus/flood-$((NLINES / 1000))k-s$SEED.txt}
export RESULTS=${RESULTS:-$FLOOD_DIR/runs.jsonl}
# tesseract (the end-marker check) would take every core it can get.
export OMP_THREAD_LIMIT=${OMP_THREAD_LIMIT:-1}
ID=${BENCH_ID:-$(date +%Y%m%dT%H%M%S)}
[ -x "$NEW_BIN" ] || { echo "no program at $NEW_BIN" >&2; exit 2; }

mkdir -p "$(dirname "$CORPUS")"
[ -f "$CORPUS" ] || "$PY" "$FLOOD_BENCH_DIR/make_corpus.py" -n "$NLINES" --seed "$SEED" -o "$CORPUS"

for i in $(seq "$REPEAT"); do
  echo "=== run $i/$REPEAT (bench $ID)" >&2
  BENCH_ID=$ID "$FLOOD_BENCH_DIR/run_tintin.sh" > /dev/null
  sleep 1
  BENCH_ID=$ID BRENMOOR_BIN=$NEW_BIN "$FLOOD_BENCH_DIR/run_brenmoor.sh" > /dev/null
  sleep 1
  if [ -n "$BASE_BIN" ]; then
    BENCH_ID=$ID-base BRENMOOR_BIN=$BASE_BIN "$FLOOD_BENCH_DIR/run_brenmoor.sh" > /dev/null
    sleep 1
  fi
done
echo "--- tintin and $NEW_BIN"
"$PY" "$FLOOD_BENCH_DIR/summarize.py" "$RESULTS" --bench-id "$ID" --markdown
if [ -n "$BASE_BIN" ]; then
  echo "--- $BASE_BIN (interleaved with the runs above)"
  "$PY" "$FLOOD_BENCH_DIR/summarize.py" "$RESULTS" --bench-id "$ID-base" --markdown
fi
