"""Music generator: "-vrib", a theme chosen, Generate, the step length typed in, the song saved
with "Save MID"; mido reads the tempo, the notes of the melody, chord and drum channels and the
program changes of all three."""
import os

from userlib import RunFailed, file_settled, wait_for

STEP_MS = 120   # "Пауза, мс (ST)": a quarter note is four steps


def center(box):
    x, y, w, h = box
    return x + w // 2, y + h // 2


# Places of the controls in the window (client coordinates), as the window lays them out.
STEP_EDIT = (170, 96, 64, 22)
THEMES = (646, 170, 250, 22)
GENERATE = (600, 202, 96, 24)
SAVE_MID = (600, 232, 196, 24)
SOURCE_PANE = (604, 286, 100, 300)
MELODY_PANE = (872, 286, 100, 300)
THEME_ROW = 30  # "Попса фортепьянная", the second row of the drop-down


def wait_for_quietly(test, timeout):
    try:
        return wait_for("", test, timeout, 0.2)
    except RunFailed:
        return False


def read_midi(path):
    """What mido reads of the file: the tempi, and per channel the notes and program changes."""
    import mido
    f = mido.MidiFile(path)
    tempi, notes, programs = [], {}, {}
    for track in f.tracks:
        for m in track:
            if m.type == "set_tempo":
                tempi.append(m.tempo)
            elif m.type == "note_on" and m.velocity > 0:
                notes.setdefault(m.channel, []).append(m.note)
            elif m.type == "program_change":
                programs.setdefault(m.channel, []).append(m.program)
    return f, tempi, notes, programs


def run(s):
    try:
        import mido  # noqa: F401
    except ImportError:
        raise RunFailed("the outside tool 'python3-mido' is missing: run scripts/deps")
    s.start_program("-vrib")
    gen = s.window("^Druvelmont's Vrib$", 30)
    s.focus(gen)

    # A theme from the list: its second row, clicked in the drop-down, a window of its own.
    before = s.visible()
    s.click(gen, *center(THEMES))
    popup = s.new_window(before, "the list of themes")
    s.click(popup, 60, THEME_ROW)
    wait_for("the list of themes to close", lambda: popup not in s.visible(), 20, 0.1)
    wait_for("the theme in the source pane", lambda: s.has_ink(gen, SOURCE_PANE), 20, 0.2)
    # A click that comes while the drop-down is still being closed is lost: the user clicks
    # again when the melody pane stays empty.
    def generated():
        s.click(gen, *center(GENERATE))
        return wait_for_quietly(lambda: s.has_ink(gen, MELODY_PANE), 2)
    wait_for("the generated melody in its pane", generated, 20, 0)

    # The theme sets its own step length; the file's tempo is the one shown when it is saved.
    s.focus(gen)
    s.click(gen, *center(STEP_EDIT))
    s.key("ctrl+a")
    s.type(str(STEP_MS))
    s.key("Tab")
    s.click(gen, *center(SAVE_MID))
    out = os.path.join(s.work, "song.mid")
    s.file_dialog("^MID =>$", out)
    wait_for("the MID file", file_settled(out), 20)

    f, tempi, notes, programs = read_midi(out)
    if f.type != 1 or len(f.tracks) != 4:
        raise RunFailed(f"mido reads type {f.type} with {len(f.tracks)} tracks, not type 1 with 4")
    if tempi != [STEP_MS * 4 * 1000]:
        raise RunFailed(f"mido reads the tempi {tempi}, not one of {STEP_MS * 4000} us per quarter")
    for ch in (0, 1, 9):
        if not notes.get(ch):
            raise RunFailed(f"no notes on channel {ch}; notes on {sorted(notes)}, programs {programs}")
    # Every channel's instrument is set before its first note: the melody's and the chords' as
    # the window shows them, the drum kit's.
    for ch in (0, 1, 9):
        if not programs.get(ch):
            raise RunFailed(f"no program change on channel {ch}; program changes {programs}")
