#!/usr/bin/env python3
"""Keeps the manual and the bash completion of torvane in step with its --help.

    check-manual.py TORVANE MANUAL BASH_COMPLETION [BASH_COMPLETION_LIBRARY]

The help texts are the reference. From `torvane --help` and `torvane COMMAND
--help` it reads the commands, each one's options and their arguments, the
exit statuses and the environment variables, and then checks:

- the manual (mdoc) names the same commands, the same options for the program
  and for each command, the same exit statuses (the table, and each command's
  sentence that begins with "Exit status"), and the same environment variables;
- the bash completion, run in a real bash with bash-completion loaded, offers
  exactly those commands and options, and file names where the help says FILE.

Every difference is listed, with the side it is missing from, so that whoever
adds a command, an option, a status or a variable sees at once what to add.
"""

import os
import re
import shlex
import subprocess
import sys
import tempfile
from dataclasses import dataclass, field

OPTION = r"--[a-z][a-z0-9-]*"
# An option and its argument as the help writes them: "--items FILE", "--default yes|no".
OPTION_WITH_ARGUMENT = re.compile(r"(" + OPTION + r")(?: ([A-Z][A-Z0-9_]*|[a-z]+(?:\|[a-z]+)+))?")
STATUS = re.compile(r"\b(128\s*\+\s*N|\d{1,3})\b")
PROGRAM = ""  # the key of the program's own options and statuses
# The commands that take another program's command line: the program's own
# options are not among theirs.
PEER_COMMANDS = {"whiptail", "dialog"}


@dataclass
class Help:
    """What one help text names."""
    options: dict = field(default_factory=dict)   # option -> its argument ("" for none)
    statuses: set = field(default_factory=set)
    variables: set = field(default_factory=set)
    commands: list = field(default_factory=list)  # the program's help only
    takes_files: bool = False                     # the usage line takes a FILE


def sections(text):
    """Splits a help text into its "Name:" sections: {name: [lines]}; "" holds the lines before the first."""
    result = {"": []}
    current = ""
    for line in text.splitlines():
        heading = re.fullmatch(r"([A-Z][A-Za-z ]*):", line)
        if heading:
            current = heading.group(1)
            result[current] = []
        elif line.strip():
            result.setdefault(current, []).append(line)
        else:
            current = ""
    return result


def normal_status(text):
    return re.sub(r"\s+", "", text).upper()


def exit_sentence_statuses(text):
    """The statuses named in the sentence that begins with "Exit status" (not the table)."""
    flat = " ".join(text.split())
    match = re.search(r"Exit status (?!:)(.*?)(?:\.\s|\.$)", flat)
    return {normal_status(found) for found in STATUS.findall(match.group(1))} if match else set()


def parse_help(text):
    help_ = Help()
    parts = sections(text)
    for line in text.splitlines():
        if line.startswith("Usage:"):
            for option, argument in OPTION_WITH_ARGUMENT.findall(line):
                if argument or option not in help_.options:
                    help_.options[option] = argument
            positional = re.sub(r"\[--[^]]*\]", "", line)
            help_.takes_files = re.search(r"(^|[^A-Za-z])FILE([^A-Za-z]|$)", positional) is not None
        definition = re.match(r"\s+(" + OPTION + r")(?: ([A-Z][A-Z0-9_]*|[a-z]+(?:\|[a-z]+)+))?(?:\s|$)", line)
        if definition:
            option, argument = definition.group(1), definition.group(2) or ""
            if argument or option not in help_.options:
                help_.options[option] = argument
    for line in parts.get("Commands", []):
        command = re.match(r"\s+([a-z][a-z0-9-]*)\s", line)
        if command:
            help_.commands.append(command.group(1))
    for line in parts.get("Exit status", []):
        status = re.match(r"\s+(128\s*\+\s*N|\d{1,3})\s", line)
        if status:
            help_.statuses.add(normal_status(status.group(1)))
    help_.statuses |= exit_sentence_statuses(text)
    for line in parts.get("Environment", []):
        variable = re.match(r"\s+([A-Z][A-Z0-9_]*)\b", line)
        if variable:
            help_.variables.add(variable.group(1))
    help_.variables |= set(re.findall(r"\bTORVANE_[A-Z0-9_]+\b", text))
    return help_


