// TForm1: the Help menu's About box and update check.
#include "app/form4.h"
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/rich_edit.h"
#include "platform/std_controls.h"
#include "ui/form18.h"
#include "ui/lg.h"

namespace {
// The header of the About box: a soft vertical blend under a thin frame.
void paint_header(TImage* header) {
  // The size is read once, and both the blend and the frame use it.
  TCanvas* c = header->Canvas;
  const int w = header->Width, h = header->Height;
  for (int y = 0; y < h; ++y) {
    // k runs from 0 on the top row to 40 on the last, so the colour goes from white to RGB(215,
    // 235, 255). The guard avoids a division by zero when the header is one pixel high.
    const int k = y * 40 / (h > 1 ? h - 1 : 1);
    c->Pen->Color = RGB(255 - k, 255 - k / 2, 255);
    c->MoveTo(0, y);
    c->LineTo(w, y);
  }
  // With a clear brush the rectangle is only an outline and leaves the blend visible.
  c->Brush->Style = bsClear;
  c->Pen->Color = RGB(203, 235, 197);
  c->Rectangle(0, 0, w, h);
  c->Brush->Style = bsSolid;
}
}  // namespace

void TForm1::Morlinta1Click(TObject*) {
  TForm18* f = Form18;
  f->Caption = ui::gr_text(165);
  const AnsiString version = Unit1::versa + Form4->GetBeta();
  for (TLabel* l : {f->Label13, f->Label16, f->Label17, f->Label18, f->Label19}) l->Caption = version;
  paint_header(f->Image7);
  f->Label7->Caption = ui::gr_text(166);
  f->Panel1->Caption = ui::gr_text(170);
  f->Panel3->Caption = ui::gr_text(175);
  f->Panel4->Caption = ui::gr_text(251);
  AnsiString forum;
  Lg2::GR(97, forum);
  f->Panel8->Caption = forum;
  // The two texts are alternatives: language 0 shows RichEdit1, each other language RichEdit2.
  f->RichEdit2->Visible = Lg::CurLang != 0;
  f->RichEdit1->Visible = Lg::CurLang == 0;
  f->ShowModal();
}

// Takes the same path as a click on the About box's Panel3, with the form as sender.
void TForm1::N39Click(TObject*) { Form18->Panel3Click(Form18); }
