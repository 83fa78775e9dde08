# What the tmux scripts share: a tmux server of their own, a work folder,
# and waits on a pane's content (polled, with a timeout), never on time alone.
# Sourced by a script that has set `name` (its name in messages):
#   name=tmux-smoke; . "$(dirname "$0")/tmux-support.sh"

if ! command -v tmux >/dev/null 2>&1; then
    echo "$name: tmux is not installed; it is needed for this test" >&2
    exit 1
fi

work=$(mktemp -d)
server="torvane-$name-$$"
cleanup() {
    tmux -L "$server" kill-server >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

# One server for the whole script, kept while no session runs (cleanup ends
# it): a session started just as the one before ended would reach a server
# on its way out, and tmux would say "server exited unexpectedly".
tmux -L "$server" start-server \; set-option -g exit-empty off

session_gone() {
    ! tmux -L "$server" has-session -t "=$1" 2>/dev/null
}

# Waits until the session $1 that ran before has ended, so that a new one
# may take its name.
wait_for_session_end() {
    wait_for "the session $1 did not end" session_gone "$1"
}

# fail MESSAGE: says what went wrong, with what was expected and the last
# pane captured, and ends the script.
fail() {
    echo "$name: $1" >&2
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

# The rows of pane $1 in $work/pane, trailing spaces dropped (capture-pane's default).
capture() {
    tmux -L "$server" capture-pane -p -t "$1" >"$work/pane" 2>/dev/null || true
}

# Prints the rows of pane $1.
pane() {
    capture "$1"
    cat "$work/pane"
}

# wait_for MESSAGE COMMAND [ARGUMENT]...: runs COMMAND until it succeeds
# (about 10 s at most); fails with MESSAGE when it never does.
wait_for() {
    message=$1
    shift
    tries=0
    until "$@"; do
        tries=$((tries + 1))
        [ "$tries" -le 200 ] || fail "$message"
        sleep 0.05
    done
}

shows_expected() {
    capture "$1" && cmp -s "$work/pane" "$work/expected"
}

shows_text() {
    pane "$1" | grep -qF -- "$2"
}

# Waits until pane $1 shows exactly the rows of $work/expected; MESSAGE $2.
wait_for_pane() {
    wait_for "$2" shows_expected "$1"
}

# Waits until pane $1 shows the text $2 somewhere.
wait_for_text() {
    wait_for "the pane never showed '$2'" shows_text "$1" "$2"
}

# Waits until the program under test wrote its exit status to $work/status.
wait_for_status() {
    wait_for "the program did not end" test -s "$work/status"
}

# blank_rows N: N empty rows.
blank_rows() {
    i=0
    while [ "$i" -lt "$1" ]; do
        echo
        i=$((i + 1))
    done
}

# letters LETTER N: the letter N times.
letters() {
    printf "%${2}s" "" | tr ' ' "$1"
}
