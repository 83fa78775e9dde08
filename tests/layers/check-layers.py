#!/usr/bin/env python3
"""Checks the include graph against the project's layers, as Src/Layers.json
describes them for the build too.

Each folder may include the public headers, its own headers and the internal
headers of the layers it builds on, nothing else; the graph of the project's
own headers has no cycle; and every source under Src is in a layer. Prints
every broken rule and exits 1.

    tests/layers/check-layers.py [ROOT]
"""

import json
import pathlib
import re
import sys

ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2]).resolve()
PUBLIC = ["include"]



def allowed_from(description):
    """Folder (or file) -> the folders whose headers it may include, besides
    its own: each layer's sources (a file directly in Src is a part of its
    own) may include the public headers and the folders the layer sees; the
    other parts of the tree what the description gives them."""
    allowed = {}
    for layer in description["layers"]:
        seen = ["Src/" + folder for folder in layer["sees"]]
        for source in layer["sources"]:
            path = pathlib.PurePosixPath(source)
            part = source if path.parent.as_posix() == "Src" else path.parent.as_posix()
            folders = allowed.setdefault(part, list(PUBLIC))
            folders += [f for f in seen if f != part and f not in folders]
    for part, folders in description["others"].items():
        allowed[part] = list(folders)
    return allowed


DESCRIPTION = json.loads((ROOT / "Src" / "Layers.json").read_text(encoding="utf-8"))
ALLOWED = allowed_from(DESCRIPTION)


def unlayered_sources():
    """A line for each source under Src that no layer builds, and each listed one that is not there."""
    listed = {source for layer in DESCRIPTION["layers"] for source in layer["sources"]}
    present = {p.relative_to(ROOT).as_posix() for p in (ROOT / "Src").glob("**/*.cpp")}
    return ([f"{source}: in no layer of Src/Layers.json" for source in sorted(present - listed)]
            + [f"{source}: listed in Src/Layers.json but not there" for source in sorted(listed - present)])

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def owner(path):
    """The most specific rule that governs `path`, relative to ROOT."""
    text = path.as_posix()
    best = None
    for key in ALLOWED:
        if text == key or text.startswith(key + "/"):
            if best is None or len(key) > len(best):
                best = key
    return best


def resolve(including, name, search):
    """Where `name` included from `including` is found: its own folder first,
    then the folders of `search`, as the compiler looks."""
    for folder in [including.parent] + [ROOT / s for s in search]:
        candidate = folder / name
        if candidate.is_file():
            return candidate.resolve().relative_to(ROOT)
    return None


def main():
    sources = [p.relative_to(ROOT) for p in ROOT.glob("**/*") if p.suffix in (".h", ".cpp")
               and owner(p.relative_to(ROOT)) is not None]
    problems = []
    graph = {}
    for source in sources:
        rule = owner(source)
        # A folder's own headers are its own; a single file owns none.
        allowed_folders = ALLOWED[rule] + ([] if rule.endswith(".cpp") else [rule])
        search = allowed_folders
        graph[source] = []
        for name in INCLUDE.findall((ROOT / source).read_text(encoding="utf-8")):
            # Public headers are named from the include folder; anything else
            # must be found in the folder itself or an allowed one.
            found = resolve(ROOT / source, name, ["include"] + search)
            if found is None:
                problems.append(f"{source}: includes \"{name}\", which is in none of {allowed_folders}")
                continue
            target_rule = owner(found)
            inside = any(found.as_posix() == f or found.as_posix().startswith(f + "/") for f in allowed_folders)
            if not inside:
                problems.append(f"{source}: includes {found} ({target_rule}), outside {allowed_folders}")
            graph[source].append(found)
    problems += cycles(graph)
    problems += unlayered_sources()
    for problem in problems:
        print(problem)
    print(f"layers: {len(sources)} files, {sum(len(v) for v in graph.values())} includes, "
          f"{len(problems)} problems")
    return 1 if problems else 0


def cycles(graph):
    """One line per include cycle found by a depth-first walk."""
    state = {}
    found = []

    def visit(node, trail):
        state[node] = "open"
        for target in graph.get(node, []):
            if state.get(target) == "open":
                loop = trail[trail.index(target):] + [target]
                found.append("include cycle: " + " -> ".join(str(p) for p in loop))
            elif target not in state:
                visit(target, trail + [target])
        state[node] = "done"

    for node in sorted(graph):
        if node not in state:
            visit(node, [node])
    return found


if __name__ == "__main__":
    sys.exit(main())
