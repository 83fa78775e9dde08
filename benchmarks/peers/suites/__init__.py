"""The suites, in the order they run and print; a new suite is a module
beside these (see base.Suite) and one entry here.
"""

from . import menu, pipe, search, slowpipe, sparse, text, variedmenu, variedtext, wrappedtext

ALL = (menu.SUITE, text.SUITE, sparse.SUITE, pipe.SUITE, slowpipe.SUITE, search.SUITE, variedmenu.SUITE,
       variedtext.SUITE, wrappedtext.SUITE)


def by_name(name):
    return next(suite for suite in ALL if suite.name == name)
