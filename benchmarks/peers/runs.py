"""Runs the programs: one run drives one program through one scenario's keys,
and the repetitions alternate programs so that all see the same load.
"""

import os
import time

from .cpuclock import cpu_time_of
from .pty_driver import Session, environment_for_runs, set_window_size, spawn
from .stats import SCENARIOS, WITH_KEYS, Row


class Program:
    """One program of one suite: how to start it and which bytes are its keys."""

    def __init__(self, name, suite, argv, keys, key_bytes, exit_key, first_marker, end_marker=None, slow=False):
        self.name = name
        self.suite = suite  # the suite's name
        self.argv = argv
        self.keys = keys  # key names of the keys scenario, exit key excluded
        self.key_bytes = key_bytes  # key name -> the bytes this program reads for it
        self.exit_key = exit_key  # name of the key that closes it
        self.first_marker = first_marker  # bytes that show the first frame has begun
        self.end_marker = end_marker  # bytes to look for after the first frame, or None
        self.slow = slow  # runs only --repeat-slow times
        self.environment = {}  # variables added to the runs' environment for this program
        self.ready_marker = None  # text awaited on the screen after the first frame, before the keys of the keys scenario


class RunResult:
    def __init__(self):
        self.failed = None  # reason, when the run did not complete
        self.cpu = None  # seconds, user + sys
        self.first_frame = None  # seconds from spawn
        self.peak = None  # bytes
        self.bytes_after_first = 0
        self.keys_sent = 0
        self.result_text = ""  # what the program wrote to stderr (a menu's choice)
        self.saw_end_marker = False
        self.key_cpu = None  # seconds of CPU between the first frame and the exit key, per key
        self.bytes_by_key = {}  # key name -> the bytes sent in answer to each such key, exit key excluded
        self.answers = []  # per key but the exit key: seconds from sending it to the last output of its answer


def run_once(program, with_keys, options, scratch):
    result = RunResult()
    master, slave = os.openpty()
    set_window_size(slave)
    stderr_path = os.path.join(scratch, "stderr.txt")
    try:
        environment = dict(environment_for_runs(), **program.environment)
        pid, shell, started = spawn(program.argv, environment, slave, stderr_path)
    finally:
        os.close(slave)
    session = Session(master, pid, shell, started, started + options.timeout)
    quiet = options.quiet_ms / 1000.0
    try:
        if not session.settle(started, quiet, program.first_marker):
            result.failed = "no first frame" if session.exit_status is None else "exited before its first frame"
            return result
        result.first_frame = session.last_output - started
        if with_keys and program.ready_marker is not None and not session.settle(
                started, quiet, program.ready_marker, on_screen=True):
            result.failed = "never ready for its keys"
            return result
        first_frame_bytes = len(session.output)
        names = (program.keys if with_keys else []) + [program.exit_key]
        cpu_at_first_frame = cpu_time_of(pid)
        for index, name in enumerate(names):
            if index == len(names) - 1 and with_keys:
                cpu_before_exit = cpu_time_of(pid)
                if cpu_at_first_frame is not None and cpu_before_exit is not None:
                    result.key_cpu = (cpu_before_exit - cpu_at_first_frame) / len(program.keys)
            answered_from = len(session.output)
            os.write(master, program.key_bytes[name])
            result.keys_sent += 1
            sent = time.monotonic()
            if index + 1 < len(names):
                if not session.settle(sent, quiet):
                    result.failed = "no answer to key %d (%s)" % (index + 1, name)
                    return result
                result.answers.append(max(0.0, session.last_output - sent))
                result.bytes_by_key.setdefault(name, []).append(len(session.output) - answered_from)
        if not session.wait_exit():
            result.failed = "did not exit"
            return result
        result.bytes_after_first = len(session.output) - first_frame_bytes
        if options.keep_output:
            name = "%s-%s-%s.out" % (program.suite, program.name, "keys" if with_keys else "open-exit")
            os.makedirs(options.keep_output, exist_ok=True)  # the folder named need not exist yet
            with open(os.path.join(options.keep_output, name), "wb") as kept:
                kept.write(session.output)
        if program.end_marker is not None:
            result.saw_end_marker = session.output.find(program.end_marker, first_frame_bytes) >= 0
        usage = session.rusage
        result.cpu = usage.ru_utime + usage.ru_stime
        result.peak = usage.ru_maxrss * 1024
        with open(stderr_path, "rb") as error:
            result.result_text = error.read(200).decode("utf-8", "replace").strip()
        return result
    finally:
        if session.exit_status is None:
            session.kill()
            if result.failed is None:
                result.failed = "killed"
        os.close(master)


def measure(programs, options, scratch):
    """Every program in every scenario, --repeat times; returns the rows by
    (program name, scenario)."""
    rows = {}
    for program in programs:
        for scenario in SCENARIOS:
            keys = (len(program.keys) if scenario == WITH_KEYS else 0) + 1
            rows[(program.name, scenario)] = Row(program, scenario, keys)
    for repetition in range(options.repeat):
        # Alternating programs: one run of each in turn, scenarios interleaved.
        for scenario in SCENARIOS:
            for program in programs:
                if program.slow and repetition >= options.repeat_slow:
                    continue
                row = rows[(program.name, scenario)]
                run = run_once(program, scenario == WITH_KEYS, options, scratch)
                row.runs.append(run)
                state = run.failed or "cpu %.3f s" % run.cpu
                print("  %s %-8s %-9s run %d: %s" % (program.suite, program.name, scenario, repetition + 1, state),
                      flush=True)
    # A program left out of every repetition (a slow one at --repeat-slow 0) has no row.
    return {key: row for key, row in rows.items() if row.runs}
