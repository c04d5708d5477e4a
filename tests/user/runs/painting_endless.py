"""Scripted painting after a script that never ends: Taverin (Ctrl+E) runs (F5) a script in an
endless loop, whose renderer takes a core; Escape closes the window, and the renderer ends with
it. Taverin again, the painting script of the run "painting" opened and run: its BMP is written,
with the block where the script painted it."""
import os
import time

from painting import SCRIPT, check_painted
from userlib import file_settled, need, wait_for

ENDLESS = """<html><body><script>
document.title = "PB 37";
while (true) {}
</script></body></html>
"""


def renderers(group):
    """The web engine's renderer processes of the run's process group, the zygote's children
    (they keep its command line): pid to the CPU time they have used, in ticks."""
    engine = {}
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                if b"QtWebEngineProcess" not in f.read():
                    continue
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if fields[0] != "Z" and int(fields[2]) == group:
            engine[int(pid)] = (int(fields[1]), int(fields[11]) + int(fields[12]))
    return {pid: ticks for pid, (parent, ticks) in engine.items() if parent in engine}


def spinning(group):
    """The renderers that kept a core busy for a good part of a second (the machine may be
    loaded)."""
    before = renderers(group)
    time.sleep(1)
    after = renderers(group)
    tick = os.sysconf("SC_CLK_TCK")
    return {pid for pid, t in after.items() if pid in before and t - before[pid] >= tick // 10}


def open_and_run(s, script):
    s.focus(s.window("^Taverin"))
    # The web view, made when the window first shows, can take the key focus for a while.
    s.key_until("^Taverin", ["ctrl+o"], "^<= HTM$")
    s.file_dialog("^<= HTM$", script)
    s.focus(s.window("^Taverin"))
    s.key("F5")


def run(s):
    need("convert")
    folder = os.path.join(s.work, "scripts")
    os.makedirs(folder)
    endless, paint = os.path.join(folder, "endless.htm"), os.path.join(folder, "paint.htm")
    for path, text in ((endless, ENDLESS), (paint, SCRIPT)):
        with open(path, "w") as f:
            f.write(text.replace("\n", "\r\n"))
    main = s.start_editor()
    s.focus(main)
    s.key("ctrl+e")
    open_and_run(s, endless)
    group = s.pgid[0]
    loop = wait_for("a renderer in the endless loop", lambda: spinning(group), 30, 0.1)

    taverin = s.window("^Taverin")
    s.focus(taverin)
    s.key("Escape")
    s.gone(taverin)
    wait_for("the endless script's renderer to end", lambda: not loop & set(renderers(group)), 20)

    s.focus(main)
    s.key("ctrl+e")
    open_and_run(s, paint)
    bmp = os.path.join(folder, "PAINTED.BMP")
    wait_for("the BMP the second script asked for", file_settled(bmp), 30)
    check_painted(bmp)
