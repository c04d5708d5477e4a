"""Focus: a click on a control that takes no focus (a drawn key, a panel button) leaves the keyboard
focus where it was, and a dialog gives it back when it closes. Real mouse presses, real keys; xclip
reads what the focused field holds, copied there by Ctrl+A and Ctrl+C typed at the end (which also
shows the field still has the focus).

- browser: "-oxa", a click into the address line, emptied; the on-screen keyboard shown by its
  toggle, its "q", its language key and its "q" again: the line reads "qй".
- text_tool: the text tool's edit; "ab" typed, the bold button clicked, "cd", the font dialog
  ("...") closed with Enter, "ef", opened again and closed with Escape, "gh": every letter is there.
"""
import math

from userlib import RunFailed, need, wait_for

CLICK = (120, 200)   # on the main window's picture: where the text tool opens


def clipboard(s):
    return s.raw("xclip", "-o", "-selection", "clipboard").decode("utf-8", errors="replace")


def copied(s, want):
    """Ctrl+A and Ctrl+C typed into the focused field put `want` on the clipboard."""
    def look():
        s.key("ctrl+a", "ctrl+c")
        try:
            return clipboard(s) == want
        except RunFailed:
            return False   # nothing copied yet
    try:
        wait_for(f"the field to hold '{want}' with the focus", look, 10, 0.5)
    except RunFailed:
        try:
            held = clipboard(s)
        except RunFailed:
            held = None
        raise RunFailed(f"the focused field holds {held!r}, not {want!r}")


def cell(size, p, j):
    """The rectangle (x1, y1, x2, y2) of the browser panel's cell at column position p of row j
    (rows 0 to 3 the keyboard's, in the lower half) in a window of client size (w, h)."""
    w, hh = size
    h = skd = hh // 2
    hs, vs = (2 if w / h <= 2.7 else 5), 5
    u, r = w / 14, h / 4
    return (math.floor(p * u + hs / 2), math.floor(j * r + vs / 2) + skd,
            math.floor((p + 1) * u + hs / 2 - hs), math.floor((j + 1) * r + vs / 2 - vs) + skd)


def browser(s):
    need("xclip")
    title = "^-= Oxa =-$"
    oxa = s.start_tool("-oxa", title)
    _, _, w, h = s.geometry(oxa)

    def loaded():
        # The page's title shows under the address line once the page has loaded, when the line
        # takes the page's address (typed before, it would be overwritten). Making the web view
        # may make the window anew.
        px = s.x.look(s.window(title), (w // 13, 30, 60, 10)) or b""
        return any(min(px[i:i + 3]) > 200 for i in range(0, len(px), 3))
    wait_for("the start page loaded", loaded, 30, 0.1)
    oxa = s.window(title)
    s.focus(oxa)
    s.click(oxa, w // 2, 12)               # into the address line
    s.key("ctrl+a", "BackSpace")
    x1, y1, x2, y2 = cell((w, h), 0, 1)    # the keyboard's toggle: the left half of this cell
    s.click(oxa, x1 + (x2 - x1) // 4, (y1 + y2) // 2)

    def toggle_red():
        # The toggle's triangle turns from grey to red once the keyboard shows.
        px = s.x.look(oxa, (x1 + 6, (y1 + y2) // 2 - 6, 6, 4)) or b""
        return any(px[i + 2] > 60 and px[i + 1] < 30 for i in range(0, len(px), 3))
    wait_for("the on-screen keyboard", toggle_red, 10, 0.1)
    x1, y1, x2, y2 = cell((w, h), 0, 0)
    q = ((x1 + x2) // 2, (y1 + y2) // 2)
    x1, y1, x2, y2 = cell((w, h), 12, 2)
    language = (x2, (y1 + y2) // 2)        # the middle of the double-width key
    for at in (q, language, q):
        s.click(oxa, *at)
    copied(s, "qй")


def text_tool(s):
    need("xclip")
    main = s.start_editor()
    s.focus(main)
    s.key("ctrl+period")
    s.answer("^Tools$", "Down", "Down", "Right", "Right", "Right", "Right", "Return")   # "A"
    s.click(main, *CLICK)
    entry = s.window("^Text input$")
    s.focus(entry)
    _, _, _, h = s.geometry(entry)
    bottom = max(200, h - 46) - 148        # the top of the rows of buttons under the edit
    bold = (346 + 42, bottom + 6 + 12)     # "Ctrl+B"
    dialog = (8 + 266 + 28, bottom + 52 + 12)   # "..." in the font group
    s.type("ab")
    s.click(entry, *bold)
    s.type("cd")
    # The two clicks on "..." lie apart: one on the other's place soon after would be a double click.
    for close, then, dx in (("Return", "ef", -12), ("Escape", "gh", 12)):
        s.click(entry, dialog[0] + dx, dialog[1])
        s.answer("^Select Font$", close)
        s.type(then)
    copied(s, "abcdefgh")


ROWS = {"browser": browser, "text_tool": text_tool}
