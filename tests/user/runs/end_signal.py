"""SIGTERM, as a desktop logging out sends it and then kills, while a window waits for the user:
the message box, a question, a list menu, a parameter dialog, Qt's file dialog, a question a job
asks part-way, a message in the middle of a batch (a job that holds the program), a file dialog
over the sound editor, a modal window itself, and the painting tool with a script that floods it
with commands. The program answers them as their Escape would and ends within the desktop's
grace, as it does with no window open:
exit status 0, the session picture (bm.bmp, which only the exit writes) and the settings written.
And SIGTERM in the middle of a long job with keys typed during it: the exit waits for the job, and
the keys the job held act on nothing once it has begun (a Ctrl+Z among them would undo on the
pictures the exit frees). And SIGTERM where a write of the exit fails (a pipe at a settings file,
a disk that takes no more): the message the exit shows is answered for it, said in the log, the
later writes still made. Each row is a test of its own (user_end_signal.<row>)."""
import hashlib
import os
import signal
import struct
import subprocess

from busy_effect import STRIP, write_bmp
from userlib import RunFailed, wait_for

# The desktop's grace between its SIGTERM and its kill; the program ends in well under it.
GRACE = 10


def ends_with_its_session(s, waiting, grace=GRACE, during=None):
    """With the window `waiting` (its id) shown, SIGTERM ends the program and the session is saved.
    `during()`, when given, runs right after the signal is sent."""
    session = os.path.join(s.home, "bm.bmp")
    if os.path.exists(session):
        raise RunFailed("the session picture exists before the exit")
    settings = os.path.join(s.home, "mln.ini")
    os.utime(settings, (0, 0))   # the exit writes it anew
    s.program.send_signal(signal.SIGTERM)
    if during:
        during()
    try:
        code = s.program.wait(timeout=grace)
    except subprocess.TimeoutExpired:
        raise RunFailed(f"the program did not end within {grace:.0f} s of SIGTERM with '{s.title(waiting)}' open; "
                        f"log:\n{s.log_tail()}")
    if code != 0:
        raise RunFailed(f"the program ended with status {code}; log:\n{s.log_tail()}")
    if not os.path.exists(session) or os.path.getsize(session) == 0:
        raise RunFailed("the session picture was not written")
    if os.path.getmtime(settings) == 0:
        raise RunFailed("the settings were not written")


def main_key(*keys, then=None):
    """Keys typed into the main window open the window titled `then`; its id."""
    def start(s):
        main = s.start_editor()
        s.focus(main)
        s.key(*keys)
        return s.window(then) if then else None
    return start


def row(start, wm=False):
    def run(s):
        if wm:
            s.start_wm()
        ends_with_its_session(s, start(s))
    return run


def parameter_dialog(s):
    """Cursor position (Ctrl+G), its first row: the dialog of two numbers, which has no title."""
    main_key("ctrl+g")(s)
    before = s.visible()
    s.menu_pick("^Cursor position$", 0)
    return s.opened(before, "the dialog of two numbers")


def file_dialog(s):
    """Open (Ctrl+O), the first format: Qt's file dialog."""
    main_key("ctrl+o")(s)
    s.menu_pick("^24 bit$", 0)
    return s.window("^<= ")


def question_mid_job(s):
    """Exclude colors on a picture of millions of colours warns part-way through its job."""
    big = os.path.join(s.work, "noise.bmp")
    write_bmp(big, 3000, 2000, os.urandom(3000 * 2000 * 3))
    main = s.start_editor(big)
    wait_for("the picture's name in the title", lambda: "noise.bmp" in s.title(main), 30)
    s.focus(main)
    s.key("ctrl+Right")
    s.menu_pick("^Commands$", 6)
    return s.window("^Morlinta$", 40)


