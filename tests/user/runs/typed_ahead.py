"""Keys typed with no gap, as a fast typist types them, under a window manager (openbox at
1366x768): the keys typed right after the key that opens a window act in that window, and those
typed right after the key that closes one act in the window under it, in the order typed.
Ctrl+N, 7, a digit and Enter make a picture 7<digit> pixels wide, every time; Alt+F4, Escape and
Ctrl+N leave the program running with no question shown and the new-picture dialog open; Escape in
the new-picture dialog and then Ctrl+G open the list menu of Ctrl+G. Each row is a test of its own (user_typed_ahead.<row>), tried
several times over."""
import os
import signal
import struct
import subprocess

from captions import report
from userlib import RunFailed, wait_for

SCREEN = "1366x768x24"
TRIES = 5
NEW = "^(Create file|Новый файл)$"
QUESTION = "^(Muahaha-ha-ha-haaa|Муахаха-ха-ха-хааа)$"
CURSOR = "^(Cursor position|Позиция курсора)$"


def started(s, **env):
    s.start_wm()
    main = s.start_editor(**env)
    s.focus(main)
    return main


def session_width(s):
    """The width of the picture the exit writes as the session, after SIGTERM."""
    s.program.send_signal(signal.SIGTERM)
    try:
        code = s.program.wait(timeout=20)
    except subprocess.TimeoutExpired:
        raise RunFailed(f"the program did not end after SIGTERM; log:\n{s.log_tail()}")
    if code != 0:
        raise RunFailed(f"the program ended with status {code}; log:\n{s.log_tail()}")
    with open(os.path.join(s.home, "bm.bmp"), "rb") as f:
        header = f.read(26)
    return struct.unpack("<i", header[18:22])[0]


def new_picture(s):
    """Ctrl+N, 7, a digit, Return typed at once: the picture is 7<digit> wide, every time."""
    path = os.path.join(s.home, "captions.txt")
    started(s, MORLINTA_TEST_CAPTIONS=path)
    for digit in "12345"[:TRIES]:
        s.key("ctrl+n", "7", digit, "Return", delay=0)
        width = "7" + digit

        def made():
            shown = report(s, path)
            return not s.windows(NEW) and any(width in captions for captions in shown.values())
        try:
            wait_for(f"a picture {width} wide", made, 20, 0.3)
        except RunFailed:
            raise RunFailed(f"no picture {width} wide; shown: {s.names()}: keys typed ahead of the dialog were lost")
    width = session_width(s)
    if width != 75:
        raise RunFailed(f"the session picture is {width} wide, not 75")


def exit_question(s):
    """Alt+F4, Escape and Ctrl+N typed at once: the exit question opens, the Escape answers it and
    the Ctrl+N opens the new-picture dialog over the main window, which stays."""
    main = started(s)
    for i in range(TRIES):
        s.key("alt+F4", "Escape", "ctrl+n", delay=0)
        try:
            dialog = s.window(NEW, 20)
        except RunFailed:
            raise RunFailed(f"try {i + 1}: no new-picture dialog; shown: {s.names()}: a key typed ahead was lost")
        if s.windows(QUESTION):
            raise RunFailed(f"try {i + 1}: the exit question is still shown: the Escape typed ahead was lost")
        s.focus(dialog)
        s.key("Escape")
        s.gone(dialog)
        s.focus(main)


def after_close(s):
    """Escape in the new-picture dialog, then Ctrl+G typed at once: the list menu of Ctrl+G opens."""
    main = started(s)
    for i in range(TRIES):
        s.key("ctrl+n")
        dialog = s.window(NEW)
        s.focus(dialog)
        s.key("Escape", "ctrl+g", delay=0)
        try:
            menu = s.window(CURSOR, 20)
        except RunFailed:
            raise RunFailed(f"try {i + 1}: Ctrl+G typed right after the dialog's Escape was lost; shown: {s.names()}")
        s.focus(menu)
        s.key("Escape")
        s.gone(menu)
        s.focus(main)


ROWS = {"new_picture": new_picture, "exit_question": exit_question, "after_close": after_close}
