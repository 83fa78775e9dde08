"""The measuring steps of the scripts that time one program of the benchmark
build against grep (benchmarks/against-grep.sh sets their environment)."""

import os
import statistics
import subprocess
import time

from .inputs import write_varied_text

# The line planted near the end of the varied text, that the searches find.
PLANTED = "near the end: Near The End, end-of-file, Marker! and Z\u00fcrich Ende"


def settings():
    """(work folder, lines, repeat, program) as against-grep.sh exported them."""
    return (os.environ["WORK"], int(os.environ["LINES_WANTED"]), int(os.environ["REPEAT"]),
            os.environ["PROGRAM"])


def write_planted_text(work, lines):
    """The varied text with PLANTED as its line `near_end` (a thousandth of
    the lines before its end): (its path, near_end)."""
    near_end = lines - lines // 1000
    return write_varied_text(work, lines, [(near_end, PLANTED)]), near_end


def wall_times(command, repeat, environment=None, stdout=subprocess.DEVNULL):
    """The wall time of each of `repeat` whole runs of `command`."""
    times = []
    for _ in range(repeat):
        started = time.monotonic()
        subprocess.run(command, stdout=stdout, env=environment, check=False)
        times.append(time.monotonic() - started)
    return times


def median_wall(command, repeat, environment=None, stdout=subprocess.DEVNULL):
    """The median of wall_times."""
    return statistics.median(wall_times(command, repeat, environment, stdout))
