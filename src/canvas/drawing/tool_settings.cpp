// src/canvas/drawing/tool_settings.cpp: the controls that choose the drawing tool and set what the tools
// read: the tool button and picker, the line weight, the line type, the beam length, and the
// eyedropper and undo commands beside them.
#include <algorithm>
#include <cmath>
#include "canvas/display/draw_support.h"
#include "canvas/form1.h"
#include "canvas/controls/list_choice.h"
#include "canvas/unit1_globals.h"
#include "platform/bitmap.h"
#include "platform/com_controls.h"
#include "platform/edits.h"
#include "platform/forms.h"
#include "platform/image.h"
#include "platform/image_list.h"
#include "platform/keyboard.h"
#include "platform/menus.h"
#include "canvas/display/transparent_draw.h"
#include "platform/std_controls.h"
#include "ui/form13.h"
#include "ui/form5.h"
#include "ui/picker_icons.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {
using canvas::gr_text;
constexpr int kBrush = 1;
constexpr int kInvertor = 2;
// Lies one past the picker's last tool, so Image2Click also uses it as the upper bound of a valid
// choice.
constexpr int kSelection = 15;
constexpr int kBeamLimit = 100000;

TPanel* weight_button(TForm1* owner, int left, const AnsiString& caption, const AnsiString& hint) {
  auto* p = new TPanel(owner);
  p->Parent = owner;
  p->SetBounds(left, 420, 20, 20);
  p->Caption = caption;
  p->Hint = hint;
  p->ShowHint = true;
  p->Cursor = crHandPoint;
  return p;
}
}  // namespace

// Label5, Image7 and Image8 must exist before this runs: they are given handlers and hints here,
// not created.
void TForm1::create_tool_controls() {
  Image2 = new TImage(this);
  Image2->Parent = this;
  Image2->SetBounds(866, 300, 40, 40);
  Image2->Cursor = crHandPoint;
  Image2->OnClick = platform::method(this, &TForm1::Image2Click);
  Label2 = new TLabel(this);
  Label2->Parent = this;
  Label2->SetBounds(866, 342, 64, 16);
  PanPlus = weight_button(this, 910, "+", "Ctrl+Shift+Up");
  PanPlus->OnMouseDown = platform::method(this, &TForm1::PanPlusMouseDown);
  PanMinus = weight_button(this, 866, "\x96", "Ctrl+Shift+Down");   // the en dash of code page 1251
  PanMinus->OnMouseDown = platform::method(this, &TForm1::PanMinusMouseDown);
  Label5->OnMouseDown = platform::method(this, &TForm1::Label5MouseDown);
  Image7->Hint = "Ctrl+Up";
  Image7->OnClick = platform::method(this, &TForm1::Image7Click);
  Image8->Hint = "Ctrl+Down";
  Image8->OnClick = platform::method(this, &TForm1::Image8Click);
}

// ---- line weight

void TForm1::set_line_weight(long long w) {
  // The clamp works on the wide type before the cast to int, so a weight of 1001 or 0 from the
  // buttons ends at 1000 or 1.
  Label5->Caption = IntToStr(static_cast<int>(std::clamp<long long>(w, 1, 1000)));
  // The previous position moves to the cursor so that no segment in the new weight is joined to
  // the old point.
  Unit1::ocx = Unit1::cx;
  Unit1::ocy = Unit1::cy;
  Unit1::repfull = true;
  RepaintImg();
}

void TForm1::PanPlusMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  // Widened before the addition, so that even the largest int in the caption cannot overflow.
  set_line_weight(static_cast<long long>(canvas::caption_int(Label5, 1)) + 1);
}

void TForm1::PanMinusMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  set_line_weight(static_cast<long long>(canvas::caption_int(Label5, 1)) - 1);
}

void TForm1::Label5MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  const int start = std::clamp(canvas::caption_int(Label5, 1), 1, 1000);
  // A cancelled dialog leaves the weight as it was. After OK the value is read from the dialog's
  // own field and clamped by set_line_weight.
  if (!InputNumber(start, gr_text(25), gr_text(1073), gr_text(1074), gr_text(1075))) return;
  set_line_weight(Unit13::Form13->SpinEdit1->Value);
}

