#!/usr/bin/env bash
# gelvora --lattice/--propagate/--quit-after: status 0 and the one summary line
# on stdout; a bad value: status 2, one line on stderr, nothing on stdout.
set -u
gui=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config # never the user's recent-file list
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

fail() { echo "FAIL: $*" >&2; exit 1; }
summary='^passes ([0-9]+), simulated ([0-9]+\.[0-9]{2}) s, frames ([0-9]+), wall ([0-9]+\.[0-9]{2}) s$'

"$gui" --lattice 3 3 3 --propagate maximal --quit-after 1.5 >"$work/stdout" || fail "run: status $?"
[[ $(wc -l <"$work/stdout") -eq 1 ]] || fail "run: not one line: $(cat "$work/stdout")"
line=$(cat "$work/stdout")
[[ $line =~ $summary ]] || fail "run: '$line'"
((BASH_REMATCH[1] > 0)) || fail "run: no passes: '$line'"
((BASH_REMATCH[3] > 0)) || fail "run: no frames: '$line'"

# Without --propagate the worker never starts.
"$gui" --quit-after 0.5 >"$work/stdout" || fail "idle: status $?"
grep -Eq '^passes 0, simulated 0\.00 s, frames [1-9][0-9]*, wall ' "$work/stdout" ||
    fail "idle: '$(cat "$work/stdout")'"

for bad in "--lattice 4 4" "--lattice 0 4 4" "--propagate schnell" "--quit-after 0" "--frobnicate"; do
    # shellcheck disable=SC2086 # the words are the arguments
    "$gui" $bad >"$work/stdout" 2>"$work/stderr"
    status=$?
    [[ $status -eq 2 ]] || fail "$bad: status $status"
    [[ $(wc -l <"$work/stderr") -eq 1 ]] || fail "$bad: stderr '$(cat "$work/stderr")'"
    [[ ! -s $work/stdout ]] || fail "$bad: stdout '$(cat "$work/stdout")'"
done
echo "timed run: ok"
