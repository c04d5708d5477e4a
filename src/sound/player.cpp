// src/sound/player.cpp: TForm31's playback (F5), the player menu (Ctrl+F5) and the hand-over
// of the sound to the desktop's WAV player.
#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/forms.h"
#include "platform/streams.h"
#include "platform/sysutils.h"
#include "platform/devices/wave_out.h"
#include "sound/ask.h"
#include "sound/form31.h"
#include "sound/player_plan.h"
#include "sound/store/work_files.h"

namespace {

// The work file read whole; empty when it cannot be read.
std::vector<std::uint8_t> read_sound() {
  std::vector<std::uint8_t> data;
  try {
    TFileStream in(sound::work_path("wavedata.tmp"), fmOpenRead);
    data.resize(std::size_t(in.GetSize()));
    if (!data.empty()) in.ReadBuffer(data.data(), int(data.size()));
  } catch (const Exception&) {
    data.clear();
  }
  return data;
}

std::int64_t frames_in(std::uint32_t ticks) { return std::int64_t(ticks) * Unit31::discrfreq / 1000; }

}  // namespace

void TForm31::StartPlaying() {
  // The program's exit stops the playback first.
  const platform::Job playing(platform::JobInput::Free, [] { Unit31::playstatus = false; });
  if (Unit31::wasloaded) sound::close_work_stream();
  const int frame_bytes = Unit31::bitspersample / 8 * Unit31::numchan;
  const std::vector<std::uint8_t> data = read_sound();
  // Never past the bytes that exist, whatever the store's length says.
  const std::int64_t frames = std::min<std::int64_t>(Unit31::datamlen, std::int64_t(data.size()) / frame_bytes);
  const int mode = Unit31::playloop;
  const std::int64_t remembered = Unit31::curpos;
  const sound::PlayPlan plan =
      sound::plan_playback(mode, frames, Unit31::curpos, Unit31::selstart, Unit31::selfinish);
  Unit31::curpos = plan.start;
  sound::open_work_stream();

  platform::WaveOut& out = platform::wave_out();
  if (out.open({Unit31::numchan, Unit31::discrfreq, Unit31::bitspersample})) {
    const std::uint32_t start = GetTickCount();
    const std::int64_t c0 = Unit31::curpos;
    out.write(sound::play_spans(plan, data.data(), frame_bytes));
    const std::int64_t looped = plan.len * plan.repeats;
    std::uint32_t now = start;
    bool device_end = false;
    for (;;) {
      if (mode == 1 || mode == 3) {
        if (looped <= frames_in(now - start)) break;
      } else if (Unit31::curpos >= Unit31::datamlen - 1) {
        break;
      }
      now = GetTickCount();
      Unit31::curpos = sound::cursor_at(plan, frames_in(now - start));
      CenterCursor();
      LoadAndShowTempWAV();
      Application->ProcessMessages();
      if (!Unit31::playstatus) break;
      if (out.wait_done(100)) {
        device_end = true;
        break;
      }
    }
    if (device_end) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    now = GetTickCount();
    out.reset();
    Unit31::curpos = mode == 0 ? c0 + frames_in(now - start) : remembered;
    CenterCursor();
    LoadAndShowTempWAV();
    Application->ProcessMessages();
    out.close();
  }
  Unit31::playstatus = false;
}

void TForm31::play1Click(TObject*) {
  if (!Unit31::playstatus) {
    Unit31::playstatus = true;
    Unit31::playloop = 0;
    StartPlaying();
  }
  // A press during playback lands here too: the running playback stops at its next check.
  Unit31::playstatus = false;
  Unit31::playloop = 0;
}

void TForm31::toplayer1Click(TObject* Sender) {
  const int item = sound::ask_menu(47, Unit31::lastplai, Unit31::lastplap);
  if (item < 0) return;
  if (item == 0) {
    const AnsiString name = sound::work_path("~tst.wav");
    // Only a file written now goes to the desktop: an old one would play an old sound.
    DeleteFile(name);
    Unit31::presav = true;
    Unit31::presavfil = name;
    try {
      Panel6Click(Sender);
    } catch (...) {
    }
    Unit31::presav = false;
    if (FileExists(name)) platform::shell_open(name);
    return;
  }
  if (item == 1) {
    if (!Unit31::curfil.IsEmpty()) platform::shell_open(Unit31::curfil);
    return;
  }
  if (item > 6) return;
  if (Unit31::playstatus) {   // opened during a playback: stop it, start nothing
    Unit31::playstatus = false;
    return;
  }
  static const int kModes[] = {0, 0, 1, 3, 2, 4, 0};
  Unit31::playstatus = true;
  Unit31::playloop = kModes[item];
  if (item == 6) Unit31::curpos = 0;
  else Unit31::selchan = Unit31::numchan == 1 ? 0 : 1;
  StartPlaying();
}
