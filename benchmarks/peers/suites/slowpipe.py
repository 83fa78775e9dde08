"""The slow-pipe suite: a producer writes 30 lines at once, then waits 5 s
before it ends (a build log, `journalctl -f`); the viewer gets them through a
pipe. Opened, Page Down, exit.

The producer writes its 30 lines as soon as it starts, within a millisecond of
the program's start, so the first frame's time from the start is the time
after the 30th line.
"""

from ..inputs import make_fifo, text_line, through_fifo
from ..keys import TERMINFO_KEYS, TORVANE_KEYS
from ..stats import OPEN_EXIT, median_of
from ..verdicts import Target
from .base import Suite

LINES = 30
WAIT_SECONDS = 5


class SlowPipeSuite(Suite):
    name = "slowpipe"
    keys = ["pgdn"]
    first_marker = text_line(1)[:20].encode()

    def input_summary(self, options):
        return "a producer of %d lines that then waits %d s" % (LINES, WAIT_SECONDS)

    def write_input(self, directory, options):
        return make_fifo(directory, "slowpipe-fifo"), []

    def commands(self, torvane, path, options):
        # printf repeats its format for every argument: one line each.
        lines = " ".join("'%s'" % text_line(index) for index in range(1, LINES + 1))
        producer = "printf '%%s\\n' %s; exec sleep %d" % (lines, WAIT_SECONDS)
        if torvane is not None:
            yield "torvane", through_fifo(producer, path, [torvane, "view", "-"]), TORVANE_KEYS, "q", False
        yield "less", through_fifo(producer, path, ["less"]), TERMINFO_KEYS, "q", False

    def targets(self, rows, options):
        frame = median_of(rows, "torvane", OPEN_EXIT, "first_frame")
        return [
            Target("slowpipe: torvane first page within 100 ms of the %dth line" % LINES, frame, 0.100, "ms"),
        ]


SUITE = SlowPipeSuite()
