// TForm31's Record command (menu 49): the microphone through the wave-in service, a camera's
// own microphone, and speech from the text-to-speech window. Every source hands a WAV work file
// to the preset Open, which makes the undo point, and the work file is deleted.
#include <memory>
#include <string>
#include <vector>

#include "platform/devices/camera.h"
#include "platform/sysutils.h"
#include "platform/devices/wave_in.h"
#include "sound/ask.h"
#include "sound/form31.h"
#include "sound/form38.h"
#include "sound/store/unit31.h"
#include "sound/store/work_files.h"
#include "sound/window_hooks.h"
#include "ui/form12.h"
#include "ui/lg.h"

namespace {
AnsiString G(int id) { return ui::gr_text(id); }

// The recording runs until the message box or the recording window is closed.
void wait_for_end(int typ, const AnsiString& text, const AnsiString& title) {
  if (typ == 0) {
    Unit1::MsgBox(text, title);
    return;
  }
  Form38->ShowForRecording(title);
}

// The editor's preset Open on a work file, which is deleted afterwards whatever happens.
void open_work_file(TForm31* f, const char* name) {
  const AnsiString work = sound::work_path(name);
  Unit31::preopn = true;
  Unit31::preopnfil = work;
  try {
    f->Panel5Click(f);
  } catch (...) {
    Unit31::preopn = false;
    Unit31::preopnraw = false;
    DeleteFile(work);
    throw;
  }
  Unit31::preopn = false;
  Unit31::preopnraw = false;
  DeleteFile(work);
}

// The capture format of the current sound's menu rows: 0 mono 8, 1 stereo 8, 2 mono 16, 3 stereo 16.
platform::WaveFormat format_of(int item, int rate) {
  platform::WaveFormat f;
  f.channels = item % 2 == 0 ? 1 : 2;
  f.bits = item < 2 ? 8 : 16;
  f.rate = rate;
  return f;
}
}  // namespace

void TForm31::recor1Click(TObject*) {
  switch (sound::ask_menu(49, Unit31::lastreci, Unit31::lastrecp)) {
    case 0: RecordFromMic(0); break;
    case 1: RecordFromMic(1); break;
    case 2: RecordFromWebcam(0); break;
    case 3: RecordFromWebcam(1); break;
    case 4: RecordFromSpeech(); break;
    default: break;
  }
}

void TForm31::RecordFromMic(int typ) {
  int rate = 0;
  if (!sound::ask_rate(Unit31::discrfreq, rate)) return;
  std::int32_t fsi = 0, fsp = (Unit31::bitspersample == 16 ? 2 : 0) + (Unit31::numchan == 2 ? 1 : 0);
  const int item = sound::ask_menu(45, fsi, fsp);
  if (item < 0) return;
  Unit31::recerr = 0;
  const AnsiString work = sound::work_path("~camrec.wav");
  platform::WaveIn& in = platform::wave_in();
  // Without a device nothing records: the "recording now" box would say what is not so.
  if (!in.open(format_of(item, rate)) || !in.start()) {
    Unit31::recerr = 1;
  } else {
    wait_for_end(typ, G(930), G(929));
    if (!in.stop()) Unit31::recerr = 1;
    DeleteFile(work);
    if (!in.save(work.ToUtf8())) Unit31::recerr = 1;
  }
  in.close();
  if (Unit31::recerr != 0) {
    DeleteFile(work);
    Unit1::MsgBoxStop(G(928), "Morlinta");
    return;
  }
  open_work_file(this, "~camrec.wav");
}

void TForm31::RecordFromWebcam(int typ) {
  // The capture driver 0 is the first camera listed; it is connected at 160 x 120 as the video
  // is thrown away.
  const std::unique_ptr<platform::Camera> camera = platform::make_camera();
  if (camera->devices().empty() || !camera->open(0, platform::FrameSize{160, 120})) {
    Unit1::MsgBoxStop(G(172), "Morlinta");
    return;
  }
  // The sound comes from the capture device of the camera's own sound card, in the current
  // sound's format.
  const std::string device = camera->sound_device(0);
  platform::WaveFormat f;
  f.channels = Unit31::numchan == 2 ? 2 : 1;
  f.bits = Unit31::bitspersample == 16 ? 16 : 8;
  f.rate = Unit31::discrfreq > 0 ? Unit31::discrfreq : 22050;
  platform::WaveIn& in = platform::wave_in();
  if (device.empty() || !in.open(f, device) || !in.start()) {
    in.close();
    camera->close();
    Unit1::MsgBoxStop(G(870), "Morlinta");
    return;
  }
  wait_for_end(typ, G(872), G(871));
  const bool recorded = in.stop();
  camera->close();
  const AnsiString work = sound::work_path("~camrec.wav");
  DeleteFile(work);
  // Mended: a capture without sound, or one that failed, says so and leaves the sound as it is.
  const bool saved = recorded && in.frames() > 0 && in.save(work.ToUtf8());
  in.close();
  if (!saved) {
    DeleteFile(work);
    Unit1::MsgBoxStop(G(870), "Morlinta");
    return;
  }
  open_work_file(this, "~camrec.wav");
}

void TForm31::RecordFromSpeech() {
  if (!sound::hooks::speak_to_work_file || !sound::hooks::speak_to_work_file()) return;
  open_work_file(this, "~ttswav.tmp");
}
