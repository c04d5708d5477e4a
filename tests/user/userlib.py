"""One user run of the real program: its own Xvfb, its own program folder, real X events.

A run gets a `Session`: it starts Xvfb on a free display, starts build/morlinta there with a
fresh MORLINTA_HOME, types and clicks with xdotool, and waits on conditions with deadlines.
Every process it starts shares one process group, which is killed when the run ends: on
success, on failure, on timeout and when the runner itself is killed (PDEATHSIG).
"""
import ctypes
import os
import re
import resource
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

APP_NAME = "Morlinta Vestrel"   # the name the window system shows for a window without a caption
ROW = 36               # height of a row of the main window's pop-up menus (their 32 px icons)
MENU_ICON = (24, 24)   # the "Menu" picture at the main window's top left
RUN_LIMIT = 110  # seconds, a hang guard with room for a loaded machine; ctest's own limit is a little longer
PR_SET_PDEATHSIG = 1
# What a desktop's terminal hands the runner: its X server and Wayland compositor, the session bus
# and manager (the user's own keyring), the desktop that picks Qt's theme, a scale and an input
# method. None of it reaches the program or the tools: each run has its own X server, and the
# program runs as in a fresh session. The suites leave out the same (tests/support/test_run.cpp).
CALLERS_SESSION = ("DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "DBUS_SESSION_BUS_ADDRESS",
                   "SESSION_MANAGER", "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "XDG_SESSION_TYPE",
                   "DESKTOP_SESSION", "KDE_FULL_SESSION", "KDE_SESSION_VERSION", "GNOME_DESKTOP_SESSION_ID",
                   "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                   "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI",
                   "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_USE_PHYSICAL_DPI", "QT_IM_MODULE", "XMODIFIERS")


class RunFailed(Exception):
    pass


class Deadline(Exception):
    pass


def need(*tools):
    """Fails the run with a clear message when an outside tool is missing."""
    for t in tools:
        if shutil.which(t) is None:
            raise RunFailed(f"the outside tool '{t}' is missing: run scripts/deps")


def pixels(path, width, height):
    """Every pixel of a picture file as (r, g, b), row by row, as ImageMagick decodes it."""
    r = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, timeout=20)
    if r.returncode != 0:
        raise RunFailed(f"ImageMagick cannot read {path}: {r.stderr.decode(errors='replace')}")
    if len(r.stdout) != width * height * 3:
        raise RunFailed(f"{path}: ImageMagick reads {len(r.stdout)} bytes, not {width}x{height} pixels")
    return [tuple(r.stdout[i:i + 3]) for i in range(0, len(r.stdout), 3)]


def _libc():
    return ctypes.CDLL("libc.so.6", use_errno=True)


def _child_setup(pgid, file_size_limit=None):
    def setup():
        if pgid[0] is None:
            os.setpgid(0, 0)
        else:
            os.setpgid(0, pgid[0])
        if file_size_limit is not None:
            # A disk that takes no file past the limit: a longer write fails (EFBIG) where the
            # signal that would kill the writer is ignored, as the program then inherits.
            resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        # The child dies with the runner, even when the runner is killed outright.
        _libc().prctl(PR_SET_PDEATHSIG, signal.SIGKILL, 0, 0, 0)
    return setup


