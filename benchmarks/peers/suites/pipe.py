"""The pipe suite: the text file's 1,000,000 lines (60 MB) through a pipe into
`torvane view -` and `less`, opened, End, exit: what keeping a pipe's input
costs in memory and CPU.

The input comes from `cat` through a named pipe, so that the program measured
is the viewer itself and not a shell waiting for a pipeline. torvane reads the
pipe between keys and its End goes to the end of what has come, so its End is
sent once the footer counts all the lines.
"""

import shlex

from ..inputs import END_MARKER, make_fifo, text_line, through_fifo, write_text
from ..keys import TERMINFO_KEYS, TORVANE_KEYS
from ..stats import MIB, WITH_KEYS, median_of
from ..verdicts import Target
from .base import Suite


class PipeSuite(Suite):
    name = "pipe"
    keys = ["end"]
    first_marker = text_line(1)[:20].encode()
    end_marker = END_MARKER[:4].encode()

    def input_summary(self, options):
        return "%d text lines for a pipe" % options.lines

    def write_input(self, directory, options):
        text = write_text(directory, options.lines, "pipe-text.txt")
        return (text, make_fifo(directory, "pipe-fifo")), []

    def commands(self, torvane, path, options):
        text, fifo = path
        producer = "exec cat %s" % shlex.quote(text)
        if torvane is not None:
            yield "torvane", through_fifo(producer, fifo, [torvane, "view", "-"]), TORVANE_KEYS, "q", False
        yield "less", through_fifo(producer, fifo, ["less"]), TERMINFO_KEYS, "q", False

    def programs(self, torvane, path, options):
        # torvane reads the pipe between keys, and End goes to the end of what
        # has come so far: End is sent once its footer counts the whole input.
        # Its screen model sends only the footer's changed cells, so the
        # footer is read on the screen.
        found = super().programs(torvane, path, options)
        for program in found:
            if program.name == "torvane":
                program.ready_marker = b"of %d (" % options.lines
        return found

    def check(self, row):
        return "end shown" if all(run.saw_end_marker for run in row.good()) else "END NOT SEEN"

    def targets(self, rows, options):
        def of(name, field):
            return median_of(rows, name, WITH_KEYS, field)

        peak, less_peak = of("torvane", "peak"), of("less", "peak")
        cpu, less_cpu = of("torvane", "cpu"), of("less", "cpu")
        return [
            Target("pipe: torvane peak memory <= 16 MiB + 16 B x %d lines" % options.lines, peak,
                   16 * MIB + 16 * options.lines, "MiB"),
            Target("pipe: torvane peak memory <= 0.5x less's", peak, less_peak and 0.5 * less_peak, "MiB"),
            Target("pipe: torvane CPU (open, End, q) <= 0.5x less's", cpu, less_cpu and 0.5 * less_cpu, "s"),
        ]


SUITE = PipeSuite()
