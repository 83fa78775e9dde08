"""The varied text suite: 100,000 lines that do not repeat (inputs.varied_line),
opened, 5 Page Down, 10 each of Down, j and Enter (a line down each), 10 Page
Down, exit.

A text that repeats every few lines leaves most cells of a scrolled page as
they were; this one does not, so the bytes of a line and of a page show.
torvane runs through its screen model and with full frames (base.FULL_FRAMES).
"""

from ..inputs import write_varied_text
from ..keys import TERMINFO_KEYS, TORVANE_KEYS
from ..stats import WITH_KEYS
from ..verdicts import Target
from .base import FULL_FRAMES, FULL_FRAMES_ENVIRONMENT, Suite

LINE_KEYS = ("down", "j", "nl")


def bytes_per_line_key(rows, name):
    """The mean of a program's medians over the keys that move a line down, or None."""
    row = rows.get((name, WITH_KEYS))
    if row is None:
        return None
    values = [row.bytes_per_named_key(key) for key in LINE_KEYS]
    return sum(values) / len(values) if None not in values else None


class VariedTextSuite(Suite):
    name = "variedtext"
    keys = ["pgdn"] * 5 + ["down"] * 10 + ["j"] * 10 + ["nl"] * 10 + ["pgdn"] * 10
    environments = {FULL_FRAMES: FULL_FRAMES_ENVIRONMENT}
    line_keys = LINE_KEYS + ("pgdn",)

    def add_arguments(self, parser):
        parser.add_argument("--varied-lines", type=int, default=100000,
                            help="lines of the varied text (default 100000)")

    def input_summary(self, options):
        return "%d varied text lines" % options.varied_lines

    def write_input(self, directory, options):
        return self.mark_first_line(write_varied_text(directory, options.varied_lines, name="varied-view.txt")), []

    def commands(self, torvane, path, options):
        if torvane is not None:
            yield "torvane", [torvane, "view", path], TORVANE_KEYS, "q", False
            yield FULL_FRAMES, [torvane, "view", path], TORVANE_KEYS, "q", False
        yield "less", ["less", path], TERMINFO_KEYS, "q", False

    def targets(self, rows, options):
        def of(name, key):
            row = rows.get((name, WITH_KEYS))
            return row.bytes_per_named_key(key) if row else None

        return [
            Target("variedtext: torvane bytes per line Down, mean of Down, j, Enter <= less's",
                   bytes_per_line_key(rows, "torvane"), bytes_per_line_key(rows, "less"), "B"),
        ] + [
            Target("variedtext: torvane bytes per %s <= less's" % label, of("torvane", key), of("less", key), "B")
            for key, label in (("down", "Down"), ("j", "j"), ("nl", "Enter"), ("pgdn", "Page Down"))
        ]


SUITE = VariedTextSuite()
