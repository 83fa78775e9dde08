#!/bin/sh
# Drives torvane inside tmux (started with -u, in a UTF-8 locale) with
# double-width and zero-width characters: tmux's own width table decides where
# they land, so a row the toolkit counted wrongly wraps, scrolls or bleeds.
#   tmux-widths.sh PATH-TO-TORVANE
# Only characters whose width utf8proc, glibc and tmux agree on are used:
# U+9577, U+AC00, U+1F600 and the combining U+0301.
# Waits on the pane's content (polled, with a timeout), never on time alone.
# The frames go through torvane's screen model unless the environment turns it
# off (TORVANE_NO_SCREEN_MODEL=1): the suite runs both.
set -eu

torvane=${1:?usage: tmux-widths.sh PATH-TO-TORVANE}
export LC_ALL=C.UTF-8
name=tmux-widths
. "$(dirname "$0")/tmux-support.sh"

# Row N of the pane (counted from 0), trailing spaces dropped by tmux.
row() {
    pane widths | sed -n "$(($1 + 1))p"
}

# The same with the colour changes as escape sequences.
row_with_colours() {
    tmux -L "$server" capture-pane -p -e -t widths | sed -n "$(($1 + 1))p"
}

row_is() {
    [ "$(row "$1")" = "$2" ]
}

start() {
    wait_for_session_end widths
    rm -f "$work/status" "$work/result"
    tmux -u -L "$server" new-session -d -s widths -x 80 -y 24 \
        "TERM=xterm $1 2>'$work/result'; echo \$? >'$work/status'"
}

# Waits until row $1 is $2 (about 10 s at most); $3 says what the row holds.
expect_row() {
    wait_for "row $1 is not '$2' ($3)" row_is "$1" "$2"
}

# `text` repeated `count` repeat_text.
repeat_text() {
    i=0
    while [ "$i" -lt "$2" ]; do
        printf '%s' "$1"
        i=$((i + 1))
    done
}

long=$(printf '\351\225\267')        # U+9577, two columns
ga=$(printf '\352\260\200')          # U+AC00, two columns
grin=$(printf '\360\237\230\200')    # U+1F600, two columns
acute=$(printf '\314\201')           # U+0301, no column
esc=$(printf '\033')

# ---- The menu: 60 ideographs on the bottom rows of 80 x 24 ----------------------
# Two rows of 38 and 22 (76 and 44 of the 77 columns), highlighted as far as
# they go, and nothing scrolls: the caption stays on row 1, and only there.
i=0
while [ "$i" -lt 20 ]; do
    printf 'k%d\tEntry %d\n' "$i" "$i"
    i=$((i + 1))
done >"$work/items"
printf 'wide\t%s\n' "$(repeat_text "$long" 60)" >>"$work/items"
start "'$torvane' menu --no-keys --caption 'Wide caption' --default wide --items '$work/items'"
wait_for_text widths "Entry 19"
for key in Up Down Up Down; do
    tmux -L "$server" send-keys -t widths "$key"
    # The scroll hints: the selection's place at the end of row 0, a mark in
    # the last column where entries lie beyond the window.
    if [ "$key" = Up ]; then
        wait_for_text widths "  Entry 0"
        expect_row 22 "  Entry 19" "Entry 19 above the wide entry's first row"
        expect_row 23 "  $(repeat_text "$long" 38) v" "the wide entry's first row on the last row, more below"
        expect_row 0 "$(printf '%74s' '')20/21" "the place of Entry 19"
    else
        expect_row 3 "  Entry 1$(printf '%70s' '')^" "the window back at entry 1, more above"
        expect_row 0 "$(printf '%74s' '')21/21" "the place of the wide entry"
        expect_row 22 "  $(repeat_text "$long" 38)" "the wide entry's first row"
        expect_row 23 "  $(repeat_text "$long" 22)" "its second row"
        # The bar ends where the ideographs end: the colours change there, or
        # the row ends (the rest is blank in the default colours, as the
        # screen model leaves cells that already are).
        case "$(row_with_colours 22)" in
            *"${esc}[47m$(repeat_text "$long" 38)${esc}["*) ;;
            *"${esc}[47m$(repeat_text "$long" 38)") ;;
            *) fail "the highlight does not end with the ideographs of row 22" ;;
        esac
    fi
    expect_row 1 "    Wide caption" "the caption"
    expect_row 2 "" "row 2 stays blank"
    [ "$(pane widths | grep -c 'Wide caption')" = 1 ] || fail "the caption is on the screen more than once"
done
tmux -L "$server" send-keys -t widths Enter
wait_for_status
[ "$(cat "$work/status")" = 0 ] || fail "menu ended with status $(cat "$work/status")"
[ "$(cat "$work/result")" = wide ] || fail "menu reported '$(cat "$work/result")' instead of wide"

