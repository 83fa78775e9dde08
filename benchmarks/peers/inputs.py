"""The inputs the programs get, written afresh on every run of the comparison.

The texts are chosen so that the script can find them in a program's output:
no runs of one character (ncurses would send a repeat sequence instead), and a
marker that only the last line of the text holds.
"""

import os

WORDS = "the quick brown fox jumps over a lazy dog while seven wizards box".split()

# Only the last line holds these letters, so they reach the terminal even from
# programs that leave unchanged cells alone: seeing them proves End worked.
END_MARKER = "ZQXJ end of the text"


def menu_entry(index):
    """The key and text of the menu's entry `index` (from 1)."""
    return "k%d" % index, "Item %d of the menu" % index


def menu_pairs(entries):
    """Every entry as the KEY TEXT argument pairs of dialog and whiptail."""
    pairs = []
    for index in range(1, entries + 1):
        pairs.extend(menu_entry(index))
    return pairs


def write_menu_items(directory, entries):
    """An items file for `torvane menu --items` (KEY<TAB>TEXT lines); returns its path."""
    path = os.path.join(directory, "menu-items.txt")
    with open(path, "w", encoding="utf-8") as items:
        for index in range(1, entries + 1):
            key, text = menu_entry(index)
            items.write("%s\t%s\n" % (key, text))
    return path


def text_line(index, last=False):
    """Line `index` (from 1) of the text: at most 59 characters, or the end marker's line."""
    if last:
        return "Line %d: %s" % (index, END_MARKER)
    words = WORDS[index % 5:] + WORDS[:index % 5]
    line = "Line %d: %s" % (index, " ".join(words))
    return line[:59]


def write_text(directory, lines, name="text.txt"):
    """The text file of `lines` lines; returns its path."""
    path = os.path.join(directory, name)
    with open(path, "w", encoding="utf-8") as text:
        chunk = []
        for index in range(1, lines + 1):
            chunk.append(text_line(index, last=index == lines))
            if len(chunk) == 10000:
                text.write("\n".join(chunk) + "\n")
                chunk = []
        if chunk:
            text.write("\n".join(chunk) + "\n")
    return path


def write_sparse_text(directory, size, written=1 << 20):
    """A file of `size` bytes whose first `written` bytes hold text lines and
    whose rest is a hole (no disk blocks, read as zero bytes); returns its path."""
    path = os.path.join(directory, "sparse.txt")
    with open(path, "w", encoding="utf-8") as text:
        index, length = 1, 0
        while length < written:
            line = text_line(index) + "\n"
            text.write(line)
            length += len(line)
            index += 1
    os.truncate(path, size)
    return path


def make_fifo(directory, name):
    """A named pipe, through which a program gets its input from a producer; returns its path."""
    path = os.path.join(directory, name)
    os.mkfifo(path, 0o600)
    return path


def through_fifo(producer, fifo, argv):
    """argv with standard input from `fifo`, which the shell command `producer`
    writes into. The shell starts the producer and then becomes the program, so
    that the pid, the CPU time and the peak memory measured are the program's own."""
    return ["/bin/sh", "-c", '(%s) </dev/null >"$0" & exec "$@" <"$0"' % producer, fifo] + argv


# Letters the varied text is made of; never "x", "y", "z", "q" or "w", so that
# the searched words below can be missing from it or appear only where put.
SYLLABLES = ("ba be bi bo bu da de di do du fa fe fi fo fu ga ge gi go gu ha he hi ho hu ka ke ki ko ku la le li lo "
             "lu ma me mi mo mu na ne ni no nu pa pe pi po pu ra re ri ro ru sa se si so su ta te ti to tu va ve vi "
             "vo vu ").split()
PUNCTUATION = [",", ".", ";", ":", "!", "?", " -", " (", ")", " \"", "\""]
ACCENTED = ["café", "über", "niño", "façade", "señal", "grüße", "déjà", "ångström"]


def varied_line(random):
    """One line of text that does not repeat: words of random syllables, some
    capitalised, with numbers, punctuation and now and then an accented word."""
    words = []
    while sum(len(word) + 1 for word in words) < 56:
        roll = random.random()
        if roll < 0.05:
            word = random.choice(ACCENTED)
        elif roll < 0.12:
            word = str(random.randrange(100000))
        else:
            word = "".join(random.choice(SYLLABLES) for _ in range(random.randint(1, 4)))
        if random.random() < 0.2:
            word = word[:1].upper() + word[1:]
        if random.random() < 0.15:
            word += random.choice(PUNCTUATION)
        words.append(word)
    return " ".join(words)


def write_varied_text(directory, lines, planted=(), seed=2027, name="varied.txt"):
    """A text of `lines` lines that does not repeat (varied_line, from a fixed
    seed), with line `at` (from 1) replaced by `text` for each (at, text) of
    `planted`; returns its path."""
    import random as randomness
    random = randomness.Random(seed)
    planted = dict(planted)
    path = os.path.join(directory, name)
    with open(path, "w", encoding="utf-8") as text:
        chunk = []
        for index in range(1, lines + 1):
            chunk.append(planted.get(index) or varied_line(random))
            if len(chunk) == 10000:
                text.write("\n".join(chunk) + "\n")
                chunk = []
        if chunk:
            text.write("\n".join(chunk) + "\n")
    return path


def write_wrapped_text(directory, lines, seed=2028, name="wrapped.txt"):
    """A text of `lines` long lines that do not repeat: two to four varied_line
    texts (from a fixed seed) joined by spaces, 120 to 240 characters, so
    that each takes two to four rows at 80 columns; returns its path."""
    import random as randomness
    random = randomness.Random(seed)
    path = os.path.join(directory, name)
    with open(path, "w", encoding="utf-8") as text:
        for _ in range(lines):
            parts = [varied_line(random) for _ in range(random.randint(2, 4))]
            text.write(" ".join(parts)[:240] + "\n")
    return path


def varied_menu_entries(entries, seed=2026):
    """`entries` (key, text) pairs whose texts do not repeat (varied_line, cut
    to 44 characters), so that a scrolled list changes most of its cells."""
    import random as randomness
    random = randomness.Random(seed)
    return [("k%d" % index, varied_line(random)[:44].rstrip()) for index in range(1, entries + 1)]


def write_varied_menu_items(directory, entries):
    """An items file of varied_menu_entries for `torvane menu --items`; returns its path."""
    path = os.path.join(directory, "varied-menu-items.txt")
    with open(path, "w", encoding="utf-8") as items:
        for key, text in varied_menu_entries(entries):
            items.write("%s\t%s\n" % (key, text))
    return path
