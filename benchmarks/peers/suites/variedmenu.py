"""The varied menu suite: 10,000 entries whose texts do not repeat, opened,
25 Down (the selection reaches the window's bottom), 40 Down that scroll the
window ("sdown"), 10 Page Down, Enter.

Texts that differ only in their digits leave most cells of a scrolled list as
they were; these do not, so the bytes a scrolling Down costs show. torvane
runs through its screen model and with full frames (base.FULL_FRAMES).
"""

from ..inputs import varied_menu_entries, write_varied_menu_items
from ..keys import TERMINFO_KEYS, TORVANE_KEYS
from ..pty_driver import COLUMNS, ROWS
from ..stats import bytes_of_key
from ..verdicts import Target
from .base import FULL_FRAMES, FULL_FRAMES_ENVIRONMENT, Suite


class VariedMenuSuite(Suite):
    name = "variedmenu"
    keys = ["down"] * 25 + ["sdown"] * 40 + ["pgdn"] * 10
    environments = {FULL_FRAMES: FULL_FRAMES_ENVIRONMENT}
    line_keys = ("sdown", "pgdn")

    def __init__(self):
        self.first_marker = varied_menu_entries(1)[0][1][:20].encode()

    def add_arguments(self, parser):
        parser.add_argument("--varied-entries", type=int, default=10000,
                            help="entries of the varied menu (default 10000)")

    def input_summary(self, options):
        return "%d varied menu entries" % options.varied_entries

    def write_input(self, directory, options):
        return write_varied_menu_items(directory, options.varied_entries), []

    def commands(self, torvane, path, options):
        menu_args = ["--menu", "Choose", str(ROWS), str(COLUMNS), str(ROWS - 8)]
        pairs = [part for entry in varied_menu_entries(options.varied_entries) for part in entry]
        if torvane is not None:
            argv = [torvane, "menu", "--caption", "Choose", "--items", path]
            yield "torvane", argv, TORVANE_KEYS, "enter", False
            yield FULL_FRAMES, argv, TORVANE_KEYS, "enter", False
        yield "dialog", ["dialog"] + menu_args + pairs, TERMINFO_KEYS, "enter", False
        yield "whiptail", ["whiptail"] + menu_args + pairs, TERMINFO_KEYS, "enter", False

    def check(self, row):
        return "chose " + (row.good()[-1].result_text or "nothing")

    def targets(self, rows, options):
        return [
            Target("variedmenu: torvane bytes per scrolling Down <= whiptail's",
                   bytes_of_key(rows, "torvane", "sdown"), bytes_of_key(rows, "whiptail", "sdown"), "B"),
        ]


SUITE = VariedMenuSuite()
