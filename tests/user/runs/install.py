"""Installed as a desktop program: `cmake --install` of the built tree into a fresh prefix, which
is then made read-only; the installed program, started as a new user (a fresh HOME, no
MORLINTA_HOME), answers the first-start question, hands an installed help page to the desktop's
opener on F1 (a stand-in xdg-open that notes it), and on Exit writes its settings and session
files under HOME's .local/share; no file under the prefix changed. desktop-file-validate passes
the installed menu entry, whose command (parsed as a shell would, which the entry's quoting rules
follow) is the installed program even with a blank in the prefix, and ImageMagick reads each
installed icon at its size, clear at the corner and opaque in the middle, the small ones with
their colour dots on whole pixels; the entry names the program, its kind and what it does in
both languages."""
import os
import shlex
import stat

from userlib import RunFailed, need, wait_for

ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def tree(top):
    """Every path below top with its kind, size and change time."""
    seen = {}
    for folder, dirs, files in os.walk(top):
        for name in dirs + files:
            path = os.path.join(folder, name)
            st = os.lstat(path)
            seen[os.path.relpath(path, top)] = (stat.S_IFMT(st.st_mode), st.st_size, st.st_mtime_ns)
    return seen


def set_writable(top, writable):
    for folder, dirs, files in os.walk(top):
        for name in [folder] + [os.path.join(folder, f) for f in files]:
            mode = os.lstat(name).st_mode
            os.chmod(name, mode | stat.S_IWUSR if writable else mode & ~0o222)


# The palette's colour dots, and the pixels of its pure colour each must show at the small sizes
# (a block of 2 by 2, or 3 by 3) rather than a smudge of it, its outline and the board.
DOTS = ((214, 70, 58), (250, 200, 50), (60, 160, 90), (58, 110, 200), (150, 196, 240))
CRISP_SIZES = {16: 4, 22: 9, 24: 9}


def check_icons(s, prefix):
    for size in ICON_SIZES:
        icon = os.path.join(prefix, f"share/icons/hicolor/{size}x{size}/apps/morlinta.png")
        if not os.path.isfile(icon):
            raise RunFailed(f"no {size} pixel icon at {icon}")
        got = s.tool("convert", icon, "-format", "%w %h %[fx:p{0,0}.a] %[fx:p{w/2,h/2}.a]", "info:").split()
        if got != [str(size), str(size), "0", "1"]:
            raise RunFailed(f"{icon}: size, corner and middle alpha read {got}")
        if size in CRISP_SIZES:
            data = s.raw("convert", icon, "-depth", "8", "rgba:-")
            pixels = [tuple(data[i:i + 4]) for i in range(0, len(data), 4)]
            counts = {dot: pixels.count(dot + (255,)) for dot in DOTS}
            if min(counts.values()) < CRISP_SIZES[size]:
                raise RunFailed(f"{icon}: the colour dots are not drawn on whole pixels: {counts}")


def check_languages(entry):
    """The menu shows the name, the kind of program and the comment in both languages."""
    with open(entry, encoding="utf-8") as f:
        keys = {line.split("=", 1)[0] for line in f if "=" in line}
    missing = [k + suffix for k in ("Name", "GenericName", "Comment") for suffix in ("", "[ru]") if k + suffix not in keys]
    if missing:
        raise RunFailed(f"the menu entry lacks {missing}")


def check_entry(s, prefix):
    entry = os.path.join(prefix, "share/applications/morlinta.desktop")
    said = s.tool("desktop-file-validate", entry)
    if said.strip():
        raise RunFailed(f"desktop-file-validate: {said}")
    with open(entry, encoding="utf-8") as f:
        command = next(line[5:].rstrip("\n") for line in f if line.startswith("Exec="))
    # The value's own escapes first (a doubled backslash is one), then the quoting.
    words = shlex.split(command.replace("\\\\", "\\"))
    if words != [os.path.join(prefix, "bin/morlinta"), "%f"]:
        raise RunFailed(f"the entry's command {command!r} reads as {words}")
    check_languages(entry)


def run(s):
    need("cmake", "desktop-file-validate", "convert")
    prefix = os.path.join(s.work, "pre fix")
    s.tool("cmake", "--install", os.path.dirname(s.binary), "--prefix", prefix, timeout=60)
    check_entry(s, prefix)
    check_icons(s, prefix)

    installed = tree(prefix)
    set_writable(prefix, False)
    try:
        home = os.path.join(s.work, "home")
        os.makedirs(home)
        path, opened = s.stand_in_opener()
        s.binary = os.path.join(prefix, "bin/morlinta")
        main = s.start_editor(HOME=home, MORLINTA_HOME=None, XDG_DATA_HOME=None, PATH=path)
        s.focus(main)
        s.key("F1")
        page = wait_for("the help page handed to the opener", lambda: os.path.isfile(opened) and open(opened).read(), 20)
        want = os.path.join(prefix, "share/morlinta/help/en/welcome.htm")
        if page.strip() != want or not os.path.isfile(want):
            raise RunFailed(f"F1 handed '{page.strip()}' to the opener, not {want}")

        s.main_menu(main, [1])                  # File; Up wraps to its last row, Exit
        s.key("Up", "Return")
        s.answer("^Muahaha", "Return")          # the exit question: Yes
        wait_for("the program to end", lambda: not s.alive(), 30)

        user = os.path.join(home, ".local/share/morlinta")
        missing = [f for f in ("mln.ini", "vrib.ini", "bm.bmp", "pal256.bmp")
                   if not os.path.isfile(os.path.join(user, f))]
        if missing:
            raise RunFailed(f"not written under {user}: {missing}; there: {sorted(os.listdir(user))}")
        if stat.S_IMODE(os.stat(user).st_mode) != 0o700:
            raise RunFailed(f"{user} was made with mode {oct(os.stat(user).st_mode)}, not 0700")
        after = tree(prefix)
        changed = sorted(p for p in set(installed) | set(after) if installed.get(p) != after.get(p))
        if changed:
            raise RunFailed(f"the program wrote under the prefix: {changed}")
    finally:
        set_writable(prefix, True)   # so that the run's folder can be removed
