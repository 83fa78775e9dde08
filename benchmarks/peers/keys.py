"""The bytes of each key, by the kind of program that reads them.

torvane reads the ECMA-48 sequences a terminal sends in normal cursor-key mode;
the ncurses and slang programs switch the terminal to application mode (smkx)
and expect what TERM=xterm's terminfo lists: kcud1 = ESC O B, knp = ESC [ 6 ~,
kend = ESC O F. Suites name keys; these tables turn the names into bytes.
"""

# A search for a word that the texts never hold: the prompt, the word and Enter in one write.
SEARCH_MISSING_WORD = b"/xyzzy\r"

# "sdown" is Down sent once the list's window has to scroll; "j" and "nl"
# (Enter) move a viewer a line down as Down does.
TORVANE_KEYS = {"down": b"\x1b[B", "sdown": b"\x1b[B", "j": b"j", "nl": b"\r", "pgdn": b"\x1b[6~",
                "end": b"\x1b[4~", "enter": b"\r", "q": b"q", "search": SEARCH_MISSING_WORD}
TERMINFO_KEYS = {"down": b"\x1bOB", "sdown": b"\x1bOB", "j": b"j", "nl": b"\r", "pgdn": b"\x1b[6~",
                 "end": b"\x1bOF", "enter": b"\r", "q": b"q",
                 # whiptail's scrolling text box holds the focus: Tab to its Ok button, then Enter.
                 "tab+enter": b"\t\r", "search": SEARCH_MISSING_WORD}