// ---- line type

bool TForm1::CallLineType() {
  // The key that opened the menu must not answer it.
  platform::wait_keys_released({VK_ESCAPE, VK_RETURN});
  int si = 0;
  int sp = std::clamp(Unit1::pstyl, 0, 4);
  const int chosen = canvas::choose_from_list(7, si, sp);
  // A cancel or a row outside the five pen styles leaves pstyl untouched, and the caller learns
  // from false that nothing was chosen.
  if (chosen < 0 || chosen > 4) return false;
  Unit1::pstyl = chosen;
  return true;
}

// ---- beam length

void TForm1::SetBeamLen(int valu, bool setvalu) {
  if (!setvalu) {
    // valu is ignored when setvalu is false: the dialog starts from the current length and
    // supplies the new one.
    PrepareForceEff(gr_text(514), gr_text(515), gr_text(516), -kBeamLimit, kBeamLimit, Unit1::beamlen, false);
    const int answer = GetForceEff();
    // A cancel comes back as the minimum minus one, here -100001, which no valid answer can equal.
    if (answer < -kBeamLimit) return;   // cancelled
    valu = answer;
  }
  // The sign carries meaning in DrawShape: positive draws the beam, negative marks its end pixel,
  // 0 draws a ray. The clamp also stops the one-step commands at the limits.
  Unit1::beamlen = std::clamp(valu, -kBeamLimit, kBeamLimit);
  const AnsiString shown = gr_text(514) + IntToStr(Unit1::beamlen) + gr_text(1077);
  StatusBar1->Panels->Items[5]->Text = shown;
  StatusBar1->panels_changed();
  Application->Title = shown;
  RepaintImg();
}

void TForm1::N108Click(TObject*) { SetBeamLen(0, false); }
// Stepping passes through 0, so going up from -1 turns the end mark into a ray and then into a
// beam of one pixel.
void TForm1::N109Click(TObject*) { SetBeamLen(Unit1::beamlen + 1, true); }
void TForm1::N110Click(TObject*) { SetBeamLen(Unit1::beamlen - 1, true); }

// ---- tool choice

void TForm1::Image2Click(TObject* Sender) {
  Unit5::curmod = 0;
  // When N154 is the sender the tool number must already be in the picker's field, and the picker
  // is not shown.
  const bool from_random = Sender != nullptr && Sender == N154;
  if (!from_random) {
    Form5->SpinEdit1->Value = Unit1::lasttool;
    if (Form5->ShowModal() != 1) {
      // A cancel keeps the current tool but remembers the row, so the picker opens there next
      // time.
      Unit1::lasttool = Form5->SpinEdit1->Value;
      return;
    }
  }
  const int chosen = Form5->SpinEdit1->Value;
  // A shape still being drawn, such as a polyline waiting for its next point, is dropped before
  // the tool changes; otherwise its step would carry over to the new tool.
  if (Unit1::step != 0) {
    Unit1::step = 0;
    RepaintImg();
  }
  // The picker offers 0..14; anything else would leave the tools without a tool.
  if (chosen >= 0 && chosen < kSelection) Unit1::Instr = chosen;
  TStatusPanel* hint = StatusBar1->Panels->Items[4];
  hint->Text = "";
  AnsiString s;
  // Tools outside these groups leave s empty, so the previous tool's hint does not linger in the
  // panel.
  if (Unit1::Instr >= 6 && Unit1::Instr <= 9) Lg::PT(0, s);
  else if (Unit1::Instr == kBrush || Unit1::Instr == kInvertor) Lg::PT(1, s);
  else if (Unit1::Instr == 10 || Unit1::Instr == 11) Lg::PT(2, s);
  hint->Text = s;
  StatusBar1->panels_changed();
  // The brush and the invertor start lifted. The flag must be cleared before DrawBrushCross reads
  // it, and the previous position moves to the cursor so that the first stroke does not start from
  // an old point.
  if (Unit1::Instr == kBrush || Unit1::Instr == kInvertor) {
    (Unit1::Instr == kBrush ? Unit1::kist : Unit1::kist2) = false;
    Unit1::ocx = Unit1::cx;
    Unit1::ocy = Unit1::cy;
  }
  // The face comes first, because it replaces the whole bitmap and would wipe out the cross.
  DrawIconTextToTool();
  DrawBrushCross();
  Unit1::lasttool = chosen;
}

