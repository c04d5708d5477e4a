"""Scripted painting: Taverin (Ctrl+E), a painting script opened (Ctrl+O) and run (F5); the script
sizes the view (title "SETSIZE W=.. H=.."), paints a red block on white on its canvas and sets its
title to "SAVEBMP ..."; ImageMagick reads the BMP written beside the script and finds the block
where the script painted it and white around it."""
import os

from userlib import RunFailed, file_settled, need, pixels, wait_for

W, H = 160, 90
BLOCK = (30, 20, 70, 40)      # x, y, width, height
RED, WHITE = (255, 0, 0), (255, 255, 255)
SCRIPT = f"""<html><body style="margin:0">
<canvas id="c" width="{W}" height="{H}" style="display:block"></canvas>
<script>
document.title = "SETSIZE W={W} H={H}";
setTimeout(function () {{
  var g = document.getElementById("c").getContext("2d");
  g.fillStyle = "#ffffff";
  g.fillRect(0, 0, {W}, {H});
  g.fillStyle = "#ff0000";
  g.fillRect({BLOCK[0]}, {BLOCK[1]}, {BLOCK[2]}, {BLOCK[3]});
  requestAnimationFrame(function () {{
    requestAnimationFrame(function () {{ document.title = "SAVEBMP painted.bmp"; }});
  }});
}}, 300);
</script></body></html>
"""


def check_painted(bmp):
    """The BMP holds the block the script painted, on white, pixel for pixel."""
    px = pixels(bmp, W, H)
    x0, y0, bw, bh = BLOCK
    wrong = [(i % W, i // W, p) for i, p in enumerate(px)
             if p != (RED if x0 <= i % W < x0 + bw and y0 <= i // W < y0 + bh else WHITE)]
    if wrong:
        raise RunFailed(f"{len(wrong)} pixels differ from the painted block on white, the first {wrong[:5]}")


def run(s):
    need("convert")
    folder = os.path.join(s.work, "scripts")
    os.makedirs(folder)
    script = os.path.join(folder, "paint.htm")
    with open(script, "w") as f:
        f.write(SCRIPT.replace("\n", "\r\n"))
    main = s.start_editor()
    s.focus(main)
    s.key("ctrl+e")
    # The web view, made when the window first shows, can take the key focus for a while.
    s.key_until("^Taverin", ["ctrl+o"], "^<= HTM$")
    s.file_dialog("^<= HTM$", script)
    # Looked up again: making the web view may have made the window anew.
    s.focus(s.window("^Taverin"))
    s.key("F5")
    # The end of loading shows the running time in the title.
    s.window(r"^Taverin \(running time ")
    # The name is taken upper-cased from the title.
    bmp = os.path.join(folder, "PAINTED.BMP")
    wait_for("the BMP the script asked for", file_settled(bmp), 30)

    info = s.tool("identify", "-format", "%m %w %h", bmp).split()
    if info[0] not in ("BMP", "BMP3") or info[1:] != [str(W), str(H)]:
        raise RunFailed(f"identify reads the script's picture as {info}, not a {W}x{H} BMP")
    check_painted(bmp)
