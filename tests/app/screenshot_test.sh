#!/usr/bin/env bash
# gelvora --screenshot: a PNG and status 0 for the default lattice and for a
# mesh file; status 1 and the file message for a missing mesh file or when
# no OpenGL context can be made.
set -u
gui=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config  # never the user's recent-file list

fail() { echo "FAIL: $*" >&2; exit 1; }
is_png() { [[ -s $1 ]] && [[ $(head -c 8 "$1" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]]; }

"$gui" --screenshot "$work/lattice.png" || fail "default lattice: status $?"
is_png "$work/lattice.png" || fail "default lattice: no PNG"

(cd "$data" && "$gui" --screenshot "$work/full.png" "gall bladder (full).dat") || fail "mesh file: status $?"
is_png "$work/full.png" || fail "mesh file: no PNG"

"$gui" --screenshot "$work/missing.png" "$work/not there.dat" 2>"$work/stderr"
status=$?
[[ $status -eq 1 ]] || fail "missing file: status $status"
grep -q "not there.dat wurde nicht gefunden." "$work/stderr" || fail "missing file: no message"
[[ ! -e $work/missing.png ]] || fail "missing file: a PNG was written"

# A file that cannot be read: the reader's error, status 1, and no picture.
printf 'MESH_DEFINITION\nNODES 1\n1:(nan,0,0) 1\nSPRINGS\n' >"$work/bad.dat"
"$gui" --screenshot "$work/bad.png" "$work/bad.dat" >/dev/null 2>"$work/stderr"
status=$?
[[ $status -eq 1 ]] || fail "unreadable file: status $status"
grep -q "error: 8, illegal node number" "$work/stderr" || fail "unreadable file: no message"
[[ ! -e $work/bad.png ]] || fail "unreadable file: a PNG was written"

# No OpenGL at all: the view's message, then the program ends without a window.
QT_XCB_GL_INTEGRATION=none "$gui" --screenshot "$work/nogl.png" >/dev/null 2>"$work/stderr"
status=$?
[[ $status -eq 1 ]] || fail "no OpenGL: status $status"
grep -q "ChoosePixelFormat failed" "$work/stderr" || fail "no OpenGL: no message"
[[ ! -e $work/nogl.png ]] || fail "no OpenGL: a PNG was written"

"$gui" --no-such-option 2>/dev/null
status=$?
[[ $status -eq 2 ]] || fail "unknown option: status $status"
echo "screenshot: ok"