class _XImage(ctypes.Structure):
    """The head of Xlib's XImage, as far as a look at its pixels needs it."""
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class _XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong), ("c_class", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class _XClientMessage(ctypes.Structure):
    """Xlib's XClientMessageEvent with 32-bit data."""
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XMapRequest(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("parent", ctypes.c_ulong), ("window", ctypes.c_ulong)]


class _XConfigureRequest(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("parent", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("above", ctypes.c_ulong), ("detail", ctypes.c_int),
                ("value_mask", ctypes.c_ulong)]


class _XCirculateRequest(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("parent", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("place", ctypes.c_int)]


class _XWindowChanges(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("sibling", ctypes.c_ulong), ("stack_mode", ctypes.c_int)]


class _XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("client", _XClientMessage), ("map", _XMapRequest),
                ("configure", _XConfigureRequest), ("circulate", _XCirculateRequest),
                ("pad", ctypes.c_long * 24)]


_X_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
MAP_REQUEST, CONFIGURE_REQUEST, CIRCULATE_REQUEST, CLIENT_MESSAGE = 20, 23, 27, 33
SUBSTRUCTURE_REDIRECT = 1 << 20


class XLink:
    """The run's own connection to its X server. A spawned xdotool or ImageMagick takes a good
    part of a second on a busy machine; keys typed while a job runs and the looks that tell when
    it starts must come within the job. Keys go through libxdo, the library xdotool itself
    calls (the same XTEST events), looks through XGetImage. Every call waits until the server
    has handled it."""
    ZPIXMAP = 2
    ALL_PLANES = 0xFFFFFFFFFFFFFFFF

    def __init__(self, display):
        self.x11 = x11 = ctypes.CDLL("libX11.so.6")
        self.xdo = xdo = ctypes.CDLL("libxdo.so.3")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XGetImage.restype = ctypes.POINTER(_XImage)
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)), ctypes.POINTER(ctypes.c_uint)]
        x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(_XWindowAttributes)]
        x11.XFree.argtypes = [ctypes.c_void_p]
        x11.XSetErrorHandler.restype = ctypes.c_void_p
        x11.XGetInputFocus.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int)]
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(_XEvent)]
        x11.XPending.argtypes = [ctypes.c_void_p]
        x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_XEvent)]
        x11.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XConfigureWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint, ctypes.POINTER(_XWindowChanges)]
        x11.XCirculateSubwindows.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
        x11.XSetErrorHandler.argtypes = [_X_ERROR_HANDLER]
        xdo.xdo_new_with_opened_display.restype = ctypes.c_void_p
        xdo.xdo_new_with_opened_display.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        xdo.xdo_free.argtypes = [ctypes.c_void_p]
        xdo.xdo_focus_window.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        xdo.xdo_get_window_name.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                            ctypes.POINTER(ctypes.c_void_p), ctypes.POINTER(ctypes.c_int),
                                            ctypes.POINTER(ctypes.c_int)]
        for name in ("xdo_send_keysequence_window", "xdo_send_keysequence_window_down",
                     "xdo_send_keysequence_window_up", "xdo_enter_text_window"):
            getattr(xdo, name).argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_char_p, ctypes.c_uint]
        self.errors = 0

        # A window that closed between a search and a look is an error of that call, not the
        # end of the run (Xlib's own handler would end the process).
        def on_error(_display, _event):
            self.errors += 1
            return 0
        self._on_error = _X_ERROR_HANDLER(on_error)
        x11.XSetErrorHandler(self._on_error)
        self.name = display.encode()
        self.dpy = x11.XOpenDisplay(self.name)
        if not self.dpy:
            raise RunFailed(f"cannot connect to the X server {display}")
        self.root = x11.XDefaultRootWindow(self.dpy)
        self.reader = xdo.xdo_new_with_opened_display(self.dpy, self.name, 0)   # for names
        self.protocols = x11.XInternAtom(self.dpy, b"WM_PROTOCOLS", 0)
        self.ping_atom = x11.XInternAtom(self.dpy, b"_NET_WM_PING", 0)
        self.pings = 0

    def close(self):
        if self.dpy:
            self.xdo.xdo_free(self.reader)
            self.x11.XCloseDisplay(self.dpy)
            self.dpy = None

    def _viewable(self, wid):
        attrs = _XWindowAttributes()
        errors = self.errors
        ok = self.x11.XGetWindowAttributes(self.dpy, wid, ctypes.byref(attrs))
        return bool(ok) and self.errors == errors and attrs.map_state == 2   # IsViewable

    def viewable(self, wid):
        """True while the window is shown (mapped, and all its ancestors too)."""
        return self._viewable(wid)

    def title(self, wid):
        """The window's name ("" without one, or when it closed meanwhile)."""
        name, length, kind = ctypes.c_void_p(), ctypes.c_int(), ctypes.c_int()
        self.xdo.xdo_get_window_name(self.reader, wid, ctypes.byref(name), ctypes.byref(length), ctypes.byref(kind))
        if not name.value:
            return ""
        try:
            return ctypes.string_at(name.value, length.value).decode(errors="replace")
        finally:
            self.x11.XFree(name)

    def shown(self):
        """Every shown window, in the order `xdotool search --onlyvisible` gives: a window's
        children bottom to top, then each child's own, depth after depth."""
        found = []

        def walk(parent):
            root, up = ctypes.c_ulong(), ctypes.c_ulong()
            children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
            errors = self.errors
            if not self.x11.XQueryTree(self.dpy, parent, ctypes.byref(root), ctypes.byref(up),
                                       ctypes.byref(children), ctypes.byref(count)) or self.errors != errors:
                return   # closed meanwhile
            kids = [children[i] for i in range(count.value)]
            if children:
                self.x11.XFree(children)
            # A child of a window not shown is not shown either.
            shown = [w for w in kids if self._viewable(w)]
            found.extend(shown)
            for w in shown:
                walk(w)
        walk(self.root)
        return found

    def _xdo(self, call, *args):
        # A fresh xdo each time reads the keyboard map as it is now, as a new xdotool would.
        xdo = self.xdo.xdo_new_with_opened_display(self.dpy, self.name, 0)
        try:
            getattr(self.xdo, call)(xdo, *args)
        finally:
            self.xdo.xdo_free(xdo)
            self.x11.XSync(self.dpy, 0)

    def focus(self, wid):
        self._xdo("xdo_focus_window", wid)

    def input_focus(self):
        """The window that holds the input focus, as the server has it now."""
        wid, revert = ctypes.c_ulong(), ctypes.c_int()
        self.x11.XGetInputFocus(self.dpy, ctypes.byref(wid), ctypes.byref(revert))
        return wid.value

    def ping(self, wid, timeout):
        """Sends the window a _NET_WM_PING and waits for the program's answer, which it sends
        once its loop handles the ping: every event the server gave it before (a change of
        focus, a window shown or closed) has then been handled, and what the program did about
        them (its own moves of the focus) has reached the server. Qt answers to the root window
        for the one client that redirects the root's windows, a window manager's part: without a
        window manager the run takes that part for as long as it waits, and passes on at once
        every request to show, place or stack a window that comes meanwhile. True once answered;
        None where a window manager runs (it takes the answer); False when no answer came in
        time (the program is busy, or the window closed)."""
        self.pings += 1
        token = self.pings
        errors = self.errors
        self.x11.XSelectInput(self.dpy, self.root, SUBSTRUCTURE_REDIRECT)
        self.x11.XSync(self.dpy, 0)
        if self.errors != errors:
            return None   # a window manager holds the redirect
        try:
            event = _XEvent()
            m = event.client
            m.type, m.window, m.message_type, m.format = CLIENT_MESSAGE, wid, self.protocols, 32
            m.data[0], m.data[1], m.data[2] = self.ping_atom, token, wid
            self.x11.XSendEvent(self.dpy, wid, 0, 0, ctypes.byref(event))
            self.x11.XSync(self.dpy, 0)
            if self.errors != errors:
                return False
            end = time.monotonic() + timeout
            while time.monotonic() < end:
                while self.x11.XPending(self.dpy):
                    self.x11.XNextEvent(self.dpy, ctypes.byref(event))
                    m = event.client
                    if (event.type == CLIENT_MESSAGE and m.message_type == self.protocols
                            and m.data[0] == self.ping_atom and m.data[1] == token):
                        return True
                    self._pass_on(event)
                time.sleep(0.005)
            return False
        finally:
            self.x11.XSelectInput(self.dpy, self.root, 0)
            self.x11.XSync(self.dpy, 0)
            while self.x11.XPending(self.dpy):   # requests that came before the redirect ended
                self.x11.XNextEvent(self.dpy, ctypes.byref(event))
                self._pass_on(event)
            self.x11.XSync(self.dpy, 0)

    def _pass_on(self, event):
        """Does what a redirected request of the program asked for."""
        if event.type == MAP_REQUEST:
            self.x11.XMapWindow(self.dpy, event.map.window)
        elif event.type == CONFIGURE_REQUEST:
            c = event.configure
            changes = _XWindowChanges(c.x, c.y, c.width, c.height, c.border_width, c.above, c.detail)
            self.x11.XConfigureWindow(self.dpy, c.window, c.value_mask, ctypes.byref(changes))
        elif event.type == CIRCULATE_REQUEST:
            self.x11.XCirculateSubwindows(self.dpy, event.circulate.parent, event.circulate.place)

    def keys(self, *sequences, delay=60, how="xdo_send_keysequence_window"):
        """Types each key sequence ("ctrl+z", "Return") at the focused window, `delay` ms
        apiece, as `xdotool key --delay` does."""
        for seq in sequences:
            self._xdo(how, 0, seq.encode(), delay * 1000)

    def text(self, text, delay):
        self._xdo("xdo_enter_text_window", 0, text.encode(), delay * 1000)

    def look(self, wid, box):
        """The pixels of the part `box` (x, y, w, h) of the window, three bytes each; None when
        the window cannot be read (it closed, or the part lies outside it)."""
        x, y, w, h = box
        errors = self.errors
        image = self.x11.XGetImage(self.dpy, wid, x, y, w, h, self.ALL_PLANES, self.ZPIXMAP)
        self.x11.XSync(self.dpy, 0)
        if not image or self.errors != errors:
            return None
        try:
            im = image.contents
            bits, row = im.bits_per_pixel, im.bytes_per_line
            data = bytearray(ctypes.string_at(im.data, row * im.height))
        finally:
            self.x11.XDestroyImage(image)
        if bits != 32 or row != 4 * w:
            raise RunFailed(f"the X server gives {bits}-bit pixels, {row} bytes a row")
        del data[3::4]   # the unused fourth byte of each pixel
        return bytes(data)


