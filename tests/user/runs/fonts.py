"""Fonts and text: a font made by the font creator (Fonts, "Morlinta Font Creator", size 12, Enter),
opened as the MLF font (Ctrl+F), a line written with it by the text tool (Tools, "A", a click on
the picture, the text typed, Ctrl+Enter, Enter) and the picture saved as a 24-bit BMP; ImageMagick
finds only the text's black and the background's white, and the text's ink where it was placed."""
import os

from userlib import RunFailed, file_settled, need, pixels, wait_for

W, H = 640, 480               # the picture a first start gives
TEXT = "Morlinta 123"
CLICK = (120, 200)            # in the main window; the canvas starts at (63, 139)
CANVAS = (63, 139)
BLACK, WHITE = (0, 0, 0), (255, 255, 255)



def run(s):
    need("convert")
    main = s.start_editor()
    font = os.path.join(s.work, "made.mlf")
    s.main_menu(main, [6, 8])                  # Fonts, Morlinta Font Creator
    creator = s.window("^Morlinta Font Creator$")
    s.focus(creator)
    s.key("ctrl+2", "ctrl+2", "ctrl+2", "ctrl+2")   # size 8 to 12
    s.key("Return")                            # Create MLF font
    s.file_dialog("^Save As$", font)
    wait_for("the MLF font", file_settled(font), 30)
    s.answer("^Morlinta Font Creator$", "Escape")

    s.focus(main)
    s.key("ctrl+f")
    s.file_dialog("^<= MLF$", font)
    s.answer("^Good!$", "Return")             # "MLF-font was loaded successfully"
    s.focus(main)
    s.key("ctrl+period")
    s.answer("^Tools$", "Down", "Down", "Right", "Right", "Right", "Right", "Return")   # "A", the text tool
    s.click(main, *CLICK)
    entry = s.window("^Text input$")
    s.focus(entry)
    s.type(TEXT)
    # Ctrl held while Enter goes down and up: the entry confirms at Enter's release.
    s.keydown("ctrl")
    s.key("Return")
    s.keyup("ctrl")
    # The positioning view has its "Edit (CTRL+ENTER)" button where the entry view is empty.
    wait_for("the positioning view", lambda: s.has_ink(entry, (400, 522, 150, 24), 100), 20, 0.2)
    s.key("Return")                            # Ok: placed where the picture was clicked
    s.gone(entry)

    bmp = os.path.join(s.work, "text.bmp")
    s.focus(main)
    s.key("ctrl+s")
    s.answer("^24 bit$", "Return")            # "Picture to 24bpp BMP-file"
    s.file_dialog("=>", bmp)
    wait_for("the BMP", file_settled(bmp), 20)

    px = pixels(bmp, W, H)
    colours = set(px)
    if colours != {BLACK, WHITE}:
        raise RunFailed(f"the picture holds {len(colours)} colours, not only the text's black and the "
                        f"background's white: {sorted(colours)[:8]}")
    ink = [(i % W, i // W) for i, p in enumerate(px) if p == BLACK]
    xs, ys = [x for x, _ in ink], [y for _, y in ink]
    box = (min(xs), min(ys), max(xs), max(ys))
    at = (CLICK[0] - CANVAS[0], CLICK[1] - CANVAS[1])
    # Twelve characters of a 12-point font: some 60 to 200 pixels wide, 8 to 24 high, from the click.
    if not (60 <= box[2] - box[0] <= 200 and 8 <= box[3] - box[1] <= 24):
        raise RunFailed(f"the text's ink spans {box}: not one line of twelve 12-point characters")
    if abs(box[0] - at[0]) > 10 or abs(box[1] - at[1]) > 24:
        raise RunFailed(f"the text's ink starts at {box[:2]}, not at the clicked point {at}")