void TForm1::N13Click(TObject*) { Image2Click(N13); }

void TForm1::DrawIconTextToTool() {
  try {
    AnsiString name;
    // The selection tool takes its name and icon from lists of its own; the other tools use their
    // number as the row.
    if (Unit1::Instr == kSelection) Lg::SL(0, name);
    else Lg::TL(Unit1::Instr, name);
    Label2->Caption = name;
    TBitmap* face = Lg::TBC();
    face->SetSize(Image2->Width, Image2->Height);
    DrawBut(face);
    // The tool picker's icon, drawn as its list gives it: the picker window need not be made.
    const int icon = Unit1::Instr == kSelection ? 0 : Unit1::Instr;
    // A tool number without an icon still gets a plain button face.
    if (icon >= 0 && icon < ui::kPickerItems) {
      TBitmap* glyph = Lg::TBC();
      ui::picker_icon(glyph, Unit1::Instr == kSelection ? 2 : 0, icon, Lg::formback);
      Unit11::DrawTransparentBmp(face->Canvas, (face->Width - glyph->Width) / 2,
                                 (face->Height - glyph->Height) / 2, glyph, clFuchsia);
      Lg::fo(glyph);
    }
    Image2->Picture->Bitmap->Assign(face);
    Lg::fo(face);
    // The areas round the other icons are repainted as well; those not yet created are skipped.
    for (TImage* back : {Image28, Image29, Image30})
      if (back) DrawButback(back);
  } catch (...) {
    // A button that could not be redrawn keeps its old face; the tool is chosen all the same.
  }
}

void TForm1::DrawBrushCross() {
  // The cross marks a lifted brush or invertor; for other tools, or when the tool is down, the
  // face stays as it is.
  const bool lifted = (Unit1::Instr == kBrush && !Unit1::kist) || (Unit1::Instr == kInvertor && !Unit1::kist2);
  if (!lifted) return;
  TBitmap* b = Image2->Picture->Bitmap;
  if (b->Width < 1 || b->Height < 1) b->SetSize(Image2->Width, Image2->Height);
  TCanvas* c = b->Canvas;
  // Centres a 32-pixel cross on the button: a width of 40 gives l = 4.
  const int l = (Image2->Width - 32) / 2, t = (Image2->Height - 32) / 2;
  // The wide maroon pass goes first so that the thin red one lies on top and keeps a dark edge.
  for (auto [colour, width] : {std::pair{clMaroon, 3}, std::pair{clRed, 1}}) {
    c->Pen->Color = colour;
    c->Pen->Width = width;
    c->MoveTo(l, t);
    c->LineTo(l + 32, t + 32);
    c->MoveTo(l + 31, t);
    // LineTo leaves out its end point, so the target is one pixel beyond: with l = 4 the line runs
    // from 35 down to 4, the same columns as the first diagonal.
    c->LineTo(l - 1, t + 32);
  }
  c->Pen->Width = 1;
  Image2->Invalidate();
}

// ---- eyedropper and undo

void TForm1::N20Click(TObject*) {
  // floor rather than a plain cast: a cursor at -0.5 gives -1 and is refused below, where
  // truncation would pick pixel 0.
  const int x = static_cast<int>(std::floor(Unit1::cx)), y = static_cast<int>(std::floor(Unit1::cy));
  if (!IsInBitmap(Unit1::bm, x, y)) return;
  const int value = GetPica(x, y);
  // Picking the colour that is already the foreground swaps foreground and background instead, so
  // a second pick on the same pixel still has an effect.
  if (value == Unit1::FC) {
    StatusBar1->Panels->Items[4]->Text = gr_text(48);
    StatusBar1->panels_changed();
    PanColExchangeClick(nullptr);
  } else {
    Unit1::FC = value;
  }
  refresh_colour_views();
  RepaintImg();
}

void TForm1::Image8Click(TObject*) { N20Click(nullptr); }

void TForm1::N19Click(TObject*) { DoUndo(); }
void TForm1::Image7Click(TObject*) { N19Click(nullptr); }
