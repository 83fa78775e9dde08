#!/bin/sh
# Drives torvane inside tmux, a terminal emulator this project did not write:
# a menu from an items file holding escape sequences, the viewer, a menu and
# a text scrolled a line at a time (rows moved on the terminal), and the
# shell's screen coming back after a menu on the alternate screen.
#   tmux-smoke.sh PATH-TO-TORVANE
set -eu

torvane=${1:?usage: tmux-smoke.sh PATH-TO-TORVANE}
name=tmux-smoke
. "$(dirname "$0")/tmux-support.sh"

start() {
    wait_for_session_end smoke
    rm -f "$work/status" "$work/result"
    tmux -L "$server" new-session -d -s smoke -x 80 -y 24 \
        "TERM=xterm $1 2>'$work/result'; echo \$? >'$work/status'"
}

# Like start, but the pane stays once torvane has ended, to be looked at.
start_keeping() {
    wait_for_session_end smoke
    rm -f "$work/status" "$work/result"
    tmux -L "$server" new-session -d -s smoke -x 80 -y 24 \
        "$1 2>'$work/result'; echo \$? >'$work/status'; exec sleep 600"
}

# ---- A menu whose entry carries a title change, a colour and a clipboard write
printf '1\tApple\n2\tPear \033]0;evil\007 \033[31mred \033]52;c;ZXZpbA==\007\n\n# a comment\n' >"$work/items"
start "'$torvane' menu --caption Fruit --items '$work/items'"
wait_for_text smoke "Fruit"
wait_for_text smoke 'Pear ^[]0;evil^G ^[[31mred ^[]52;c;ZXZpbA==^G'
wait_for_text smoke "# a comment"
title=$(tmux -L "$server" display-message -p -t smoke '#{pane_title}')
[ "$title" != "evil" ] || fail "the items file changed the window title"
tmux -L "$server" send-keys -t smoke Down Enter
wait_for_status
[ "$(cat "$work/status")" = 0 ] || fail "menu ended with status $(cat "$work/status")"
[ "$(cat "$work/result")" = 2 ] || fail "menu reported '$(cat "$work/result")' instead of 2"

# ---- The viewer: a page down, then q
i=1
while [ "$i" -le 100 ]; do
    echo "line $i"
    i=$((i + 1))
done >"$work/text"
start "'$torvane' view --caption Numbers '$work/text'"
wait_for_text smoke "line 21"
tmux -L "$server" send-keys -t smoke NPage
wait_for_text smoke "line 41"
pane smoke | grep -qxF "line 1" && fail "line 1 still shown after Page Down"
tmux -L "$server" send-keys -t smoke q
wait_for_status
[ "$(cat "$work/status")" = 0 ] || fail "view ended with status $(cat "$work/status")"

# ---- Scrolled a line at a time: the rows the screen model moves on the
# terminal (delete and insert line) show what full frames show. Each program
# runs twice with the same keys, full frames first; the second run must reach
# the pane the first one ended with.
words="amber birch cedar delta ember fjord grove heron iris juniper kelp lotus"
i=1
while [ "$i" -le 300 ]; do
    set -- $words
    shift $((i % 12))
    echo "k$i	$i ${1:-zest} ${2:-quartz} ${3:-yew} $((i * 7919 % 1000))"
    i=$((i + 1))
done >"$work/entries"
cut -f2 "$work/entries" >"$work/lines"
# The text of line $1 of $2.
line_of() {
    sed -n "$1p" "$2"
}
# keys_then KEY COUNT MARKER: COUNT presses of KEY, then a wait until MARKER,
# which only the frame after the last press shows.
keys_then() {
    # shellcheck disable=SC2046
    tmux -L "$server" send-keys -t smoke $(printf "$1 %.0s" $(seq "$2"))
    wait_for_text smoke "$3"
}
# scrolled COMMAND FIRST STEPS: the pane once FIRST shows and STEPS (a shell
# function of keys_then calls) ran, in $work/expected with full frames; then
# the same through the screen model, which must reach that pane.
scrolled() {
    rm -f "$work/expected"
    start "TORVANE_NO_SCREEN_MODEL=1 $1"
    wait_for_text smoke "$2"
    "$3"
    capture smoke
    cp "$work/pane" "$work/expected"
    tmux -L "$server" kill-session -t smoke
    start "$1"
    wait_for_text smoke "$2"
    "$3"
    wait_for "the screen model's rows differ from the full frames' after $1" shows_expected smoke
    tmux -L "$server" kill-session -t smoke
}
menu_steps() {
    keys_then Down 40 "$(line_of 41 "$work/lines")"
    # Line 21 is in the window already when the bar is on 41: the count
    # in the corner is what only the last Up's frame shows.
    keys_then Up 20 "21/300"
}
scrolled "'$torvane' menu --no-keys --caption Scrolled --items '$work/entries'" "$(line_of 1 "$work/lines")" menu_steps
viewer_steps() {
    keys_then Down 40 "$(line_of 61 "$work/lines")"
    keys_then Up 30 "$(line_of 11 "$work/lines")"
}
scrolled "'$torvane' view --caption Scrolled '$work/lines'" "$(line_of 21 "$work/lines")" viewer_steps

# ---- The shell's screen comes back: the menu drew on the alternate screen
start_keeping "printf 'earlier output\\n'; TERM=xterm '$torvane' menu 1 'The entry'"
wait_for_text smoke "The entry"
pane smoke | grep -qF "earlier output" && fail "the menu was drawn over the shell's screen"
tmux -L "$server" send-keys -t smoke Enter
wait_for_status
[ "$(cat "$work/status")" = 0 ] || fail "menu ended with status $(cat "$work/status")"
wait_for_text smoke "earlier output"
pane smoke | grep -qF "The entry" && fail "the menu stayed on the shell's screen"
tmux -L "$server" kill-session -t smoke

echo "tmux-smoke: passed"
