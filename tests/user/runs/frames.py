"""Frames: four numbered GIF frames made by ImageMagick packed into an animated GIF through the
main menu (Utilities, GIF-animations processing, Pack GIFs to animated GIF); gifsicle reads the
frame count, the delays and the endless loop, ImageMagick each frame's colour. Then numbered BMP
frames converted to an AVI (Utilities, AVI-video processing; full frames at the offered 10 frames a
second): ffprobe reads the codec, size, rate and frame count; and the AVI split back into BMP frames
(the extract window's "S"): ImageMagick reads each frame's colour."""
import json
import os
import re
import shutil

from userlib import RunFailed, file_settled, need, wait_for

W, H = 40, 30
COLOURS = ["#ff0000", "#00ff00", "#0000ff", "#ffff00"]
DELAYS_CS = [10, 20, 30, 40]   # hundredths of a second, as ImageMagick writes them into the frames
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
    return s.opened(before, "the next question")



def frames_to_avi_and_back(s, main):
    folder = os.path.join(s.work, "bmps")
    os.makedirs(folder)
    for n, colour in enumerate(COLOURS, 1):
        s.tool("convert", "-size", f"{W}x{H}", f"xc:{colour}", "BMP3:" + os.path.join(folder, f"{n}.bmp"))
    s.main_menu(main, [5, 1, 0])             # Utilities, AVI-video processing, BMP/JPG to AVI
    s.file_dialog("^BMPs/JPGs => AVI$", os.path.join(folder, "1.bmp"))
    s.answer("^Tuning$", "Return")                # 10 frames a second, as offered
    s.answer("^Video compression$", "Return")     # full frames
    avi = os.path.join(folder, "result.avi")
    wait_for("the AVI", file_settled(avi), 20)

    probe = json.loads(s.tool("ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                              "stream=codec_name,width,height,r_frame_rate,nb_read_frames", "-of", "json", avi))
    streams = probe.get("streams", [])
    if len(streams) != 1:
        raise RunFailed(f"ffprobe finds no single video stream in the AVI: {probe}")
    v = streams[0]
    got = (v.get("codec_name"), v.get("width"), v.get("height"), v.get("r_frame_rate"), v.get("nb_read_frames"))
    want = ("rawvideo", W, H, "10/1", str(len(COLOURS)))
    if got != want:
        raise RunFailed(f"ffprobe reads the AVI as codec, width, height, rate, frames {got}, not {want}")

    # Split in a folder of its own: the frames are written beside the AVI under their numbers.
    split = os.path.join(s.work, "split")
    os.makedirs(split)
    moved = os.path.join(split, "video.avi")
    shutil.move(avi, moved)
    s.main_menu(main, [5, 1, 1])             # ..., Extract BMP/JPG-frames from AVI-video
    s.file_dialog("^AVI => BMPs/JPGs$", moved)
    frames = s.window("^Extract frames video.avi$")
    s.focus(frames)
    s.key("space", *["Right"] * (len(COLOURS) - 1), "space")   # all frames selected
    s.key("s")
    s.answer("^Saving frames$", "Return")         # BMP
    s.answer("^Saving frames$", "Return")         # numbered from 1
    last = os.path.join(split, f"{len(COLOURS)}.bmp")
    wait_for("the last frame file", file_settled(last), 20)
    s.focus(frames)
    s.key("Escape")
    s.gone(frames)
    names = sorted(f for f in os.listdir(split) if f.endswith(".bmp"))
    if names != [f"{n}.bmp" for n in range(1, len(COLOURS) + 1)]:
        raise RunFailed(f"the split wrote {names}")
    for n, colour in enumerate(COLOURS, 1):
        path = os.path.join(split, f"{n}.bmp")
        seen = s.tool("convert", path, "-format", "%w %h %k %[hex:p{0,0}]", "info:").split()
        if seen[:3] != [str(W), str(H), "1"] or seen[3][:6].upper() != colour[1:].upper():
            raise RunFailed(f"frame {n} of the split reads as size, colour count, colour {seen}, not {colour}")


def run(s):
    need("convert", "gifsicle", "ffprobe")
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

    frames_to_avi_and_back(s, main)
