#!/usr/bin/env bash
# gelvora --record: a recording that cannot be written ends with status 1 and
# its reason; SIGINT, SIGTERM and SIGHUP finish the recording (a whole MP4 of
# what was recorded, under its name, nothing else beside it) and end the
# program by the signal.
set -u -m
gui=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config # never the user's recent-file list
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
fail() { echo "FAIL: $*" >&2; exit 1; }

if [[ -e /dev/full ]]; then
  "$gui" --lattice 3 3 3 --propagate echtzeit --record /dev/full --quit-after 1 \
    >/dev/null 2>"$work/stderr"
  status=$?
  ((status == 1)) || fail "full disk: status $status"
  grep -q "cannot write" "$work/stderr" || fail "full disk: '$(cat "$work/stderr")'"
fi

mkdir "$work/out"
for signal in INT TERM HUP; do
  video=$work/out/$signal.mp4
  "$gui" --lattice 3 3 3 --propagate echtzeit --record "$video" >/dev/null 2>"$work/stderr" &
  pid=$!
  for _ in $(seq 100); do
    compgen -G "$work/out/.$signal.mp4.*" >/dev/null && break
    sleep 0.05
  done
  sleep 1
  kill -s "$signal" "$pid"
  wait "$pid"
  status=$?
  expected=$((128 + $(kill -l "$signal")))
  ((status == expected)) || fail "$signal: status $status, expected $expected: $(cat "$work/stderr")"
  [[ -s $video ]] || fail "$signal: no video"
  # A finished MP4: its file type box first, its index (moved to the front) after it.
  [[ $(head -c 8 "$video" | tail -c 4) == ftyp ]] || fail "$signal: not an MP4"
  grep -q moov "$video" || fail "$signal: the MP4 has no index"
done
leftover=$(ls -A "$work/out" | grep -v '\.mp4$')
[[ -z $leftover ]] || fail "left $leftover"
echo "recorded runs: ok"
