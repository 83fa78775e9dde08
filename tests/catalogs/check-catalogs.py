#!/usr/bin/env python3
"""torvane's own lines are translated: xgettext finds every template marked
_() or N_() (C_() or NC_() with a context) in the command's sources, and
each catalog named must hold a translation of each, with the same {N}
placeholders, none left fuzzy.

check-catalogs.py XGETTEXT SOURCE_DIR PO_FILE...
"""
import os
import re
import subprocess
import sys
import tempfile

PLACEHOLDER = re.compile(r"\{[1-9]\}")


def unquoted(text):
    body = text[1:-1]
    return re.sub(r'\\(.)', lambda m: {'n': '\n', 't': '\t', '"': '"', '\\': '\\'}.get(m.group(1), m.group(0)), body)


def entries(path):
    """(key, msgstr, fuzzy, place) of each entry of a PO file, the key being the
    msgid, after its msgctxt and EOT when it has one; the header left out."""
    found = []
    msgid = msgstr = context = None
    fuzzy = False
    place = ""
    field = None

    def finish():
        if msgid:
            key = msgid if context is None else context + "\x04" + msgid
            found.append((key, msgstr or "", fuzzy, place))

    with open(path, encoding="utf-8") as po:
        for line in po:
            line = line.strip()
            if line.startswith("#,") and "fuzzy" in line:
                fuzzy = True
            elif line.startswith("#:"):
                place = line[2:].strip()
            elif line.startswith("msgctxt "):
                finish()
                msgid, msgstr, context, field = None, None, unquoted(line[8:]), "ctxt"
            elif line.startswith("msgid "):
                if field != "ctxt":
                    finish()
                    context = None
                msgid, msgstr, field = unquoted(line[6:]), None, "id"
            elif line.startswith("msgstr "):
                msgstr, field = unquoted(line[7:]), "str"
            elif line.startswith('"'):
                if field == "ctxt":
                    context += unquoted(line)
                elif field == "id":
                    msgid += unquoted(line)
                elif field == "str":
                    msgstr += unquoted(line)
            elif not line:
                finish()
                msgid = msgstr = field = context = None
                fuzzy = False
                place = ""
    finish()
    return found


def templates(xgettext, source_dir):
    sources = []
    for folder, _, files in os.walk(os.path.join(source_dir, "tools", "torvane")):
        sources += [os.path.relpath(os.path.join(folder, name), source_dir)
                    for name in files if name.endswith((".cpp", ".h"))]
    with tempfile.TemporaryDirectory() as scratch:
        pot = os.path.join(scratch, "torvane.pot")
        subprocess.run([xgettext, "--language=C++", "--from-code=UTF-8", "--keyword=_", "--keyword=N_", "--keyword=C_:1c,2", "--keyword=NC_:1c,2",
                        "--no-wrap", "--sort-by-file", "-o", pot] + sorted(sources),
                       cwd=source_dir, check=True)
        return entries(pot) if os.path.exists(pot) else []


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    xgettext, source_dir, catalogs = sys.argv[1], sys.argv[2], sys.argv[3:]
    marked = templates(xgettext, source_dir)
    if len(marked) < 100:
        print(f"only {len(marked)} templates found: is the marker still _()?", file=sys.stderr)
        return 1
    faults = []
    for catalog in catalogs:
        translated = {msgid: (msgstr, fuzzy) for msgid, msgstr, fuzzy, _ in entries(catalog)}
        for msgid, _, _, place in marked:
            msgstr, fuzzy = translated.get(msgid, ("", False))
            if not msgstr or fuzzy:
                faults.append(f"{os.path.basename(catalog)}: no translation of {msgid!r} ({place})")
            elif sorted(PLACEHOLDER.findall(msgstr)) != sorted(PLACEHOLDER.findall(msgid)):
                faults.append(f"{os.path.basename(catalog)}: the placeholders of {msgid!r} differ in {msgstr!r}")
    for fault in faults:
        print(fault, file=sys.stderr)
    print(f"{len(marked)} templates, {len(catalogs)} catalogs, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
