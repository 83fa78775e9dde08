"""The wrapped text suite: 100,000 lines of two to four rows each at 80 columns
(inputs.write_wrapped_text), opened and paged through with 20 Page Down,
wrapped as torvane view and less show them by default, and cut as with
`--chop` and `less -S`.

A page of wrapped lines measures and breaks every line it shows: the target
holds that to at most 1.2x a page of the same lines cut, CPU a key read at
the program's own clock, both from one run; less beside it shows what the
same choice costs there.
"""

from ..inputs import write_wrapped_text
from ..keys import TERMINFO_KEYS, TORVANE_KEYS
from ..stats import WITH_KEYS, bytes_of_key, median_of
from ..verdicts import Target
from .base import Suite

CHOPPED = "torvane-chop"


class WrappedTextSuite(Suite):
    name = "wrappedtext"
    keys = ["pgdn"] * 20
    line_keys = ("pgdn",)

    def add_arguments(self, parser):
        parser.add_argument("--wrapped-lines", type=int, default=100000,
                            help="lines of the wrapped text suite (default 100000)")

    def input_summary(self, options):
        return "%d long varied lines" % options.wrapped_lines

    def write_input(self, directory, options):
        return self.mark_first_line(write_wrapped_text(directory, options.wrapped_lines)), []

    def commands(self, torvane, path, options):
        if torvane is not None:
            yield "torvane", [torvane, "view", path], TORVANE_KEYS, "q", False
            yield CHOPPED, [torvane, "view", "--chop", path], TORVANE_KEYS, "q", False
        yield "less", ["less", path], TERMINFO_KEYS, "q", False
        yield "less-S", ["less", "-S", path], TERMINFO_KEYS, "q", False

    def targets(self, rows, options):
        wrapped = median_of(rows, "torvane", WITH_KEYS, "key_cpu")
        chopped = median_of(rows, CHOPPED, WITH_KEYS, "key_cpu")
        return [
            Target("wrappedtext: torvane CPU a Page Down of wrapped lines <= 1.2x with --chop", wrapped,
                   chopped and 1.2 * chopped, "ms"),
            Target("wrappedtext: torvane bytes a Page Down of wrapped lines <= less's", bytes_of_key(rows, "torvane", "pgdn"),
                   bytes_of_key(rows, "less", "pgdn"), "B"),
        ]


SUITE = WrappedTextSuite()
