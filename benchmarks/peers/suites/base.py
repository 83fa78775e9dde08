"""What a suite is: an input, the programs that show it, the keys they get,
what proves the keys worked, and torvane's targets. Each suite says all of it
in its own module, so that adding one touches nothing else.
"""

from ..runs import Program

# torvane as it drew before its screen model: every frame sent whole, as the
# toolkit writes it. Its rows are the "today" that torvane's own are held to.
FULL_FRAMES = "torvane-full"
FULL_FRAMES_ENVIRONMENT = {"TORVANE_NO_SCREEN_MODEL": "1"}


class Suite:
    """Subclass this beside menu.py and text.py and list the new suite in ALL
    (suites/__init__.py); the entry point, the runs and the table need nothing more."""

    name = ""
    keys = []  # key names of the "keys" scenario, sent after the first frame; the exit key follows
    first_marker = b""  # bytes whose arrival shows the first frame has begun
    end_marker = None  # bytes to look for after the first frame (a suite's check), or None
    environments = {}  # program name -> variables its runs get besides the common ones
    line_keys = ()  # key names whose bytes a key, and time on a serial line, the suite reports

    def add_arguments(self, parser):
        """Adds the options that size this suite's input."""

    def input_summary(self, options):
        """What write_input writes, for the "writing inputs:" line."""
        raise NotImplementedError

    def write_input(self, directory, options):
        """Writes the input into `directory`; returns its path and the lines to
        print about it once every input is written."""
        raise NotImplementedError

    def mark_first_line(self, path):
        """Takes first_marker from the start of the first line of the text at
        `path`, which the first frame shows; returns `path`."""
        with open(path, encoding="utf-8") as text:
            self.first_marker = text.readline()[:20].encode()
        return path

    def commands(self, torvane, path, options):
        """(name, argv, key bytes, exit key name, slow) per program; torvane's
        only when `torvane` (its binary) is not None."""
        raise NotImplementedError

    def check(self, row):
        """The check cell of a "keys" row that has good runs: what proves the keys worked."""
        return ""

    def targets(self, rows, options):
        """torvane's targets (verdicts.Target) from this suite's rows."""
        return []

    def after_runs(self, options):
        """Measures what the suite compares with besides the programs (a reference
        command), once its runs are done and while its input still exists."""

    def programs(self, torvane, path, options):
        programs = [Program(name, self.name, argv, self.keys, key_bytes, exit_key, self.first_marker,
                            self.end_marker, slow)
                    for name, argv, key_bytes, exit_key, slow in self.commands(torvane, path, options)]
        for program in programs:
            program.environment = self.environments.get(program.name, {})
        return programs
