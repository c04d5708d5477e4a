// TForm1: the Commands menu and its rows, swapping picture and internal clipboard, the canvas
// steppers and size fields under the canvas, and the 3D drawing switch that turns them into the
// parallax and eye controls.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "canvas/display/draw_support.h"
#include "canvas/form1.h"
#include "canvas/controls/list_choice.h"
#include "canvas/controls/long_job.h"
#include "canvas/picture/due_undo.h"
#include "canvas/unit1_globals.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/clipboard.h"
#include "platform/forms.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/std_controls.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

using canvas::ert_text;
using canvas::gr_text;

namespace {

// N48Click passes the chosen row number to run_command, which switches on these values, so their
// order must equal the order of rows in the list; moving one here alone would run the wrong
// command. Counting starts at 0, which makes kSwap 15.
enum CommandRow {
  kTransparency, kRounding, kAdaptation, kMarks, kAreas, kCrop, kExcludeColours, kDecreaseBpp,
  kOptimizePalette, kMergeTones, kToComparator, kLineType, kBeamLength, kCanvasSize, kRasterSize,
  kSwap
};

// A force dialog on value; OK stores the answer, cancel keeps it.
void ask_force(TForm1* f, int title, int line, int min, int max, bool percent, int& value) {
  f->PrepareForceEff(gr_text(title), gr_text(line), AnsiString(), min, max, value, percent);
  const int answer = f->GetForceEff();
  // Any answer below min leaves value alone: for transparency, where min is 0, a result of -1
  // changes nothing.
  if (answer >= min) value = answer;
}

// A small picture for the boxes under the canvas: a list for the Commands box, a two-headed
// arrow across (width) or along (height) for the size fields.
void draw_icon(TImage* img, int kind) {
  TBitmap* b = img->Picture->Bitmap;
  b->SetSize(img->Width, img->Height);
  TCanvas* c = b->Canvas;
  const int w = img->Width, h = img->Height;
  c->Brush->Color = clBtnFace;
  c->FillRect(TRect(0, 0, w, h));
  c->Pen->Color = clBlack;
  c->Pen->Width = 1;
  if (kind == 0) {
    for (int i = 0; i < 4; ++i) {
      // Multiplying before dividing spreads the rounding over the rows: at a height of 28 they
      // land on y = 5, 10, 16 and 21.
      const int y = 3 + i * (h - 6) / 4 + 2;
      c->Rectangle(2, y - 1, 5, y + 2);
      c->MoveTo(7, y);
      c->LineTo(w - 3, y);
    }
  } else if (kind == 1) {
    const int y = h / 2;
    c->MoveTo(1, y);
    c->LineTo(w - 1, y);
    // LineTo leaves out its end point, so the lower stroke runs to y + 4 to reach as far from the
    // shaft as the upper one, which starts at y - 3.
    c->MoveTo(4, y - 3);
    c->LineTo(1, y);
    c->LineTo(4, y + 4);
    c->MoveTo(w - 5, y - 3);
    c->LineTo(w - 2, y);
    c->LineTo(w - 5, y + 4);
  } else {
    const int x = w / 2;
    c->MoveTo(x, 1);
    c->LineTo(x, h - 1);
    c->MoveTo(x - 3, 4);
    c->LineTo(x, 1);
    c->LineTo(x + 4, 4);
    c->MoveTo(x - 3, h - 5);
    c->LineTo(x, h - 2);
    c->LineTo(x + 4, h - 5);
  }
}

// The form is both owner and parent: it shows the panel and frees it, so callers need not delete
// the pointer.
TPanel* make_stepper(TForm1* f, int left, int top, const char* caption) {
  auto* p = new TPanel(f);
  p->Parent = f;
  p->SetBounds(left, top, 24, 18);
  p->Caption = caption;
  p->Cursor = crHandPoint;
  return p;
}

TImage* make_picture(TForm1* f, int left, int top, int size, const char* hint) {
  auto* img = new TImage(f);
  img->Parent = f;
  img->SetBounds(left, top, size, size);
  img->Cursor = crHandPoint;
  img->Hint = hint;
  img->ShowHint = hint[0] != 0;
  return img;
}

}  // namespace

