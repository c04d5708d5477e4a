"""Keys during long jobs: a table of the jobs that a user starts from the keyboard or the menus,
each on a picture, a sound or a set of files just large enough that the job lasts. During the main
window's jobs Ctrl+Z and Ctrl+N are typed, which would swap or replace the picture under the job if
they acted at once; after it the program still runs, the keys have acted only after the job (the
new-picture dialog opens once the job's last file is written), the result is the one the same job
gives when nothing is typed, and where the job has an undo the Ctrl+Z typed during it gives the
original back. The sound editor drops the keys typed during its jobs. Each row is a test of its
own (user_busy_jobs.<row>)."""
import hashlib
import os
import random
import re
import shutil
import time

from busy_effect import STRIP, bmp_channels, write_bmp
from userlib import RunFailed, file_settled, need, wait_for

CANVAS = (300, 300, 64, 64)   # a part of the main window inside the canvas
MAIN_TITLE = "^(Tip: |Совет: |Morlinta)"


class Main:
    """The main window of a run and the looks at it that tell a job's progress."""

    def __init__(self, s, wid):
        self.s, self.wid = s, wid

    def look(self, box):
        x, y, w, h = box
        shot = os.path.join(self.s.home, "part.png")
        self.s.tool("import", "-window", str(self.wid), "-crop", f"{w}x{h}+{x}+{y}", "+repage", shot)
        return hashlib.sha1(self.s.raw("convert", shot, "rgb:-")).hexdigest()

    def settled(self, box):
        """The look at `box` once it stays the same over a third of a second: a busy machine
        paints a freshly opened picture a while after its title shows."""
        def same():
            a = self.look(box)
            time.sleep(0.3)
            return a if a == self.look(box) else None
        return wait_for("the window to settle", same, 20, 0)

    def wait_strip(self, before):
        """Waits until the progress strip shows something else than `before`: the job runs."""
        wait_for("the progress strip to move", lambda: self.look(STRIP) != before, 20, 0.02)

    def save_bmp(self, path):
        """The picture as a 24-bit BMP through Ctrl+S; its size and channels."""
        s = self.s
        s.focus(self.wid)
        s.key("ctrl+s")
        s.answer("^24 bit$", "Return")
        s.file_dialog("=>", path)
        wait_for(f"the BMP {os.path.basename(path)}", file_settled(path), 30)
        return bmp_channels(path)


def noise_bmp(path, w, h, colours=None, seed=1):
    """A 24-bit BMP of random pixels; with `colours`, drawn from that many random colours."""
    rnd = random.Random(seed)
    if colours is None:
        data = rnd.randbytes(w * h * 3)
    else:
        table = [rnd.randbytes(3) for _ in range(colours)]
        data = b"".join(rnd.choices(table, k=w * h))
    write_bmp(path, w, h, data)
    return w, h, tuple(data[c::3] for c in range(3))


