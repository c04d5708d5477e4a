// TForm31::RecordAVIFromWebcam: AVI video with sound from the webcam, Motion JPEG and PCM written
// on worker threads while the program waits in the preview window or the message box.
#include <cmath>
#include <memory>
#include <stdexcept>

#include "canvas/form1.h"
#include "canvas/controls/list_choice.h"
#include "formats/codecs/image.h"
#include "formats/form17.h"
#include "formats/form42.h"
#include "formats/video/av_capture.h"
#include "platform/devices/audio_in.h"
#include "platform/bitmap.h"
#include "platform/devices/capture_window.h"
#include "platform/dialogs.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "platform/timer.h"
#include "sound/form31.h"
#include "ui/form12.h"
#include "ui/lg.h"

namespace {

constexpr std::uint32_t kVisibleChild = 0x50000000;

// Whatever happens, the capture window is disconnected and destroyed, each step on its own.
void drop_capture_window() {
  try {
    if (Unit31::hWndC) Unit31::hWndC->disconnect();
  } catch (...) {
  }
  try {
    TForm17::DestroyCaptureWindow(Unit31::hWndC);
  } catch (...) {
    Unit31::hWndC = nullptr;
  }
}

}  // namespace

void TForm31::RecordAVIFromWebcam(bool prevmode) {
  SaveDialog1->Filter = "AVI|*.avi";
  SaveDialog1->Title = "AVI =>";
  if (!SaveDialog1->Execute()) return;
  AnsiString name = SaveDialog1->FileName;
  if (formats::upper_extension(name.str()) != ".AVI") name = name + ".avi";

  Form1->PrepareForceEff(ui::gr_text(73), ui::gr_text(1066), ui::gr_text(156), 1, 30, 24, false);
  const int fps = Form1->GetForceEff();
  if (fps <= 0) return;

  try {
    if (prevmode)
      Unit31::hWndC = Form17->capCreateCaptureWindow("cap1", kVisibleChild, 0, 0, Form42->Panel6->Width,
                                                     Form42->Panel6->Height, Form42->Panel6, 1);
    else
      Unit31::hWndC = Form17->capCreateCaptureWindow("cap1", 0, 0, 0, 0, 0, nullptr, 0);
    if (!Unit31::hWndC) {
      Unit1::MsgBoxStop(ui::gr_text(172), "Morlinta");
      return;
    }
    // Our device and size dialog stands where the driver's source and format dialogs were.
    Form17->camera_settings(1);
    if (!Unit31::hWndC->connect(Unit17::device1, Unit17::size1)) {
      drop_capture_window();
      Unit1::MsgBoxStop(ui::gr_text(172), "Morlinta");
      return;
    }
    const std::unique_ptr<platform::AudioIn> audio = platform::make_audio_in();
    formats::AvCapture capture(Unit31::hWndC->camera(), *audio);
    formats::AvCaptureSettings settings;
    settings.path = name.ToUtf8();
    settings.usec_per_frame = std::uint32_t(std::floor(1000000.0 / fps));
    if (!capture.start(settings)) throw std::runtime_error(capture.error());

    if (prevmode) {
      // The preview shows the recorder's latest frame every Floor(1000 / fps) ms.
      TTimer preview(nullptr);
      preview.Interval = int(std::floor(1000.0 / fps));
      preview.OnTimer = [&capture](TObject*) {
        TBitmap frame;
        if (Unit31::hWndC && capture.latest_frame(frame)) Unit31::hWndC->show_frame(frame);
      };
      preview.Enabled = true;
      Unit42::lk = 0;
      Form42->ShowModal();
      preview.Enabled = false;
    } else {
      Unit1::MsgBox(ui::gr_text(1067), ui::gr_text(1066));
    }
    const bool written = capture.stop();
    drop_capture_window();
    if (!written) throw std::runtime_error(capture.error());
    Unit1::MsgBox(ui::gr_text(814) + name, ui::gr_text(815));
  } catch (...) {
    drop_capture_window();
    Unit1::MsgBoxStop(ui::gr_text(870), "Morlinta");
  }
}

// The main window's webcam menu: AVI with sound, with or without the preview.
void TForm1::AVI4Click(TObject*) {
  int si = 0, sp = 0;   // opens on its first row: nothing remembers the row chosen last
  const int row = canvas::choose_from_list(73, si, sp);
  if (row == 0) Form31->RecordAVIFromWebcam(false);
  else if (row == 1) Form31->RecordAVIFromWebcam(true);
}