// Places the controls by the position of Label42, Label43 and PanelM, which must therefore exist
// and be laid out before this runs. Each stepper is 24 pixels wide and its partner starts 28
// further on, leaving a gap of 4.
void TForm1::create_command_controls() {
  using platform::method;
  const int col = Label42->Left, col2 = Label43->Left, top = Label42->Top;
  Image22 = make_picture(this, col + 36, top - 2, 16, "");
  Image24 = make_picture(this, col2 + 36, top - 2, 16, "");
  Panel44 = make_stepper(this, col, top + 18, "-");
  Panel46 = make_stepper(this, col + 28, top + 18, "+");
  Panel47 = make_stepper(this, col2, top + 18, "-");
  Panel48 = make_stepper(this, col2 + 28, top + 18, "+");
  // This colour is state as well as looks: during 3D drawing swap_picture_and_clipboard flips it
  // between flagoff and bluon.
  Panel48->Color = Lg::flagoff;
  Image21 = make_picture(this, col2, PanelM->Top, 28, "Ctrl+Right");
  draw_icon(Image21, 0);
  draw_icon(Image22, 1);
  draw_icon(Image24, 2);

  Image21->OnClick = method(this, &TForm1::Image21Click);
  Image21->OnMouseMove = method(this, &TForm1::Image21MouseMove);
  Image22->OnClick = method(this, &TForm1::Image22Click);
  Image24->OnClick = method(this, &TForm1::Image24Click);
  Label42->OnClick = method(this, &TForm1::Label42Click);
  Label43->OnClick = method(this, &TForm1::Label43Click);
  Panel44->OnClick = method(this, &TForm1::Panel44Click);
  Panel46->OnClick = method(this, &TForm1::Panel46Click);
  Panel47->OnClick = method(this, &TForm1::Panel47Click);
  Panel48->OnClick = method(this, &TForm1::Panel48Click);
  Panel44->OnMouseDown = method(this, &TForm1::Panel44MouseDown);
  Panel46->OnMouseDown = method(this, &TForm1::Panel46MouseDown);
  Panel47->OnMouseDown = method(this, &TForm1::Panel47MouseDown);
  Panel48->OnMouseDown = method(this, &TForm1::Panel48MouseDown);
}

// ---- the Commands menu

void TForm1::N48Click(TObject*) {
  const int row = canvas::choose_from_list(4, Unit1::lastcomsi, Unit1::lastcomsp);
  if (row >= 0) run_command(row);
}

void TForm1::Image21Click(TObject* Sender) { N48Click(Sender); }

void TForm1::Image21MouseMove(TObject*, TShiftState, int, int) { Label22->Caption = gr_text(203); }

void TForm1::run_command(int row) {
  switch (row) {
    case kTransparency: ask_force(this, 363, 364, 0, 100, true, Unit1::transopt); break;
    case kRounding: ask_force(this, 252, 253, 0, 1000, false, Unit1::roundval); break;
    case kAdaptation:
      if (Unit1::OldMode) CallAdaptInterp();
      else Unit1::MsgBoxStop(gr_text(219), gr_text(218));
      break;
    case kMarks: marks_menu(); break;
    case kAreas: areas_menu(); break;
    case kCrop: {
      // Tested before WriteUndo, so a refused crop writes no undo step.
      if (clipboard_refused_in_3d()) break;
      const canvas::LongJob job(gr_text(672));
      WriteUndo();
      CreateCrop();
      RepaintImg();
      break;
    }
    case kExcludeColours:
    case kDecreaseBpp: {
      const canvas::DueUndo undo;
      // Both rows share this path; the last argument is false for excluding colours and true for
      // decreasing the depth.
      DecreaseCLR(1, true, row == kDecreaseBpp);
      if (Unit1::OldMode) RecreateandPaintBM();
      RepaintImg();
      break;
    }
    case kOptimizePalette:
      if (!Unit1::OldMode) {
        Unit1::MsgBoxExcl(gr_text(219), gr_text(218));
        break;
      }
      WriteUndo();
      OptimizePalette();
      break;
    case kMergeTones: {
      if (!IsUniPal()) {
        Unit1::MsgBoxStop(ert_text(0), ert_text(3));
        break;
      }
      PrepareForceEff(gr_text(73), gr_text(468), gr_text(469), 2, 255, 2, false);
      const int n = GetForceEff();
      // An answer under the minimum of 2 leaves before WriteUndo, so neither the picture nor the
      // undo history is touched.
      if (n < 2) break;
      const canvas::LongJob job(gr_text(470));
      WriteUndo();
      CutTones(n);
      RepaintImg();
      break;
    }
    case kToComparator: GetToComp(true); break;
    case kLineType: CallLineType(); break;
    case kBeamLength: SetBeamLen(0, false); break;
    case kCanvasSize:
    case kRasterSize: {
      const canvas::LongJob job(gr_text(row == kRasterSize ? 255 : 254));
      // Declared after job and so destroyed before it: the undo object finishes while the long job
      // is still open.
      const canvas::DueUndo undo;
      resize_both_eyes(row == kRasterSize);
      RepaintImg();
      break;
    }
    case kSwap: swap_picture_and_clipboard(true); break;
    default: break;
  }
}

// ---- canvas and raster size with the dialog