def picture_row(w, h, start, colours=None):
    """A row for a job on the picture: `start(s, main, first)` starts it from the keyboard on
    the opened picture (`first`: the first time, when its questions do not yet hold the answers
    remembered from the last time)."""
    def run(s):
        need("import", "convert")
        src = os.path.join(s.work, "source.bmp")
        original = noise_bmp(src, w, h, colours)
        main = Main(s, s.start_editor(src))
        wait_for("the picture's name in the title", lambda: "source.bmp" in s.title(main.wid), 30)
        s.focus(main.wid)
        canvas_before, strip_before = main.settled(CANVAS), main.settled(STRIP)

        # The job with keys typed while it runs: an undo and a new picture. Acting at once they
        # would swap the picture under the job or replace it; after the job the undo takes the
        # job back and the new-picture dialog opens.
        start(s, main.wid, True)
        main.wait_strip(strip_before)
        s.focus(main.wid)
        s.key("ctrl+z", "ctrl+n")
        if main.look(CANVAS) != canvas_before:
            raise RunFailed("the job's result showed before the keys were typed: the row proves nothing")
        create = s.window("^Create file$", 40)
        s.focus(create)
        s.key("Escape")
        s.gone(create)
        if [n for n in s.names() if not re.match(MAIN_TITLE, n)]:
            raise RunFailed(f"windows opened by the keys typed during the job: {s.names()}")
        if main.save_bmp(os.path.join(s.work, "undone.bmp")) != original:
            raise RunFailed("the Ctrl+Z typed during the job does not give back the picture as it was after the job")
        # The undo swaps: a second one brings back what the job made.
        s.focus(main.wid)
        s.key("ctrl+z")
        with_keys = main.save_bmp(os.path.join(s.work, "with_keys.bmp"))
        if with_keys == original:
            raise RunFailed("the job changed nothing")

        # The same job with nothing typed, from the original again.
        s.focus(main.wid)
        s.key("ctrl+z")
        wait_for("the original picture shown again", lambda: main.look(CANVAS) == canvas_before, 20)
        strip_before = main.look(STRIP)
        start(s, main.wid, False)
        main.wait_strip(strip_before)
        wait_for("the job's result shown", lambda: main.look(CANVAS) != canvas_before, 30, 0.1)
        alone = main.save_bmp(os.path.join(s.work, "alone.bmp"))
        if with_keys[:2] != alone[:2]:
            raise RunFailed(f"the job with keys made a {with_keys[0]}x{with_keys[1]} picture, alone {alone[0]}x{alone[1]}")
        if with_keys != alone:
            raise RunFailed("the job with keys typed during it made another picture than the job alone")
        if not s.alive():
            raise RunFailed(f"the program ended; log:\n{s.log_tail()}")
    return run


def rotation(s, main, first):
    """Selection command Rotate (Alt+.): 3 degrees, no transparent colour, the universal method,
    no twist."""
    s.focus(main)
    s.key("alt+period")
    s.answer("^Selection$", *(["Up", "Left"] if first else []), "Return")
    s.answer("^Rotation angle$", *(["Right"] * 3 if first else []), "Return")
    s.answer("^Define transparent color$", "Return")
    s.menu_pick("^Raster rotation method$", 2 if first else 0)
    s.menu_pick("^Twist$", 0)


def raster_size(s, main, first):
    """Commands menu, Raster size: the universal method, 800x600 to 2400x1700."""
    s.focus(main)
    s.key("ctrl+Right")
    s.menu_pick("^Commands$", 14 if first else 0)
    s.menu_pick("^Raster scaling method$", 2 if first else 0)
    size = s.window("^Raster size$")
    s.focus(size)
    s.key("ctrl+a")
    s.type("2400")
    s.key("Tab", "ctrl+a")
    s.type("1700")
    s.key("Return")
    s.gone(size)


def exclusion(s, main, first):
    """Commands menu, Exclude colors: from 256 colours down to 26 (the digit 1 of the slider).
    Its question comes after the colours are counted; the keys are typed after it."""
    s.focus(main)
    s.key("ctrl+Right")
    s.menu_pick("^Commands$", 6 if first else 0)
    s.answer("^Exclude colors$", "1", "Return")


def extender(s, main, first):
    """Effects (Alt+,), Extender, "x2: Simple", once."""
    s.focus(main)
    s.key("alt+comma")
    s.answer("^Effects$", *(["Up"] if first else []), "Return")
    s.menu_pick("^Extender$", 4 if first else 0)
    s.answer("^x2: Simple$", "Return")


def written_since(path, since, quiet=0.5):
    """A wait test: `path` was written after `since` (a time.time()) and has then kept its
    size and time for `quiet` seconds."""
    def check():
        try:
            a = os.stat(path)
            if a.st_mtime < since or a.st_size == 0:
                return False
            time.sleep(quiet)
            b = os.stat(path)
            return (a.st_size, a.st_mtime_ns) == (b.st_size, b.st_mtime_ns)
        except OSError:
            return False
    return check


def same_bytes(name, a, b):
    if a != b:
        raise RunFailed(f"{name}: the job with keys typed during it wrote other bytes than the job alone")


