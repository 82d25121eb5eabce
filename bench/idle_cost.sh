#!/bin/bash
# What a quiet connected second costs the real program: the client logs in
# to the loopback test game server, which then sends nothing; after a few
# seconds to settle, this counts over SECONDS_MEASURED seconds the client's
# CPU time (from /proc), its system calls (strace -c -f, a second run of
# the same length, since tracing slows every call) and how often it woke
# (the poll calls among them).
#
#   bench/idle_cost.sh                      # build/brenmoor on a display of its own
#   BRENMOOR_BIN=/path/to/brenmoor bench/idle_cost.sh
#
# Needs Xvfb, openssl, strace and bc; builds nothing (build/brenmoor and
# build/tests/test_game_server must exist: scripts/test --fast, or
# cmake --build build --target brenmoor test_game_server).
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN=${BRENMOOR_BIN:-$ROOT/build/brenmoor}
SERVER=${TEST_GAME_SERVER:-$ROOT/build/tests/test_game_server}
MEASURE=${SECONDS_MEASURED:-10}
SETTLE=${SETTLE:-12}
for tool in Xvfb openssl strace bc; do
  command -v "$tool" >/dev/null || { echo "idle_cost.sh needs $tool" >&2; exit 2; }
done
[ -x "$BIN" ] || { echo "no program at $BIN" >&2; exit 2; }
[ -x "$SERVER" ] || { echo "no test game server at $SERVER" >&2; exit 2; }

work=$(mktemp -d /tmp/brenmoor-idle.XXXXXX)
pids=()
finish() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[$i]}" 2>/dev/null; wait "${pids[$i]}" 2>/dev/null; done
  rm -rf "$work"
}
trap finish EXIT
cd "$work" || exit 2

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>display 2>xvfb.log &
pids+=($!)
for _ in $(seq 100); do [ -s display ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 display)"

openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj /CN=TestCA 2>/dev/null
openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr -subj /CN=localhost 2>/dev/null
printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\n' > ext.cnf
openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 2 \
  -extfile ext.cnf 2>/dev/null
printf 'send Quiet now.\\n;slogin;Tarn;elogin;\nwait never\n' > script.txt
"$SERVER" --cert server.pem --key server.key --password abcdefg --script script.txt --record lines.txt \
  --ready port.txt --timeout 600 > server.log 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s port.txt ] && break; sleep 0.1; done
mkdir -p home/.Brenmoor
cat > home/.Brenmoor/client_settings.cfg <<EOT
<client_settings>
  <game_port>$(cat port.txt)</game_port>
  <account_password>abcdefg</account_password>
  <tls_ca_file>$work/ca.pem</tls_ca_file>
</client_settings>
EOT
HOME=$work/home NO_AT_BRIDGE=1 "$BIN" > client.log 2>&1 &
client=$!
pids+=($client)
for _ in $(seq 300); do grep -q _vClient lines.txt 2>/dev/null && break; sleep 0.1; done
grep -q _vClient lines.txt 2>/dev/null || { echo "the client did not log in" >&2; exit 1; }
sleep "$SETTLE"

# CPU time of every thread in nanoseconds (schedstat counts exactly, where
# the clock-tick counts of /proc/PID/stat are too coarse for an idle program).
cpu_ns() { cat /proc/"$client"/task/*/schedstat 2>/dev/null | awk '{n += $1} END {printf "%d", n}'; }
before=$(cpu_ns)
sleep "$MEASURE"
after=$(cpu_ns)
cpu_us=$(( (after - before) / 1000 ))
timeout -s INT "$MEASURE" strace -c -f -p "$client" -o strace.txt 2>/dev/null
calls=$(awk '$NF == "total" {print $(NF-1)}' strace.txt)
polls=$(awk '$NF ~ /^(poll|ppoll|epoll_wait|epoll_pwait)$/ {n += $4} END {print n + 0}' strace.txt)
echo "program: $BIN"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg) (1, 5, 15 min) on $(nproc) cores"
printf 'cpu: %.1f ms in %d s (%.3f%% of a core)\n' "$(echo "$cpu_us / 1000" | bc -l)" "$MEASURE" \
  "$(echo "$cpu_us / $MEASURE / 10000" | bc -l)"
printf 'system calls: %d a second, of which waits (wake-ups): %d a second\n' \
  $(( ${calls:-0} / MEASURE )) $(( polls / MEASURE ))
echo "--- strace -c -f over $MEASURE s"
sed -n '1,25p' strace.txt
