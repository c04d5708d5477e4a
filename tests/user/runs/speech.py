"""Speech: "-wubra", Record (Ctrl+R), the text-to-speech source; a text of ten words typed into the
speech window and exported as one WAV file (F5); soxi and sox find a sound of a length that ten
spoken words take, and not silence."""
import os
import re
import subprocess

from userlib import RunFailed, file_settled, need, wait_for

TEXT = "one two three four five six seven eight nine ten"


def run(s):
    need("sox", "soxi")
    editor = s.start_tool("-wubra", "^Wubra sound editor$")
    s.focus(editor)
    s.key("ctrl+r")
    s.menu_pick("^Record type$", 4)            # "Text-To-Speech voice synthesizer"
    speech = s.window("^Text-To-Speech voice synthesizer$")
    s.focus(speech)
    s.click(speech, 300, 300)                  # into the text box, which holds "test"
    s.key("ctrl+a")
    s.type(TEXT)
    s.key("F5")
    s.menu_pick("^Export speech to WAV file$", 0)   # "Whole speech to single WAV file"
    out = os.path.join(s.work, "spoken.wav")
    s.file_dialog("^TTS WAVs =>$", out)
    wait_for("the spoken WAV", file_settled(out), 30)
    # The window takes keys again once the export has ended: Escape then closes it.
    def closed():
        if str(speech) not in s.visible():
            return True
        s.focus(speech)
        s.key("Escape")
        return False
    wait_for("the speech window to close", closed, 20, 0.5)

    rate, channels = (int(s.tool("soxi", flag, out)) for flag in ("-r", "-c"))
    seconds = float(s.tool("soxi", "-D", out))
    if not (8000 <= rate <= 48000 and channels in (1, 2)):
        raise RunFailed(f"soxi reads the spoken WAV as {rate} Hz, {channels} channels")
    # Ten words at the engine's usual speed: some two to five seconds.
    if not 1.5 <= seconds <= 10:
        raise RunFailed(f"the spoken WAV lasts {seconds:.2f} s: not ten spoken words")
    # sox's stat writes to stderr.
    stat = subprocess.run(["sox", out, "-n", "stat"], capture_output=True, text=True, timeout=20).stderr
    m = re.search(r"RMS\s+amplitude:\s+([\d.]+)", stat)
    if not m:
        raise RunFailed(f"sox stat cannot read the spoken WAV:\n{stat}")
    rms = float(m.group(1))
    if rms < 0.01:
        raise RunFailed(f"sox finds the spoken WAV silent (RMS amplitude {rms})")