def files_row(prepare, start, outputs, env=None, one_input=False, marker=None, compare=same_bytes):
    """A row for a job of the main window that writes files: `prepare(s, folder)` makes its
    input in a folder, `start(s, main, folder)` starts it there, `outputs(s, folder)` are the
    files it writes, the last one written last. The job runs twice, on two copies of the input:
    with keys typed during it, and alone; both write the same bytes. `env(s)`: the program's
    environment."""
    def run(s):
        need("import", "convert")
        folders = [os.path.join(s.work, name) for name in ("keys", "alone")]
        os.makedirs(folders[0])
        prepare(s, folders[0])
        if one_input:
            folders[1] = folders[0]
        else:
            shutil.copytree(folders[0], folders[1])
        main = Main(s, s.start_editor(**(env(s) if env else {})))
        written = []
        for n, folder in enumerate(folders):
            s.focus(main.wid)
            strip_before = main.settled(STRIP)
            last = marker(s) if marker else outputs(s, folder)[-1]
            if marker and os.path.exists(last):
                os.remove(last)
            since = time.time()
            start(s, main.wid, folder)
            if n == 0:
                # Keys that act on the main window's picture, typed as soon as the job's last
                # question is gone: held, they act after the job.
                s.focus(main.wid)
                s.key("ctrl+z", "ctrl+n")
                create = s.window("^Create file$", 40)
                if not written_since(last, since, 0)():
                    raise RunFailed("the new-picture dialog opened before the job wrote its last file")
                s.focus(create)
                s.key("Escape")
                s.gone(create)
                if [n for n in s.names() if not re.match(MAIN_TITLE, n)]:
                    raise RunFailed(f"windows opened by the keys typed during the job: {s.names()}")
            else:
                main.wait_strip(strip_before)
            wait_for(os.path.basename(last), written_since(last, since), 30)
            files = {}
            for path in outputs(s, folder):
                with open(path, "rb") as f:
                    files[os.path.basename(path)] = f.read()
            written.append(files)
        if not s.alive():
            raise RunFailed(f"the program ended; log:\n{s.log_tail()}")
        if sorted(written[0]) != sorted(written[1]):
            raise RunFailed(f"the job with keys wrote {sorted(written[0])}, alone {sorted(written[1])}")
        for name, data in written[1].items():
            compare(name, written[0][name], data)
    return run


def ctrl_key(s, *keys):
    """Keys with Ctrl held, let go before Ctrl: the sound editor acts on Ctrl+Z, Ctrl+V at the
    key's release, as a user's fingers give it."""
    s.keydown("ctrl")
    s.key(*keys)
    s.keyup("ctrl")


def sound_row(seconds, start, running, prepare=None, undo=lambda s: ctrl_key(s, "z")):
    """A row for a job of the sound editor on a mono 8-bit tone of `seconds` at 22050 Hz:
    `prepare(s, editor)` readies the opened sound, `start(s, editor, first)` starts the job,
    `running(s, editor)` tells whether it runs, `undo(s)` is the user's Ctrl+Z. The editor takes no
    keys while a job runs: the undo, paste and delete typed during it are dropped, the sound is
    the job's alone, and one Ctrl+Z afterwards gives the sound back as it was."""
    def run(s):
        need("sox")
        src = os.path.join(s.work, "tone.wav")
        s.tool("sox", "-n", "-r", "22050", "-c", "1", "-b", "8", src,
               "synth", str(seconds), "sine", "440", "fade", "t", "1", "0", "0")
        editor = s.start_tool("-wubra", "^Wubra sound editor$")
        s.focus(editor)
        s.key("ctrl+o")
        s.menu_pick("^Open$", 0)
        s.file_dialog("^<= WAV$", src)
        work = os.path.join(s.home, "wavedata.tmp")

        def sound():
            try:
                with open(work, "rb") as f:
                    return hashlib.sha1(f.read()).hexdigest(), os.path.getsize(work)
            except OSError:   # between the old file's removal and the new one's rename
                return None
        def size():
            try:
                return os.path.getsize(work)
            except OSError:
                return -1
        wait_for("the opened sound in the work file", lambda: size() == 22050 * seconds, 20)
        if prepare:
            prepare(s, editor)
        original = sound()

        def runs():
            if not s.alive():
                raise RunFailed(f"the program ended; log:\n{s.log_tail()}")
            return running(s, editor)

        def job(first):
            start(s, editor, first)
            wait_for("the job to run", runs, 20, 0.02)
            if first:
                s.focus(editor)
                # One xdotool for all: they come within the job however busy the machine is.
                s.tool("xdotool", "keydown", "ctrl", "key", "--delay", "30", "z", "v", "keyup", "ctrl",
                       "key", "Delete")
            wait_for("the job's end", lambda: not runs(), 30, 0.05)
            return wait_for("the job's sound in the work file", lambda: written_since(work, 0, 0.3)() and sound(), 20)

        with_keys = job(True)
        if not s.alive():
            raise RunFailed(f"the program ended; log:\n{s.log_tail()}")
        if with_keys == original:
            raise RunFailed("the job changed nothing, or the Ctrl+Z typed during it took it back")
        if [n for n in s.names() if not re.match(MAIN_TITLE, n) and n != "Wubra sound editor"]:
            raise RunFailed(f"windows opened by the keys typed during the job: {s.names()}")
        s.focus(editor)
        undo(s)
        wait_for("the sound as it was after one Ctrl+Z",
                 lambda: size() == original[1] and written_since(work, 0, 0.3)() and sound() == original, 20, 0.2)
        alone = job(False)
        if with_keys != alone:
            raise RunFailed(f"the job with keys typed during it made another sound than the job alone: {with_keys[1]} bytes, alone {alone[1]}")
    return run