def message_in_a_batch(s):
    """Utilities, BMPs/JPGs processing, Batch processing, Crop, on frames whose second cannot be
    read: the message about it waits while the batch, a job that holds the program, goes on
    around it."""
    folder = os.path.join(s.work, "frames")
    os.makedirs(folder)
    for n in (1, 3):
        write_bmp(os.path.join(folder, f"{n}.bmp"), 64, 48, os.urandom(64 * 48 * 3))
    with open(os.path.join(folder, "2.bmp"), "wb") as f:
        f.write(b"BM" + bytes(60))
    main = s.start_editor()
    s.main_menu(main, [5, 3, 1, 6])
    s.file_dialog("^BMPs,JPGs => BMPs,JPGs$", os.path.join(folder, "1.bmp"))
    return s.window("^I'm Fail! Big Fail!$")


def over_the_sound_editor(s):
    """The sound editor (Ctrl+Q), a modal window, and its Open: Qt's file dialog over it."""
    main_key("ctrl+q")(s)
    editor = s.window("^Wubra sound editor$")
    s.focus(editor)
    s.key("ctrl+o")
    s.menu_pick("^Open$", 0)
    return s.window("^<= WAV$")


# A script that sets its page's title 40,000 times as fast as it can, a frame save and a progress
# step in turn, on a large view.
FLOOD = """<html><body style="margin:0"><script>
document.title = "SETSIZE W=2048 H=2048";
for (var i = 0; i < 20000; i++) {
  document.title = "SAVEBMP F" + (i % 4) + ".BMP";
  document.title = "PB " + (i % 101);
}
</script></body></html>
"""


def painting_flood(s):
    """Taverin (Ctrl+E) runs (F5) the flooding script; SIGTERM comes once its page has loaded
    (the running time in the window's title), while its commands still wait by the thousand."""
    folder = os.path.join(s.work, "scripts")
    os.makedirs(folder)
    script = os.path.join(folder, "flood.htm")
    with open(script, "w") as f:
        f.write(FLOOD.replace("\n", "\r\n"))
    main_key("ctrl+e")(s)
    # The web view, made when the window first shows, can take the key focus for a while.
    s.key_until("^Taverin", ["ctrl+o"], "^<= HTM$")
    s.file_dialog("^<= HTM$", script)
    taverin = s.window("^Taverin")
    s.focus(taverin)
    s.key("F5")
    return s.window(r"^Taverin \(running time ", 30)


# Raster size with the smart method from a noise picture to three times its sides: some seconds.
JOB_W, JOB_H = 1600, 1200
JOB_TO = (3 * JOB_W, 3 * JOB_H)


def job_with_keys(s):
    """Raster size on a noise picture; during it Ctrl+Z, Ctrl+N, a letter and Ctrl+Z again are
    typed into the main window, then SIGTERM comes. The program ends once the job has (its
    progress strip is seen moving on after the signal, or the row proves nothing), with status 0
    and a session picture of the job's size: none of the keys acted."""
    big = os.path.join(s.work, "noise.bmp")
    write_bmp(big, JOB_W, JOB_H, os.urandom(JOB_W * JOB_H * 3))
    main = s.start_editor(big)
    wait_for("the picture's name in the title", lambda: "noise.bmp" in s.title(main), 30)

    def strip():
        pixels = s.x.look(main, STRIP)
        return hashlib.sha1(pixels).hexdigest() if pixels is not None else None

    s.focus(main)
    s.key("ctrl+Right")
    s.menu_pick("^Commands$", 14)
    s.menu_pick("^Raster scaling method$", 1)   # smart
    dialog = s.window("^Raster size$")
    s.focus(dialog)
    s.key("ctrl+a")
    s.type(str(JOB_TO[0]))
    s.key("Tab", "ctrl+a")
    s.type(str(JOB_TO[1]))
    before = strip()
    s.key("Return")
    s.gone(dialog)
    wait_for("the job's progress strip to move", lambda: strip() != before, s.left(), 0.01)
    s.focus(main, settle=False)
    s.key("ctrl+z", "ctrl+n", "a", "ctrl+z", delay=30)
    signalled = {}

    def job_goes_on():
        signalled["strip"] = strip()
        signalled["moved"] = wait_for("the strip to move or the program to end",
                                      lambda: "moved" if strip() not in (signalled["strip"], None) else
                                      "ended" if not s.alive() else None, s.left(), 0.01) == "moved"

    ends_with_its_session(s, main, grace=s.left(), during=job_goes_on)
    if not signalled["moved"]:
        raise RunFailed("the job's progress strip stood still after SIGTERM: the job had ended, the row proves nothing")
    with open(os.path.join(s.home, "bm.bmp"), "rb") as f:
        width, height = struct.unpack("<ii", f.read(26)[18:26])
    if (width, abs(height)) != JOB_TO:
        raise RunFailed(f"the session picture is {width}x{abs(height)}, the job made {JOB_TO[0]}x{JOB_TO[1]}: "
                        "a key typed during the job acted")


