"""Keys during long jobs: a table of the jobs that a user starts from the keyboard or the menus,
each on a picture, a sound or a set of files just large enough that the job lasts. During the main
window's jobs Ctrl+Z and Ctrl+N are typed, which would swap or replace the picture under the job if
they acted at once; after it the program still runs, the keys have acted only after the job (the
new-picture dialog opens once the job's last file is written), the result is the one the same job
gives when nothing is typed, and where the job has an undo the Ctrl+Z typed during it gives the
original back. The sound editor drops the keys typed during its jobs. Each row is a test of its
own (user_busy_jobs.<row>).

A row proves something only when its keys come while its job runs. So each job first runs alone
and is timed from the sign it gives when it starts (the progress strip moves, a work file shows)
to the sign it gives when it ends; one that ends too soon for this machine runs again on an input
grown to match. The keys are then typed on the job's start sign, through the run's own X
connection, and a job that gave its end sign before they were in fails the row as proving
nothing. Every wait after a job's start follows the job's signs, bounded by the run's time."""
import hashlib
import math
import os
import random
import re
import shutil
import time
import wave

from busy_effect import STRIP, bmp_channels, write_bmp
from userlib import RunFailed, file_settled, need, wait_for, whole

CANVAS = (300, 300, 64, 64)   # a part of the main window inside the canvas
MAIN_TITLE = "^(Tip: |Совет: |Morlinta)"
NEED = 1.5      # seconds a job alone lasts at least from its start sign: many times the typing of its keys
GROWTH = 16     # the most a row's input grows to last that long
KEY_GAP = 30    # ms between the keys typed during a job
QUIET = 1.0     # seconds in which nothing of the main window moves: a job on the picture has ended
LARGEST_PICTURE = 1 << 28   # pixels of the largest picture the program makes (canvas/picture/picture_limits.h)
MEMORY_SHARE = 0.25         # of the memory the system could give the program, the most a grown job may take


def sized(what, alone, most=GROWTH, scale=1.0, memory=None):
    """Runs `alone(scale)`, the job alone on its input made `scale` times as large, which gives
    back how long the job lasted, until the job lasts NEED seconds: a faster machine gets a
    larger input. It starts at the scale a row's job lasts that long at on two busy cores, so
    that a try too short, whose whole run is lost time, is the exception. `memory()`, for a job
    whose memory grows with its input, gives the program's peak so far and what it holds now
    (bytes): the input grows only while the peak, grown in step, stays within MEMORY_SHARE of what
    the system could give the program. The scale it settled on."""
    while True:
        took = alone(scale)
        print(f"{what} alone: {took:.2f} s on {scale:g} times its input", flush=True)
        if took >= NEED:
            return scale
        room = most
        if memory:
            peak, held = memory()
            room = min(most, scale * MEMORY_SHARE * (available_memory() + held) / peak)
        if scale >= room:
            bound = "the memory it may take" if room < most else "the largest input of the row"
            raise RunFailed(f"{what} lasts {took:.2f} s alone on {scale:g} times its input, and {bound} "
                            f"keeps it from growing: too short to type keys during it")
        # At most eight times a step: a job too short to be seen running tells little of its pace.
        scale = min(room, scale * min(8.0, max(1.5, 1.5 * NEED / max(took, 0.05))))


def available_memory():
    """What the system can give programs without swapping (MemAvailable), in bytes."""
    with open("/proc/meminfo") as f:
        for line in f:
            if line.startswith("MemAvailable:"):
                return int(line.split()[1]) * 1024
    raise RunFailed("/proc/meminfo tells no MemAvailable")


def program_memory(s):
    """The program's peak resident memory so far and what it holds now, in bytes."""
    fields = {}
    with open(f"/proc/{s.program.pid}/status") as f:
        for line in f:
            name, _, value = line.partition(":")
            if name in ("VmHWM", "VmRSS"):
                fields[name] = int(value.split()[0]) * 1024
    return fields["VmHWM"], fields["VmRSS"]


