"""Chat: "-tavik" against a real IRC server (ngircd). Connect in the settings window, the autojoin
channel joined once the server has welcomed the client (a second client sees the JOIN; the
server refuses nothing with 451), a line typed into the chat window reaches the channel, and
closing the chat window and then the settings window ends the run."""
import os
import socket
import subprocess

from userlib import RunFailed, need, wait_for

CHANNEL = "#room"
CHAT = "Tavik IRC = 127.0.0.1"


def free_port():
    with socket.socket() as sock:
        sock.bind(("127.0.0.1", 0))
        return sock.getsockname()[1]


class Peer:
    """A second user in the channel, on a plain socket."""

    def __init__(self, port, nick):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=5)
        self.sock.settimeout(0.05)
        self.buf = b""
        self.lines = []
        self.send(f"NICK {nick}")
        self.send(f"USER {nick} 0 * :second user")
        self.wait(" 001 ", 20)

    def send(self, line):
        self.sock.sendall(line.encode() + b"\r\n")

    def _read(self):
        try:
            data = self.sock.recv(65536)
        except socket.timeout:
            return
        if not data:
            raise RunFailed("the server closed the second user's connection")
        self.buf += data
        while b"\r\n" in self.buf:
            line, self.buf = self.buf.split(b"\r\n", 1)
            line = line.decode(errors="replace")
            if line.startswith("PING"):
                self.send("PONG" + line[4:])
            self.lines.append(line)

    def wait(self, text, timeout, sender=""):
        def look():
            self._read()
            return next((l for l in self.lines if text in l and l.startswith(sender)), None)
        return wait_for(f"'{text}' at the second user", look, timeout, 0.02)


def start_server(s):
    need("ngircd")
    port = free_port()
    conf = os.path.join(s.home, "ngircd.conf")
    with open(conf, "w") as f:
        f.write("[Global]\nName = irc.test.example\nInfo = user run server\nListen = 127.0.0.1\n"
                f"Ports = {port}\nMotdPhrase = test\n"
                "[Limits]\nMaxConnectionsIP = 0\nPingTimeout = 600\nPongTimeout = 600\n"
                "[Options]\nDNS = no\nIdent = no\nPAM = no\n")
    log = open(os.path.join(s.home, "ngircd.log"), "wb")
    s._spawn(["ngircd", "-n", "-f", conf], stdout=subprocess.DEVNULL, stderr=log)

    def up():
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return True
        except OSError:
            return None
    wait_for("ngircd to listen", up, 15, 0.05)
    return port


def connect(s, port, autojoin):
    """Starts "-tavik" with the settings the user saved in an earlier run (this server, the
    autojoin channels) and presses Connect in the settings window."""
    with open(os.path.join(s.home, "chat.ini"), "w", newline="") as f:
        f.write("\r\n".join(["127.0.0.1", str(port), "Tester", "", "tester", "Test User", autojoin,
                             "DejaVu Sans", "14", "1"]) + "\r\n")
    s.start_program("-tavik")
    lang = s.window("Язык/Language", 30)
    s.focus(lang)
    s.key("Escape")
    course = s.window("^(Training|Обучение)$", 30)
    s.focus(course)
    s.key("Return")
    s.gone(course)
    settings = s.window("^IRC$", 30)
    s.focus(settings)
    s.key("Return")                                    # Connect (ENTER)


def run(s):
    port = start_server(s)
    peer = Peer(port, "peer")
    peer.send(f"JOIN {CHANNEL}")
    peer.wait(" 366 ", 10)
    connect(s, port, CHANNEL)
    s.window(CHAT, 30)
    peer.wait(f"JOIN :{CHANNEL}", 20, ":Tester!")
    # The chat window takes the keys itself, no click into it first: once it holds the input
    # focus. Making its web view can make the window anew, so it is looked up at each look.
    wait_for("the chat window to hold the keys", lambda: s.focused() == s.window(CHAT), 20, 0.1)
    s.type("hello from the chat")
    s.key("Return")
    peer.wait(f"PRIVMSG {CHANNEL} :hello from the chat", 15, ":Tester!")
    log = open(os.path.join(s.home, "chat.htm"), encoding="cp1251", errors="replace").read()
    if " 451 " in log or "451 Connection" in log:
        raise RunFailed("the server refused a command sent before its welcome (451)")
    # The chat window's own exit button, the lowest of the left column; then the settings
    # window's Exit (ESC) ends the "-tavik" run.
    chat = s.window(CHAT)
    x, y, w, h = s.geometry(chat)
    s.click(chat, 20, h - 25)
    s.gone(chat)
    peer.wait("QUIT", 15, ":Tester!")
    settings = s.window("^IRC$", 10)
    s.focus(settings)
    s.key("Escape")
    wait_for("the program to end", lambda: True if s.program.poll() is not None else None, 20, 0.1)