# ---- The menu: a ZWJ sequence and a flag with VS16, the selection moving ---------
# Each sequence is sent as one piece and what follows it is placed with CUP,
# so the rows read the same after every move, whatever width tmux gives them
# (tmux 3.3 draws each in two columns, the toolkit counts their parts: through
# the screen model the text after them keeps the toolkit's column).
man=$(printf '\360\237\221\250')        # U+1F468
woman=$(printf '\360\237\221\251')      # U+1F469
girl=$(printf '\360\237\221\247')       # U+1F467
zwj=$(printf '\342\200\215')             # U+200D
flag=$(printf '\360\237\217\263\357\270\217%s\360\237\214\210' "$zwj")  # U+1F3F3 U+FE0F ZWJ U+1F308
family="$man$zwj$woman$zwj$girl"
printf 'f\tFamily %s end\nr\tRainbow %s end\nn\tNext entry\n' "$family" "$flag" >"$work/items"
start "'$torvane' menu --no-keys --caption 'Joined' --items '$work/items'"
wait_for_text widths "Next entry"
# Row $1 with each run of spaces as one space is $2.
squeezed_row_is() {
    [ "$(row "$1" | tr -s ' ')" = "$2" ]
}
for key in Down Down Up Up; do
    tmux -L "$server" send-keys -t widths "$key"
    wait_for "row 3 is not the family entry" squeezed_row_is 3 " Family $family end"
    wait_for "row 4 is not the rainbow flag entry" squeezed_row_is 4 " Rainbow $flag end"
    expect_row 5 "  Next entry" "the entry after them"
    [ "$(pane widths | grep -c "$girl")" = 1 ] || fail "the family is on the screen more than once"
done
tmux -L "$server" send-keys -t widths Enter
wait_for_status
[ "$(cat "$work/result")" = f ] || fail "menu reported '$(cat "$work/result")' instead of f"

# ---- The viewer: cuts, the last column, marks, emoji and tab stops ---------------
{
    repeat_text "$long" 50; echo                                # 100 columns: cut
    repeat_text a 78; echo "$long"                              # exactly 80
    repeat_text b 79; echo "$ga"                                # 81: cut
    echo "Cafe${acute} ${grin} ${ga}"
    printf '%s\t%s\n' "$long" "$(repeat_text x 72)"             # the tab to column 8, then 72: exactly 80
    printf 'e%s\tx\n' "$acute"
    echo "last line"
} >"$work/text"
start "'$torvane' view --chop --caption \"$(repeat_text "$long" 45)\" '$work/text'"
wait_for_text widths "last line"
# The first page, then the pages that Down and Up redraw (the text fits one page).
for key in "" Down Up; do
    [ -z "$key" ] || tmux -L "$server" send-keys -t widths "$key"
    expect_row 0 "    $(repeat_text "$long" 36)..." "the caption, cut"
    expect_row 2 "$(repeat_text "$long" 38)..." "a line of 100 columns"
    expect_row 3 "$(repeat_text a 78)$long" "a wide character in the last two columns"
    expect_row 4 "$(repeat_text b 77)..." "a wide character past the last column"
    expect_row 5 "Cafe${acute} ${grin} ${ga}" "a combining mark and an emoji"
    expect_row 6 "$long      $(repeat_text x 72)" "a tab after a wide character"
    expect_row 7 "e${acute}       x" "a tab after a combining mark"
    expect_row 8 "last line" "no line wrapped onto the next row"
    [ "$(pane widths | grep -c "^    $long")" = 1 ] || fail "the caption is on the screen more than once"
done
tmux -L "$server" send-keys -t widths q
wait_for_status
[ "$(cat "$work/status")" = 0 ] || fail "view ended with status $(cat "$work/status")"

# ---- The viewer wrapping the same lines, as less does ----------------------------
# A wide character that would pass the last column starts the next row; a
# combining mark stays with its character; nothing bleeds past a row.
start "'$torvane' view --caption \"$(repeat_text "$long" 45)\" '$work/text'"
wait_for_text widths "last line"
for key in "" Down Up; do
    [ -z "$key" ] || tmux -L "$server" send-keys -t widths "$key"
    expect_row 0 "    $(repeat_text "$long" 36)..." "the caption, cut"
    expect_row 2 "$(repeat_text "$long" 40)" "the first 80 columns of a line of 100"
    expect_row 3 "$(repeat_text "$long" 10)" "its last 20 columns"
    expect_row 4 "$(repeat_text a 78)$long" "a wide character in the last two columns"
    expect_row 5 "$(repeat_text b 79)" "79 columns: the wide character does not fit"
    expect_row 6 "$ga" "the wide character on the next row"
    expect_row 7 "Cafe${acute} ${grin} ${ga}" "a combining mark and an emoji"
    expect_row 8 "$long      $(repeat_text x 72)" "a tab after a wide character, exactly 80"
    expect_row 9 "e${acute}       x" "a tab after a combining mark"
    expect_row 10 "last line" "the last line after every wrapped row"
    expect_row 23 "lines 1-7 of 7 (100%)" "the footer counts lines"
done
tmux -L "$server" send-keys -t widths q
wait_for_status
[ "$(cat "$work/status")" = 0 ] || fail "view ended with status $(cat "$work/status")"

echo "tmux-widths: passed"
