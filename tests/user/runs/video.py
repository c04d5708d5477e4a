"""Video: numbered BMP frames made by ImageMagick converted to an AVI through the main menu
(Utilities, AVI-video processing; full frames at the offered 10 frames a second): ffprobe reads the
codec, size, rate and frame count; the AVI split back into BMP frames in the extract window (all
frames selected, "S"): ImageMagick reads each frame's size and colour."""
import json
import os
import shutil

from frames import COLOURS, H, W
from userlib import RunFailed, file_settled, need, wait_for


def run(s):
    need("convert", "ffprobe")
    main = s.start_editor()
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
    # All frames selected: from the first to the last (Go to, "Forward until empty frame"). The
    # arrows would do too, but they take one step per 50 ms of the program's time, and keys
    # that queue up while it is busy come in closer than that.
    s.key("space", "g")
    s.menu_pick("^Go to frame$", 2)
    s.focus(frames)
    s.key("space")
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
