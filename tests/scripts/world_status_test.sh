#!/usr/bin/env bash
# The programs' command lines and the world's status as an operator meets them: --version names
# the protocol, a wrong option or log level exits 2 with the usage, and a started world answers
# /healthz and /metrics on loopback and writes its log to its data folder.
#
# Usage: tests/scripts/world_status_test.sh WORLD CLIENT
set -euo pipefail
world=$1
client=$2
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

for program in "$world" "$client"; do
  name=$(basename "$program")
  version=$("$program" --version)
  [[ $version == *"(protocol "* ]] || fail "$name --version does not name the protocol: $version"
  for wrong in --bogus "--log-level=loud"; do
    set +e
    out=$("$program" "$wrong" 2>&1)
    status=$?
    set -e
    [[ $status -eq 2 ]] || fail "$name $wrong exits $status, not 2"
    [[ $out == *"usage: "* ]] || fail "$name $wrong prints no usage: $out"
  done
done

data=$(mktemp -d)
log=$data/console.txt
"$world" --data "$data" --listen 127.0.0.1:0 --log-level warning >"$log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$data"' EXIT
port=
for _ in $(seq 1 600); do
  if line=$(grep -m1 -o 'World listening on http://127.0.0.1:[0-9]*' "$log"); then port=${line##*:}; break; fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
[[ -n $port ]] || { cat "$log" >&2; fail "the world did not start"; exit 1; }

ask() {  # PATH: the whole HTTP answer
  exec 3<>"/dev/tcp/127.0.0.1/$port"
  printf 'GET %s HTTP/1.1\r\nHost: world\r\nConnection: close\r\n\r\n' "$1" >&3
  cat <&3
  exec 3<&-
}
health=$(ask /healthz)
[[ $health == "HTTP/1.1 200"* && $health == *"ok"* ]] || fail "/healthz answered: $health"
metrics=$(ask /metrics)
[[ $metrics == *'lumaville_requests_total{kind="route",status="2xx"} 1'* ]] || fail "/metrics does not count /healthz: $metrics"
[[ $metrics == *"lumaville_matches "* ]] || fail "/metrics has no matches: $metrics"

kill -TERM "$pid"
wait "$pid" || fail "the world exited $? on SIGTERM"
file=$data/world/logs/world.log
if [[ -f $file ]]; then
  grep -q "World listening on" "$file" || fail "the log file lacks the listening line"
  grep -q "World stopped" "$file" || fail "the log file lacks the stopping line"
else
  fail "no log file at $file"
fi
(( failures == 0 )) && echo "world status: the options, /healthz, /metrics and the log file answer as they should"
exit $((failures > 0))