def resampling(s, editor, first):
    """Commands (Ctrl+K), Convert format: 22050 Hz to 44100 Hz, mono 8 bit as it is."""
    s.focus(editor)
    s.key("ctrl+k")
    s.menu_pick("^Commands$", 9 if first else 0)
    s.menu_pick("^Select sampling frequency$", 1)
    s.menu_pick("^Select format$", 0)


def whole_sound_copied(s, editor):
    """Commands, Select all; Ctrl+C: the whole sound in the sound clipboard."""
    s.focus(editor)
    s.key("ctrl+k")
    s.menu_pick("^Commands$", 1)
    s.focus(editor)
    ctrl_key(s, "c")
    wait_for("the sound clipboard", file_settled(os.path.join(s.home, "waveclip.tmp")), 20)


def echo(s, editor, first):
    """Effects (Ctrl+E), Repeating/echo paste of the clipboard: 41 copies 20000 samples apart
    from the clipboard's start, no fading, each mixed in at full volume."""
    s.focus(editor)
    s.key("ctrl+e")
    s.menu_pick("^Effects$", 4 if first else 0)
    count = s.window("^Repeating/echo paste$")
    s.focus(count)
    if first:
        ctrl_key(s, "Right", "Right", "Right", "Right")
    s.key("Return")
    s.gone(count)
    s.menu_pick("^How to define step offset\\?$", 0)
    offset = s.window("^Step offset$")
    s.focus(offset)
    s.key("ctrl+a")
    s.type("20000")
    s.key("Return")
    s.gone(offset)
    s.answer("^Repeating/echo paste$", "Return")
    s.menu_pick("^Paste sound$", 2 if first else 0)


FONT_SIZES = (6, 8, 10, 12)


def font_set(s):
    """Fonts, the font creator: a set of fonts in the sizes 6 to 12 (Ctrl+7 lowers the last
    size from 30), made with Ctrl+Enter. Escape, Enter and Ctrl+1 typed while it is made are
    dropped: the window stays, no second set starts, the size stays, and the files are the ones
    the set gives alone."""
    main = s.start_editor()
    s.main_menu(main, [6, 8])
    creator = s.window("^Morlinta Font Creator$")
    s.focus(creator)
    s.key(*["ctrl+7"] * 18)
    made = []
    for name in ("keys", "alone"):
        folder = os.path.join(s.work, name)
        os.makedirs(folder)
        files = [os.path.join(folder, f"f{size}.mlf") for size in FONT_SIZES]
        s.focus(creator)
        s.key("ctrl+Return")
        since = time.time()
        s.file_dialog("^Save As$", os.path.join(folder, "f.mlf"))
        if name == "keys":
            wait_for("the first font of the set", lambda: os.path.exists(files[0]), 20, 0.02)
            s.focus(creator)
            s.tool("xdotool", "key", "--delay", "30", "Escape", "Return", "ctrl+1")
        wait_for("the last font of the set", written_since(files[-1], since), 30)
        if not s.alive():
            raise RunFailed(f"the program ended; log:\n{s.log_tail()}")
        if [n for n in s.names() if not re.match(MAIN_TITLE, n) and n != "Morlinta Font Creator"]:
            raise RunFailed(f"windows opened by the keys typed while the set was made: {s.names()}")
        if creator not in [int(w) for w in s.windows("^Morlinta Font Creator$")]:
            raise RunFailed("the font creator closed: the Escape typed while the set was made acted")
        made.append([open(f, "rb").read() for f in files])
    for size, a, b in zip(FONT_SIZES, *made):
        if a != b:
            raise RunFailed(f"the font of size {size} made with keys typed during the set differs from the one made alone")


