"""Chat: "-tavik" towards a server that never answers (a listener whose queue is full, so the
connection is neither taken nor refused, as on a lost route). The chat window opens at once and
says where it connects to, and its exit button and then Escape in the settings window end the
program within a few seconds, long before the connection would give up."""
import os
import socket
import time

from chat import connect
from userlib import RunFailed, wait_for

CHAT = "Tavik IRC = 127.0.0.1"
GIVE_UP = 20   # seconds the program gives a connection before it gives up
SOON = GIVE_UP / 2   # "at once", "within a few seconds": well before that, however busy the machine


def silent_listener():
    """A loopback port whose queue is full; the sockets must stay open for the run."""
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(0)
    port = listener.getsockname()[1]
    held = [listener]
    for _ in range(8):
        filler = socket.socket()
        filler.setblocking(False)
        filler.connect_ex(("127.0.0.1", port))
        held.append(filler)
        time.sleep(0.2)
        if filler.getsockopt(socket.SOL_SOCKET, socket.SO_ERROR) == 0 and not _connected(filler):
            return port, held
    raise RunFailed("the listener's queue never filled")


def _connected(sock):
    try:
        sock.getpeername()
        return True
    except OSError:
        return False


def run(s):
    port, held = silent_listener()
    connect(s, port, "#room")
    chat = s.window(CHAT, SOON)                        # not held up by the connection
    log = os.path.join(s.home, "chat.htm")
    wait_for("the chat log to say where it connects to",
             lambda: os.path.exists(log) and f"127.0.0.1:{port}" in open(log, encoding="cp1251", errors="replace").read(),
             SOON, 0.1)
    x, y, w, h = s.geometry(chat)
    start = time.monotonic()
    s.click(chat, 20, h - 25)                          # the chat window's exit button
    s.gone(chat, SOON)
    settings = s.window("^IRC$", SOON)
    s.focus(settings)
    s.key("Escape")
    wait_for("the program to end", lambda: True if s.program.poll() is not None else None, SOON, 0.1)
    took = time.monotonic() - start
    if took > SOON:
        raise RunFailed(f"the program took {took:.1f} s to end")
    for sock in held:
        sock.close()
