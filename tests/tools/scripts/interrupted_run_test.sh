#!/usr/bin/env bash
# gelvora-sim stopped by SIGINT, SIGTERM or SIGHUP in the middle of a run
# leaves no file behind, neither the output nor its temporary, and ends by
# the signal; a check stopped in a fill ends the same way, saying so.
set -u -m
sim=$1
surface=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

for signal in INT TERM HUP; do
  "$sim" --lattice 20 20 20 --steps 1000000 --every 1 --out "$work/run.csv" 2>"$work/err" &
  pid=$!
  for _ in $(seq 100); do
    compgen -G "$work/.run.csv.*" >/dev/null && break
    sleep 0.05
  done
  compgen -G "$work/.run.csv.*" >/dev/null || fail "$signal: the run made no temporary file"
  kill -s "$signal" "$pid"
  wait "$pid"
  status=$?
  expected=$((128 + $(kill -l "$signal")))
  ((status == expected)) || fail "$signal: status $status, expected $expected"
  leftover=$(ls -A "$work" | grep -v '^err$')
  [[ -z $leftover ]] || fail "$signal: left $leftover"
  grep -q "interrupted after step" "$work/err" || fail "$signal: $(cat "$work/err")"
done

# A fill too fine to end soon, stopped in its helper.
"$sim" --check "$surface" --mesh-size 0.004 2>"$work/err" >/dev/null &
pid=$!
sleep 1
kill -s INT "$pid"
wait "$pid"
status=$?
((status == 130)) || fail "check: status $status, expected 130"
grep -q "the import was cancelled" "$work/err" || fail "check: $(cat "$work/err")"
echo "interrupted runs: ok"
