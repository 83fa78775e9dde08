#!/usr/bin/env python3
"""torvane file on a directory of 100,000 entries: the time to the first
screen, against the time it takes to read the listing.

    benchmarks/taskdialogs/file.py TORVANE [--repeat N]

The directory (100,000 empty files, made once in a temporary folder) is read
first with `ls -f -1` (readdir, no sort, no stat) to know what reading the
listing costs; then torvane runs in an 80 x 24 pseudo-terminal and the first
screen counts from its start until its key row is on the terminal (read
through libvterm).
"""

import os
import select
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from taskdialogs.table import Session  # noqa: E402  (the pty and the libvterm screen)

ENTRIES = 100000


def main():
    torvane = sys.argv[1]
    repeat = int(sys.argv[sys.argv.index("--repeat") + 1]) if "--repeat" in sys.argv else 5
    folder = tempfile.mkdtemp()
    for i in range(ENTRIES):
        open(os.path.join(folder, "f%06d" % i), "w").close()
    listing, first = [], []
    for _ in range(repeat):
        started = time.monotonic()
        subprocess.run(["ls", "-f", "-1", folder], stdout=subprocess.DEVNULL, check=True)
        listing.append(time.monotonic() - started)
        session = Session([torvane, "file", folder])
        first.append(session.wait_for(b"Enter: open/choose") - session.started)
        session.close()
    for name in os.listdir(folder):
        os.remove(os.path.join(folder, name))
    os.rmdir(folder)
    ms = lambda values: "%.1f ms" % (statistics.median(values) * 1000)
    print("file on %d entries (median of %d): first screen %s; reading the listing (ls -f) %s"
          % (ENTRIES, repeat, ms(first), ms(listing)))


if __name__ == "__main__":
    main()
