"""The keyboard's way to the menus and the main window on a laptop screen, under a window manager
(openbox) at 1366x768: the main window in each layout of F4 lies wholly inside the screen with its
status bar showing text; F10 keeps the program's own command (the canvas one pixel wider, as the
caption report reads it); with the menu bar shown (key 0), Alt opens it and the arrow keys reach
Utilities and run "Pack GIFs to animated GIF", whose file dialog opens; Shift+F10 opens the canvas
pop-up."""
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
    # where the layout shows it (the third hides it). The layouts that fill the window are as
    # wide as the first one's frame; back in the first, the window is narrower again.
    _, _, normal_width, _ = s.geometry(main)
    for step, (wide, status) in enumerate([(True, True), (True, False), (False, True)], 1):
        s.focus(main)
        s.key("F4")
        wait_for(f"layout {step} inside the screen",
                 lambda: (s.geometry(main)[2] > normal_width) == wide and inside(s, main)
                 and (not status or status_readable(s, main)), 20, 0.2)