class Main:
    """The main window of a run and the looks at it that tell a job's progress."""

    def __init__(self, s, wid):
        self.s, self.wid = s, wid
        self.final = None   # the progress strip as the last job followed left it

    def look(self, box):
        pixels = self.s.x.look(self.wid, box)
        if pixels is None:
            raise RunFailed(f"the window {self.wid} cannot be read; windows: {self.s.names()}")
        return hashlib.sha1(pixels).hexdigest()

    def settled(self, box):
        """The look at `box` once it stays the same over a third of a second: a busy machine
        paints a freshly opened picture a while after its title shows."""
        def same():
            a = self.look(box)
            time.sleep(0.3)
            return a if a == self.look(box) else None
        return wait_for("the window to settle", same, 20, 0)

    def started(self, before, ended):
        """Waits until the progress strip shows something else than `before`, the job's start
        sign, or `ended()` tells that a job too short to be seen running has ended; the time it
        was seen (time.time())."""
        wait_for("the progress strip to move", lambda: self.look(STRIP) != before or ended(), self.s.left(), 0.01)
        return time.time()

    def moves_on(self, ended, final=None):
        """Whether the progress strip moves on, to another look than `final` (the job's end, as
        the job alone left it), before `ended()` tells the job is over. Called right after keys
        typed during a job, such a move shows that the job still ran when they came."""
        before = self.look(STRIP)

        def seen():
            now = self.look(STRIP)
            return "moved" if now not in (before, final) else "ended" if ended() else None
        return wait_for("the progress strip to move or the job to end", seen, self.s.left(), 0.01) == "moved"

    def follow(self, began, canvas):
        """Follows a job on the picture from its start sign, seen at `began`, until its result has
        shown: the canvas no longer as `canvas` and nothing moving for QUIET seconds. How long the
        strip kept moving after `began`; the strip's last look is kept as `final`. (The canvas
        alone tells no end: some jobs blank it or paint their steps on it while they run.)"""
        shown = (self.look(STRIP), self.look(CANVAS))
        moved = still = time.time()

        def done():
            nonlocal shown, moved, still
            now, at = (self.look(STRIP), self.look(CANVAS)), time.time()
            if now[0] != shown[0]:
                moved = at
            if now != shown:
                shown, still = now, at
            return now[1] != canvas and at - still >= QUIET
        wait_for("the job's result shown", done, self.s.left(), 0.01)
        self.final = shown[0]
        return max(0.0, moved - began)

    def open(self, path):
        """Ctrl+O, the picture file's row: the picture at `path` in place of the one shown."""
        s = self.s
        s.focus(self.wid)
        s.key("ctrl+o")
        s.menu_pick("^24 bit$", 0)
        s.file_dialog(r"^<= \?\?\?$", path)

    def save_bmp(self, path):
        """The picture as a 24-bit BMP through Ctrl+S; its size and channels."""
        s = self.s
        s.focus(self.wid)
        s.key("ctrl+s")
        s.answer("^24 bit$", "Return")
        s.file_dialog("=>", path)
        wait_for(f"the BMP {os.path.basename(path)}", file_settled(path), s.left())
        return bmp_channels(path)


def noise_bmp(path, w, h, seed=1):
    """A 24-bit BMP of random pixels: nearly each of another colour."""
    data = random.Random(seed).randbytes(w * h * 3)
    write_bmp(path, w, h, data)
    return w, h, tuple(data[c::3] for c in range(3))