def run_help(torvane, *words):
    result = subprocess.run([torvane, *words, "--help"], capture_output=True, text=True, timeout=30)
    if result.returncode != 0:
        raise SystemExit(f"'{' '.join(['torvane', *words, '--help'])}' exited with {result.returncode}: {result.stderr}")
    return result.stdout


# ---- The manual ----------------------------------------------------------------

@dataclass
class Manual:
    commands: list = field(default_factory=list)
    options: dict = field(default_factory=dict)    # command ("" the program) -> set of options
    statuses: dict = field(default_factory=dict)   # command ("" the table) -> set of statuses
    variables: set = field(default_factory=set)


def macro_words(line):
    try:
        return shlex.split(line[1:], posix=True)
    except ValueError:
        return line[1:].split()


def flag_options(words):
    """The options that the Fl macros of one macro line name: "Fl -items" is --items."""
    return {"-" + words[i + 1] for i in range(len(words) - 1)
            if words[i] == "Fl" and re.fullmatch(r"-[a-z][a-z0-9-]*", words[i + 1])}


def as_text(line):
    """A line of the manual as plain words: macro names dropped."""
    if not line.startswith("."):
        return line
    return " ".join(word for word in macro_words(line)[1:] if not re.fullmatch(r"[A-Z][a-z][a-z]?", word))


def parse_manual(source):
    manual = Manual()
    section = subsection = ""
    in_synopsis_lines = False   # a command's synopsis: from its .Ss to the first paragraph
    text_of = {}                # command -> its text, for its "Exit status" sentence
    for line in source.splitlines():
        if line.startswith(".\\\""):
            continue
        words = macro_words(line) if line.startswith(".") else []
        macro = words[0] if words else ""
        if macro == "Sh":
            section, subsection = " ".join(words[1:]), ""
            continue
        if macro == "Ss":
            subsection = " ".join(words[1:])
            if section == "COMMANDS":
                manual.commands.append(subsection)
                manual.options.setdefault(subsection, set())
                in_synopsis_lines = True
            continue
        if macro in ("Pp", "Bl"):
            in_synopsis_lines = False
        command = subsection if section == "COMMANDS" else None
        if command:
            text_of[command] = text_of.get(command, "") + " " + as_text(line)
            if in_synopsis_lines or macro == "It":
                manual.options[command] |= flag_options(words)
        elif section == "SYNOPSIS" or (section == "DESCRIPTION" and macro == "It"):
            manual.options.setdefault(PROGRAM, set()).update(flag_options(words))
        if section == "EXIT STATUS" and macro == "It":
            manual.statuses.setdefault(PROGRAM, set()).add(normal_status(as_text(line)))
        if section == "ENVIRONMENT" and macro == "It" and len(words) > 2 and words[1] == "Ev":
            manual.variables.add(words[2])
        manual.variables |= {words[i + 1] for i in range(len(words) - 1)
                             if words[i] == "Ev" and words[i + 1].startswith("TORVANE_")}
    for command, text in text_of.items():
        manual.statuses[command] = exit_sentence_statuses(text)
    return manual


# ---- The bash completion ----------------------------------------------------------

class BashCompletion:
    """Runs the completion function the way bash does for one command line."""

    def __init__(self, torvane, script, library, directory):
        self.prelude = (
            f"source {shlex.quote(library)}\n"
            f"source {shlex.quote(script)}\n"
            f"PATH={shlex.quote(os.path.dirname(os.path.abspath(torvane)))}:$PATH\n"
            f"cd {shlex.quote(directory)}\n")

    def complete(self, words):
        """The candidates for the last of `words` (the word being typed)."""
        line = " ".join(words)
        script = self.prelude + (
            f"COMP_WORDS=({' '.join(shlex.quote(word) for word in words)})\n"
            f"COMP_CWORD={len(words) - 1}\n"
            f"COMP_LINE={shlex.quote(line)}\n"
            "COMP_POINT=${#COMP_LINE}\n"
            "COMPREPLY=()\n"
            f"_torvane torvane {shlex.quote(words[-1])} {shlex.quote(words[-2])}\n"
            "printf '%s\\n' \"${COMPREPLY[@]}\"\n")
        result = subprocess.run(["bash", "--norc", "--noprofile", "-c", script],
                                capture_output=True, text=True, timeout=60)
        if result.returncode != 0:
            raise SystemExit(f"bash failed to complete {words}: {result.stderr}")
        return {candidate.rstrip("/") for candidate in result.stdout.splitlines() if candidate}


