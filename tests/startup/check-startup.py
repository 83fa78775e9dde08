#!/usr/bin/env python3
"""A test process starts fast: each test binary lists its tests within a bound.

    check-startup.py BOUND_MS BINARY...

ctest starts one process per test case, so whatever a binary builds before
main (parameter tables, globals) is paid once per case. Each binary lists its
tests three times; the fastest run must take at most BOUND_MS milliseconds of
wall time (the fastest, so that a loaded machine does not fail the check).
"""
import subprocess
import sys
import time

RUNS = 3


def fastest_listing_ms(binary):
    fastest = None
    for _ in range(RUNS):
        started = time.perf_counter()
        listing = subprocess.run([binary, "--gtest_list_tests"], stdout=subprocess.PIPE,
                                 stderr=subprocess.STDOUT, check=False)
        elapsed = (time.perf_counter() - started) * 1000
        if listing.returncode != 0 or not listing.stdout.strip():
            sys.exit(f"{binary} --gtest_list_tests failed (status {listing.returncode}):\n"
                     + listing.stdout.decode(errors="replace")[-2000:])
        fastest = elapsed if fastest is None else min(fastest, elapsed)
    return fastest


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    bound = float(sys.argv[1])
    slow = []
    for binary in sys.argv[2:]:
        fastest = fastest_listing_ms(binary)
        verdict = "ok" if fastest <= bound else f"SLOWER than {bound:g} ms"
        print(f"{binary}: --gtest_list_tests in {fastest:.1f} ms (fastest of {RUNS}): {verdict}")
        if fastest > bound:
            slow.append(binary)
    if slow:
        print("Build big fixtures inside the test that uses them, never in parameter"
              " generators or globals: these run in every test process.")
        sys.exit(1)


if __name__ == "__main__":
    main()