def wait_for(what, test, timeout, step=0.05):
    """Polls `test` until it returns a true value, at most `timeout` seconds."""
    end = time.monotonic() + timeout
    while True:
        value = test()
        if value:
            return value
        if time.monotonic() >= end:
            raise RunFailed(f"timed out after {timeout} s waiting for {what}")
        time.sleep(step)


def whole(path):
    """Whether the picture, sound, video or song file at `path` is whole as its own structure
    tells (the size in its header, its closing mark, its chunks); None for a kind of file that
    tells no end. Reads the head and the tail, not a big file's whole."""
    size = os.path.getsize(path)
    with open(path, "rb") as f:
        head = f.read(16)
        f.seek(max(0, size - 8))
        tail = f.read()
        if head[:4] == b"MThd":
            f.seek(0)
            song = f.read()
    if head[:2] == b"BM":
        return size >= 6 and size >= struct.unpack_from("<I", head, 2)[0]
    if head[:4] == b"RIFF":       # WAV, AVI; a writer that fills the size in at its end leaves 0 till then
        return size >= 8 and 0 < struct.unpack_from("<I", head, 4)[0] <= size - 8
    if head[:4] == b"GIF8":
        return tail.endswith(b";")
    if head[:2] == b"\xff\xd8":
        return tail.endswith(b"\xff\xd9")
    if head[:8] == b"\x89PNG\r\n\x1a\n":
        return size >= 20 and tail[:4] == b"IEND"
    if head[:4] == b"MThd":
        if size < 14:
            return False
        tracks, at = struct.unpack_from(">H", song, 10)[0], 14
        for _ in range(tracks):
            if size < at + 8 or song[at:at + 4] != b"MTrk":
                return False
            at += 8 + struct.unpack_from(">I", song, at + 4)[0]
        return size >= at
    return None


