#!/usr/bin/env python3
"""torvane spin --show-output over a command writing 1,000,000 lines, against
the same command piped into `cat >/dev/null`.

    benchmarks/taskdialogs/spin.py TORVANE [--repeat N]

Each run goes through /usr/bin/time, for the peak resident set of the program
it starts; the CPU is what wait4 gives for /usr/bin/time: its own (a fraction
of a millisecond, on both sides) and that of every process it waited for. torvane
runs in an 80 x 24 pseudo-terminal. The frame rate is measured on a second
producer of 1,000,000 lines that pauses 1 ms every 1,000 lines (about a
second in all), the frames counted as the moves to the output window's first
row, which every frame that scrolls it makes. Prints the medians.
"""

import os
import pty
import statistics
import struct
import sys
import fcntl
import termios
import tempfile
import time

LINES = 1000000
COMMAND = ["seq", str(LINES)]
PACED = ["perl", "-e", 'for (1..%d) { print "$_\\n"; select(undef, undef, undef, 0.001) if $_ %% 1000 == 0 }' % LINES]
FIRST_OUTPUT_ROW = b"\x1b[7;"  # caption on row 2, spinner on row 5, output from row 7 (1-based)


def timed(argv, in_pty):
    """Runs argv under /usr/bin/time: (cpu seconds, peak KiB, wall seconds, bytes written to the pty)."""
    with tempfile.NamedTemporaryFile("r", suffix=".time") as report:
        timing = ["/usr/bin/time", "-f", "%U %S %M %e", "-o", report.name] + argv
        written = b""
        if in_pty:
            pid, master = pty.fork()
            if pid == 0:
                os.environ["TERM"] = "xterm"
                os.execvp(timing[0], timing)
            fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
            chunks = []
            while True:
                try:
                    chunk = os.read(master, 1 << 16)
                except OSError:
                    break
                if not chunk:
                    break
                chunks.append(chunk)
            _, _, usage = os.wait4(pid, 0)
            written = b"".join(chunks)
        else:
            pid = os.spawnvp(os.P_NOWAIT, timing[0], timing)
            _, _, usage = os.wait4(pid, 0)
        _, _, peak, wall = report.read().split()[-4:]
        return usage.ru_utime + usage.ru_stime, int(peak), float(wall), written


def main():
    torvane = sys.argv[1]
    repeat = int(sys.argv[sys.argv.index("--repeat") + 1]) if "--repeat" in sys.argv else 5
    spin, piped, peaks, rates = [], [], [], []
    for _ in range(repeat):
        cpu, peak, _, _ = timed([torvane, "spin", "--show-output", "--"] + COMMAND, True)
        spin.append(cpu)
        peaks.append(peak)
        _, peak, wall, written = timed([torvane, "spin", "--show-output", "--"] + PACED, True)
        peaks.append(peak)
        rates.append(written.count(FIRST_OUTPUT_ROW) / wall if wall > 0 else 0.0)
        cpu, _, _, _ = timed(["sh", "-c", " ".join(COMMAND) + " | cat >/dev/null"], False)
        piped.append(cpu)
    spinCpu, pipedCpu = statistics.median(spin), statistics.median(piped)
    print("spin --show-output -- seq %d: CPU %.1f ms, peak RSS %.1f MiB (largest of all runs), median of %d"
          % (LINES, spinCpu * 1000, max(peaks) / 1024, repeat))
    print("spin --show-output over the paced producer: %.1f frames/s (median; target at most 30)"
          % statistics.median(rates))
    print("seq %d | cat >/dev/null (with its sh): CPU %.1f ms" % (LINES, pipedCpu * 1000))
    print("ratio %.2f (target at most 1.2)" % (spinCpu / pipedCpu if pipedCpu > 0 else float("inf")))


if __name__ == "__main__":
    main()
