// src/tools/rondu/scene_run.cpp: the new-scene reset, running the line program with its status
// and progress, and drawing the scene in the OpenGL view.
#include <string>

#include "platform/forms.h"
#include "platform/gl_view.h"
#include "platform/image.h"
#include "platform/rich_edit.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "tools/form41.h"
#include "ui/form12.h"
#include "ui/lg.h"

namespace {
int line_start(TRichEdit* edit, int line) {
  int pos = 0;
  for (int k = 0; k < line && k < edit->Lines->Count; ++k) pos += edit->Lines->Get(k).Length() + 1;
  return pos;
}
}  // namespace

void TForm41::NewScene() { rondu::new_scene(Unit41::scene); }

void TForm41::CopyPoint3D(const rondu::Point3D& source, rondu::Point3D& destination) {
  rondu::copy_point(source, destination);
}

// Scene coordinates are the view's own: -1..1 across, bottom to top and in depth.
void TForm41::RenderScene() { Image2->DrawWireframe(rondu::scene_vertices(Unit41::scene), RGB(255, 255, 0)); }

void TForm41::Image2Resize(TObject*) { RenderScene(); }

void TForm41::Panel16Click(TObject* Sender) {
  try {
    ScriptLaunch(Sender);
  } catch (...) {
  }
}

void TForm41::ScriptLaunch(TObject*) {
  if (!Panel16->Visible) return;
  // Keys, clicks and shortcuts (a new scene, another program) wait for the run's end.
  const TApplication::InputHold hold;
  Label10->Caption = "";
  Label11->Caption = "";
  pb2->Visible = true;
  Application->ProcessMessages();
  progressBar2->Position = 0;
  progressBar2->Max = RichEdit1->Lines->Count;
  Application->ProcessMessages();
  Panel16->Visible = false;
  Label9->Caption = ui::gr_text(833);
  Application->ProcessMessages();

  rondu::RunOutcome outcome;
  try {
    outcome = rondu::run_program(
        Unit41::scene, [this]() -> int { return RichEdit1->Lines->Count; },
        [this](int i) {   // the line may have gone while messages ran
          return i < RichEdit1->Lines->Count ? RichEdit1->Lines->Get(i).str() : std::string();
        },
        [this](int i) {
          if (Unit41::line_starting_for_test) Unit41::line_starting_for_test(i);
          progressBar2->Position = i;
          Label10->Caption = RichEdit1->Lines->Get(i);
          Application->ProcessMessages();
        });
  } catch (...) {
    // Mended: whatever leaves the loop, the end step below still brings the Run panel back.
  }
  if (outcome.failed_line >= 0) {
    if (outcome.looping) Unit1::MsgBoxExcl(ui::gr_text(844), ui::gr_text(845));
    try {
      RichEdit1->SelStart = line_start(RichEdit1, outcome.failed_line);
      RichEdit1->SelLength = 0;
    } catch (...) {
    }
    Unit1::MsgBoxStop(ui::gr_text(830) + IntToStr(outcome.failed_line + 1), ui::gr_text(831));
  }
  try {
    progressBar2->Position = RichEdit1->Lines->Count;
    Label9->Caption = ui::gr_text(832);
    RichEdit1SelectionChange(this);
  } catch (...) {
  }
  Panel16->Visible = true;
  pb2->Visible = false;
  RenderScene();
}
