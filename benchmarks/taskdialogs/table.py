#!/usr/bin/env python3
"""torvane table over 1,000,000 CSV rows: the time to the first screen, and
the time a key takes at the top and at the bottom of the table.

    benchmarks/taskdialogs/table.py TORVANE [--repeat N]

torvane runs in an 80 x 24 pseudo-terminal on a file of 1,000,000 rows
(about 30 MB, written once into a temporary folder). The first screen counts
from the start of the program until its footer ("row 1 of >= ...") is on the
terminal; a key counts from its bytes written until the footer shows the row
it selects. Down and Page Down are timed at the top, and again after End has
read every row, to show that a key costs the same wherever it is.
"""

import os
import pty
import re
import select
import statistics
import struct
import sys
import tempfile
import termios
import fcntl
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from peers.screen import Screen  # noqa: E402  (libvterm: the screen model sends only changed cells)

ROWS = 1000000


def write_table(path):
    with open(path, "w") as table:
        table.write("id,name,city,amount\n")
        for i in range(1, ROWS + 1):
            table.write('%d,"name %d","city %d",%d.%02d\n' % (i, i, i % 977, i % 10000, i % 100))


class Session:
    def __init__(self, argv):
        self.started = time.monotonic()
        self.pid, self.master = pty.fork()
        if self.pid == 0:
            os.environ["TERM"] = "xterm"
            os.execvp(argv[0], argv)
        fcntl.ioctl(self.master, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
        self.screen = Screen(24, 80)

    def wait_for(self, pattern, timeout=60.0):
        """Reads until the screen's last row matches `pattern` (a regular expression); the time then."""
        deadline = time.monotonic() + timeout
        while not re.search(pattern, self.screen.text().splitlines()[-1] if self.screen.text() else ""):
            ready, _, _ = select.select([self.master], [], [], max(0.0, deadline - time.monotonic()))
            if not ready:
                raise RuntimeError("timed out waiting for %r" % pattern)
            self.screen.feed(os.read(self.master, 1 << 16))
        return time.monotonic()

    def key(self, data, pattern):
        sent = time.monotonic()
        os.write(self.master, data)
        return self.wait_for(pattern) - sent

    def close(self):
        os.write(self.master, b"\x1b")
        os.waitpid(self.pid, 0)


def main():
    torvane = sys.argv[1]
    repeat = int(sys.argv[sys.argv.index("--repeat") + 1]) if "--repeat" in sys.argv else 5
    folder = tempfile.mkdtemp()
    path = os.path.join(folder, "table.csv")
    write_table(path)
    first, downTop, pageTop, downEnd, pageUpEnd, ends = [], [], [], [], [], []
    for _ in range(repeat):
        session = Session([torvane, "table", "--header", "--file", path])
        first.append(session.wait_for(b"row 1 of >= \d+") - session.started)
        time.sleep(0.2)
        downTop.append(session.key(b"\x1b[B", b"row 2 of"))
        pageTop.append(session.key(b"\x1b[6~", b"row 23 of"))  # 21 rows shown: 80 x 24 less the header, its rule, the footer
        ends.append(session.key(b"\x1b[4~", b"row 1000000 of 1000000"))
        pageUpEnd.append(session.key(b"\x1b[5~", b"row 999979 of"))
        downEnd.append(session.key(b"\x1b[B", b"row 999980 of"))
        session.close()
    os.remove(path)
    os.rmdir(folder)
    ms = lambda values: "%.1f ms" % (statistics.median(values) * 1000)
    print("table of %d rows (median of %d): first screen %s (target 100 ms)" % (ROWS, repeat, ms(first)))
    print("  at the top:    Down %s, Page Down %s" % (ms(downTop), ms(pageTop)))
    print("  End (reads every row): %s" % ms(ends))
    print("  at the bottom: Page Up %s, Down %s" % (ms(pageUpEnd), ms(downEnd)))


if __name__ == "__main__":
    main()
