// The main window's webcam commands: photo, frame-by-frame video and AVI video with sound.
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "formats/form17.h"
#include "platform/dialogs.h"
#include "platform/image.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "ui/form12.h"
#include "ui/form9.h"
#include "ui/lg.h"
#include "ui/lg_menu.h"
#include "ui/unit9.h"

// True means stop: the message has already been shown, so a caller only has to return.
bool TForm1::webcam_refused() {
  if (Unit17::wascapinited) return false;
  Unit1::MsgBoxStop(ui::gr_text(476), ui::ert_text(3));
  return true;
}

void TForm1::Webcam1Click(TObject*) {
  if (webcam_refused()) return;
  // The window is prepared before ShowModal, which blocks until it closes; any answer but mrOk
  // leaves before N6Click runs.
  Form17->prepare_show(false, false);
  if (Form17->ShowModal() != mrOk) return;
  N6Click(Shape2);
  CheckSelBorders();
}

bool TForm1::ask_recorder_folder() {
  TSaveDialog* d = save_dialog("JPG|*.jpg", "JPGs =>");
  Unit1::ld = true;
  if (!d->Execute()) return false;
  const AnsiString folder = ExtractFilePath(d->FileName);
  PrepareForceEff(ui::gr_text(73), ui::gr_text(149), ui::gr_text(150), 0, 1000000, 10, false);
  const int del = GetForceEff();
  // -1 stands for a cancelled question, so 0, the lowest value offered, still counts as an answer.
  if (del == -1) {
    Unit1::ld = false;
    return false;
  }
  // Both globals are written only after both questions are answered, so a cancel keeps the earlier
  // folder and number.
  Unit17::pa = folder;
  Unit17::del = del;
  return true;
}

void TForm1::show_recorder(bool two_cameras) {
  Form17->Image5->Visible = true;
  Form17->Image6->Visible = false;
  Form17->PanPlusRot->Visible = false;
  Form17->PanMinusRot->Visible = false;
  Form17->prepare_show(true, two_cameras);
  Form17->ShowModal();
}

void TForm1::N28Click(TObject*) {
  // The folder is asked for only when capture is available, and the recorder opens only once pa
  // and del are set.
  if (webcam_refused()) return;
  if (!ask_recorder_folder()) return;
  show_recorder(false);
}
