"""Busy effect: Blur in six passes started from the keyboard on a 4000x3000 picture; Ctrl+D, Ctrl+N, Alt+, and
Ctrl+Z typed while it runs wait for its end (the swap with the clipboard and the new-picture
dialog come after it, the picture is never pulled from under it), and one Ctrl+Z afterwards gives
back the picture as it was, pixel for pixel."""
import hashlib
import os
import struct

from userlib import RunFailed, file_settled, need, wait_for

# The blur's length comes from its passes, not from the picture's size: a big picture's writing,
# reading and comparing, not the blur, took the run past its time on a busy machine.
W, H = 4000, 3000
PASSES_UP = 5                 # Right in the count slider: six passes, some seconds on one core
CW, CH = 40, 30               # the picture opened into the internal clipboard
CANVAS = (300, 300, 64, 64)   # a part of the main window inside the canvas
STRIP = (0, 676, 180, 50)     # the progress strip and its caption line under it


def write_bmp(path, width, height, pixels):
    """A 24-bit BMP of rows that need no padding (width a multiple of 4), bottom row first."""
    assert width % 4 == 0 and len(pixels) == width * height * 3
    header = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54) + struct.pack(
        "<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header)
        f.write(pixels)


def bmp_channels(path):
    """The size and the blue, green and red bytes of every pixel of an uncompressed bottom-up BMP
    of 24 or 32 bits per pixel whose rows need no padding, bottom row first."""
    with open(path, "rb") as f:
        data = f.read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits, compression = struct.unpack_from("<iiHHI", data, 18)
    if bits not in (24, 32) or compression != 0 or height <= 0 or width * bits % 32:
        raise RunFailed(f"{path}: {width}x{height}, {bits} bits per pixel, compression {compression}")
    step = bits // 8
    end = offset + width * height * step
    return width, height, tuple(data[offset + c:end:step] for c in range(3))


def run(s):
    need("identify")
    big = os.path.join(s.work, "big.bmp")
    small = os.path.join(s.work, "small.bmp")
    # Noise: a blur changes nearly every pixel of it.
    original = os.urandom(W * H * 3)
    write_bmp(big, W, H, original)
    write_bmp(small, CW, CH, bytes(range(256)) * (CW * CH * 3 // 256) + bytes(CW * CH * 3 % 256))
    captions = os.path.join(s.home, "captions.txt")
    main = s.start_editor(big, MORLINTA_TEST_CAPTIONS=captions)
    wait_for("the picture's name in the title", lambda: "big.bmp" in s.title(main), 30)

    def look(box):
        # Through the run's own X connection: a spawned tool per look is late on a busy machine.
        pixels = s.x.look(main, box)
        if pixels is None:
            raise RunFailed(f"the main window cannot be read; windows: {s.names()}")
        return hashlib.sha1(pixels).hexdigest()

    def shown():
        """Every caption the program shows now (its caption report)."""
        if os.path.exists(captions):
            os.remove(captions)
        s.ask_captions()
        wait_for("the caption report", lambda: os.path.exists(captions), 20)
        with open(captions, encoding="utf-8") as f:
            return [line.strip() for line in f]

    def sizes():
        """Whether the canvas steppers show the big picture's size, and the clipboard's."""
        now = shown()
        return str(W) in now and str(H) in now, str(CW) in now and str(CH) in now

    # A small picture into the internal clipboard: Ctrl+D has something to swap with.
    s.focus(main)
    s.key("ctrl+alt+o")
    s.file_dialog(r"^<= \?\?\?$", small)
    s.focus(main)
    canvas_before = look(CANVAS)
    strip_before = look(STRIP)

    # Blur: the effects window, the second effect, the first direction, the offered diameter and
    # force, and six passes (Right raises the count): the blur works on one core, and fewer passes
    # may end on a fast one before the keys below are typed.
    s.key("alt+comma")
    effects = s.window("^Effects$")
    s.key("Right", "Return")
    s.gone(effects)
    s.answer("^Blur direction$", "Return")
    # One slider window asks the three in turn: each is told by its text.
    for label in ("Kernel diameter NxN", "Effect force", "N times"):
        wait_for(f"the slider '{label}'", lambda: label in shown(), 20)
        s.focus(s.window("^Tuning$"))
        s.key(*(["Right"] * PASSES_UP if label == "N times" else []), "Return")
    # The strip's caption shows: the job runs. Its keys go to the main window, as a user's would.
    wait_for("the progress strip's caption", lambda: look(STRIP) != strip_before, 20, 0.02)
    s.focus(main, settle=False)
    s.key("ctrl+d", "ctrl+n", "alt+comma", "ctrl+z")
    if look(CANVAS) != canvas_before:
        raise RunFailed("the blurred picture showed before the keys were typed: the run proves nothing")

    # After the job: the swap, then the new-picture dialog, which the keys behind it cannot pass.
    create = s.window("^Create file$", s.left())
    if not s.alive():
        raise RunFailed(f"the program ended; log:\n{s.log_tail()}")
    if sizes() != (False, True):
        raise RunFailed("the picture shown with the new-picture dialog is not the clipboard's: Ctrl+D acted out of turn")
    s.focus(create)
    s.key("Escape")
    s.gone(create)
    if [n for n in s.names() if not n.startswith("Morlinta")]:
        raise RunFailed(f"windows opened by the keys typed during the job: {s.names()}")

    # The swap after the job took the blurred picture into the clipboard.
    s.focus(main)
    blurred = os.path.join(s.work, "blurred.bmp")
    s.key("ctrl+alt+s")
    s.file_dialog("=>", blurred)
    wait_for("the clipboard's BMP", file_settled(blurred), s.left())

    # One Ctrl+Z: the picture before the blur, exactly.
    s.focus(main)
    s.key("ctrl+z")
    wait_for("the picture's size back", lambda: sizes() == (True, False), 20)
    undone = os.path.join(s.work, "undone.bmp")
    s.key("ctrl+s")
    s.answer("^24 bit$", "Return")          # the first row: the picture as a BMP file
    s.file_dialog("=>", undone)
    wait_for("the picture's BMP", file_settled(undone), s.left())
    if not s.alive():
        raise RunFailed(f"the program ended; log:\n{s.log_tail()}")

    for path in (blurred, undone):
        info = s.tool("identify", "-format", "%m %w %h\n", path).split()
        if info[1:] != [str(W), str(H)] or not info[0].startswith("BMP"):
            raise RunFailed(f"identify reads {os.path.basename(path)} as {info}")
    before = (W, H, tuple(original[c::3] for c in range(3)))
    if bmp_channels(blurred) == before:
        raise RunFailed("the picture swapped into the clipboard is not blurred: Ctrl+D acted before the blur's end")
    if bmp_channels(undone) != before:
        raise RunFailed("one Ctrl+Z after the job does not give back the picture as it was")
