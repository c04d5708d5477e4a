"""Sound editor: "-wubra", a stereo WAV made by sox opened through the Open menu, the whole sound
selected on both channels (Commands menu), copied with Ctrl+C typed as one chord, reversed (Effects
menu) and saved as PCM WAV through the Save menu; sox reverses the same file, and the two decode to
the same samples. Then saved as an IMA ADPCM packed WAV (the codec picked in the chooser): soxi
names the encoding and sox decodes it to the reversed samples within what a 4-bit ADPCM keeps."""
import array
import math
import os

from userlib import RunFailed, file_settled, need, wait_for

RATE, SECONDS = 22050, 0.3


def decoded(s, path):
    """The file's format as soxi reads it and its samples as sox decodes them (signed 16-bit,
    channels interleaved)."""
    fmt = tuple(s.tool("soxi", flag, path).strip() for flag in ("-r", "-c", "-b"))
    return fmt, s.raw("sox", path, "-t", "s16", "-")


def adpcm_error(got, want):
    """The decoded packed sound's difference from the reference, as a share of the reference's
    level (root mean square over the reference's frames)."""
    a, b = array.array("h", got), array.array("h", want)
    n = len(b)
    noise = math.sqrt(sum((a[i] - b[i]) ** 2 for i in range(n)) / n)
    level = math.sqrt(sum(v * v for v in b) / n)
    return noise / level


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
    # A closed menu leaves no window with the key focus: it goes back to the editor each time.
    s.focus(editor)
    s.key("ctrl+k")
    s.menu_pick("^Commands$", 2)               # "Change selection channel"
    s.menu_pick("^Change selection channel$", 1)   # from the left to "Both channels"
    want_fmt, want = decoded(s, ref)
    opened = decoded(s, src)[1]
    if opened == want:
        raise RunFailed("the sox fixture reads the same reversed: it cannot show a reverse")
    # Ctrl+C typed as one chord (xdotool lets Ctrl go before C) copies the selection: the
    # clipboard's work file holds both channels' samples as sox decodes them.
    clip = os.path.join(s.home, "waveclip.tmp")
    s.focus(editor)
    s.key("ctrl+c")

    def copied():
        try:
            with open(clip, "rb") as f:
                return f.read() == opened
        except OSError:   # not written yet
            return False
    wait_for("the copied selection in the clipboard's work file", copied, 20)
    s.focus(editor)
    s.key("ctrl+e")
    s.menu_pick("^Effects$", 6)                # "Reverse"
    # While the effect runs, no other command starts: the save waits for its end, when the work
    # file holds the reversed samples.
    def reversed_in_work_file():
        try:
            with open(work, "rb") as f:
                return f.read() == want
        except OSError:   # between the old file's move and the new one's
            return False
    wait_for("the reversed sound in the work file", reversed_in_work_file, 20)

    out = os.path.join(s.work, "reversed.wav")
    s.focus(editor)
    s.key("ctrl+s")
    s.menu_pick("^Save$", 0)                   # "PCM WAV file"
    s.file_dialog("^WAV =>$", out)
    wait_for("the saved WAV", file_settled(out), 20)

    got_fmt, got = decoded(s, out)
    if got_fmt != want_fmt:
        raise RunFailed(f"soxi reads the saved WAV as rate, channels, bits {got_fmt}, not {want_fmt}")
    if len(got) != len(want):
        raise RunFailed(f"the saved WAV has {len(got) // 4} frames, sox's reverse {len(want) // 4}")
    if got != want:
        first = next(i for i in range(len(got)) if got[i] != want[i])
        raise RunFailed(f"the saved WAV differs from sox's reverse from frame {first // 4} on")

    packed = os.path.join(s.work, "packed.wav")
    s.focus(editor)
    s.key("ctrl+s")
    s.menu_pick("^Save$", 1)                   # "Packed WAV file"
    s.file_dialog("^WAV =>$", packed)
    chooser = s.window("^Select audiocodec$")
    s.focus(chooser)
    before = s.visible()
    s.click(chooser, 220, 22)                  # the codec box opens its list
    s.new_window(before, "the codec list")
    s.key("Down", "Down", "Down", "Return")    # PCM, u-Law, A-Law, IMA ADPCM
    s.click(chooser, 100, 72)                  # the formats: mono first, then stereo
    s.key("Down", "Return")                    # stereo, OK
    s.gone(chooser)
    wait_for("the packed WAV", file_settled(packed), 20)

    encoding = s.tool("soxi", "-e", packed).strip()
    if "IMA" not in encoding.upper():
        raise RunFailed(f"soxi reads the packed WAV's encoding as '{encoding}', not IMA ADPCM")
    fmt = tuple(s.tool("soxi", flag, packed).strip() for flag in ("-r", "-c"))
    if fmt != want_fmt[:2]:
        raise RunFailed(f"soxi reads the packed WAV as rate, channels {fmt}, not {want_fmt[:2]}")
    got = s.raw("sox", packed, "-t", "s16", "-")
    # The last block is whole: a few hundred padding frames at most.
    if not len(want) <= len(got) <= len(want) + 2048 * 4:
        raise RunFailed(f"sox decodes {len(got) // 4} frames from the packed WAV, not {len(want) // 4}")
    err = adpcm_error(got[:len(want)], want)
    if err > 0.05:
        raise RunFailed(f"the packed WAV decodes {err:.1%} away from sox's reverse (ADPCM keeps it within 5%)")
