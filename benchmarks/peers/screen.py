"""What the terminal shows for a program's output, read through libvterm with
ctypes. A program that draws through a screen model sends only the cells
that changed, so a text that its screen shows need not come as one run of
bytes: a wait for such a text looks at the screen instead."""

import ctypes
import ctypes.util


class _Rect(ctypes.Structure):
    _fields_ = [("start_row", ctypes.c_int), ("end_row", ctypes.c_int),
                ("start_col", ctypes.c_int), ("end_col", ctypes.c_int)]


def _load():
    library = ctypes.CDLL(ctypes.util.find_library("vterm") or "libvterm.so.0")
    library.vterm_new.restype = ctypes.c_void_p
    library.vterm_new.argtypes = [ctypes.c_int, ctypes.c_int]
    library.vterm_free.argtypes = [ctypes.c_void_p]
    library.vterm_set_utf8.argtypes = [ctypes.c_void_p, ctypes.c_int]
    library.vterm_input_write.restype = ctypes.c_size_t
    library.vterm_input_write.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t]
    library.vterm_obtain_screen.restype = ctypes.c_void_p
    library.vterm_obtain_screen.argtypes = [ctypes.c_void_p]
    library.vterm_screen_reset.argtypes = [ctypes.c_void_p, ctypes.c_int]
    library.vterm_screen_get_text.restype = ctypes.c_size_t
    library.vterm_screen_get_text.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t, _Rect]
    return library


class Screen:
    """A terminal of `rows` x `columns` fed a program's output."""

    _library = None

    def __init__(self, rows, columns):
        if Screen._library is None:
            Screen._library = _load()
        self.rows, self.columns = rows, columns
        self._terminal = Screen._library.vterm_new(rows, columns)
        Screen._library.vterm_set_utf8(self._terminal, 1)
        self._screen = Screen._library.vterm_obtain_screen(self._terminal)
        Screen._library.vterm_screen_reset(self._screen, 1)

    def __del__(self):
        if self._terminal:
            Screen._library.vterm_free(self._terminal)
            self._terminal = None

    def feed(self, data):
        Screen._library.vterm_input_write(self._terminal, bytes(data), len(data))

    def text(self):
        """The screen's characters, UTF-8, its rows one after the other."""
        size = self.rows * (self.columns * 4 + 1)
        buffer = ctypes.create_string_buffer(size)
        length = Screen._library.vterm_screen_get_text(self._screen, buffer, size,
                                                       _Rect(0, self.rows, 0, self.columns))
        return buffer.raw[:length]
