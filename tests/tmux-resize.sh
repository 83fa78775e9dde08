#!/bin/sh
# Resizes a menu and a viewer inside tmux, a terminal emulator this project
# did not write: a library host's, whose SIGWINCH handler calls
# NotifyTerminalChanged, or the torvane command's. Each resize must redraw at
# once, with no key pressed, and leave no text of the old size on the pane.
#   tmux-resize.sh host PATH-TO-TORVANE-SIGNAL-HOST
#   tmux-resize.sh torvane PATH-TO-TORVANE
set -eu

usage="usage: tmux-resize.sh host|torvane PATH"
kind=${1:?$usage}
program=${2:?$usage}
name=tmux-resize
. "$(dirname "$0")/tmux-support.sh"

# The host's two dialogs, and torvane's with the same caption and text:
# both draw the same frames.
caption="Resize host"
for i in 0 1 2 3 4; do
    echo "line $i"
done >"$work/text"
# The host shows the toolkit's footer; torvane view its position footer,
# which names all five lines at every size below.
case $kind in
host)
    menu="'$program' menu"
    view="'$program' view"
    footer='Up/Down: line  PgUp/PgDn/Space: page  Home/End: start/end  q: close'
    ;;
torvane)
    menu="'$program' menu --no-keys --caption '$caption' 0 $(letters a 60) 1 $(letters b 60) 2 $(letters c 60) 3 $(letters d 60)"
    view="'$program' view --caption '$caption' '$work/text'"
    footer='lines 1-5 of 5 (100%)'
    ;;
*)
    echo "$usage" >&2
    exit 2
    ;;
esac

start() {
    wait_for_session_end resize
    rm -f "$work/status" "$work/result"
    tmux -L "$server" new-session -d -s resize -x 80 -y 24 \
        "TERM=xterm $1 2>'$work/result'; echo \$? >'$work/status'"
}

# ---- The menu: narrower, then as wide as before --------------------------
# Four entries of 60 letters: one row each on 80 columns, two on 40.
menu_wide() {
    printf '\n    %s\n\n' "$caption"
    for letter in a b c d; do
        echo "  $(letters $letter 60)"
    done
    blank_rows 17
}

start "$menu"
menu_wide >"$work/expected"
wait_for_pane resize "the menu's first frame did not show"

tmux -L "$server" resize-window -t resize -x 40 -y 24
{
    printf '\n    %s\n\n' "$caption"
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
wait_for_session_end resize

# ---- The viewer: its pane shorter, then as tall as before ----------------

# viewer_page ROWS: the caption, a blank row, five lines, blank rows, the footer.
viewer_page() {
    printf '    %s\n\n' "$caption"
    for i in 0 1 2 3 4; do
        echo "line $i"
    done
    blank_rows $(($1 - 8))
    echo "$footer"
}

start "$view"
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

# The window itself shorter: the footer moves up, and the rows below it go.
tmux -L "$server" resize-window -t resize -x 80 -y 12
viewer_page 12 >"$work/expected"
wait_for_pane resize.0 "the viewer was not redrawn for a window of 12 rows at once"

tmux -L "$server" send-keys -t resize.0 q
wait_for_status
[ "$(cat "$work/status")" = 0 ] || fail "view ended with status $(cat "$work/status")"

echo "tmux-resize: passed"
