"""The menu suite: 100,000 entries, opened, 50 Down, 10 Page Down, Enter.

torvane reads the entries from an items file; dialog and whiptail get them as
arguments, which is how scripts hand them a menu. torvane runs twice: through
its screen model, as it ships, and with full frames (base.FULL_FRAMES).
"""

from ..inputs import menu_entry, menu_pairs, write_menu_items
from ..keys import TERMINFO_KEYS, TORVANE_KEYS
from ..pty_driver import COLUMNS, ROWS
from ..stats import OPEN_EXIT, WITH_KEYS, bytes_of_key, is_within_spread, median_of, per_key_cpu, per_key_cpu_is_noise
from ..verdicts import Target
from .base import FULL_FRAMES, FULL_FRAMES_ENVIRONMENT, Suite


class MenuSuite(Suite):
    name = "menu"
    keys = ["down"] * 50 + ["pgdn"] * 10
    first_marker = menu_entry(1)[1].encode()
    environments = {FULL_FRAMES: FULL_FRAMES_ENVIRONMENT}
    line_keys = ("down", "pgdn")

    def add_arguments(self, parser):
        parser.add_argument("--entries", type=int, default=100000, help="menu entries (default 100000)")

    def input_summary(self, options):
        return "%d menu entries" % options.entries

    def write_input(self, directory, options):
        return write_menu_items(directory, options.entries), []

    def commands(self, torvane, path, options):
        menu_args = ["--menu", "Choose", str(ROWS), str(COLUMNS), str(ROWS - 8)]
        pairs = menu_pairs(options.entries)
        if torvane is not None:
            argv = [torvane, "menu", "--caption", "Choose", "--items", path]
            yield "torvane", argv, TORVANE_KEYS, "enter", False
            yield FULL_FRAMES, argv, TORVANE_KEYS, "enter", False
        yield "dialog", ["dialog"] + menu_args + pairs, TERMINFO_KEYS, "enter", False
        # About 12 s a run at 100,000 entries: --repeat-slow decides how often.
        yield "whiptail", ["whiptail"] + menu_args + pairs, TERMINFO_KEYS, "enter", True

    def check(self, row):
        # Page sizes differ, so the programs need not agree on the choice.
        return "chose " + (row.good()[-1].result_text or "nothing")

    def targets(self, rows, options):
        def of(name, field):
            return median_of(rows, name, WITH_KEYS, field)

        cpu, dialog_cpu = of("torvane", "cpu"), of("dialog", "cpu")
        peak, dialog_peak = of("torvane", "peak"), of("dialog", "peak")
        key, dialog_key = per_key_cpu(rows, "torvane"), per_key_cpu(rows, "dialog")
        noisy = per_key_cpu_is_noise(rows, "torvane") or per_key_cpu_is_noise(rows, "dialog")
        direct, dialog_direct = of("torvane", "key_cpu"), of("dialog", "key_cpu")
        frame = median_of(rows, "torvane", OPEN_EXIT, "first_frame")
        full_frame = median_of(rows, FULL_FRAMES, OPEN_EXIT, "first_frame")
        frame_noisy = is_within_spread(rows, "torvane", FULL_FRAMES, OPEN_EXIT, "first_frame")
        return [
            Target("menu: torvane CPU <= 0.1x dialog's", cpu, dialog_cpu and 0.1 * dialog_cpu, "s"),
            Target("menu: torvane peak memory <= 0.25x dialog's", peak, dialog_peak and 0.25 * dialog_peak, "MiB"),
            Target("menu: torvane per-key CPU <= 0.4x dialog's", key, dialog_key and 0.4 * dialog_key, "ms", noisy),
            Target("menu: the same, CPU read between first frame and exit key", direct,
                   dialog_direct and 0.4 * dialog_direct, "ms"),
            Target("menu: torvane bytes per Down <= dialog's", bytes_of_key(rows, "torvane", "down"),
                   bytes_of_key(rows, "dialog", "down"), "B"),
            Target("menu: torvane bytes per Page Down <= dialog's", bytes_of_key(rows, "torvane", "pgdn"),
                   bytes_of_key(rows, "dialog", "pgdn"), "B"),
            # Within the runs' spread the two first frames are the same time.
            Target("menu: torvane first frame <= with full frames", frame, full_frame, "ms",
                   frame_noisy and frame is not None and full_frame is not None and frame > full_frame,
                   "the same time within the runs' spread"),
        ]


SUITE = MenuSuite()