def file_settled(path):
    """True once `path` exists, is not empty, is whole by its own structure (where its kind
    tells) and has kept its size over two looks."""
    def check():
        try:
            size = os.path.getsize(path)
            if size == 0 or whole(path) is False:
                return False
            time.sleep(0.1)
            return os.path.getsize(path) == size
        except OSError:
            return False
    return check


class Session:
    def __init__(self, name):
        for variable in CALLERS_SESSION:
            os.environ.pop(variable, None)
        self.name = name
        self.pgid = [None]
        self.procs = []
        self.home = tempfile.mkdtemp(prefix=f"user-{name}-")
        self.work = os.path.join(self.home, "work")
        os.makedirs(self.work)
        self.display = None
        self.x = None   # the XLink, once the X server runs
        self.ends = time.monotonic() + RUN_LIMIT
        self.program = None
        self.file_size_limit = None   # bytes, for the program started next
        self.ready = None   # the file the program writes once its event loop runs
        self.binary = os.environ.get("MORLINTA_BINARY", "")
        if not self.binary or not os.access(self.binary, os.X_OK):
            raise RunFailed("MORLINTA_BINARY does not name the built program (run under ctest)")

    # --- processes -------------------------------------------------------------------------
    def _spawn(self, args, env=None, file_size_limit=None, **kw):
        p = subprocess.Popen(args, env=env, preexec_fn=_child_setup(self.pgid, file_size_limit), **kw)
        if self.pgid[0] is None:
            self.pgid[0] = p.pid
        self.procs.append(p)
        return p

    def start_x(self, size="1600x1200x24"):
        need("Xvfb", "xdotool")
        r, w = os.pipe()
        xvfb = self._spawn(["Xvfb", "-displayfd", str(w), "-screen", "0", size, "-nolisten", "tcp",
                            "-noreset"], pass_fds=(w,), stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
        os.close(w)
        number = b""
        end = time.monotonic() + 15
        while not number.endswith(b"\n"):
            if time.monotonic() > end or xvfb.poll() is not None:
                raise RunFailed("Xvfb did not report its display")
            chunk = os.read(r, 16)
            if not chunk:
                raise RunFailed("Xvfb closed its display pipe")
            number += chunk
        os.close(r)
        self.display = ":" + number.decode().strip()
        os.environ["DISPLAY"] = self.display
        self.x = XLink(self.display)

    def start_wm(self):
        """Starts openbox on the run's display and waits until it manages windows (it names
        itself on the root window)."""
        need("openbox", "xprop")
        self._spawn(["openbox", "--sm-disable"], env=self.env(), stdout=subprocess.DEVNULL,
                    stderr=subprocess.DEVNULL)
        wait_for("openbox to manage the screen",
                 lambda: "window id #" in self.tool("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False),
                 15, 0.1)

    def frame(self, wid):
        """The window manager's frame around the window: (left, right, top, bottom), zeros
        without one."""
        out = self.tool("xprop", "-id", str(wid), "_NET_FRAME_EXTENTS", check=False)
        m = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", out)
        return tuple(int(v) for v in m.groups()) if m else (0, 0, 0, 0)

    def outer(self, wid):
        """The window with its frame, as it lies on the screen: (x, y, w, h). xwininfo reads
        the position through the frame (xdotool's counts the frame twice)."""
        info = self.tool("xwininfo", "-id", str(wid))
        x, y, w, h = (int(re.search(rf"{k}:\s*(-?\d+)", info).group(1))
                      for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))
        left, right, top, bottom = self.frame(wid)
        return x - left, y - top, w + left + right, h + top + bottom

    def env(self, **extra):
        env = dict(os.environ)
        env.update({"DISPLAY": self.display, "QT_QPA_PLATFORM": "xcb",
                    "MORLINTA_HOME": self.home + "/", "LC_ALL": "C.UTF-8"})
        # What the libraries and tools keep for a user (Qt's file dialog history and web
        # profile, the window manager's cache, the sound server's runtime folder) goes to the
        # run's home, removed with it.
        for k in ("CONFIG_HOME", "DATA_HOME", "CACHE_HOME", "RUNTIME_DIR"):
            folder = os.path.join(self.home, "xdg", k.lower())
            os.makedirs(folder, mode=0o700, exist_ok=True)
            env[f"XDG_{k}"] = folder
        for k in ("MORLINTA_SCRIPTED_MODALS", "MORLINTA_TEST_READY", "MORLINTA_TEST_PAINTED", "MORLINTA_TEST_CAPTIONS"):
            env.pop(k, None)
        env.update(extra)
        # A value of None takes the variable away (a run as a user without MORLINTA_HOME).
        return {k: v for k, v in env.items() if v is not None}

    def start_program(self, *args, **env):
        # With a caption report asked for, the program also tells when its loop runs: its signals
        # are handled from then on, and a SIGUSR1 before that would end it.
        if env.get("MORLINTA_TEST_CAPTIONS"):
            env["MORLINTA_TEST_READY"] = os.path.join(self.home, "ready.txt")
        self.ready = env.get("MORLINTA_TEST_READY")
        log = open(os.path.join(self.home, "program.log"), "wb")
        self.program = self._spawn([self.binary, *args], env=self.env(**env), cwd=self.work,
                                   stdout=log, stderr=subprocess.STDOUT, file_size_limit=self.file_size_limit)
        return self.program

    def stand_in_opener(self):
        """A stand-in xdg-open that notes every argument it is given, a line each: the PATH
        that finds it first, and the file of its notes."""
        folder = os.path.join(self.work, "bin")
        os.makedirs(folder, exist_ok=True)
        noted = os.path.join(self.work, "opened.txt")
        with open(os.path.join(folder, "xdg-open"), "w") as f:
            f.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{noted}"\n')
        os.chmod(os.path.join(folder, "xdg-open"), 0o755)
        return folder + os.pathsep + os.environ.get("PATH", ""), noted

    def left(self):
        """The bound of a wait that follows a job to its end: what is left of the run's time
        but for a few seconds to report a timeout by what it waited for."""
        return max(1.0, self.ends - time.monotonic() - 5)

    def ask_captions(self):
        """Sends SIGUSR1, which makes a program started with MORLINTA_TEST_CAPTIONS write its
        caption report, once the program handles it."""
        wait_for("the program's event loop", lambda: os.path.exists(self.ready), self.left())
        self.program.send_signal(signal.SIGUSR1)

    def alive(self):
        return self.program is not None and self.program.poll() is None

    def tool(self, *args, timeout=20, check=True, input=None):
        """Runs an outside tool in the run's display; its stdout as text."""
        r = subprocess.run(list(args), capture_output=True, timeout=timeout, input=input,
                           env=self.env())
        if check and r.returncode != 0:
            raise RunFailed(f"{args[0]} failed ({r.returncode}): {r.stderr.decode(errors='replace')[-600:]}")
        return r.stdout.decode(errors="replace")

    def raw(self, *args, timeout=20):
        """Runs an outside tool in the run's display; its stdout as bytes."""
        r = subprocess.run(list(args), capture_output=True, timeout=timeout, env=self.env())
        if r.returncode != 0:
            raise RunFailed(f"{args[0]} failed ({r.returncode}): {r.stderr.decode(errors='replace')[-600:]}")
        return r.stdout

    def close(self, keep):
        # The program first and outright (a TERM would only ask it to exit), then the rest of
        # the group with TERM, so that Xvfb removes its lock and socket, and KILL for stragglers.
        if self.alive():
            self.program.kill()
        # Our own connection goes before the server: Xlib ends the process when its server dies.
        if self.x:
            self.x.close()
        if self.pgid[0] is not None:
            for sig in (signal.SIGTERM, signal.SIGKILL):
                try:
                    os.killpg(self.pgid[0], sig)
                except ProcessLookupError:
                    break
                end = time.monotonic() + 3
                while time.monotonic() < end and any(p.poll() is None for p in self.procs):
                    time.sleep(0.05)
        for p in self.procs:
            try:
                p.wait(timeout=2)
            except subprocess.TimeoutExpired:
                pass
        if not keep:
            shutil.rmtree(self.home, ignore_errors=True)

    # --- windows and input -----------------------------------------------------------------
    def windows(self, title):
        """Visible windows whose title matches the regular expression `title` (without regard to
        case, as xdotool's search)."""
        pattern = re.compile(title, re.IGNORECASE)
        return [w for w in self.x.shown() if pattern.search(self.x.title(w))]

    def window(self, title, timeout=20):
        """Waits until a visible window with the title shows; its id."""
        def look():
            if not self.alive():
                raise RunFailed(f"the program ended while waiting for '{title}'; log:\n{self.log_tail()}")
            found = self.windows(title)
            return found[-1] if found else None
        return wait_for(f"a window titled '{title}'", look, timeout, 0.1)

    def visible(self):
        """The ids of all visible windows, named or not (drop-down lists have no name), as text.
        Two walks: a walk of the window tree now and then misses a window when another closes
        during it."""
        return {str(w) for w in self.x.shown() + self.x.shown()}

    def new_window(self, before, what, timeout=20):
        """Waits until a visible window shows that is not among `before`; its id."""
        return wait_for(what, lambda: next(iter(self.visible() - before), None), timeout, 0.1)

    def names(self):
        """The titles of all visible windows (for messages)."""
        return [name for name in (self.title(w) for w in self.x.shown()) if name]

    def gone(self, wid, timeout=20):
        wait_for(f"window {wid} to close", lambda: not self.x.viewable(int(wid)), timeout, 0.1)

    def title(self, wid):
        return self.x.title(int(wid)).strip()

    def popups_gone(self, before, timeout=20):
        """Waits until no window without a caption of its own that showed since `before` (a
        completion list, a drop-down) is shown: a pop-up holds the keyboard while it is up, and
        keys sent meanwhile are lost."""
        def check():
            return not any(self.title(w) == APP_NAME for w in self.visible() - before)
        wait_for("the pop-ups to close", check, timeout, 0.1)

    def focused(self):
        """The id of the window that holds the input focus."""
        return self.x.input_focus() or None

    def focus(self, wid, settle=True):
        """Gives the window the input focus (directly: no window manager need run) and, with
        `settle`, returns once the program has taken it: the focus still on the window after
        the program has answered a ping sent after it. A program that is slow to handle a
        window it closed or opened moves the focus itself a while later (back to the window
        under a closed dialog, to a dialog it has just shown), and a key sent before that goes
        to the window it moves the focus to. Keys typed into a running job, whose loop may answer
        late, go without the wait (`settle` false): the job's window already holds the focus."""
        wid = int(wid)
        end = time.monotonic() + self.left()
        while True:
            if not self.x.viewable(wid):
                raise RunFailed(f"the window {wid} closed before it had the focus; windows: {self.names()}")
            self.x.focus(wid)
            if not settle:
                return
            answered = self.x.ping(wid, max(0.1, end - time.monotonic()))
            if answered is not False and self.x.input_focus() == wid:
                return
            if time.monotonic() >= end:
                raise RunFailed(f"the window {wid} ('{self.title(wid)}') did not keep the focus; "
                                f"it is on {self.x.input_focus()}, windows: {self.names()}")

    def key(self, *keys, delay=60):
        self.x.keys(*keys, delay=delay)

    def keydown(self, *keys):
        self.x.keys(*keys, delay=12, how="xdo_send_keysequence_window_down")

    def keyup(self, *keys):
        self.x.keys(*keys, delay=12, how="xdo_send_keysequence_window_up")

    def type(self, text, delay=8):
        self.x.text(text, delay)

    def click(self, wid, x, y, button=1):
        self.tool("xdotool", "mousemove", "--window", str(wid), str(x), str(y), "click", str(button))

    def geometry(self, wid):
        out = self.tool("xdotool", "getwindowgeometry", "--shell", str(wid))
        g = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])

    def has_ink(self, wid, box, below=128):
        """True when the part `box` (x, y, w, h) of the window shows a pixel darker than `below`
        (text written into a pane, for example)."""
        x, y, w, h = box
        shot = os.path.join(self.home, "ink.png")
        self.tool("import", "-window", str(wid), "-crop", f"{w}x{h}+{x}+{y}", "+repage", shot)
        darkest = self.tool("convert", shot, "-colorspace", "gray", "-format", "%[fx:minima.intensity*255]", "info:")
        return float(darkest) < below

    def screenshot(self, path):
        self.tool("import", "-window", "root", path, check=False)

    def log_tail(self, n=2000):
        try:
            with open(os.path.join(self.home, "program.log"), "rb") as f:
                return f.read()[-n:].decode(errors="replace")
        except OSError:
            return ""

    # --- the program's own windows ---------------------------------------------------------
    def start_editor(self, *args, english=True, **env):
        """Starts the program in a fresh folder as a first-time user does: answers the language
        question and closes the quick course; returns the main window once it is shown."""
        self.start_program(*args, **env)
        lang = self.window("Язык/Language", 30)
        self.focus(lang)
        self.key("Escape" if english else "Return")
        course = self.window("^(Training|Обучение)$", 30)
        self.focus(course)
        self.key("Return")
        self.gone(course)
        return self.main_window()

    def main_window(self, timeout=30):
        return self.window("^(Tip: |Совет: |Morlinta)", timeout)

    def start_tool(self, key, title, english=True, **env):
        """Starts the program with a tool key ("-wubra", "-oxa", ...) in a fresh folder, answers
        the first-start questions that come before the tool, and returns the tool's window."""
        self.start_program(key, **env)
        lang = self.window("Язык/Language", 30)
        self.focus(lang)
        self.key("Escape" if english else "Return")

        def look():
            if not self.alive():
                raise RunFailed(f"the program ended before '{title}' showed; log:\n{self.log_tail()}")
            found = self.windows(title)
            if found:
                return found[-1]
            course = self.windows("^(Training|Обучение)$")
            if course:
                self.focus(course[-1])
                self.key("Return")
                self.gone(course[-1])
            return None
        return wait_for(f"a window titled '{title}'", look, 40, 0.2)

    def menu_pick(self, title, downs):
        """Picks the row `downs` below the cursor's row in the list menu titled `title`."""
        wid = self.window(title)
        self.focus(wid)
        if downs:
            self.key(*["Down"] * downs)
        self.key("Return")
        # The list menus share one window: a menu that leads to another keeps it shown under
        # the next title.
        def closed():
            return not self.x.viewable(wid) or not re.search(title, self.title(wid), re.IGNORECASE)
        wait_for(f"the menu '{title}' to close", closed, 20, 0.1)

    def key_until(self, target, keys, title, timeout=30, every=3):
        """Sends `keys` to the window titled `target` until a window titled `title` shows; its
        id. For a window that may still hand its key focus to a child it is making (a web
        view): the window is looked up again each time, as making the view can make the
        window itself anew, under another id."""
        end = time.monotonic() + timeout
        while True:
            self.focus(self.window(target))
            self.key(*keys)
            try:
                return self.window(title, min(every, max(0.1, end - time.monotonic())))
            except RunFailed:
                if time.monotonic() >= end:
                    raise

    def answer(self, title, *keys):
        """Sends `keys` to the window titled `title` that opens next and waits for it to close."""
        wid = self.window(title)
        self.focus(wid)
        self.key(*keys)
        self.gone(wid)

    def opened(self, before, what):
        """The window that shows after `before` was taken: the first new one taller than a tooltip."""
        def look():
            for wid in self.visible() - before:
                try:
                    if self.geometry(int(wid))[3] >= 3 * ROW:
                        return int(wid)
                except (RunFailed, KeyError):
                    pass   # closed between the two looks
            return None
        return wait_for(what, look, 20, 0.1)

    def main_menu(self, main, rows):
        """Opens the main window's pop-up menu and clicks down the rows `rows` (the last one
        runs its command); the pointer then leaves the window, so that no tooltip opens while
        the dialogs follow. Every item row is ROW high, with a picture or without; a separator
        is a thin line, so a row below one is counted without it."""
        before = self.visible()
        self.click(main, *MENU_ICON)
        menu = self.opened(before, "the main menu")
        for n, row in enumerate(rows):
            before = self.visible()
            self.click(menu, 60, ROW // 2 + ROW * row)
            if n + 1 < len(rows):
                menu = self.opened(before, f"the submenu at row {row}")
        self.tool("xdotool", "mousemove", "1590", "1190")

    def file_dialog(self, title, path):
        """Types `path` into the file dialog titled `title` that opens next and confirms it;
        returns once the dialog and the completion list that typing opened are closed."""
        dlg = self.window(title)
        before = self.visible()
        self.focus(dlg)
        self.key("ctrl+a")
        self.type(path)
        self.key("Return")
        self.gone(dlg)
        self.popups_gone(before)


def main(run, name, screen=None):
    """The entry of every run: one Session, a hard deadline, cleanup whatever happens; `screen`
    is the X screen's size and depth when the run asks for its own."""
    def on_alarm(signum, frame):
        raise Deadline(f"the run took longer than {RUN_LIMIT} s")
    signal.signal(signal.SIGALRM, on_alarm)
    signal.signal(signal.SIGTERM, lambda *_: (_ for _ in ()).throw(Deadline("terminated")))
    started = time.monotonic()
    session = None
    ok = False
    try:
        signal.alarm(RUN_LIMIT)
        session = Session(name)
        session.start_x(*([screen] if screen else []))
        run(session)
        ok = True
    except (RunFailed, Deadline, subprocess.TimeoutExpired, AssertionError) as e:
        print(f"FAIL {name}: {e}", file=sys.stderr)
        if session and session.display:
            shot = os.path.join(session.home, "failure.png")
            try:
                session.screenshot(shot)
                print(f"screen at failure: {shot}", file=sys.stderr)
            except Exception:
                pass
            print(f"program log:\n{session.log_tail()}", file=sys.stderr)
    finally:
        signal.alarm(0)
        if session:
            session.close(keep=not ok)
            if not ok:
                print(f"program folder kept: {session.home}", file=sys.stderr)
    print(f"{name}: {'passed' if ok else 'failed'} in {time.monotonic() - started:.1f} s")
    return 0 if ok else 1
