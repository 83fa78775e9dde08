"""The suites, in the order they run and print; a new suite is a module
beside these (see base.Suite) and one entry here.
"""

from . import menu, text

ALL = (menu.SUITE, text.SUITE)


def by_name(name):
    return next(suite for suite in ALL if suite.name == name)
