"""Frames: four numbered GIF frames made by ImageMagick packed into an animated GIF through the
main menu (Utilities, GIF-animations processing, Pack GIFs to animated GIF); gifsicle reads the
frame count, the delays and the endless loop, ImageMagick each frame's colour."""
import os
import re

from userlib import RunFailed, file_settled, need, wait_for

W, H = 40, 30
COLOURS = ["#ff0000", "#00ff00", "#0000ff", "#ffff00"]
DELAYS_CS = [10, 20, 30, 40]   # hundredths of a second, as ImageMagick writes them into the frames
def enter_and_next(s, wid, text=None):
    """Answers the window `wid` (typing `text` first, if any) and waits for the window that
    opens after it; that window's id. The completion list that typing opens is no question: it
    closes first."""
    before = s.visible()
    s.focus(wid)
    if text is not None:
        s.key("ctrl+a")
        s.type(text)
    s.key("Return")
    wait_for("the answered window to close", lambda: str(wid) not in s.visible(), 20, 0.1)
    s.popups_gone(before)
    return s.opened(before, "the next question")


def run(s):
    need("convert", "gifsicle")
    folder = os.path.join(s.work, "frames")
    os.makedirs(folder)
    for n, (colour, delay) in enumerate(zip(COLOURS, DELAYS_CS), 1):
        s.tool("convert", "-delay", str(delay), "-size", f"{W}x{H}", f"xc:{colour}",
               os.path.join(folder, f"{n}.gif"))
    main = s.start_editor()
    s.main_menu(main, [5, 2, 0])             # Utilities, GIF-animations processing, Pack GIFs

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
