"""Pictures: a PNG made by ImageMagick opened from the command line, a line drawn with the
keyboard cursor, saved through the menus as BMP and JPEG, then brought to 8 bits (the picture kept)
and saved as GIF; ImageMagick reads all three back."""
import os
import time

from userlib import RunFailed, file_settled, need, pixels, wait_for

W, H = 200, 100
BLACK = (0, 0, 0)


def hold(seconds):
    """How long the user holds the keys down (the line's length), not a wait for the program."""
    time.sleep(seconds)


def run(s):
    need("convert", "identify")
    src = os.path.join(s.work, "start.png")
    # White with a blue block: colours that both picture modes keep exactly.
    s.tool("convert", "-size", f"{W}x{H}", "xc:white", "-fill", "#0000ff",
           "-draw", "rectangle 120,50 179,89", "PNG24:" + src)
    before = pixels(src, W, H)
    main = s.start_editor(src)
    wait_for("the picture's name in the title", lambda: "start.png" in s.title(main), 20)

    # The pen is the tool at start and the cursor stands on (0, 0): Space held with Right draws.
    s.focus(main)
    s.keydown("space")
    s.keydown("Right")
    hold(1.0)
    s.keyup("Right")
    s.keyup("space")

    bmp = os.path.join(s.work, "drawn.bmp")
    s.key("ctrl+s")
    s.answer("^24 bit$", "Return")          # "Picture to 24bpp BMP-file"
    s.file_dialog("=>", bmp)
    wait_for("the BMP", file_settled(bmp), 20)

    jpg = os.path.join(s.work, "drawn.jpg")
    s.focus(main)
    s.key("ctrl+shift+s")
    s.file_dialog("=>", jpg)
    s.answer("^Tuning$", "Return")           # the quality, as offered
    wait_for("the JPEG", file_settled(jpg), 20)

    # To 8 bits with the picture kept ("Change picture format", the adaptation as offered), and
    # the save chooser asked for at once: the keys wait for the conversion's end, and the
    # chooser's title tells the mode it was opened in.
    s.focus(main)
    s.key("ctrl+alt+m")
    s.answer("^Danger$", "Return")
    adapt = s.window("^Adaptation & Interpolation$")
    s.focus(adapt)
    s.key("Return")
    # The closed menu leaves the key focus nowhere: it is given back to the main window at once.
    s.focus(main)
    s.key("ctrl+s")
    chooser = s.window("^(256 colors|24 bit)$")
    if s.title(chooser) != "256 colors":
        raise RunFailed(f"the save chooser opened as '{s.title(chooser)}': the keys acted before the conversion's end")
    s.menu_pick("^256 colors$", 1)           # "Picture to GIF-file"
    s.answer("^Optimizer$", "Return")        # kept at 8 bits per pixel
    s.answer("^Define transparent color$", "Return")   # none
    gif = os.path.join(s.work, "drawn.gif")
    s.file_dialog("=>", gif)
    wait_for("the GIF", file_settled(gif), 20)

    # The BMP: the start picture with one black run along the top row from the left edge.
    after = pixels(bmp, W, H)
    changed = [i for i in range(W * H) if after[i] != before[i]]
    if not changed:
        raise RunFailed("the keyboard cursor drew nothing")
    run_len = len(changed)
    if changed != list(range(run_len)) or any(after[i] != BLACK for i in changed):
        raise RunFailed(f"the drawn pixels are not one black run on the top row from x=0: {changed[:12]}...")
    if run_len < 2:
        raise RunFailed("the line is one pixel: the cursor did not move while Right was held")

    info = s.tool("identify", "-format", "%m %w %h\n", jpg).split()
    if info != ["JPEG", str(W), str(H)]:
        raise RunFailed(f"identify reads the JPEG as {info}")
    lossy = pixels(jpg, W, H)
    err = sum(abs(a - b) for p, q in zip(lossy, after) for a, b in zip(p, q)) / (W * H * 3)
    if err > 6:
        raise RunFailed(f"the JPEG differs from the picture by {err:.1f} per channel on average")

    info = s.tool("identify", "-format", "%m %w %h\n", gif).split()
    if info != ["GIF", str(W), str(H)]:
        raise RunFailed(f"identify reads the GIF as {info}")
    if pixels(gif, W, H) != after:
        raise RunFailed("the GIF's pixels differ from the picture saved as BMP before the conversion")