SONGS = 5


def music_batch(s, main, folder):
    """Extra, the music generator, MIDI/WBR-blaster: five new songs as MID files 1.mid to 5.mid."""
    s.main_menu(main, [11, 0, 3])
    s.menu_pick("^Save composed melodies$", 0)
    s.file_dialog("^MIDs >>>$", os.path.join(folder, "song.mid"))
    count = s.window("^MIDI/WBR-blaster$")
    s.focus(count)
    s.key(*["Right"] * (SONGS - 1), "Return")
    s.gone(count)


def same_kind_of_song(name, a, b):
    """Every song is composed anew at random: both are songs as mido reads them, four tracks of
    type 1 with notes."""
    import io
    import mido
    for data in (a, b):
        f = mido.MidiFile(file=io.BytesIO(data))
        if f.type != 1 or len(f.tracks) != 4 or not any(m.type == "note_on" for t in f.tracks for m in t):
            raise RunFailed(f"{name}: mido reads type {f.type}, {len(f.tracks)} tracks, no notes")


RUN_BUTTON = (650, 172, 120, 24)   # "Run (Shift+F5)" beside the program pane
WBR_PANE = (385, 85, 240, 60)        # the first lines of the program pane


def wbr_program(path, seconds=40):
    """A WBR program of two tone instruments placed every tenth of a second: nothing random."""
    lines = [f"N 44100,16,1,{seconds}S", "LT 1,44100,16,1,0.44,0.5", "SF 1,0.01S,0.02S",
             "LT 2,44100,16,1,0.43,0.5", "SF 2,0.01S,0.02S"]
    for k in range(seconds * 10):
        lines.append(f"PL 1,0,{k / 10:.3f}S,0.177S,{(k * 7) % 24 - 12}")
        lines.append(f"PL 2,0,{k / 10:.3f}S,0.177S,{(k * 5) % 12 - 24}")
    lines.append("X")
    with open(path, "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


def wbr_prepared(s, editor):
    """The program pane (F3) with the program opened into it (Shift+F4)."""
    program = os.path.join(s.work, "tune.wbr")
    wbr_program(program)
    s.focus(editor)
    s.key("F3")
    s.key_until("^Wubra sound editor$", ["shift+F4"], "^<= WBR$")
    s.file_dialog("^<= WBR$", program)
    wait_for("the program in the pane", lambda: s.has_ink(editor, WBR_PANE), 20, 0.2)
    # Settled: on a busy machine the pane's text shows a while before the buttons beside it.
    s.run_button = Main(s, editor).settled(RUN_BUTTON)


def wbr_running(s, editor):
    """The Run button is hidden while a program runs."""
    return Main(s, editor).look(RUN_BUTTON) != s.run_button


def wbr_run(s, editor, first):
    """Shift+F5: the program in the pane runs."""
    s.focus(editor)
    s.key("shift+F5")


FRAMES = 32
GIFS = 96
BATCH = 6


def gif_frames(s, folder):
    """Two frames of noise in 216 colours, used again and again."""
    s.tool("convert", "-seed", "1", "-size", "480x360", "xc:", "+noise", "Random", "xc:", "+noise", "Random",
           "-posterize", "6", "+adjoin", "-scene", "1", os.path.join(folder, "%d.gif"))
    for n in range(3, GIFS + 1):
        shutil.copy(os.path.join(folder, f"{(n - 1) % 2 + 1}.gif"), os.path.join(folder, f"{n}.gif"))


def gif_assembly(s, main, folder):
    """Utilities, GIF-animations processing, Pack GIFs to animated GIF."""
    from frames import enter_and_next
    s.main_menu(main, [5, 2, 0])
    first = s.window("^Select one of GIF-frames$")
    save = enter_and_next(s, first, os.path.join(folder, "1.gif"))
    frame_list = enter_and_next(s, save, os.path.join(folder, "anim.gif"))
    loops = enter_and_next(s, frame_list)
    s.focus(loops)
    s.key("Return")


def bmp_frames(count):
    def prepare(s, folder):
        for n in range(1, count + 1):
            noise_bmp(os.path.join(folder, f"{n}.bmp"), 800, 600, seed=n)
    return prepare


def avi_making(s, main, folder):
    """Utilities, AVI-video processing, BMP/JPG to AVI: 10 frames a second, full frames."""
    s.main_menu(main, [5, 1, 0])
    s.file_dialog("^BMPs/JPGs => AVI$", os.path.join(folder, "1.bmp"))
    s.answer("^Tuning$", "Return")
    s.answer("^Video compression$", "Return")


def frame_batch(s, main, folder):
    """Utilities, BMPs/JPGs processing, Batch processing, Crop: every frame cut to the
    selection, the whole 640x480 picture of a first start."""
    s.main_menu(main, [5, 3, 1, 6])
    s.file_dialog("^BMPs,JPGs => BMPs,JPGs$", os.path.join(folder, "1.bmp"))


def access_log(s, folder):
    from logs import make_log
    make_log(os.path.join(folder, "access.log"), LOG_LINES)


def log_report(s, main, folder):
    """Extra, Special, Raw-log site analyzer, no filter: the report rawlog.htm."""
    s.main_menu(main, [11, 9, 0])
    s.file_dialog("^<= raw-log$", os.path.join(folder, "access.log"))
    s.answer("^Search filter$", "Return")


LOG_LINES = 300000


ROWS = {
    "rotation": picture_row(800, 600, rotation),
    "raster_size": picture_row(800, 600, raster_size),
    "exclusion": picture_row(800, 600, exclusion, colours=256),
    "extender": picture_row(2400, 1800, extender),
    "gif_assembly": files_row(gif_frames, gif_assembly, lambda s, f: [os.path.join(f, "anim.gif")]),
    "avi_making": files_row(bmp_frames(FRAMES), avi_making, lambda s, f: [os.path.join(f, "result.avi")]),
    "frame_batch": files_row(bmp_frames(BATCH), frame_batch,
                             lambda s, f: [os.path.join(f, f"{n}.bmp") for n in range(1, BATCH + 1)]),
    # The new sound is made in a file of its own, renamed into place at the end.
    "resampling": sound_row(600, resampling, lambda s, e: os.path.exists(os.path.join(s.home, "wavez.tmp"))),
    # The window's caption counts the copies while they are pasted.
    "echo": sound_row(90, echo, lambda s, e: "(" in s.title(e), prepare=whole_sound_copied),
    "font_creation": font_set,
    "music_batch": files_row(lambda s, f: None, music_batch,
                             lambda s, f: [os.path.join(f, f"{n}.mid") for n in range(1, SONGS + 1)],
                             compare=same_kind_of_song),
    # The run writes its sound back beside the work file when it ends.
    # With the program pane shown Ctrl+Z is the pane's: F3 hides it for the sound's undo.
    "wbr_rendering": sound_row(1, wbr_run, wbr_running, prepare=wbr_prepared,
                               undo=lambda s: (s.key("F3"), ctrl_key(s, "z"), s.key("F3"))),
    "log_report": files_row(access_log, log_report, lambda s, f: [os.path.join(s.home, "rawlog.htm")],
                            env=lambda s: {"PATH": s.stand_in_opener()[0]}, one_input=True,
                            marker=lambda s: os.path.join(s.work, "opened.txt")),
}
