"""The text suite: 1,000,000 lines (about 60 MB), opened, 20 Page Down, End, exit.

Only the last line holds the end marker, so finding it in the output after
the first frame proves that End reached the end. torvane runs through its
screen model, as it ships, and with full frames (base.FULL_FRAMES).
"""

import os

from ..inputs import END_MARKER, text_line, write_text
from ..keys import TERMINFO_KEYS, TORVANE_KEYS
from ..pty_driver import COLUMNS, ROWS
from ..stats import MIB, OPEN_EXIT, WITH_KEYS, bytes_of_key, is_within_spread, median_of
from ..verdicts import Target
from .base import FULL_FRAMES, FULL_FRAMES_ENVIRONMENT, Suite


class TextSuite(Suite):
    name = "text"
    keys = ["pgdn"] * 20 + ["end"]
    first_marker = text_line(1)[:20].encode()
    end_marker = END_MARKER[:4].encode()
    environments = {FULL_FRAMES: FULL_FRAMES_ENVIRONMENT}
    line_keys = ("pgdn",)

    def add_arguments(self, parser):
        parser.add_argument("--lines", type=int, default=1000000, help="text lines (default 1000000)")

    def input_summary(self, options):
        return "%d text lines" % options.lines

    def write_input(self, directory, options):
        path = write_text(directory, options.lines)
        return path, ["text file: %.1f MB" % (os.path.getsize(path) / 1e6)]

    def commands(self, torvane, path, options):
        box = [path, str(ROWS), str(COLUMNS)]
        if torvane is not None:
            yield "torvane", [torvane, "view", path], TORVANE_KEYS, "q", False
            yield FULL_FRAMES, [torvane, "view", path], TORVANE_KEYS, "q", False
        # dialog's EXIT button has the focus; whiptail needs --scrolltext for
        # Page Down to move the text, which then holds the focus.
        yield "dialog", ["dialog", "--textbox"] + box, TERMINFO_KEYS, "enter", False
        yield "whiptail", ["whiptail", "--scrolltext", "--textbox"] + box, TERMINFO_KEYS, "tab+enter", False
        yield "less", ["less", path], TERMINFO_KEYS, "q", False

    def check(self, row):
        return "end shown" if all(run.saw_end_marker for run in row.good()) else "END NOT SEEN"

    def targets(self, rows, options):
        cpu = median_of(rows, "torvane", WITH_KEYS, "cpu")
        dialog_cpu = median_of(rows, "dialog", WITH_KEYS, "cpu")
        peak = median_of(rows, "torvane", WITH_KEYS, "peak")
        frame = median_of(rows, "torvane", OPEN_EXIT, "first_frame")
        dialog_frame = median_of(rows, "dialog", OPEN_EXIT, "first_frame")
        less_frame = median_of(rows, "less", OPEN_EXIT, "first_frame")
        full_frame = median_of(rows, FULL_FRAMES, OPEN_EXIT, "first_frame")
        frame_noisy = is_within_spread(rows, "torvane", FULL_FRAMES, OPEN_EXIT, "first_frame")
        return [
            Target("text: torvane first page <= dialog --textbox's", frame, dialog_frame, "ms"),
            Target("text: torvane first page <= less's", frame, less_frame, "ms"),
            # Within the runs' spread the two first pages are the same time.
            Target("text: torvane first page <= with full frames", frame, full_frame, "ms",
                   frame_noisy and frame is not None and full_frame is not None and frame > full_frame,
                   "the same time within the runs' spread"),
            Target("text: torvane bytes per Page Down <= less's", bytes_of_key(rows, "torvane", "pgdn"),
                   bytes_of_key(rows, "less", "pgdn"), "B"),
            Target("text: torvane CPU (open, 20 PgDn, End, q) <= 2x dialog --textbox's", cpu,
                   dialog_cpu and 2 * dialog_cpu, "s"),
            Target("text: torvane peak memory <= 8 MiB + 16 B x %d lines" % options.lines, peak,
                   8 * MIB + 16 * options.lines, "MiB"),
        ]


SUITE = TextSuite()
