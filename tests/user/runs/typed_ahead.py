"""Keys typed with no gap, as a fast typist types them, under a window manager (openbox at
1366x768): the keys typed right after the key that opens a window act in that window, and those
typed right after the key that closes one act in the window under it, in the order typed.
Ctrl+N, 7, a digit and Enter make a picture 7<digit> pixels wide, every time; Alt+F4, Escape and
Ctrl+N leave the program running with no question shown and the new-picture dialog open; Escape in
the new-picture dialog and then Ctrl+G open the list menu of Ctrl+G; Ctrl+H and F3 open the 3D
editor with its program pane shown; Ctrl+I and letters, Ctrl+E and letters, Ctrl+G, Enter and
digits put the letters or digits whole into the focused field of the chat's settings, the painting
tool's script and the dialog of two numbers; letters typed 0.3 s after the chat's Connect, while
the chat window opens, all reach the chat's line; Ctrl+O, Enter, a picture's whole name and Enter
open the picture through the file dialog. Each row is a test of its own
(user_typed_ahead.<row>), tried several times over."""
import os
import signal
import struct
import subprocess
import time

import chat

from busy_effect import write_bmp
from captions import report
from userlib import RunFailed, need, wait_for

SCREEN = "1366x768x24"
TRIES = 5
NEW = "^(Create file|Новый файл)$"
QUESTION = "^(Muahaha-ha-ha-haaa|Муахаха-ха-ха-хааа)$"
CURSOR = "^(Cursor position|Позиция курсора)$"
RONDU = "^Rondu$"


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


def program_pane(s):
    """Ctrl+H and F3 typed at once: the 3D editor opens with its program pane shown, whose
    buttons the caption report reads."""
    path = os.path.join(s.home, "captions.txt")
    main = started(s, MORLINTA_TEST_CAPTIONS=path)
    for i in range(TRIES):
        s.key("ctrl+h", "F3", delay=0)
        rondu = s.window(RONDU, 20)

        def pane():
            return any("(Shift+F3)" in c for c in report(s, path).get("Rondu", []))
        try:
            wait_for("the program pane", pane, 20, 0.3)
        except RunFailed:
            raise RunFailed(f"try {i + 1}: the program pane is not shown: the F3 typed ahead was lost")
        s.focus(rondu)
        s.key("F3", "Escape")   # the pane hidden again, as the next try starts from
        s.gone(rondu)
        s.focus(main)


def chat_line(s):
    """Letters typed 0.3 s after Connect in the chat's settings, while the chat window opens and
    connects to a real server: all of them are in the chat's line, which sends them to the channel
    once the channel is joined."""
    port = chat.start_server(s)
    peer = chat.Peer(port, "peer")
    peer.send(f"JOIN {chat.CHANNEL}")
    peer.wait(" 366 ", 10)
    s.start_wm()
    for i in range(TRIES):
        if i == 0:
            chat.connect(s, port, chat.CHANNEL)        # Connect, in the settings the run opens with
        else:
            s.focus(s.window("^IRC$"))
            s.key("Return")
        # A typist's pause after Connect, then the letters at once: part of what is typed, as the
        # keys' own gaps are.
        time.sleep(0.3)
        words = f"typed ahead {i}"
        s.key(*[k.replace(" ", "space") for k in words], delay=0)
        peer.wait(f"JOIN :{chat.CHANNEL}", 20, ":Tester!")
        wait_for("the chat window to hold the keys", lambda: s.focused() == s.window(chat.CHAT), 20, 0.1)
        s.key("Return")
        try:
            peer.wait(f"PRIVMSG {chat.CHANNEL} :{words}", 15, ":Tester!")
        except RunFailed:
            said = [l for l in peer.lines if "PRIVMSG" in l]
            raise RunFailed(f"try {i + 1}: the chat sent {said[-1:]}, not {words!r}: letters typed ahead were lost")
        window = s.window(chat.CHAT)
        _, _, _, h = s.geometry(window)
        s.click(window, 20, h - 25)                    # the chat window's exit button
        s.gone(window)
        peer.wait("QUIT", 15, ":Tester!")
        peer.lines.clear()                             # the next try joins and speaks anew


def field_holds(s, test, what, near=None):
    """Ctrl+A and Ctrl+C typed into the focused field put a text on the clipboard that passes
    `test`. On failure the text is shown, only its lines that hold `near` if given."""
    held = None

    def look():
        nonlocal held
        s.key("ctrl+a", "ctrl+c")
        try:
            held = s.raw("xclip", "-o", "-selection", "clipboard").decode("utf-8", errors="replace")
        except RunFailed:
            return False   # nothing copied yet
        return test(held)
    try:
        wait_for(what, look, 20, 0.5)
    except RunFailed:
        if held and near:
            held = [line for line in held.splitlines() if near in line]
        raise RunFailed(f"not {what}: it holds {held!r}; keys typed ahead were lost")


KEYSYMS = {"/": "slash", "-": "minus", ".": "period", "_": "underscore"}


def file_dialog(s):
    """Ctrl+O, Enter on its list's first row (24 bit), a picture's whole name and Enter typed at
    once: the file dialog opens, takes the name and the picture opens."""
    main = started(s)
    for i in range(TRIES):
        name = f"typed{i}.bmp"
        path = os.path.join(s.work, name)
        write_bmp(path, 8 + 4 * i, 8, bytes(3 * (8 + 4 * i) * 8))
        s.key("ctrl+o", "Return", *(KEYSYMS.get(c, c) for c in path), "Return", delay=0)
        try:
            wait_for(f"{name} in the main window's title", lambda: name in s.title(main), 20, 0.3)
        except RunFailed:
            raise RunFailed(f"try {i + 1}: {name} did not open; shown: {s.names()}: keys typed ahead of the file "
                            "dialog were lost")
        s.focus(main)


def typed_into(opening, letters, title, want, after=(), near=None):
    """A row: the keys `opening` and the keys `letters` typed at once from the main window; the
    window titled `title` opens and its focused field holds the text `want` once. `after` are the
    keys that leave that field as it was before Escape closes the window; `near` a text beside
    where the letters go, which picks the lines a failure shows of a long field."""
    def row(s):
        need("xclip")
        main = started(s)
        for i in range(TRIES):
            s.key(*opening, *letters, delay=0)
            window = s.window(title, 20)
            field_holds(s, lambda text: text.count(want) == 1, f"try {i + 1}: {want!r} once in the focused field",
                        near)
            s.key(*after, "Escape")
            s.gone(window)
            s.focus(main)
    return row


ROWS = {"new_picture": new_picture, "exit_question": exit_question, "after_close": after_close,
        "program_pane": program_pane, "chat_line": chat_line, "file_dialog": file_dialog,
        # The chat's settings open on the server's box.
        "chat_settings": typed_into(["ctrl+i"], "abcd", "^IRC$", "abcd", ["BackSpace"]),
        # Ctrl+G's list menu, Enter on its first row: the dialog of two numbers, X's box chosen.
        "number_dialog": typed_into(["ctrl+g", "Return"], "1234", "^Set cursor coords$", "1234"),
        # The painting tool opens with the caret at the start of the script's first line of code.
        "painting": typed_into(["ctrl+e"], "abc", "^Taverin", "abcreq(", ["ctrl+z"],
                               "req('setsize")}
