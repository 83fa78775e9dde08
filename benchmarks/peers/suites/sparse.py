"""The sparse suite: a 20 GiB file whose first MiB holds lines and whose rest
is a hole, opened, 5 Page Down, exit.

A viewer that reads only what its first page needs shows it at once; one that
counts the file first reads 20 GiB of zeros. dialog and whiptail read a text
box's file whole into memory, so they are left out.
"""

from ..inputs import text_line, write_sparse_text
from ..keys import TERMINFO_KEYS, TORVANE_KEYS
from ..stats import OPEN_EXIT, median_of
from ..verdicts import Target
from .base import Suite


class SparseSuite(Suite):
    name = "sparse"
    keys = ["pgdn"] * 5
    first_marker = text_line(1)[:20].encode()

    def add_arguments(self, parser):
        parser.add_argument("--sparse-gib", type=int, default=20, help="size of the sparse file in GiB (default 20)")

    def input_summary(self, options):
        return "a sparse file of %d GiB" % options.sparse_gib

    def write_input(self, directory, options):
        return write_sparse_text(directory, options.sparse_gib << 30), []

    def commands(self, torvane, path, options):
        if torvane is not None:
            yield "torvane", [torvane, "view", path], TORVANE_KEYS, "q", False
        yield "less", ["less", path], TERMINFO_KEYS, "q", False

    def targets(self, rows, options):
        frame = median_of(rows, "torvane", OPEN_EXIT, "first_frame")
        return [
            Target("sparse: torvane first page of %d GiB within 20 ms" % options.sparse_gib, frame, 0.020, "ms"),
        ]


SUITE = SparseSuite()