def ends_saying(s, failed, written):
    """SIGTERM with the main window idle, where the exit routine cannot write `failed` (a name in
    the program folder): its message is answered for the end, its words reach the log, the files
    `written` after it are still written, and the program ends within the grace, status 0."""
    for name in written:
        if os.path.exists(os.path.join(s.home, name)):
            os.utime(os.path.join(s.home, name), (0, 0))   # the exit writes them anew
    s.program.send_signal(signal.SIGTERM)
    try:
        code = s.program.wait(timeout=GRACE)
    except subprocess.TimeoutExpired:
        raise RunFailed(f"the program did not end within {GRACE} s of SIGTERM; log:\n{s.log_tail()}")
    if code != 0:
        raise RunFailed(f"the program ended with status {code}; log:\n{s.log_tail()}")
    said = [line for line in s.log_tail(100000).splitlines() if "Cannot write the file" in line]
    if not any(failed in line for line in said):
        raise RunFailed(f"no message on {failed} in the log:\n{s.log_tail()}")
    for name in written:
        path = os.path.join(s.home, name)
        if not os.path.exists(path) or os.path.getmtime(path) == 0:
            raise RunFailed(f"{name}, written after {failed}, was not")


def pipe_at_the_settings(s):
    """A pipe put at vrib.ini while the program runs: the end refuses it, says so and ends."""
    s.start_editor()
    vrib = os.path.join(s.home, "vrib.ini")
    os.remove(vrib)
    os.mkfifo(vrib)
    ends_saying(s, "vrib.ini", ["mln.ini", "bm.bmp"])


def disk_full_at_the_end(s):
    """The disk takes no file over 200 KB: the session picture (a 400x300 picture, 360 KB) cannot
    be written at the end; the settings after it still are."""
    picture = os.path.join(s.work, "noise.bmp")
    write_bmp(picture, 400, 300, os.urandom(400 * 300 * 3))
    s.file_size_limit = 200_000
    main = s.start_editor(picture)
    wait_for("the picture's name in the title", lambda: "noise.bmp" in s.title(main), 30)
    ends_saying(s, "bm.bmp", ["mln.ini", "vrib.ini"])


ROWS = {
    "message": row(main_key("ctrl+v", then="^I'm Fail! Big Fail!$")),   # nothing to paste
    "question": row(main_key("alt+F4", then="^Muahaha"), wm=True),       # the exit question
    "list_menu": row(main_key("ctrl+o", then="^24 bit$")),
    "parameter_dialog": row(parameter_dialog),
    "file_dialog": row(file_dialog),
    "question_mid_job": row(question_mid_job, wm=True),
    "message_in_a_batch": row(message_in_a_batch),
    "file_dialog_over_a_modal_window": row(over_the_sound_editor),
    "job_with_keys": job_with_keys,
    "painting_flood": row(painting_flood),
    "pipe_at_the_settings": pipe_at_the_settings,
    "disk_full_at_the_end": disk_full_at_the_end,
}