void TForm1::resize_both_eyes(bool raster) {
  if (!N74->Checked) {
    if (raster) CreateResizeRaster();
    else CreateResizeCanvas();
    return;
  }
  // 3D drawing: the second eye waits in the internal clipboard and takes the same size.
  const TColor eye = Panel48->Color;
  if (raster) CreateResizeRaster();
  else CreateResizeCanvas();
  // Checked after the first resize, on the bitmaps as they are now. These are the same conditions
  // swap_picture_and_clipboard demands; without them it would stop with a message.
  const bool second = Unit1::wascb && Unit1::cbm && (!Unit1::OldMode || (Unit1::cbm256 && Unit1::bm256));
  if (!Unit1::wasn2canc && second) {
    // Taken before the swap, while bm is still the resized first eye; afterwards bm is the second
    // eye in its old size.
    Unit1::nfwi = Unit1::bm->Width, Unit1::nfhi = Unit1::bm->Height;
    // The resize works on the current picture, so the second eye is swapped in, resized and
    // swapped back out by the second call.
    swap_picture_and_clipboard(false);
    if (raster) CreateResizeRasterInt();
    else CreateResizeCanvasInt();
    swap_picture_and_clipboard(false);
  }
  // The new picture switched 3D drawing off: back on, the resized clipboard kept as the second eye.
  if (!N74->Checked) N74Click(this);
  // N74Click sets this colour to flagoff when it switches on, so the mark of the eye shown is put
  // back last.
  Panel48->Color = eye;
}

// ---- 3D drawing: the second eye waits in the internal clipboard, the size fields show the parallax

bool TForm1::stereo_frames_match() {
  const TBitmap *pic = Unit1::bm, *buf = Unit1::cbm;
  if (!Unit1::wascb || !buf || !pic || buf->Width != pic->Width || buf->Height != pic->Height) return false;
  return !Unit1::OldMode || (Unit1::bm256 && Unit1::cbm256);
}

void TForm1::N83Click(TObject*) {
  ZeroBMpointers();
  Lg::fo(Unit1::cbm);
  Unit1::cbm = Lg::TBC();
  // In a long job (a Z-map's start) the copies show its progress.
  canvas::assign_in_bands(Unit1::cbm, Unit1::bm);
  if (Unit1::OldMode && Unit1::bm256) {
    Lg::fo(Unit1::cbm256);
    Unit1::cbm256 = Lg::TBC();
    canvas::assign_in_bands(Unit1::cbm256, Unit1::bm256);
  }
  // Set only after the copies are made, because the swap and the frame test read it as the sign
  // that cbm holds a picture.
  Unit1::wascb = true;
  RepaintImg();
}

// Toggles 3D drawing and gives the steppers their other meaning: Label42 shows z3d instead of the
// width, Panel47 resets it to 0 and Panel48 swaps the eyes, as step_canvas carries out.
void TForm1::N74Click(TObject*) {
  // Switching on needs the second eye's frame: the picture itself when there is none that fits.
  if (!N74->Checked && !stereo_frames_match()) N83Click(this);
  N74->Checked = !N74->Checked;
  if (N74->Checked) {
    Label42->Caption = IntToStr(Unit1::z3d);
    Panel47->Visible = true;
    Panel47->Caption = "0";
    Panel47->Color = Lg::flagon;
    Panel48->Visible = true;
    Panel48->Caption = "<>";
    Panel48->Color = Lg::flagoff;
    Label43->Visible = false;
    Image24->Visible = false;
    Label55->Visible = true;
    Label56->Visible = true;
    Image26->Visible = true;
    Image22->Visible = false;
  } else {
    // step_canvas reads the size back from these captions. Were a z3d of 5 left in Label42, the
    // next "+" would ask for a canvas 6 pixels wide.
    Label42->Caption = IntToStr(Unit1::bm ? int(Unit1::bm->Width) : 0);
    Label43->Caption = IntToStr(Unit1::bm ? int(Unit1::bm->Height) : 0);
    Label42->Visible = true;
    Label43->Visible = true;
    Panel47->Caption = "-";
    Panel47->Color = Lg::flagmin;
    Panel48->Caption = "+";
    Panel48->Color = Lg::flagoff;
    // The casts give the list one element type; a mix of image and label pointers would not
    // compile.
    for (TControl* c : {(TControl*)Image24, (TControl*)Label55, (TControl*)Label56, (TControl*)Image22}) c->Visible = true;
    Image26->Visible = false;
  }
}

// ---- picture <-> internal clipboard

