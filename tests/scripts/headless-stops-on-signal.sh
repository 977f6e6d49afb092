#!/usr/bin/env bash
# kestrov-headless ends cleanly on SIGTERM and on SIGINT: it stops playing,
# says so, and exits with its own code for a stopped run rather than playing
# on until its --seconds run out.
set -uo pipefail
program=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
failures=0
for signal in TERM INT; do
  output="$home/output-$signal"
  XDG_DATA_HOME="$home" "$program" --players 2 --seconds 86400 --seed 1 >"$output" 2>&1 &
  pid=$!
  # The first second of play has been printed: the game runs.
  for _ in $(seq 1200); do
    grep -q '^t=1 ' "$output" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.25
  done
  kill -s "$signal" "$pid"
  wait "$pid"
  code=$?
  if [ "$code" -ne 4 ] || ! grep -q '^stopped by a signal after [0-9]* frames$' "$output"; then
    echo "SIG$signal: exit code $code"
    tail -5 "$output"
    failures=$((failures + 1))
  fi
done
exit "$failures"
