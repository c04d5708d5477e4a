"""A question a job asks part-way: Exclude colours on a picture of more than 256 colours first
counts them (a job with the progress strip), then warns before it asks how many to keep. An
Escape pressed while it counts and held until after the warning shows is the job's: the warning
waits for a key typed after it, and an Escape in the count dialog then cancels. The count runs
alone first, timed, on a picture grown until it lasts; the Escape goes down on its start sign."""
import math
import os
import time

from busy_effect import STRIP, write_bmp
from busy_jobs import Main, sized
from userlib import RunFailed, need, wait_for

W, H = 3000, 2000
WARNING = "^Morlinta$"


def run(s):
    need("openbox")
    s.start_wm()
    tried = {"count": 0}
    main = None

    def exclusion():
        """Commands, Exclude colors (six rows down the first time, the menu's last row after)."""
        s.focus(main.wid)
        s.key("ctrl+Right")
        menu = s.window("^Commands$")
        s.focus(menu)
        s.key(*["Down"] * (6 if tried["count"] == 1 else 0), "Return")
        s.gone(menu)

    def cancelled(warning):
        """Enter on the warning, Escape in the count dialog: the picture stays as it was."""
        s.focus(warning)
        s.key("Return")
        s.gone(warning)
        count = s.window("^Exclude", s.left())
        s.focus(count)
        s.key("Escape")
        s.gone(count)

    def alone(scale):
        nonlocal main
        k = math.sqrt(scale)
        w, h = int(W * k) // 4 * 4, int(H * k)
        big = os.path.join(s.work, f"noise{w}x{h}.bmp")
        write_bmp(big, w, h, os.urandom(w * h * 3))   # millions of colours
        if main is None:
            main = Main(s, s.start_editor(big))
        else:
            main.open(big)
        wait_for("the picture's name in the title", lambda: os.path.basename(big) in s.title(main.wid), 30)
        strip = main.settled(STRIP)
        tried["count"] += 1
        exclusion()
        began = main.started(strip, lambda: s.windows(WARNING))
        warning = s.window(WARNING, s.left())
        took = time.time() - began
        cancelled(warning)
        return took

    sized("the colour count", alone, 4)
    # Escape pressed in the main window while the colours are counted, and held down past the
    # warning's showing (its repeats go on meanwhile).
    strip = main.settled(STRIP)
    tried["count"] += 1
    exclusion()
    main.started(strip, lambda: s.windows(WARNING))
    s.focus(main.wid, settle=False)
    s.keydown("Escape")
    if not main.moves_on(lambda: s.windows(WARNING)):
        s.keyup("Escape")
        raise RunFailed("the colours were counted before Escape went down: the run proves nothing")
    warning = s.window(WARNING, s.left())
    time.sleep(1.5)   # how long the user holds the key after the warning shows
    s.keyup("Escape")
    if warning not in s.windows(WARNING):
        raise RunFailed("the warning closed without a key typed after it showed")
    cancelled(warning)
    if not s.alive():
        raise RunFailed(f"the program ended; log:\n{s.log_tail()}")
