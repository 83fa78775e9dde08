"""Whether each of torvane's targets holds, told so that noise is not taken
for a verdict: a limit drawn from a difference within the runs' spread says
"NOT TELLING" instead of holds or misses.
"""

from .stats import MIB

# Units a target can be printed in, with the factor from seconds or bytes.
SCALES = {"s": 1.0, "MiB": 1.0 / MIB, "ms": 1000.0, "B": 1.0}


class Target:
    """One target: torvane's measured figure against its limit (None when
    either was not measured); `noisy` when the figures decide nothing."""

    def __init__(self, label, measured, limit, unit, noisy=False, noise_note="see the next line"):
        self.label = label
        self.measured = measured
        self.limit = limit
        self.unit = unit
        self.noisy = noisy
        self.noise_note = noise_note  # where to look instead, when noisy


def verdict(target):
    """The verdict and its detail, as printed after the label."""
    if target.measured is None or target.limit is None:
        return "NOT MEASURED", ""
    scale = SCALES[target.unit]
    detail = " (%.3f %s against a limit of %.3f %s)" % (target.measured * scale, target.unit,
                                                        target.limit * scale, target.unit)
    if target.noisy:
        # A difference of two noisy runs decides nothing either way.
        return "NOT TELLING", detail + ": a difference within the runs' spread; " + target.noise_note
    return ("holds" if target.measured <= target.limit else "MISSES"), detail


def print_verdicts(targets):
    for target in targets:
        word, detail = verdict(target)
        print("  %-70s %s%s" % (target.label, word, detail))
