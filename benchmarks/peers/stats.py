"""Medians over the runs of one program and scenario, and the per-key figures.

Every figure in the table is a median, so that one disturbed run does not set
it; a difference of two medians is flagged when the runs' own spread covers it.
"""

import statistics

MIB = 1024 * 1024

# Every program runs both: the keys, and opening then closing at once, so that
# the keys' cost can be told from the cost of opening.
WITH_KEYS, OPEN_EXIT = "keys", "open+exit"
SCENARIOS = (WITH_KEYS, OPEN_EXIT)


class Row:
    """The runs of one program in one scenario."""

    def __init__(self, program, scenario, keys):
        self.program = program
        self.scenario = scenario
        self.keys = keys  # keys sent per run, exit key included
        self.runs = []

    def good(self):
        return [run for run in self.runs if run.failed is None]

    def median(self, field):
        values = [getattr(run, field) for run in self.good() if getattr(run, field) is not None]
        return statistics.median(values) if values else None

    def bytes_per_key(self):
        values = [run.bytes_after_first / run.keys_sent for run in self.good() if run.keys_sent]
        return statistics.median(values) if values else None

    def bytes_per_named_key(self, key_name):
        """The median over the runs of the bytes a key named `key_name` was answered with, on average."""
        values = [statistics.mean(run.bytes_by_key[key_name]) for run in self.good() if run.bytes_by_key.get(key_name)]
        return statistics.median(values) if values else None

    def failures(self):
        return [run.failed for run in self.runs if run.failed is not None]


def median_of(rows, name, scenario, field):
    """A program's median of `field` in a scenario, or None when it did not run."""
    row = rows.get((name, scenario))
    return row.median(field) if row else None


def per_key_cpu(rows, name):
    """(median CPU with keys - median CPU of open+exit) / the keys between them."""
    full = rows.get((name, WITH_KEYS))
    bare = rows.get((name, OPEN_EXIT))
    if full is None or bare is None or full.median("cpu") is None or bare.median("cpu") is None:
        return None
    return (full.median("cpu") - bare.median("cpu")) / (full.keys - bare.keys)


def per_key_cpu_is_noise(rows, name):
    """Whether the difference behind per_key_cpu is smaller than the spread of
    either scenario's CPU over its runs (or there are too few runs to tell)."""
    full = rows.get((name, WITH_KEYS))
    bare = rows.get((name, OPEN_EXIT))
    if full is None or bare is None or len(full.good()) < 3 or len(bare.good()) < 3:
        return True

    def spread(row):
        values = [run.cpu for run in row.good()]
        return max(values) - min(values)

    return abs(full.median("cpu") - bare.median("cpu")) <= max(spread(full), spread(bare))


def bytes_of_key(rows, name, key_name):
    """A program's bytes for one key of the keys scenario (Row.bytes_per_named_key), or None."""
    row = rows.get((name, WITH_KEYS))
    return row.bytes_per_named_key(key_name) if row else None


def is_within_spread(rows, name, other, scenario, field):
    """Whether two programs' medians of `field` differ by less than the spread of either one's runs."""
    first, second = rows.get((name, scenario)), rows.get((other, scenario))
    if first is None or second is None or len(first.good()) < 3 or len(second.good()) < 3:
        return True

    def spread(row):
        values = [getattr(run, field) for run in row.good() if getattr(run, field) is not None]
        return max(values) - min(values) if values else 0.0

    return abs(first.median(field) - second.median(field)) <= max(spread(first), spread(second))


def median_answer(rows, name, scenario, index):
    """A program's median time to answer key `index` of a scenario, or None."""
    row = rows.get((name, scenario))
    if row is None:
        return None
    values = [run.answers[index] for run in row.good() if len(run.answers) > index]
    return statistics.median(values) if values else None
