"""The search suite: the 60 MB text opened, a search for a word it does not
hold ("/xyzzy" and Enter in one write), exit. The answer's time runs from the
write to the last output before the program waits again: the footer's "not
found", or less's "Pattern not found".

The reference is `grep -F -c xyzzy FILE` over the same file, process start
included, run as often as the viewers and timed by its wall clock. The
instruction counts of the same search against grep (callgrind-search.sh) are
the figure that load does not move.
"""

import os
import statistics
import subprocess
import time

from ..inputs import text_line, write_text
from ..keys import TERMINFO_KEYS, TORVANE_KEYS
from ..stats import WITH_KEYS, median_answer
from ..verdicts import Target
from .base import Suite

WORD = "xyzzy"


class SearchSuite(Suite):
    name = "search"
    keys = ["search"]
    first_marker = text_line(1)[:20].encode()

    def __init__(self):
        self.grep_seconds = None

    def input_summary(self, options):
        return "%d text lines, searched for a missing word" % options.lines

    def write_input(self, directory, options):
        path = write_text(directory, options.lines, name="search.txt")
        return path, ["search file: %.1f MB" % (os.path.getsize(path) / 1e6)]

    def commands(self, torvane, path, options):
        self.path = path
        if torvane is not None:
            yield "torvane", [torvane, "view", path], TORVANE_KEYS, "q", False
        yield "less", ["less", path], TERMINFO_KEYS, "q", False

    def after_runs(self, options):
        """Wall-clock seconds of `grep -F -c WORD FILE`, process start included, --repeat times."""
        times = []
        for _ in range(max(options.repeat, 1)):
            started = time.monotonic()
            counted = subprocess.run(["grep", "-F", "-c", WORD, self.path], stdout=subprocess.PIPE, check=False)
            times.append(time.monotonic() - started)
            if counted.stdout.strip() != b"0":  # grep exits 1 when nothing matches, as here
                raise RuntimeError("grep -F -c %s found %r in %s" % (WORD, counted.stdout, self.path))
        self.grep_seconds = statistics.median(times)

    def targets(self, rows, options):
        torvane = median_answer(rows, "torvane", WITH_KEYS, 0)
        less = median_answer(rows, "less", WITH_KEYS, 0)
        grep = self.grep_seconds
        print("  search: answer to /%s, median: torvane %s, less %s; grep -F -c %.1f ms" % (
            WORD, "%.1f ms" % (torvane * 1000) if torvane is not None else "-",
            "%.1f ms" % (less * 1000) if less is not None else "-", (grep or 0) * 1000))
        return [
            Target("search: torvane, a missing word in the file <= 3x grep -F -c", torvane, grep and 3 * grep, "ms"),
        ]


SUITE = SearchSuite()
