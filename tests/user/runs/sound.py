"""Sound editor: "-wubra", a stereo WAV made by sox opened through the Open menu, the whole sound
selected on both channels (Commands menu) and reversed (Effects menu), saved as PCM WAV through
the Save menu; sox reverses the same file, and the two decode to the same samples."""
import os

from userlib import RunFailed, file_settled, need, wait_for

RATE, SECONDS = 22050, 0.3


def decoded(s, path):
    """The file's format as soxi reads it and its samples as sox decodes them (signed 16-bit,
    channels interleaved)."""
    fmt = tuple(s.tool("soxi", flag, path).strip() for flag in ("-r", "-c", "-b"))
    return fmt, s.raw("sox", path, "-t", "s16", "-")


def run(s):
    need("sox", "soxi")
    src = os.path.join(s.work, "tone.wav")
    # Another tone on each channel and a fade-in, so that reversing the wrong range or only
    # one channel cannot give the same samples.
    s.tool("sox", "-n", "-r", str(RATE), "-c", "2", "-b", "16", src,
           "synth", str(SECONDS), "sine", "440", "sine", "1250", "fade", "t", "0.2", "0", "0")
    ref = os.path.join(s.work, "reference.wav")
    s.tool("sox", src, ref, "reverse")
    frames = round(RATE * SECONDS)

    editor = s.start_tool("-wubra", "^Wubra sound editor$")
    s.focus(editor)
    s.key("ctrl+o")
    s.menu_pick("^Open$", 0)                   # "PCM WAV file"
    s.file_dialog("^<= WAV$", src)
    # The work file holds the opened samples once the copy is done.
    work = os.path.join(s.home, "wavedata.tmp")
    wait_for("the opened sound in the work file",
             lambda: os.path.exists(work) and os.path.getsize(work) == frames * 4, 20)

    s.focus(editor)
    s.key("ctrl+k")
    s.menu_pick("^Commands$", 1)               # "Select all": both ends, the cursor's channel
    s.key("ctrl+k")
    s.menu_pick("^Commands$", 2)               # "Change selection channel"
    s.menu_pick("^Change selection channel$", 1)   # from the left to "Both channels"
    s.key("ctrl+e")
    s.menu_pick("^Effects$", 6)                # "Reverse"

    out = os.path.join(s.work, "reversed.wav")
    s.key("ctrl+s")
    s.menu_pick("^Save$", 0)                   # "PCM WAV file"
    s.file_dialog("^WAV =>$", out)
    wait_for("the saved WAV", file_settled(out), 20)

    want_fmt, want = decoded(s, ref)
    if decoded(s, src)[1] == want:
        raise RunFailed("the sox fixture reads the same reversed: it cannot show a reverse")
    got_fmt, got = decoded(s, out)
    if got_fmt != want_fmt:
        raise RunFailed(f"soxi reads the saved WAV as rate, channels, bits {got_fmt}, not {want_fmt}")
    if len(got) != len(want):
        raise RunFailed(f"the saved WAV has {len(got) // 4} frames, sox's reverse {len(want) // 4}")
    if got != want:
        first = next(i for i in range(len(got)) if got[i] != want[i])
        raise RunFailed(f"the saved WAV differs from sox's reverse from frame {first // 4} on")
