#!/usr/bin/env python3
"""A test process starts fast: each test binary lists its tests within a bound.

    check-startup.py BOUND_MS BINARY...

ctest starts one process per test case, so whatever a binary builds before
main (parameter tables, globals) is paid once per case. Each binary lists its
tests three times; the fastest run must take at most BOUND_MS milliseconds of
processor time (user and system): the work the process does, which a machine
busy with other builds and tests hardly changes, while its wall time there
can be several times as long. The wall time is shown beside it.
"""
import os
import subprocess
import sys
import time

RUNS = 3


def listing_ms(binary):
    """Processor and wall milliseconds of one --gtest_list_tests run."""
    started = time.perf_counter()
    child = subprocess.Popen([binary, "--gtest_list_tests"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    output = child.stdout.read()
    _, status, usage = os.wait4(child.pid, 0)
    wall = (time.perf_counter() - started) * 1000
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0 or not output.strip():
        sys.exit(f"{binary} --gtest_list_tests failed (status {child.returncode}):\n"
                 + output.decode(errors="replace")[-2000:])
    return (usage.ru_utime + usage.ru_stime) * 1000, wall


def fastest_listing_ms(binary):
    runs = [listing_ms(binary) for _ in range(RUNS)]
    return min(runs)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    bound = float(sys.argv[1])
    slow = []
    for binary in sys.argv[2:]:
        fastest, wall = fastest_listing_ms(binary)
        verdict = "ok" if fastest <= bound else f"SLOWER than {bound:g} ms"
        print(f"{binary}: --gtest_list_tests in {fastest:.1f} ms of processor time"
              f" ({wall:.1f} ms wall; fastest of {RUNS}): {verdict}")
        if fastest > bound:
            slow.append(binary)
    if slow:
        print("Build big fixtures inside the test that uses them, never in parameter"
              " generators or globals: these run in every test process.")
        sys.exit(1)


if __name__ == "__main__":
    main()
