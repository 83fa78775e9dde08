"""A running process's CPU time, read live from its CPU-time clock.

wait4's rusage comes only once a program has exited; reading the clock at the
first frame and again before the exit key gives what the keys alone cost.
"""

import ctypes


class _Timespec(ctypes.Structure):
    _fields_ = [("seconds", ctypes.c_long), ("nanoseconds", ctypes.c_long)]


_libc = ctypes.CDLL(None, use_errno=True)


def cpu_time_of(pid):
    """The CPU time a running process has used so far, to the nanosecond
    (its CPU-time clock), or None when it cannot be read."""
    clock = ctypes.c_int()
    moment = _Timespec()
    if _libc.clock_getcpuclockid(pid, ctypes.byref(clock)) != 0:
        return None
    if _libc.clock_gettime(clock, ctypes.byref(moment)) != 0:
        return None
    return moment.seconds + moment.nanoseconds / 1e9
