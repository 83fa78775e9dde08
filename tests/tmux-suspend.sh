#!/bin/sh
# Ctrl-Z and fg inside tmux, a terminal emulator this project did not write:
# torvane runs as a job of an interactive bash. Ctrl-Z gives the shell its
# screen and its modes back; fg draws the dialog again as it was, and the
# next key acts at once, without Enter and without an echo.
#   tmux-suspend.sh PATH-TO-TORVANE
set -eu

torvane=${1:?usage: tmux-suspend.sh PATH-TO-TORVANE}
name=tmux-suspend
. "$(dirname "$0")/tmux-support.sh"

# The shell waits at its prompt, "$", the last row that holds text, and the
# pane shows a row that is exactly $1.
at_prompt_after() {
    capture shell
    [ "$(grep . "$work/pane" | tail -n 1)" = '$' ] && grep -qxF -- "$1" "$work/pane"
}

# Types the command line $1 and waits until the shell prompts after the row $2.
run_in_shell() {
    tmux -L "$server" send-keys -t shell -l "$1"
    tmux -L "$server" send-keys -t shell Enter
    wait_for "the shell did not prompt after '$2'" at_prompt_after "$2"
}

# suspend_and_continue DIALOG-COMMAND SHOWN: starts the dialog, waits for the
# text SHOWN, stops it with Ctrl-Z and brings it back with fg.
suspend_and_continue() {
    run_in_shell "clear; printf 'earlier output\\n'; stty -g >'$work/modes-before'" "earlier output"
    grep . "$work/pane" | sed '$d' >"$work/shell-rows"

    tmux -L "$server" send-keys -t shell -l "$1 2>'$work/result'"
    tmux -L "$server" send-keys -t shell Enter
    wait_for_text shell "$2"
    capture shell
    cp "$work/pane" "$work/dialog"

    tmux -L "$server" send-keys -t shell C-z
    wait_for "the shell did not prompt after Ctrl-Z" at_prompt_after '$'
    grep -qF "Stopped" "$work/pane" || fail "the shell did not say the job stopped"
    # The shell's screen as it was, above the command line.
    head -n "$(wc -l <"$work/shell-rows")" "$work/pane" | cmp -s - "$work/shell-rows" ||
        fail "the shell's screen did not come back as it was"
    run_in_shell "stty -g >'$work/modes-stopped'; echo modes saved" "modes saved"
    cmp -s "$work/modes-before" "$work/modes-stopped" || fail "the shell's modes did not come back after Ctrl-Z"

    tmux -L "$server" send-keys -t shell fg Enter
    cp "$work/dialog" "$work/expected"
    wait_for_pane shell "fg did not draw the dialog again as it was"
}

# Reads the job's status into $work/status, once the dialog has ended and the
# shell prompts again: a command line typed sooner would reach the dialog.
job_status() {
    wait_for "the shell did not prompt after the dialog ended" at_prompt_after '$'
    run_in_shell "echo \"status \$?\" >'$work/status'; echo status saved" "status saved"
    rm -f "$work/expected"
}

tmux -L "$server" new-session -d -s shell -x 80 -y 24 \
    "env PS1='$ ' TERM=xterm bash --norc --noprofile +o history -i"
wait_for "bash did not start" at_prompt_after '$'

# ---- The viewer: Page Down after fg
i=1
while [ "$i" -le 100 ]; do
    echo "line $i"
    i=$((i + 1))
done >"$work/text"
suspend_and_continue "'$torvane' view --caption Numbers '$work/text'" "lines 1-21 of 100"
tmux -L "$server" send-keys -t shell NPage
wait_for_text shell "line 41"
grep -qxF "line 1" "$work/pane" && fail "line 1 still shown after Page Down"
grep -qF '^[' "$work/pane" && fail "Page Down was echoed"
tmux -L "$server" send-keys -t shell q
job_status
[ "$(cat "$work/status")" = "status 0" ] || fail "view ended with $(cat "$work/status")"

# ---- The menu: Down after fg moves the selection bar (black on white)
suspend_and_continue "'$torvane' menu 1 One 2 Two" "  Two"
tmux -L "$server" send-keys -t shell Down
highlighted_two() {
    tmux -L "$server" capture-pane -e -p -t shell | grep -F "Two" | grep -qF "47m"
}
wait_for "Down did not move the selection at once" highlighted_two
grep -qF '^[' "$work/pane" && fail "Down was echoed"
tmux -L "$server" send-keys -t shell Enter
job_status
[ "$(cat "$work/status")" = "status 0" ] || fail "menu ended with $(cat "$work/status")"
[ "$(cat "$work/result")" = 2 ] || fail "menu reported '$(cat "$work/result")' instead of 2"

echo "tmux-suspend: passed"
