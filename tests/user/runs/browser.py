"""Browser: "-oxa" with bookmarks already in the program folder's oxa.ini; the browser starts on
its bookmarks page: xmllint reads the page the program wrote (every bookmark's name as text, a link
for each page address and none for a script address), and ImageMagick finds the page's header
colour in the browser window, so the page is what the window shows."""
import os

from userlib import RunFailed, file_settled, need, wait_for

BOOKMARKS = [
    ("Local test page", "file:///tmp/morlinta-user-run.htm"),
    ("Tricky <b> & co", "http://example.invalid/a?b=1&c=2"),
    ("Not a page", "javascript:alert(1)"),
]
HEADER = "#33FFAA"   # the colour of the page's "Bookmarks" header
TITLE = "^-= Oxa =-$"


def strings(s, page, nodes):
    """The text of every node that `nodes` selects, as xmllint reads the page."""
    count = int(float(s.tool("xmllint", "--html", "--xpath", f"count({nodes})", page)))
    return [s.tool("xmllint", "--html", "--xpath", f"string(({nodes})[{k}])", page).rstrip("\n")
            for k in range(1, count + 1)]


def header_pixels(s):
    # Looked up at each look: making the web view can make the window anew, under another id.
    wid = s.window(TITLE)
    shot = os.path.join(s.home, "browser.png")
    try:
        s.tool("import", "-window", str(wid), shot)
    except RunFailed:
        if str(wid) in s.visible():
            raise
        return 0   # made anew between the look and the picture: the next look finds it
    n = s.tool("convert", shot, "-fuzz", "4%", "-fill", "black", "+opaque", HEADER, "-fill", "white",
               "-opaque", HEADER, "-format", "%[fx:mean*w*h]", "info:")
    return float(n)


def run(s):
    need("xmllint", "import", "convert")
    with open(os.path.join(s.home, "oxa.ini"), "wb") as f:
        f.write(b"".join(f"{name}\r\n{address}\r\n".encode() for name, address in BOOKMARKS))
    s.start_tool("-oxa", TITLE)
    page = os.path.join(s.home, "oxasites.htm")
    wait_for("the bookmarks page", file_settled(page), 20)

    # The first text is the edit line, a script address is text too.
    texts = strings(s, page, "//span[@class='Normal']")
    want = [f"{n}. {name}" for n, (name, _) in enumerate(BOOKMARKS, 1)]
    names = [t for t in texts if t[:1].isdigit()]
    if names != want or BOOKMARKS[2][1] not in texts:
        raise RunFailed(f"xmllint reads the texts {texts}: not the names {want} and the script address")
    links = strings(s, page, "//a/@href")
    pages = [address for _, address in BOOKMARKS if not address.startswith("javascript:")]
    if links[-len(pages):] != pages or any(h.startswith("javascript:") for h in links):
        raise RunFailed(f"xmllint reads the links {links}: not a link for each of {pages} alone")

    wait_for("the bookmarks page in the browser window", lambda: header_pixels(s) >= 30, 30, 0.3)
