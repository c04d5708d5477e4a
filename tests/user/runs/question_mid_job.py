"""A question a job asks part-way: Exclude colours on a picture of more than 256 colours first
counts them (a job with the progress strip), then warns before it asks how many to keep. An
Escape pressed while it counts and held until after the warning shows is the job's: the warning
waits for a key typed after it, and an Escape in the count dialog then cancels."""
import os
import time

from busy_effect import write_bmp
from userlib import RunFailed, need, wait_for

W, H = 3000, 2000
WARNING = "^Morlinta$"


def run(s):
    big = os.path.join(s.work, "noise.bmp")
    write_bmp(big, W, H, os.urandom(W * H * 3))   # millions of colours
    need("openbox")
    s.start_wm()
    main = s.start_editor(big)
    wait_for("the picture's name in the title", lambda: "noise.bmp" in s.title(main), 30)
    s.focus(main)
    s.key("ctrl+Right")
    menu = s.window("^Commands$")
    s.focus(menu)
    # Exclude colors, six rows down; Escape pressed in the main window while the colours are
    # counted, and held down past the warning's showing (its repeats go on meanwhile).
    s.key(*["Down"] * 6, "Return")
    s.gone(menu)
    s.focus(main)
    s.keydown("Escape")
    warning = s.window(WARNING, 40)
    time.sleep(1.5)
    s.keyup("Escape")
    if warning not in s.windows(WARNING):
        raise RunFailed("the warning closed without a key typed after it showed")
    s.focus(warning)
    s.key("Return")
    s.gone(warning)
    count = s.window("^Exclude", 20)
    s.focus(count)
    s.key("Escape")
    s.gone(count)
    if not s.alive():
        raise RunFailed(f"the program ended; log:\n{s.log_tail()}")
