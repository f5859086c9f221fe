#!/usr/bin/env bash
# gelvora-sim into a pipe closed early ends by SIGPIPE, as command-line tools
# conventionally do: status 141 in the shell and nothing on stderr.
set -u
sim=$1
err=$(mktemp)
trap 'rm -f "$err"' EXIT
"$sim" --lattice 30 30 30 --every 1 --steps 3 2>"$err" | head -c 100 >/dev/null
status=${PIPESTATUS[0]}
[[ $status -eq 141 ]] || { echo "FAIL: status $status, expected 141 (SIGPIPE)" >&2; exit 1; }
[[ ! -s $err ]] || { echo "FAIL: a message on stderr: $(cat "$err")" >&2; exit 1; }
echo "closed pipe: ok"
