// The note input, source path and speech windows opened for the sound editor.
#include "soundsrc/editor_requests.h"

#include <memory>

#include "platform/com_controls.h"
#include "platform/std_controls.h"
#include "platform/timer.h"
#include "soundsrc/form39.h"
#include "soundsrc/form40.h"
#include "soundsrc/form43.h"
#include "soundsrc/mspeech.h"
#include "ui/form12.h"
#include "ui/lg.h"

namespace soundsrc {

// Opens the sound-source windows modally for the sound editor, passing values through their units'
// globals. A path chosen in Form40 is read back point by point from the same window.
void show_note_input() {
  Unit39::otimer = 0;
  Form39->Timer2->Enabled = true;
  Form39->ShowModal();
}

void note_input_progress(int position, int max) {
  if (!Form39.made() || !Form39->ProgressBar1->Visible) return;   // no window: no progress to show
  Form39->ProgressBar1->Max = max;
  Form39->ProgressBar1->Position = position;
}

bool choose_source_path(int length, int rate) {
  Unit40::sellen = length;
  Unit40::discrfreq = rate;
  return Unit40::Form40->ShowModal() == mrOk;
}

// GetPoint leaves its result in rx and ry, so they are read right after the call.
void source_path_point(std::int64_t k, double& x, double& y) {
  Unit40::Form40->GetPoint(int(k));
  x = Unit40::rx;
  y = Unit40::ry;
}

bool speak_to_work_file() {
  const auto speech = std::make_unique<TMSpeech>(nullptr, Unit43::voicefolder);
  Unit43::Speech = speech.get();
  // Declared after speech, so it is destroyed first: the global pointer is null before the object
  // goes, on each way out.
  struct Clear {
    ~Clear() { Unit43::Speech = nullptr; }
  } clear;
  if (speech->Engines().Count == 0) {
    Unit1::MsgBoxStop(ui::gr_text(1069), ui::gr_text(828));
    return false;
  }
  return Form43->ShowModal() == mrOk;
}

}  // namespace soundsrc
