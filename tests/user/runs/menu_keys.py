"""The keyboard's way to the menus and the main window on a laptop screen, under a window manager
(openbox) at 1366x768: the main window in each layout of F4 lies wholly inside the screen with its
status bar showing text; F10 keeps the program's own command (the canvas one pixel wider, as the
caption report reads it); with the menu bar shown (key 0), Alt opens it and the arrow keys reach
Utilities and run "Pack GIFs to animated GIF", whose file dialog opens; Shift+F10 opens the canvas
pop-up. Three presses of F4 give the window back its place and size and the canvas's scroll box its
place and size, round after round, with the menu bar shown and hidden."""
import os
import re
from collections import Counter

from captions import report
from userlib import RunFailed, need, wait_for

SCREEN = "1366x768x24"
W, H = 1366, 768
STATUS_ROW = 16   # the status bar's text lies within the bottom rows of the window


def inside(s, main):
    x, y, w, h = s.outer(main)
    return x >= 0 and y >= 0 and x + w <= W and y + h <= H


def status_readable(s, main):
    _, _, w, h = s.geometry(main)
    return s.has_ink(main, (0, h - STATUS_ROW - 2, min(w, 600), STATUS_ROW))


GREY = bytes((160, 160, 160))   # the scroll box's background round the picture


def longest_grey(pixels):
    """The start and end of the longest run of the scroll box's background in a line of pixels."""
    best, start = (0, 0), None
    for i in range(0, len(pixels) // 3 + 1):
        grey = pixels[3 * i:3 * i + 3] == GREY
        if grey and start is None:
            start = i
        elif not grey and start is not None:
            best = max(best, (start, i), key=lambda r: r[1] - r[0])
            start = None
    return best


def scroll_box(s, main):
    """The inside of the canvas's scroll box in the window, (x, y, w, h): the background below and
    right of the picture reaches its edges. A column through the background gives its top and
    bottom, a row just above its bottom its left and right."""
    _, _, w, h = s.geometry(main)
    x = w * 3 // 4
    column = s.x.look(main, (x, 0, 1, h))
    top, bottom = longest_grey(column or b"")
    row = s.x.look(main, (0, max(0, bottom - 3), w, 1)) if bottom > top else None
    left, right = longest_grey(row or b"")
    return left, top, right - left, bottom - top


def placement(s, main):
    """The window on the screen with its frame, its own area, and the scroll box in it."""
    return s.outer(main), s.geometry(main)[2:], scroll_box(s, main)


def numbers(captions):
    return Counter(c for c in captions if re.fullmatch(r"\d+", c))


def run(s):
    need("openbox", "xprop", "xwininfo", "import", "convert")
    s.start_wm()
    captions = os.path.join(s.home, "captions.txt")
    main = s.start_editor(MORLINTA_TEST_CAPTIONS=captions)
    wait_for("the main window inside the screen, its status bar showing",
             lambda: inside(s, main) and status_readable(s, main), 20, 0.2)
    if s.frame(main) == (0, 0, 0, 0):
        raise RunFailed("the main window has no frame of the window manager at the start")

    # F10 stays the program's own key: the canvas one pixel wider.
    def main_numbers():
        shown = report(s, captions)
        window = next((k for k in shown if re.match(r"^(Tip: |Morlinta)", k)), None)
        if window is None:
            raise RunFailed(f"the caption report shows no main window: {list(shown)}")
        return numbers(shown[window])
    before = main_numbers()
    s.focus(main)
    s.key("F10")
    wider = wait_for("F10 to widen the canvas", lambda: (lambda now: now if now != before else None)(main_numbers()), 20, 0.2)
    gone, came = before - wider, wider - before
    if len(gone) != 1 or len(came) != 1 or int(next(iter(came))) != int(next(iter(gone))) + 1:
        raise RunFailed(f"F10 changed the numbers shown from {dict(gone)} to {dict(came)}, not a width to width + 1")

    # The menu bar: shown by 0, opened by Alt, Utilities reached by the arrows.
    s.key("0")
    before = s.visible()
    s.key("alt")
    s.opened(before, "the menu bar's first menu")
    s.key("Right", "Right", "Right", "Right", "Down", "Down", "Right", "Return")
    dialog = s.window("^Select one of GIF-frames$")
    s.focus(dialog)
    s.key("Escape")
    s.gone(dialog)
    s.popups_gone(before)

    # The canvas pop-up from the keyboard, closed again by Escape.
    s.focus(main)
    wait_for("the main window to hold the focus", lambda: s.focused() == main, 20, 0.1)
    before = s.visible()
    s.key("shift+F10")
    popup = s.opened(before, "the canvas pop-up")
    s.key("Escape")
    s.gone(popup)

    # Each layout of F4, and back to the first: inside the screen, the status bar readable
    # where the layout shows it (the third hides it). The layouts that fill the window lose the
    # frame and take its place: the window covers what it covered with its frame. Back in the
    # first, it and the scroll box are where they were and as large, after one round and after
    # the next, with the menu bar shown (as now) and hidden.
    _, _, normal_width, _ = s.geometry(main)

    def round_of_f4(what, framed):
        for step, (wide, status) in enumerate([(True, True), (True, False), (False, True)], 1):
            s.focus(main)
            s.key("F4")
            try:
                wait_for(f"layout {step} inside the screen ({what})",
                         lambda: (s.geometry(main)[2] > normal_width) == wide and inside(s, main)
                         and (not status or status_readable(s, main))
                         and (not wide or s.outer(main) == framed), 20, 0.2)
            except RunFailed as e:
                raise RunFailed(f"{e}: the window lies at {s.outer(main)}, framed it lay at {framed}") from None

    for menu in ("shown", "hidden"):
        if menu == "hidden":   # the scroll box takes the bar's room
            with_bar = scroll_box(s, main)
            s.focus(main)
            s.key("0")
            wait_for("the menu bar to hide", lambda: scroll_box(s, main)[3] > with_bar[3], 20, 0.2)
        start = placement(s, main)
        if start[2][2] < 640 or start[2][3] < 100:
            raise RunFailed(f"no scroll box round the picture found in the main window: {start[2]}")
        for n in (1, 2):
            round_of_f4(f"menu bar {menu}, round {n}", start[0])
            try:
                wait_for("the window and its scroll box as they were",
                         lambda: placement(s, main) == start, 10, 0.2)
            except RunFailed:
                raise RunFailed(f"with the menu bar {menu}, after {n} round(s) of three F4 presses the window "
                                f"(frame, own size, scroll box) is {placement(s, main)}, not {start}") from None
