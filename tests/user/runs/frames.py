"""Frames: four numbered GIF frames made by ImageMagick packed into an animated GIF through the
main menu (Utilities, GIF-animations processing, Pack GIFs to animated GIF); gifsicle reads the
frame count, the delays and the endless loop, ImageMagick each frame's colour."""
import os
import re

from userlib import RunFailed, file_settled, need, wait_for

W, H = 40, 30
COLOURS = ["#ff0000", "#00ff00", "#0000ff", "#ffff00"]
DELAYS_CS = [10, 20, 30, 40]   # hundredths of a second, as ImageMagick writes them into the frames
ROW = 22               # height of a row of the pop-up menus
MENU_ICON = (24, 24)   # the "Menu" picture at the main window's top left


def opened(s, before, what):
    """The window that shows after `before` was taken: the first new one taller than a tooltip."""
    def look():
        for wid in s.visible() - before:
            try:
                if s.geometry(int(wid))[3] >= 3 * ROW:
                    return int(wid)
            except (RunFailed, KeyError):
                pass   # closed between the two looks
        return None
    return wait_for(what, look, 20, 0.1)


def pick(s, wid, row, what=None):
    """Clicks row `row` of the pop-up menu `wid`; the submenu it opens, when `what` names one."""
    before = s.visible()
    s.click(wid, 60, ROW // 2 + ROW * row)
    return opened(s, before, what) if what else None


def enter_and_next(s, wid, text=None):
    """Answers the window `wid` (typing `text` first, if any) and waits for the window that
    opens after it; that window's id."""
    before = s.visible()
    s.focus(wid)
    if text is not None:
        s.key("ctrl+a")
        s.type(text)
    s.key("Return")
    wait_for("the answered window to close", lambda: str(wid) not in s.visible(), 20, 0.1)
    return opened(s, before, "the next question")


def run(s):
    need("convert", "gifsicle")
    folder = os.path.join(s.work, "frames")
    os.makedirs(folder)
    for n, (colour, delay) in enumerate(zip(COLOURS, DELAYS_CS), 1):
        s.tool("convert", "-delay", str(delay), "-size", f"{W}x{H}", f"xc:{colour}",
               os.path.join(folder, f"{n}.gif"))
    main = s.start_editor()

    # Menu, then Utilities (row 5), GIF-animations processing (row 2), Pack GIFs (row 0).
    before = s.visible()
    s.click(main, *MENU_ICON)
    top = opened(s, before, "the main menu")
    utilities = pick(s, top, 5, "the Utilities menu")
    gifs = pick(s, utilities, 2, "the GIF-animations menu")
    pick(s, gifs, 0)
    # The pointer leaves the window, so that no tooltip opens while the dialogs follow.
    s.tool("xdotool", "mousemove", "1590", "1190")

    first = s.window("^Select one of GIF-frames$")
    save = enter_and_next(s, first, os.path.join(folder, "1.gif"))
    if not re.search("^Path and name for animated GIF$", s.title(save)):
        raise RunFailed(f"after the frame, a window titled '{s.title(save)}' opened, not the save dialog")
    out = os.path.join(s.work, "anim.gif")
    frame_list = enter_and_next(s, save, out)      # the frames with their delays
    loops = enter_and_next(s, frame_list)          # the loop count, 0 (endless) as offered
    s.focus(loops)
    s.key("Return")
    wait_for("the animated GIF", file_settled(out), 20)

    info = s.tool("gifsicle", "--info", out)
    m = re.search(r"(\d+) images", info)
    if not m or int(m.group(1)) != len(COLOURS):
        raise RunFailed(f"gifsicle reads not {len(COLOURS)} images:\n{info}")
    if f"logical screen {W}x{H}" not in info:
        raise RunFailed(f"gifsicle reads another screen than {W}x{H}:\n{info}")
    if "loop forever" not in info:
        raise RunFailed(f"the animation does not loop forever:\n{info}")
    delays = re.findall(r"delay ([\d.]+)s", info)
    if delays != [f"{d / 100:.2f}" for d in DELAYS_CS]:
        raise RunFailed(f"gifsicle reads the delays {delays}:\n{info}")
    seen = s.tool("convert", out, "-format", "%[hex:p{0,0}] %[hex:p{39,29}]\n", "info:").split()
    want = [c[1:].upper() for c in COLOURS for _ in (0, 1)]
    if [p[:6].upper() for p in seen] != want:
        raise RunFailed(f"ImageMagick reads the frames' corners as {seen}, not {want}")
