#!/usr/bin/env bash
# gelvora --lesson-out/--state-out and gelvora-sim --replay: the window's
# run, staged or propagated with frames drawn at whatever passes, replayed by
# the runner at 1 and 8 threads, saves the state the window saved, byte for byte.
set -u
gui=$1
sim=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config # never the user's recent-file list
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

fail() { echo "FAIL: $*" >&2; exit 1; }

replays() { # name: the lesson replayed equals the window's state
    local name=$1 threads
    for threads in 1 8; do
        "$sim" --replay "$work/$name.lesson" --threads "$threads" --save-state "$work/$name-$threads.vtu" \
            --out /dev/null || fail "$name: replay at $threads threads: status $?"
        cmp -s "$work/$name.vtu" "$work/$name-$threads.vtu" ||
            fail "$name: the replay at $threads threads differs from the window's state"
    done
}

"$gui" --lattice 8 8 8 --force 0 0.2 0.3 0 --passes 5 --cut 250 330 460 330 --passes 10 \
    --lesson-out "$work/staged.lesson" --state-out "$work/staged.vtu" >/dev/null ||
    fail "staged: status $?"
replays staged
"$sim" --replay "$work/staged.lesson" --undo 2 --out /dev/null || fail "staged: --undo 2: status $?"

"$gui" --lattice 16 16 16 --force 100 0.05 0 0 --cut 250 330 460 330 --propagate maximal --quit-after 1 \
    --lesson-out "$work/run.lesson" --state-out "$work/run.vtu" >/dev/null || fail "run: status $?"
replays run

"$gui" --lesson-out >/dev/null 2>"$work/stderr"
[[ $? -eq 2 && $(wc -l <"$work/stderr") -eq 1 ]] || fail "--lesson-out without a name"
echo "lesson run: ok"
