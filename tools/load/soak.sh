#!/usr/bin/env bash
# A long run at a steady rate against a server of its own: the server is started on a fresh
# storage directory in a temporary directory, its resident memory is sampled into a CSV, and
# the end says whether the memory stayed flat. Not part of the test command.
#
#   bash tools/load/soak.sh                  # 30 minutes, 1,000 users in rooms of 10, 200 msg/s
#   SOAK_SECONDS=600 SOAK_RATE=500 bash tools/load/soak.sh
#
# Settings (environment): BUILD_DIR (default ./build), SOAK_SECONDS (1800), SOAK_RATE (200),
# SOAK_USERS (1000), SOAK_ROOM_SIZE (10), SOAK_SAMPLE_SECONDS (10), SOAK_OUT (a new
# soak-<time> directory here), SOAK_TOLERANCE_PERCENT (3) and SOAK_TOLERANCE_KB (8192): the
# growth allowed between the middle third and the last third of the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$root/build}
server=$build/app/orlimo_server
load=$build/tools/load/orlimo_load
seconds=${SOAK_SECONDS:-1800}
rate=${SOAK_RATE:-200}
users=${SOAK_USERS:-1000}
room_size=${SOAK_ROOM_SIZE:-10}
interval=${SOAK_SAMPLE_SECONDS:-10}
tolerance_percent=${SOAK_TOLERANCE_PERCENT:-3}
tolerance_kb=${SOAK_TOLERANCE_KB:-8192}
out=${SOAK_OUT:-$PWD/soak-$(date -u +%Y%m%d-%H%M%S)}

for program in "$server" "$load"; do
    if [ ! -x "$program" ]; then
        echo "Missing $program: build first (bash tools/build.sh)." >&2
        exit 1
    fi
done
mkdir -p "$out"
storage=$(mktemp -d)
server_pid=
sampler_pid=
cleanup() {
    [ -n "$sampler_pid" ] && kill "$sampler_pid" 2>/dev/null || true
    if [ -n "$server_pid" ]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -rf "$storage"
}
trap cleanup EXIT

port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$server" --storage-dir="$storage" --listen="127.0.0.1:$port" > "$out/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 1 300); do
    [ -s "$storage/admin_password.txt" ] && grep -q ":$(printf '%04X' "$port") " /proc/net/tcp && break
    kill -0 "$server_pid" 2>/dev/null || { echo "The server ended; see $out/server.log" >&2; exit 1; }
    sleep 0.1
done
echo "Server $server_pid on port $port, storage $storage, results in $out"

csv=$out/rss.csv
echo "seconds,rss_kb" > "$csv"
(
    started=$(date +%s)
    while kill -0 "$server_pid" 2>/dev/null; do
        rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$server_pid/status" 2>/dev/null || true)
        [ -n "$rss" ] && echo "$(( $(date +%s) - started )),$rss" >> "$csv"
        sleep "$interval"
    done
) &
sampler_pid=$!

status=0
"$load" --port "$port" --accept-self-signed --admin-password-file "$storage/admin_password.txt" \
    --prefix soak --users "$users" --room-size "$room_size" --rate "$rate" \
    --duration "$seconds" --server-pid "$server_pid" --json "$out/soak.json" | tee "$out/table.txt" \
    || status=$?

# The middle third against the last third of the samples taken while sending: caches fill in
# the first third and must not grow after it.
/usr/bin/python3 - "$csv" "$tolerance_percent" "$tolerance_kb" <<'PY' || status=1
import csv, statistics, sys
rows = [(int(r["seconds"]), int(r["rss_kb"])) for r in csv.DictReader(open(sys.argv[1]))]
tolerance_percent, tolerance_kb = float(sys.argv[2]), float(sys.argv[3])
if len(rows) < 9:
    print("Verdict: too few samples (%d) to judge" % len(rows))
    sys.exit(1)
third = len(rows) // 3
middle = statistics.median(v for _, v in rows[third:2 * third])
last = statistics.median(v for _, v in rows[2 * third:])
growth = last - middle
allowed = max(tolerance_kb, middle * tolerance_percent / 100)
print("RSS first %.1f MB, middle third median %.1f MB, last third median %.1f MB, peak %.1f MB"
      % (rows[0][1] / 1024, middle / 1024, last / 1024, max(v for _, v in rows) / 1024))
if growth <= allowed:
    print("Verdict: FLAT (growth %.1f MB, allowed %.1f MB)" % (growth / 1024, allowed / 1024))
else:
    print("Verdict: GROWING (growth %.1f MB, allowed %.1f MB)" % (growth / 1024, allowed / 1024))
    sys.exit(1)
PY
exit $status
