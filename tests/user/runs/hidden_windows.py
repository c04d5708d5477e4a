"""Hidden windows: "-oxa" under a window manager (openbox) at 1366x768 hides the main window by
placing it wholly off the screen; once the browser shows, no other window of the program shows a
pixel on the screen (a window manager would pull a strip of a mapped one back on)."""
from userlib import RunFailed, need, wait_for

SCREEN = "1366x768x24"
W, H = 1366, 768
TITLE = "^-= Oxa =-$"


def on_screen(s, wid):
    x, y, w, h = s.outer(wid)
    return x < W and y < H and x + w > 0 and y + h > 0


def run(s):
    need("openbox", "xprop", "xwininfo")
    s.start_wm()
    browser = s.start_tool("-oxa", TITLE)
    if not on_screen(s, browser):
        raise RunFailed(f"the browser lies off the screen at {s.outer(browser)}")

    def others_shown():
        ours = s.tool("xdotool", "search", "--onlyvisible", "--pid", str(s.program.pid), check=False).split()
        browsers = {str(w) for w in s.windows(TITLE)}
        return [(s.title(int(w)), s.outer(int(w))) for w in ours if w not in browsers and on_screen(s, int(w))]
    wait_for("no window but the browser on the screen", lambda: not others_shown(), 20, 0.2)
    if s.windows("^(Tip: |Совет: |Morlinta)"):
        raise RunFailed("the main window is still mapped while the browser runs")
