#!/usr/bin/env python3
"""Reads one Google Benchmark JSON run and prints every target's ratio.

Each ratio compares two benchmarks of the same run (medians when the run has
repetitions), so the figures hold for the machine they were measured on.
"""
import json
import sys


def medians(path):
    with open(path) as handle:
        run = json.load(handle)
    rows = run["benchmarks"]
    have_aggregates = any(row.get("run_type") == "aggregate" for row in rows)
    result = {}
    for row in rows:
        if have_aggregates and row.get("aggregate_name") != "median":
            continue
        name = row.get("run_name", row["name"])
        result[name] = row
    return run["context"], result


def cpu_time(rows, name):
    row = rows[name]
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[row["time_unit"]]
    return row["cpu_time"] * scale


def real_time(rows, name):
    row = rows[name]
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[row["time_unit"]]
    return row["real_time"] * scale


def targets(rows):
    """(description, measured, limit) for every target."""
    checks = []
    for shape, label in ((0, "one-line"), (1, "three-line"), (2, "wrapping")):
        for percent in (50, 95):
            big = f"BM_MenuFrameAfterDown/entries:1000000/shape:{shape}/at%:{percent}"
            small = f"BM_MenuFrameAfterDown/entries:100/shape:{shape}/at%:{percent}"
            checks.append((f"menu frame, {label} entries at {percent}%: 1,000,000 vs 100 entries",
                           cpu_time(rows, big) / cpu_time(rows, small), 2.0))
    checks.append(("menu opening at 1,000,000 entries vs one pass over the texts",
                   cpu_time(rows, "BM_MenuOpen/entries:1000000")
                   / cpu_time(rows, "BM_MenuReferencePassOverTexts/entries:1000000"), 3.0))
    checks.append(("viewer pages of long lines, wrapped vs cut",
                   cpu_time(rows, "BM_ViewerPagesOfLongLines/wrap:1")
                   / cpu_time(rows, "BM_ViewerPagesOfLongLines/wrap:0"), 1.2))
    checks.append(("viewer up to the first page, 1,000,000 lines vs find-and-copy pass",
                   cpu_time(rows, "BM_ViewerOpenToFirstPage/lines:1000000")
                   / cpu_time(rows, "BM_ViewerReferenceFindAndCopyLines/lines:1000000"), 3.0))
    checks.append(("viewer page step, 1,000,000 vs 1,000 lines",
                   cpu_time(rows, "BM_ViewerPageStep/lines:1000000")
                   / cpu_time(rows, "BM_ViewerPageStep/lines:1000"), 1.5))
    opening = rows["BM_ViewerOpenToFirstPage/lines:1000000"]
    checks.append(("viewer peak extra memory vs text size + 48 bytes a line",
                   opening["peak_extra_MB"] / opening["budget_MB"], 1.0))
    checks.append(("lazy file, first page: 20 GiB sparse vs 60 MB",
                   cpu_time(rows, "BM_LazyFileFirstPageSparse20GiB") / cpu_time(rows, "BM_LazyFileFirstPage"), 1.5))
    checks.append(("lazy file, bytes the first page of 20 GiB reads vs 16 KiB",
                   rows["BM_LazyFileFirstPageSparse20GiB"]["bytes_read"] / 16384, 1.0))
    checks.append(("lazy file, counted to the end vs pread and memchr over 60 MB",
                   cpu_time(rows, "BM_LazyFileCountToEnd") / cpu_time(rows, "BM_ReferenceReadAndCountLineFeeds"), 1.5))
    checks.append(("pipe spooled and counted vs copied to a file, 60 MB (real time)",
                   real_time(rows, "BM_SpoolPipe/real_time") / real_time(rows, "BM_ReferencePipeToFile/real_time"), 1.5))
    spool = rows["BM_SpoolPipe/real_time"]
    checks.append(("spool's peak heap vs 1 MiB + 1 byte a line",
                   spool["heap_peak_bytes"] / spool["heap_budget_bytes"], 1.0))
    checks.append(("search for a missing word in the 60 MB file just opened vs pread and memmem",
                   cpu_time(rows, "BM_LazyFileSearchMissingWord") / cpu_time(rows, "BM_ReferenceReadAndFindWord"), 3.0))
    checks.append(("Write of 1 MB mixed text vs encode-once loop",
                   cpu_time(rows, "BM_WriteMixedText") / cpu_time(rows, "BM_WriteReferenceEncodeOnce"), 2.5))
    # A Down is three frames; the screen model's work for them against the toolkit's drawing of them.
    checks.append(("screen model, a menu Down with the window scrolling, vs drawing its three frames",
                   cpu_time(rows, "BM_ScreenModelMenuDown/scrolling:1")
                   / (3 * cpu_time(rows, "BM_MenuFrameAfterDown/entries:100/shape:0/at%:50")), 1.5))
    checks.append(("screen model, a viewer page, vs drawing the page",
                   cpu_time(rows, "BM_ScreenModelViewerPageDown") / cpu_time(rows, "BM_ViewerPageStep/lines:1000"), 2.5))
    # A terminal whose set is not UTF-8: a whole frame converted at its edge, against drawing one.
    checks.append(("a whole frame converted to Latin-1 vs drawing a menu frame",
                   cpu_time(rows, "BM_FrameToLatin1")
                   / cpu_time(rows, "BM_MenuFrameAfterDown/entries:100/shape:0/at%:50"), 1.0))
    checks.append(("a whole frame of Cyrillic converted to KOI8-R vs drawing a menu frame",
                   cpu_time(rows, "BM_FrameToKoi8r")
                   / cpu_time(rows, "BM_MenuFrameAfterDown/entries:100/shape:0/at%:50"), 3.0))
    checks.append(("gauge, CPU for 100 MB of percentage lines from a pipe vs one second",
                   cpu_time(rows, "BM_GaugeReadsPercentageLines/iterations:1") / 1.0, 1.0))
    return checks


def main(arguments):
    strict = "--strict" in arguments
    paths = [a for a in arguments if a != "--strict"]
    if len(paths) != 1:
        print("usage: check-targets.py [--strict] RESULTS.json", file=sys.stderr)
        return 2
    context, rows = medians(paths[0])
    print(f"\nTargets ({context.get('num_cpus')} CPUs at {context.get('mhz_per_cpu')} MHz, {context.get('date')}):")
    missed = 0
    for description, measured, limit in targets(rows):
        holds = measured <= limit
        missed += 0 if holds else 1
        print(f"  {'holds ' if holds else 'MISSED'}  {measured:6.2f}x  (at most {limit:.1f}x)  {description}")
    print(f"{len(targets(rows)) - missed} targets hold, {missed} missed")
    return 1 if strict and missed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