# ---- The checks ---------------------------------------------------------------------

class Report:
    def __init__(self):
        self.problems = []

    def compare(self, what, in_help, elsewhere, where):
        for name in sorted(set(in_help) - set(elsewhere)):
            self.problems.append(f"{what}: {name} is in --help but not in {where}")
        for name in sorted(set(elsewhere) - set(in_help)):
            self.problems.append(f"{what}: {name} is in {where} but not in --help")

    def expect(self, what, expected, got):
        if set(expected) != set(got):
            self.problems.append(f"{what}: expected {sorted(expected)}, got {sorted(got)}")


def check_manual(report, helps, manual):
    program = helps[PROGRAM]
    report.compare("commands", program.commands, manual.commands, "the manual's COMMANDS")
    report.compare("options of the program", program.options, manual.options.get(PROGRAM, set()),
                   "the manual's SYNOPSIS and DESCRIPTION")
    report.compare("exit statuses", program.statuses, manual.statuses.get(PROGRAM, set()),
                   "the manual's EXIT STATUS")
    variables = set().union(*(help_.variables for help_ in helps.values()))
    report.compare("environment variables", variables, manual.variables, "the manual's ENVIRONMENT")
    for command in program.commands:
        if command not in manual.commands:
            continue
        help_ = helps[command]
        report.compare(f"options of {command}", help_.options, manual.options[command],
                       f"the manual's {command} subsection")
        report.compare(f"exit statuses of {command}", help_.statuses, manual.statuses.get(command, set()),
                       f"the manual's {command} subsection (its sentence that begins with \"Exit status\")")


def check_completion(report, helps, completion, sample_file):
    program = helps[PROGRAM]
    prefix = sample_file[:3]
    report.expect("completion of 'torvane '", program.commands, completion.complete(["torvane", ""]))
    report.expect("completion of 'torvane --'", program.options, completion.complete(["torvane", "--"]))
    for option, argument in program.options.items():
        if argument and argument != "FILE" and "|" not in argument:
            report.expect(f"completion of 'torvane {option} 3 '", program.commands,
                          completion.complete(["torvane", option, "3", ""]))
    for command in program.commands:
        help_ = helps[command]
        # The program's options are accepted among a command's, --version aside.
        accepted = set(help_.options) | (set() if command in PEER_COMMANDS else set(program.options) - {"--version"})
        report.expect(f"completion of 'torvane {command} --'", accepted,
                      completion.complete(["torvane", command, "--"]))
        for option, argument in help_.options.items():
            if not argument:
                continue
            words = ["torvane", command, option, "" if "|" in argument else prefix]
            expected = {sample_file} if argument == "FILE" else set(argument.split("|")) if "|" in argument else set()
            report.expect(f"completion of '{' '.join(words)}'", expected, completion.complete(words))
        report.expect(f"completion of 'torvane {command} {prefix}'", {sample_file} if help_.takes_files else set(),
                      completion.complete(["torvane", command, prefix]))


def main(arguments):
    if len(arguments) not in (3, 4):
        raise SystemExit(__doc__)
    torvane, manual_path, completion_script = arguments[:3]
    library = arguments[3] if len(arguments) == 4 else "/usr/share/bash-completion/bash_completion"
    helps = {PROGRAM: parse_help(run_help(torvane))}
    if not helps[PROGRAM].commands:
        raise SystemExit("'torvane --help' lists no commands: its \"Commands:\" section was not found")
    for command in helps[PROGRAM].commands:
        helps[command] = parse_help(run_help(torvane, command))
    with open(manual_path, encoding="utf-8") as source:
        manual = parse_manual(source.read())

    report = Report()
    check_manual(report, helps, manual)
    with tempfile.TemporaryDirectory() as directory:
        sample_file = "sample.items"
        open(os.path.join(directory, sample_file), "w").close()
        check_completion(report, helps, BashCompletion(torvane, completion_script, library, directory), sample_file)

    if report.problems:
        print("The manual or the completion differs from --help:")
        for problem in report.problems:
            print("  " + problem)
        return 1
    commands = helps[PROGRAM].commands
    print(f"manual and bash completion match --help: {len(commands)} commands ({', '.join(commands)}), "
          f"{sum(len(helps[c].options) for c in commands) + len(helps[PROGRAM].options)} options, "
          f"{len(helps[PROGRAM].statuses)} exit statuses")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
