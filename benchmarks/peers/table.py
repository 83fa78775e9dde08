"""The table of one suite: a row per program and scenario, medians and their
ratios to torvane's, so that every program reads against the same reference.
"""

from .stats import MIB, SCENARIOS, WITH_KEYS, bytes_of_key, per_key_cpu, per_key_cpu_is_noise

LEGEND = (
    "Medians. CPU = user+sys of the program (wait4). key CPU = (CPU with keys - CPU of open+exit) / keys;",
    "A '?' marks a key CPU whose difference is within the spread of the runs (noise, not a figure).",
    "key CPU' = CPU used from the first frame to the exit key / keys (the program's CPU clock, read live).",
    "bytes/key = output after the first frame / keys sent (exit key included). x/tv = ratio to torvane.",
)

HEADER = ("suite", "program", "scenario", "runs", "CPU s", "1st frame ms", "peak MiB", "bytes/key",
          "key CPU ms", "key CPU' ms", "CPU/tv", "frame/tv", "mem/tv", "key/tv", "check")


def print_legend():
    for line in LEGEND:
        print(line)


def ratio(value, reference):
    if value is None or reference is None or reference <= 0:
        return "n/a"
    return "%.2fx" % (value / reference)


def number(value, format_text, scale=1.0):
    return "-" if value is None else format_text % (value * scale)


def check_cell(suite, row):
    """What proves the keys worked (the suite decides), then any failures."""
    check = suite.check(row) if row.scenario == WITH_KEYS and row.good() else ""
    if row.failures():
        check = (check + "; " if check else "") + "failed: " + ", ".join(sorted(set(row.failures())))
    return check


def print_table(suite, rows):
    """Prints `rows` (by program name and scenario) of `suite`, columns aligned."""
    table = [HEADER]
    torvane = {scenario: rows.get(("torvane", scenario)) for scenario in SCENARIOS}
    torvane_direct = torvane[WITH_KEYS].median("key_cpu") if torvane.get(WITH_KEYS) else None
    for (name, scenario), row in rows.items():
        reference = torvane.get(scenario)
        with_keys = scenario == WITH_KEYS
        key_cpu = per_key_cpu(rows, name) if with_keys else None
        noise_mark = "?" if key_cpu is not None and per_key_cpu_is_noise(rows, name) else ""
        table.append((
            suite.name, name, scenario, "%d/%d" % (len(row.good()), len(row.runs)),
            number(row.median("cpu"), "%.3f"),
            number(row.median("first_frame"), "%.1f", 1000.0),
            number(row.median("peak"), "%.1f", 1.0 / MIB),
            number(row.bytes_per_key() if with_keys else None, "%.0f"),
            number(key_cpu, "%.3f", 1000.0) + noise_mark,
            number(row.median("key_cpu") if with_keys else None, "%.3f", 1000.0),
            ratio(row.median("cpu"), reference.median("cpu") if reference else None),
            ratio(row.median("first_frame"), reference.median("first_frame") if reference else None),
            ratio(row.median("peak"), reference.median("peak") if reference else None),
            ratio(row.median("key_cpu"), torvane_direct) if with_keys else "",
            check_cell(suite, row),
        ))
    widths = [max(len(str(line[column])) for line in table) for column in range(len(HEADER))]
    for line in table:
        print("  ".join(str(cell).ljust(width) for cell, width in zip(line, widths)).rstrip())


# A serial line sends 10 bits a byte (a start bit, 8 data bits, a stop bit).
BITS_A_BYTE = 10
BAUD_RATES = (9600, 115200)


def print_key_bytes(suite, rows):
    """The bytes each of the suite's line keys was answered with, by program,
    and the time they take on a serial line at each of BAUD_RATES."""
    table = [("suite", "program", "key", "bytes") + tuple("%s baud" % format(rate, ",") for rate in BAUD_RATES)]
    for (name, scenario), row in rows.items():
        if scenario != WITH_KEYS:
            continue
        for key_name in suite.line_keys:
            count = bytes_of_key(rows, name, key_name)
            if count is None:
                continue
            times = tuple(_line_time(count * BITS_A_BYTE / rate) for rate in BAUD_RATES)
            table.append((suite.name, name, key_name, "%.0f" % count) + times)
    if len(table) == 1:
        return
    widths = [max(len(str(line[column])) for line in table) for column in range(len(table[0]))]
    for line in table:
        print("  ".join(str(cell).ljust(width) for cell, width in zip(line, widths)).rstrip())


def _line_time(seconds):
    return "%.2f s" % seconds if seconds >= 1 else "%.0f ms" % (seconds * 1000) if seconds >= 0.01 \
        else "%.1f ms" % (seconds * 1000)
