#!/bin/sh
# Resizes a library host's menu and viewer inside tmux, a terminal emulator
# this project did not write. The host's SIGWINCH handler calls
# NotifyTerminalChanged, so each resize must redraw at once, with no key
# pressed, and leave no text of the old size on the pane.
#   tmux-resize.sh PATH-TO-TORVANE-SIGNAL-HOST
# Waits on the pane's content (polled, with a timeout), never on time alone.
set -eu

host=${1:?usage: tmux-resize.sh PATH-TO-TORVANE-SIGNAL-HOST}
if ! command -v tmux >/dev/null 2>&1; then
    echo "tmux-resize: tmux is not installed; it is needed for this test" >&2
    exit 1
fi

work=$(mktemp -d)
server="torvane-resize-$$"
cleanup() {
    tmux -L "$server" kill-server >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "tmux-resize: $1" >&2
    if [ -f "$work/expected" ]; then
        echo "--- expected ---" >&2
        cat "$work/expected" >&2
    fi
    if [ -f "$work/pane" ]; then
        echo "--- last pane ---" >&2
        cat "$work/pane" >&2
    fi
    exit 1
}

# The pane's rows, trailing spaces dropped (capture-pane's default).
capture() {
    tmux -L "$server" capture-pane -p -t "$1" >"$work/pane" 2>/dev/null || true
}

# Waits until pane $1 shows exactly the rows of $work/expected (about 10 s at most).
wait_for_pane() {
    tries=0
    until capture "$1" && cmp -s "$work/pane" "$work/expected"; do
        tries=$((tries + 1))
        [ "$tries" -le 200 ] || fail "$2"
        sleep 0.05
    done
}

wait_for_status() {
    tries=0
    until [ -s "$work/status" ]; do
        tries=$((tries + 1))
        [ "$tries" -le 200 ] || fail "the host did not end"
        sleep 0.05
    done
}

start() {
    rm -f "$work/status" "$work/result"
    tmux -L "$server" new-session -d -s resize -x 80 -y 24 \
        "TERM=xterm '$host' $1 2>'$work/result'; echo \$? >'$work/status'"
}

# blank_rows N: N empty rows.
blank_rows() {
    i=0
    while [ "$i" -lt "$1" ]; do
        echo
        i=$((i + 1))
    done
}

letters() {
    printf "%${2}s" "" | tr ' ' "$1"
}

# ---- The menu: narrower, then as wide as before --------------------------
# Four entries of 60 letters: one row each on 80 columns, two on 40.
menu_wide() {
    printf '\n    Resize host\n\n'
    for letter in a b c d; do
        echo "  $(letters $letter 60)"
    done
    blank_rows 17
}

start menu
menu_wide >"$work/expected"
wait_for_pane resize "the menu's first frame did not show"

tmux -L "$server" resize-window -t resize -x 40 -y 24
{
    printf '\n    Resize host\n\n'
    for letter in a b c d; do
        echo "  $(letters $letter 37)"
        echo "  $(letters $letter 23)"
    done
    blank_rows 13
} >"$work/expected"
wait_for_pane resize "the menu was not redrawn for 40 columns at once"

# Back to 80 columns: the rows below the fourth entry held the narrow frame's
# second halves, and must be blank now.
tmux -L "$server" resize-window -t resize -x 80 -y 24
menu_wide >"$work/expected"
wait_for_pane resize "the menu was not redrawn for 80 columns at once, or left stale rows"

tmux -L "$server" send-keys -t resize Down Enter
wait_for_status
[ "$(cat "$work/status")" = 0 ] || fail "menu ended with status $(cat "$work/status")"
[ "$(cat "$work/result")" = 1 ] || fail "menu reported '$(cat "$work/result")' instead of 1"
tmux -L "$server" kill-server >/dev/null 2>&1 || true

# ---- The viewer: its pane shorter, then as tall as before ----------------
footer='Up/Down: line  PgUp/PgDn/Space: page  Home/End: start/end  q: close'

# viewer_page ROWS: the caption, a blank row, five lines, blank rows, the footer.
viewer_page() {
    printf '    Resize host\n\n'
    for i in 0 1 2 3 4; do
        echo "line $i"
    done
    blank_rows $(($1 - 8))
    echo "$footer"
}

start view
viewer_page 24 >"$work/expected"
wait_for_pane resize.0 "the viewer's first page did not show"

# A second pane below takes rows from the viewer's; then resize-pane shrinks it further.
tmux -L "$server" split-window -v -d -t resize -l 10 "sleep 600"
viewer_page 13 >"$work/expected"
wait_for_pane resize.0 "the viewer was not redrawn for 13 rows at once"
tmux -L "$server" resize-pane -t resize.0 -y 9
viewer_page 9 >"$work/expected"
wait_for_pane resize.0 "the viewer was not redrawn for 9 rows at once"

# The second pane goes: the viewer has 24 rows again, and the rows that held
# the shorter pages' footers are blank.
tmux -L "$server" kill-pane -t resize.1
viewer_page 24 >"$work/expected"
wait_for_pane resize.0 "the viewer was not redrawn for 24 rows at once, or left a stale footer"

tmux -L "$server" send-keys -t resize.0 q
wait_for_status
[ "$(cat "$work/status")" = 0 ] || fail "view ended with status $(cat "$work/status")"

echo "tmux-resize: passed"
