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


TIME_UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def seconds(rows, name, field="cpu_time"):
    """A benchmark's cpu_time (or `field`, such as real_time) in seconds."""
    row = rows[name]
    return row[field] * TIME_UNITS[row["time_unit"]]


def cpu_ratio(rows, measured, reference):
    return seconds(rows, measured) / seconds(rows, reference)


# The menu frame of 100 one-line entries, the unit of drawing the others are held to.
MENU_FRAME = "BM_MenuFrameAfterDown/entries:100/shape:0/at%:50"


def targets(rows):
    """(description, measured, limit) for every target."""
    checks = []
    for shape, label in ((0, "one-line"), (1, "three-line"), (2, "wrapping")):
        for percent in (50, 95):
            big = f"BM_MenuFrameAfterDown/entries:1000000/shape:{shape}/at%:{percent}"
            small = f"BM_MenuFrameAfterDown/entries:100/shape:{shape}/at%:{percent}"
            checks.append((f"menu frame, {label} entries at {percent}%: 1,000,000 vs 100 entries",
                           cpu_ratio(rows, big, small), 2.0))
    # (description, measured, reference, at most this many times the reference's CPU)
    for description, measured, reference, limit in (
            ("menu opening at 1,000,000 entries vs one pass over the texts",
             "BM_MenuOpen/entries:1000000", "BM_MenuReferencePassOverTexts/entries:1000000", 3.0),
            ("viewer pages of long lines, wrapped vs cut",
             "BM_ViewerPagesOfLongLines/wrap:1", "BM_ViewerPagesOfLongLines/wrap:0", 1.2),
            ("viewer up to the first page, 1,000,000 lines vs find-and-copy pass",
             "BM_ViewerOpenToFirstPage/lines:1000000", "BM_ViewerReferenceFindAndCopyLines/lines:1000000", 3.0),
            ("viewer page step, 1,000,000 vs 1,000 lines",
             "BM_ViewerPageStep/lines:1000000", "BM_ViewerPageStep/lines:1000", 1.5)):
        checks.append((description, cpu_ratio(rows, measured, reference), limit))
    opening = rows["BM_ViewerOpenToFirstPage/lines:1000000"]
    checks.append(("viewer peak extra memory vs text size + 48 bytes a line",
                   opening["peak_extra_MB"] / opening["budget_MB"], 1.0))
    checks.append(("lazy file, first page: 20 GiB sparse vs 60 MB",
                   cpu_ratio(rows, "BM_LazyFileFirstPageSparse20GiB", "BM_LazyFileFirstPage"), 1.5))
    checks.append(("lazy file, bytes the first page of 20 GiB reads vs 16 KiB",
                   rows["BM_LazyFileFirstPageSparse20GiB"]["bytes_read"] / 16384, 1.0))
    checks.append(("lazy file, counted to the end vs pread and memchr over 60 MB",
                   cpu_ratio(rows, "BM_LazyFileCountToEnd", "BM_ReferenceReadAndCountLineFeeds"), 1.5))
    checks.append(("pipe spooled and counted vs copied to a file, 60 MB (real time)",
                   seconds(rows, "BM_SpoolPipe/real_time", "real_time")
                   / seconds(rows, "BM_ReferencePipeToFile/real_time", "real_time"), 1.5))
    spool = rows["BM_SpoolPipe/real_time"]
    checks.append(("spool's peak heap vs 1 MiB + 1 byte a line",
                   spool["heap_peak_bytes"] / spool["heap_budget_bytes"], 1.0))
    checks.append(("search for a missing word in the 60 MB file just opened vs pread and memmem",
                   cpu_ratio(rows, "BM_LazyFileSearchMissingWord", "BM_ReferenceReadAndFindWord"), 3.0))
    checks.append(("Write of 1 MB mixed text vs encode-once loop",
                   cpu_ratio(rows, "BM_WriteMixedText", "BM_WriteReferenceEncodeOnce"), 2.5))
    # A Down is three frames; the screen model's work for them against the toolkit's drawing of them.
    checks.append(("screen model, a menu Down with the window scrolling, vs drawing its three frames",
                   seconds(rows, "BM_ScreenModelMenuDown/scrolling:1") / (3 * seconds(rows, MENU_FRAME)), 1.5))
    checks.append(("screen model, a viewer page, vs drawing the page",
                   cpu_ratio(rows, "BM_ScreenModelViewerPageDown", "BM_ViewerPageStep/lines:1000"), 2.5))
    # A terminal whose set is not UTF-8: a whole frame converted at its edge, against drawing one.
    checks.append(("a whole frame converted to Latin-1 vs drawing a menu frame",
                   cpu_ratio(rows, "BM_FrameToLatin1", MENU_FRAME), 1.0))
    checks.append(("a whole frame of Cyrillic converted to KOI8-R vs drawing a menu frame",
                   cpu_ratio(rows, "BM_FrameToKoi8r", MENU_FRAME), 3.0))
    checks.append(("gauge, CPU for 100 MB of percentage lines from a pipe vs one second",
                   seconds(rows, "BM_GaugeReadsPercentageLines/iterations:1") / 1.0, 1.0))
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