void TForm1::swap_picture_and_clipboard(bool whole_selection) {
  if (!Unit1::wascb || !Unit1::cbm || (Unit1::OldMode && (!Unit1::cbm256 || !Unit1::bm256))) {
    Unit1::MsgBoxStop(gr_text(310), gr_text(311));
    return;
  }
  // Only the pointers change places; no pixels are copied. The system clipboard then receives the
  // picture that has just become current.
  std::swap(Unit1::bm, Unit1::cbm);
  Clipboard()->Assign(Unit1::bm);
  // Flips once per swap, so a pair of swaps restores the colour.
  if (N74->Checked) Panel48->Color = Panel48->Color == Lg::flagoff ? Lg::bluon : Lg::flagoff;
  if (Unit1::OldMode) std::swap(Unit1::bm256, Unit1::cbm256);
  ZeroBMpointers();
  Unit1::oldtbi = nullptr;
  // The two pictures may differ in size: the selection follows the picture now shown.
  if (whole_selection) ResetSelBorders();
  else CheckSelBorders();
  RepaintImgZoom();
}

// ---- the canvas steppers

void TForm1::step_canvas(TPanel* panel, TObject* Sender, int dw, int dh) {
  // One press raises both OnMouseDown and OnClick. The mouse-down handlers pass a menu item as
  // Sender and step; the click passes the panel itself and is dropped here, so a press counts
  // once.
  if (Sender == panel || !panel->Enabled) return;
  if (N74->Checked && panel == Panel48) {
    swap_picture_and_clipboard(false);
    return;
  }
  // ProcessMessages may deliver further presses of this panel; while it is disabled they return at
  // the test above instead of nesting.
  panel->Enabled = false;
  Application->ProcessMessages();
  if (N74->Checked) {
    // Only Panel44 and Panel46 reach the second branch, with dw -1 and 1; Panel48 has already
    // returned with the swap.
    if (panel == Panel47) Unit1::z3d = 0;
    else Unit1::z3d += dw;
    Label42->Caption = IntToStr(Unit1::z3d);
  } else {
    const int w = Unit1::bm ? int(Unit1::bm->Width) : 1, h = Unit1::bm ? int(Unit1::bm->Height) : 1;
    // The sum is made in 64 bits so that a caption at the int limit cannot overflow, then clamped:
    // a width of 1 with "-" gives 0 and becomes 1. The bitmap's own size is handed over as the
    // fallback for the caption.
    const std::int64_t nw = std::int64_t{canvas::caption_int(Label42, w)} + dw;
    const std::int64_t nh = std::int64_t{canvas::caption_int(Label43, h)} + dh;
    Unit1::nfwi = int(std::clamp<std::int64_t>(nw, 1, INT32_MAX));
    Unit1::nfhi = int(std::clamp<std::int64_t>(nh, 1, INT32_MAX));
    const canvas::LongJob job(gr_text(254));
    CreateResizeCanvasInt();
  }
  panel->Enabled = true;
}

void TForm1::Panel44Click(TObject* Sender) { step_canvas(Panel44, Sender, -1, 0); }
void TForm1::Panel46Click(TObject* Sender) { step_canvas(Panel46, Sender, 1, 0); }
void TForm1::Panel47Click(TObject* Sender) { step_canvas(Panel47, Sender, 0, -1); }
void TForm1::Panel48Click(TObject* Sender) { step_canvas(Panel48, Sender, 0, 1); }
void TForm1::Panel44MouseDown(TObject*, TMouseButton, TShiftState, int, int) { Panel44Click(wmin1); }
void TForm1::Panel46MouseDown(TObject*, TMouseButton, TShiftState, int, int) { Panel46Click(wplu1); }
void TForm1::Panel47MouseDown(TObject*, TMouseButton, TShiftState, int, int) { Panel47Click(hmin1); }
void TForm1::Panel48MouseDown(TObject*, TMouseButton, TShiftState, int, int) { Panel48Click(hplu1); }
// The menu items share the steppers' path: their Sender is not the panel, so step_canvas acts. In
// 3D drawing hmin1 therefore resets z3d and hplu1 swaps the eyes.
void TForm1::wmin1Click(TObject* Sender) { Panel44Click(Sender); }
void TForm1::wplu1Click(TObject* Sender) { Panel46Click(Sender); }
void TForm1::hmin1Click(TObject* Sender) { Panel47Click(Sender); }
void TForm1::hplu1Click(TObject* Sender) { Panel48Click(Sender); }

// ---- the size fields and their pictures

void TForm1::Label42Click(TObject*) {
  // Comes first so that a refusal in 3D drawing, when Label42 shows the parallax and not a width,
  // opens neither a job nor an undo step.
  if (clipboard_refused_in_3d()) return;
  const canvas::LongJob job(gr_text(254));
  const canvas::DueUndo undo;
  CreateResizeCanvas();
  RepaintImg();
}
void TForm1::Label43Click(TObject* Sender) { Label42Click(Sender); }
void TForm1::Image22Click(TObject* Sender) { Label42Click(Sender); }
void TForm1::Image24Click(TObject* Sender) { Label42Click(Sender); }
