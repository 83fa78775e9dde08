#!/usr/bin/env python3
"""Writes COUNT file paths, one a line, shaped like a source tree's (about 60 bytes each)."""
import random, sys
count = int(sys.argv[1]) if len(sys.argv) > 1 else 1000000
rng = random.Random(20270102)
top = ["usr", "home", "src", "var", "opt", "srv", "etc", "build", "projects", "data"]
words = ("lib share include local bin config cache docs tests test core util utils net http server client "
         "model view controller widget render engine parser lexer token scanner kernel driver module plugin "
         "assets images fonts icons theme themes locale python node_modules vendor third_party internal api "
         "service handler router storage database index query cursor buffer stream socket thread worker "
         "Terminal Screen Window Menu Dialog Matcher Filter Viewer Reader Writer Config Main App").split()
exts = ["c", "h", "cpp", "hpp", "py", "js", "ts", "go", "rs", "md", "txt", "json", "yaml", "html", "css", "sh", "o", "png"]
out = sys.stdout
lines = []
for i in range(count):
    depth = rng.randint(2, 7)
    parts = [rng.choice(top)]
    for _ in range(depth):
        w = rng.choice(words)
        r = rng.random()
        if r < 0.2:
            w = w + "_" + rng.choice(words)
        elif r < 0.3:
            w = w + "-" + str(rng.randint(1, 99))
        parts.append(w)
    name = rng.choice(words) + rng.choice(["", "_", "-", ""]) + rng.choice(words)
    if rng.random() < 0.3:
        name += str(rng.randint(0, 999))
    lines.append("/".join(parts) + "/" + name + "." + rng.choice(exts))
out.write("\n".join(lines) + "\n")