def picture_row(w, h, start, scale=1.0, result=1.0):
    """A row for a job on a w x h picture of noise (grown when the job is too short, within the
    memory the system has, and as far as its result, `result` times the picture's pixels, stays
    within the largest picture): `start(s, main, first, size)` starts it from the keyboard on the
    opened picture of `size` (`first`: the first time, when its questions do not yet hold the
    answers remembered from the last time)."""
    most = min(GROWTH, LARGEST_PICTURE / (w * h * result))

    def run(s):
        main = None
        shown = {}   # the picture of the last try: its pixels, size and look

        def alone(scale):
            nonlocal main
            k = math.sqrt(scale)
            size = (int(w * k) // 4 * 4, int(h * k))
            src = os.path.join(s.work, f"source{size[0]}x{size[1]}.bmp")
            shown["original"] = noise_bmp(src, *size)
            first = main is None
            if first:
                main = Main(s, s.start_editor(src))
            else:
                main.open(src)
            wait_for("the picture's name in the title", lambda: os.path.basename(src) in s.title(main.wid), s.left())
            s.focus(main.wid)
            canvas, strip = main.settled(CANVAS), main.settled(STRIP)
            shown.update(size=size, canvas=canvas)
            start(s, main.wid, first, size)
            return main.follow(main.started(strip, lambda: main.look(CANVAS) != canvas), canvas)

        sized("the job", alone, most, scale, lambda: program_memory(s))
        original, canvas = shown["original"], shown["canvas"]
        alone_made = main.save_bmp(os.path.join(s.work, "alone.bmp"))
        if alone_made == original:
            raise RunFailed("the job changed nothing")

        # The job again from the original, with keys typed while it runs: an undo and a new
        # picture. Acting at once they would swap the picture under the job or replace it; after
        # the job the undo takes the job back and the new-picture dialog opens.
        s.focus(main.wid)
        s.key("ctrl+z")
        wait_for("the original picture shown again", lambda: main.look(CANVAS) == canvas, s.left())
        strip = main.settled(STRIP)
        start(s, main.wid, False, shown["size"])
        main.started(strip, lambda: main.look(CANVAS) != canvas)
        s.focus(main.wid, settle=False)
        s.key("ctrl+z", "ctrl+n", delay=KEY_GAP)
        if not main.moves_on(lambda: s.windows("^Create file$"), main.final):
            raise RunFailed("the job's progress strip stood still after the keys were typed: the job had ended, the row proves nothing")
        create = s.window("^Create file$", s.left())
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
        if with_keys[:2] != alone_made[:2]:
            raise RunFailed(f"the job with keys made a {with_keys[0]}x{with_keys[1]} picture, alone {alone_made[0]}x{alone_made[1]}")
        if with_keys != alone_made:
            raise RunFailed("the job with keys typed during it made another picture than the job alone")
        if not s.alive():
            raise RunFailed(f"the program ended; log:\n{s.log_tail()}")
    return run


def rotation(s, main, first, size):
    """Selection command Rotate (Alt+.): 3 degrees, no transparent colour, the universal method,
    no twist."""
    s.focus(main)
    s.key("alt+period")
    s.answer("^Selection$", *(["Up", "Left"] if first else []), "Return")
    s.answer("^Rotation angle$", *(["Right"] * 3 if first else []), "Return")
    s.answer("^Define transparent color$", "Return")
    s.menu_pick("^Raster rotation method$", 2 if first else 0)
    s.menu_pick("^Twist$", 0)


def raster_size(s, main, first, size):
    """Commands menu, Raster size: the universal method, to three times the width and 17/6 the
    height (800x600 to 2400x1700)."""
    s.focus(main)
    s.key("ctrl+Right")
    s.menu_pick("^Commands$", 14 if first else 0)
    s.menu_pick("^Raster scaling method$", 2 if first else 0)
    dialog = s.window("^Raster size$")
    s.focus(dialog)
    s.key("ctrl+a")
    s.type(str(size[0] * 3))
    s.key("Tab", "ctrl+a")
    s.type(str(size[1] * 17 // 6))
    s.key("Return")
    s.gone(dialog)


def exclusion(s, main, first, size):
    """Commands menu, Exclude colors: from the noise's colours, nearly as many as its pixels, down
    to a tenth of them (the digit 1 of the slider), a step for each colour excluded. The colours
    are counted first, and more than 256 are warned of; the question comes after that, and the
    keys are typed after it."""
    s.focus(main)
    s.key("ctrl+Right")
    s.menu_pick("^Commands$", 6 if first else 0)
    s.answer("^Morlinta$", "Return")
    s.answer("^Exclude colors$", "1", "Return")


def extender(s, main, first, size):
    """Effects (Alt+,), Extender, "x2: Simple", once."""
    s.focus(main)
    s.key("alt+comma")
    s.answer("^Effects$", *(["Up"] if first else []), "Return")
    s.menu_pick("^Extender$", 4 if first else 0)
    s.answer("^x2: Simple$", "Return")


def written_since(path, since, quiet=0.5):
    """A wait test: `path` was written after `since` (a time.time()), is whole by its own
    structure where its kind tells, and has then kept its size and time for `quiet` seconds."""
    def check():
        try:
            a = os.stat(path)
            if a.st_mtime < since or a.st_size == 0:
                return False
            if whole(path) is False:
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


def files_row(prepare, start, outputs, env=None, one_input=False, marker=None, compare=same_bytes, scale=1.0):
    """A row for a job of the main window that writes files: `prepare(s, folder, scale)` makes
    its input in a folder, `scale` times the row's own, `start(s, main, folder, scale)` starts it
    there, `outputs(s, folder, scale)` are the files it writes, the last one written last (or,
    with `marker(s)`, the file it writes at its end). The job runs alone, and then on a copy of the
    same input with keys typed during it; both write the same bytes. `env(s)`: the program's
    environment; `one_input`: both runs read one input."""
    def run(s):
        main = Main(s, s.start_editor(**(env(s) if env else {})))
        tried = {"count": 0}   # the last try: its scale, the input for the keys, the files

        def last_of(folder, scale):
            return marker(s) if marker else outputs(s, folder, scale)[-1]

        def job(folder, scale, with_keys):
            s.focus(main.wid)
            strip = main.settled(STRIP)
            last = last_of(folder, scale)
            if marker and os.path.exists(last):
                os.remove(last)
            since = time.time()
            start(s, main.wid, folder, scale)
            began = main.started(strip, written_since(last, since, 0))
            if with_keys:
                # Keys that act on the main window's picture, typed on the job's start sign:
                # held, they act after the job.
                s.focus(main.wid, settle=False)
                s.key("ctrl+z", "ctrl+n", delay=KEY_GAP)
                if written_since(last, since, 0)():
                    raise RunFailed("the job wrote its last file before the keys were typed: the row proves nothing")
                create = s.window("^Create file$", s.left())
                if not written_since(last, since, 0)():
                    raise RunFailed("the new-picture dialog opened before the job wrote its last file")
                s.focus(create)
                s.key("Escape")
                s.gone(create)
                if [n for n in s.names() if not re.match(MAIN_TITLE, n)]:
                    raise RunFailed(f"windows opened by the keys typed during the job: {s.names()}")
            wait_for(os.path.basename(last), written_since(last, since), s.left())
            files = {}
            for path in outputs(s, folder, scale):
                with open(path, "rb") as f:
                    files[os.path.basename(path)] = f.read()
            return files, os.stat(last).st_mtime - began

        def alone(scale):
            tried["count"] += 1
            folder, keys = (os.path.join(s.work, f"{name}{tried['count']}") for name in ("alone", "keys"))
            os.makedirs(folder)
            prepare(s, folder, scale)
            if not one_input:
                shutil.copytree(folder, keys)   # before the job: it may write over its input
            tried.update(scale=scale, keys=folder if one_input else keys)
            tried["alone"], took = job(folder, scale, False)
            return took

        sized("the job", alone, GROWTH, scale)
        with_keys, _ = job(tried["keys"], tried["scale"], True)
        if not s.alive():
            raise RunFailed(f"the program ended; log:\n{s.log_tail()}")
        if sorted(with_keys) != sorted(tried["alone"]):
            raise RunFailed(f"the job with keys wrote {sorted(with_keys)}, alone {sorted(tried['alone'])}")
        for name, data in tried["alone"].items():
            compare(name, with_keys[name], data)
    return run


def ctrl_key(s, *keys):
    """Keys with Ctrl held, let go before Ctrl: the sound editor acts on Ctrl+Z, Ctrl+V at the
    key's release, as a user's fingers give it."""
    s.keydown("ctrl")
    s.key(*keys)
    s.keyup("ctrl")


def tone_wav(path, seconds):
    """A mono 8-bit WAV at 22050 Hz of a 440 Hz sine, faded in over its first second. A second of
    it holds whole periods and is written again and again: an hour's sound takes a moment."""
    second = bytes(round(128 + 100 * math.sin(2 * math.pi * 440 * i / 22050)) for i in range(22050))
    fade_in = bytes(round(128 + (v - 128) * i / 22050) for i, v in enumerate(second))
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(1)
        f.setframerate(22050)
        f.writeframes(fade_in)
        for _ in range(seconds - 1):
            f.writeframesraw(second)


def sound_row(seconds, start, running, prepare=None, undo=lambda s: ctrl_key(s, "z"), undone_view=None, scale=1.0):
    """A row for a job of the sound editor on a mono 8-bit tone at 22050 Hz of `seconds(scale)`:
    `prepare(s, editor, scale)` readies the opened sound, `start(s, editor, first)` starts the
    job, `running(s, editor)` tells whether it runs, `undo(s)` is the user's Ctrl+Z and
    `undone_view(s, editor)` brings back the editor's view once the undo is done. The editor
    takes no keys while a job runs: the undo, paste and delete typed during it are dropped, the
    sound is the job's alone, and one Ctrl+Z afterwards gives the sound back as it was."""
    def run(s):
        editor = s.start_tool("-wubra", "^Wubra sound editor$")
        work = os.path.join(s.home, "wavedata.tmp")
        tried = {"jobs": 0, "length": None}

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

        def runs():
            if not s.alive():
                raise RunFailed(f"the program ended; log:\n{s.log_tail()}")
            return running(s, editor)

        def stamp():
            try:
                st = os.stat(work)
                return st.st_ino, st.st_size, st.st_mtime_ns
            except OSError:
                return None

        def job(with_keys):
            before = stamp()
            start(s, editor, tried["jobs"] == 0)
            tried["jobs"] += 1
            # A job too short to be seen running has written the sound by then.
            wait_for("the job to run", lambda: runs() or stamp() != before, s.left(), 0.01)
            began = time.time()
            if with_keys:
                s.focus(editor, settle=False)
                s.keydown("ctrl")
                s.key("z", "v", delay=KEY_GAP)
                s.keyup("ctrl")
                s.key("Delete", delay=KEY_GAP)
                if not runs():
                    raise RunFailed("the job ended before the keys were typed: the row proves nothing")
            wait_for("the job's end", lambda: not runs(), s.left(), 0.02)
            took = time.time() - began
            return wait_for("the job's sound in the work file",
                            lambda: written_since(work, 0, 0.3)() and sound(), s.left()), took

        def alone(scale):
            length = max(1, round(seconds(scale)))
            if length != tried["length"]:
                src = os.path.join(s.work, f"tone{length}.wav")
                tone_wav(src, length)
                s.focus(editor)
                s.key("ctrl+o")
                s.menu_pick("^Open$", 0)
                s.file_dialog("^<= WAV$", src)
                wait_for("the opened sound in the work file", lambda: size() == 22050 * length, s.left())
                tried["length"] = length
            if prepare:
                prepare(s, editor, scale)
            tried["original"] = wait_for("the sound settled", lambda: written_since(work, 0, 0.3)() and sound(), s.left())
            tried["alone"], took = job(False)
            return took

        def undone():
            s.focus(editor)
            undo(s)
            original = tried["original"]
            wait_for("the sound as it was after one Ctrl+Z",
                     lambda: size() == original[1] and written_since(work, 0, 0.3)() and sound() == original,
                     s.left(), 0.2)
            if undone_view:
                undone_view(s, editor)

        # Resampling, which starts at an hour's sound, grows to under three hours: a gigabyte of
        # work files at the most.
        sized("the job", alone, GROWTH, scale)
        undone()
        with_keys, _ = job(True)
        if with_keys == tried["original"]:
            raise RunFailed("the job changed nothing, or the Ctrl+Z typed during it took it back")
        if [n for n in s.names() if not re.match(MAIN_TITLE, n) and n != "Wubra sound editor"]:
            raise RunFailed(f"windows opened by the keys typed during the job: {s.names()}")
        undone()
        if with_keys != tried["alone"]:
            raise RunFailed(f"the job with keys typed during it made another sound than the job alone: "
                            f"{with_keys[1]} bytes, alone {tried['alone'][1]}")
    return run


def resampling(s, editor, first):
    """Commands (Ctrl+K), Convert format: 22050 Hz to 44100 Hz, mono 8 bit as it is."""
    s.focus(editor)
    s.key("ctrl+k")
    s.menu_pick("^Commands$", 9 if first else 0)
    s.menu_pick("^Select sampling frequency$", 1)
    s.menu_pick("^Select format$", 0)


def whole_sound_copied(s, editor, scale):
    """Commands, Select all; Ctrl+C: the whole sound in the sound clipboard."""
    s.focus(editor)
    s.key("ctrl+k")
    # The menu keeps its cursor on the row last picked.
    s.menu_pick("^Commands$", 0 if getattr(s, "selected_all", False) else 1)
    s.selected_all = True
    s.focus(editor)
    ctrl_key(s, "c")
    # The clipboard may be a second name of the work file, which keeps the work file's time.
    clip, work = (os.path.join(s.home, name) for name in ("waveclip.tmp", "wavedata.tmp"))
    wait_for("the sound clipboard",
             lambda: file_settled(clip)() and os.path.getsize(clip) == os.path.getsize(work), s.left())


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


def font_sizes(scale):
    """The sizes of a set: 6, 8, 10 and 12, and more when grown (each font takes about as long)."""
    return tuple(range(6, 6 + 2 * round(4 * scale), 2))


def font_set(s):
    """Fonts, the font creator: a set of fonts in the sizes 6 to 12, or more when grown (Ctrl+7
    lowers the last size from 30, Ctrl+8 raises it), made with Ctrl+Enter. Escape, Enter and Ctrl+1 typed while it
    is made are dropped: the window stays, no second set starts, the size stays, and the files are
    the ones the set gives alone."""
    main = s.start_editor()
    s.main_menu(main, [6, 8])
    creator = s.window("^Morlinta Font Creator$")
    tried = {"last": 30, "sets": 0}

    def make(scale, with_keys):
        sizes = font_sizes(scale)
        steps = tried["last"] - sizes[-1]
        s.focus(creator)
        s.key(*(["ctrl+7"] * steps if steps > 0 else ["ctrl+8"] * -steps), delay=10)
        tried["last"] = sizes[-1]
        tried["sets"] += 1
        folder = os.path.join(s.work, f"set{tried['sets']}")
        os.makedirs(folder)
        files = [os.path.join(folder, f"f{size}.mlf") for size in sizes]
        s.focus(creator)
        s.key("ctrl+Return")
        since = time.time()
        s.file_dialog("^Save As$", os.path.join(folder, "f.mlf"))
        wait_for("the first font of the set", lambda: os.path.exists(files[0]), s.left(), 0.01)
        began = time.time()
        if with_keys:
            s.focus(creator, settle=False)
            s.key("Escape", "Return", "ctrl+1", delay=KEY_GAP)
            if written_since(files[-1], since, 0)():
                raise RunFailed("the set's last font was written before the keys were typed: the row proves nothing")
        wait_for("the last font of the set", written_since(files[-1], since), s.left())
        if not s.alive():
            raise RunFailed(f"the program ended; log:\n{s.log_tail()}")
        if [n for n in s.names() if not re.match(MAIN_TITLE, n) and n != "Morlinta Font Creator"]:
            raise RunFailed(f"windows opened by the keys typed while the set was made: {s.names()}")
        if creator not in s.windows("^Morlinta Font Creator$"):
            raise RunFailed("the font creator closed: the Escape typed while the set was made acted")
        tried["fonts"] = [open(f, "rb").read() for f in files]
        return os.stat(files[-1]).st_mtime - began

    scale = sized("the set", lambda k: make(k, False), 64, 4)
    alone = tried["fonts"]
    make(scale, True)
    for size, a, b in zip(font_sizes(scale), tried["fonts"], alone):
        if a != b:
            raise RunFailed(f"the font of size {size} made with keys typed during the set differs from the one made alone")


SONGS = 5


def songs(scale):
    return round(SONGS * scale)


def music_batch(s, main, folder, scale):
    """Extra, the music generator, MIDI/WBR-blaster: five new songs (or more when grown) as MID
    files 1.mid to 5.mid."""
    s.main_menu(main, [11, 0, 3])
    s.menu_pick("^Save composed melodies$", 0)
    s.file_dialog("^MIDs >>>$", os.path.join(folder, "song.mid"))
    count = s.window("^MIDI/WBR-blaster$")
    s.focus(count)
    s.key(*["Right"] * (songs(scale) - 1), "Return")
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


def wbr_program(path, seconds):
    """A WBR program of two tone instruments placed every tenth of a second: nothing random."""
    lines = [f"N 44100,16,1,{seconds}S", "LT 1,44100,16,1,0.44,0.5", "SF 1,0.01S,0.02S",
             "LT 2,44100,16,1,0.43,0.5", "SF 2,0.01S,0.02S"]
    for k in range(seconds * 10):
        lines.append(f"PL 1,0,{k / 10:.3f}S,0.177S,{(k * 7) % 24 - 12}")
        lines.append(f"PL 2,0,{k / 10:.3f}S,0.177S,{(k * 5) % 12 - 24}")
    lines.append("X")
    with open(path, "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


def wbr_prepared(s, editor, scale):
    """The program pane (F3) with the program of 40 s (longer when grown) opened into it
    (Shift+F4)."""
    program = os.path.join(s.work, f"tune{scale:g}.wbr")
    wbr_program(program, round(40 * scale))
    s.focus(editor)
    if not getattr(s, "pane_shown", False):
        s.key("F3")
        s.pane_shown = True
    pane = Main(s, editor)
    before = pane.settled(WBR_PANE)
    s.key_until("^Wubra sound editor$", ["shift+F4"], "^<= WBR$")
    s.file_dialog("^<= WBR$", program)
    # Its first line, the sound's length, tells this program from one opened before.
    wait_for("the program in the pane", lambda: pane.look(WBR_PANE) != before and s.has_ink(editor, WBR_PANE), 20, 0.2)
    # Settled: on a busy machine the pane's text shows a while before the buttons beside it.
    s.run_button = Main(s, editor).settled(RUN_BUTTON)


def wbr_running(s, editor):
    """The Run button is hidden while a program runs."""
    return Main(s, editor).look(RUN_BUTTON) != s.run_button


def wbr_pane_back(s, editor):
    """F3 again: the program pane and its Run button shown as before the undo."""
    s.focus(editor)
    s.key("F3")
    wait_for("the program pane shown again", lambda: not wbr_running(s, editor), s.left(), 0.05)


def wbr_run(s, editor, first):
    """Shift+F5: the program in the pane runs."""
    s.focus(editor)
    s.key("shift+F5")


FRAMES = 32
GIFS = 96
BATCH = 6


def gif_frames(s, folder, scale):
    """Two frames of noise in 216 colours, used again and again: 96 frames (more when grown)."""
    s.tool("convert", "-seed", "1", "-size", "480x360", "xc:", "+noise", "Random", "xc:", "+noise", "Random",
           "-posterize", "6", "+adjoin", "-scene", "1", os.path.join(folder, "%d.gif"))
    for n in range(3, round(GIFS * scale) + 1):
        shutil.copy(os.path.join(folder, f"{(n - 1) % 2 + 1}.gif"), os.path.join(folder, f"{n}.gif"))


def gif_assembly(s, main, folder, scale):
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
    def prepare(s, folder, scale):
        for n in range(1, round(count * scale) + 1):
            noise_bmp(os.path.join(folder, f"{n}.bmp"), 800, 600, seed=n)
    return prepare


def avi_making(s, main, folder, scale):
    """Utilities, AVI-video processing, BMP/JPG to AVI: 10 frames a second, full frames."""
    s.main_menu(main, [5, 1, 0])
    s.file_dialog("^BMPs/JPGs => AVI$", os.path.join(folder, "1.bmp"))
    s.answer("^Tuning$", "Return")
    s.answer("^Video compression$", "Return")


def frame_batch(s, main, folder, scale):
    """Utilities, BMPs/JPGs processing, Batch processing, Crop: every frame cut to the
    selection, the whole 640x480 picture of a first start."""
    s.main_menu(main, [5, 3, 1, 6])
    s.file_dialog("^BMPs,JPGs => BMPs,JPGs$", os.path.join(folder, "1.bmp"))


def access_log(s, folder, scale):
    """An access log in the combined format whose every request, referrer and agent is its own:
    the report counts, sorts and writes a table row for each of them, not only reads the lines."""
    days = ("10/Jul/2013", "11/Jul/2013", "13/Jul/2013")
    lines = round(LOG_LINES * scale)
    with open(os.path.join(folder, "access.log"), "w") as f:
        for i in range(lines):
            f.write(f'192.0.2.{i % 249 + 1} - - [{days[i * 3 // lines]}:{10 + i % 12}:{i % 60:02d}:00 +0000] '
                    f'"GET /pics/{i}.png HTTP/1.1" 200 {i % 9900 + 100} "http://example.invalid/{i}.htm" "Agent/{i}"\n')


def log_report(s, main, folder, scale):
    """Extra, Special, Raw-log site analyzer, no filter: the report rawlog.htm."""
    s.main_menu(main, [11, 9, 0])
    s.file_dialog("^<= raw-log$", os.path.join(folder, "access.log"))
    s.answer("^Search filter$", "Return")


LOG_LINES = 300000


ROWS = {
    "rotation": picture_row(800, 600, rotation, scale=3),
    "raster_size": picture_row(800, 600, raster_size, scale=8, result=8.5),
    "exclusion": picture_row(800, 600, exclusion, scale=6),
    "extender": picture_row(2400, 1800, extender, scale=4, result=4),
    "gif_assembly": files_row(gif_frames, gif_assembly, lambda s, f, k: [os.path.join(f, "anim.gif")], scale=8),
    "avi_making": files_row(bmp_frames(FRAMES), avi_making, lambda s, f, k: [os.path.join(f, "result.avi")], scale=5),
    "frame_batch": files_row(bmp_frames(BATCH), frame_batch,
                             lambda s, f, k: [os.path.join(f, f"{n}.bmp") for n in range(1, round(BATCH * k) + 1)],
                             scale=4.5),
    # The new sound is made in a file of its own, renamed into place at the end.
    "resampling": sound_row(lambda k: 600 * k, resampling, lambda s, e: os.path.exists(os.path.join(s.home, "wavez.tmp")),
                            scale=6.5),
    # The window's caption counts the copies while they are pasted.
    "echo": sound_row(lambda k: 90 * k, echo, lambda s, e: "(" in s.title(e), prepare=whole_sound_copied, scale=2.2),
    "font_creation": font_set,
    "music_batch": files_row(lambda s, f, k: None, music_batch,
                             lambda s, f, k: [os.path.join(f, f"{n}.mid") for n in range(1, songs(k) + 1)],
                             compare=same_kind_of_song, scale=2.2),
    # The run writes its sound back beside the work file when it ends.
    # With the program pane shown Ctrl+Z is the pane's: F3 hides it for the sound's undo, and shows
    # it again once the undo, a job that drops the keys typed meanwhile, is done.
    "wbr_rendering": sound_row(lambda k: 1, wbr_run, wbr_running, prepare=wbr_prepared,
                               undo=lambda s: (s.key("F3"), ctrl_key(s, "z")), undone_view=wbr_pane_back, scale=2.2),
    "log_report": files_row(access_log, log_report, lambda s, f, k: [os.path.join(s.home, "rawlog.htm")],
                            env=lambda s: {"PATH": s.stand_in_opener()[0]}, one_input=True,
                            marker=lambda s: os.path.join(s.work, "opened.txt"), scale=2),
}
