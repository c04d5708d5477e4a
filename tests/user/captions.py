"""Both languages: every caption the program shows in the main window and in one tool window (the
font creator), read through the program's caption report (SIGUSR1 with MORLINTA_TEST_CAPTIONS), must
hold no text of the other language where the program's text tables give both."""
import glob
import os
import re

from userlib import RunFailed, file_settled, wait_for

SOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "ui")
PAIR = re.compile(r'\{\s*(?:\d+,\s*)?"((?:[^"\\]|\\.)*)",\s*"((?:[^"\\]|\\.)*)"\s*\}')


def table_pairs():
    """(Russian, English) of every table row whose two texts differ."""
    pairs = set()
    for path in glob.glob(os.path.join(SOURCES, "**", "lg_*.cpp"), recursive=True):
        with open(path, encoding="utf-8") as f:
            for ru, en in PAIR.findall(f.read()):
                ru, en = ru.replace('\\"', '"').strip(), en.replace('\\"', '"').strip()
                if ru and en and ru != en:
                    pairs.add((ru, en))
    if len(pairs) < 500:
        raise RunFailed(f"only {len(pairs)} text pairs read from {SOURCES}: the tables moved?")
    return pairs


def report(s, path):
    """The windows and captions the program shows now: {window caption: [control captions]}."""
    if os.path.exists(path):
        os.remove(path)
    s.ask_captions()
    wait_for("the caption report", file_settled(path), 20)
    windows, current = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f.read().splitlines():
            if line.startswith("window\t"):
                current = line[len("window\t"):]
                windows[current] = []
            elif current is not None:
                windows[current].append(line[1:])
    return windows


def check(s, english):
    pairs = table_pairs()
    own = {en for _, en in pairs} if english else {ru for ru, _ in pairs}
    other = {ru for ru, _ in pairs} if english else {en for _, en in pairs}
    path = os.path.join(s.home, "captions.txt")
    main = s.start_editor(english=english, MORLINTA_TEST_CAPTIONS=path)
    seen = report(s, path)
    s.main_menu(main, [6, 8])                  # Fonts, the font creator
    s.window("^Morlinta Font Creator$")
    with_tool = report(s, path)
    creator = [c for w, cs in with_tool.items() if w == "Morlinta Font Creator" for c in cs]
    if len(creator) < 10:
        raise RunFailed(f"the caption report shows {len(creator)} captions of the font creator: {with_tool.keys()}")
    seen.update(with_tool)

    wrong, right = [], 0
    for window, captions in seen.items():
        for caption in [window] + captions:
            text = caption.strip()
            if text in other and text not in own:
                wrong.append((window, text))
            right += text in own
    # The report reads the windows and the language took: many captions are the tables' own.
    if right < 20:
        raise RunFailed(f"only {right} captions are texts of the tables in the run's language: {seen}")
    if wrong:
        lang = "Russian" if english else "English"
        raise RunFailed(f"{len(wrong)} captions in {lang}: " + "; ".join(f"{w!r}: {t!r}" for w, t in wrong[:20]))
