// TForm27: the anaglyph glasses test: its controls, the three steps and the answers.
#include "imaging/form27.h"

#include <cstring>

#include "core/image.h"
#include "imaging/stereo_kernel.h"
#include "platform/bitmap.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace Unit27 {
platform::LateForm<TForm27> Form27;
// These three live outside the form, so closing the window leaves the step and both answers as
// they were. PressedNum moves the step only forward, from 1 to 3.
int curstep = 1;
int redvalue = 9;
int bluevalue = 9;
}  // namespace Unit27

namespace {
// Side of the square buttons. The answers start 68 apart, which leaves a gap of 3 between them.
constexpr int kButton = 65;

TLabel* text_line(TForm27* f, int top, int height) {
  auto* l = new TLabel(f);
  const platform::HeldUpdates once(l);   // laid out once, in its final font
  l->Parent = f;
  l->Left = 8;
  l->Top = top;
  l->Font->Name = "Tahoma";
  // A negative height asks for the size of the characters themselves, without the internal leading
  // a positive one would include.
  l->Font->Height = -height;
  l->Font->Style = TFontStyles() << fsBold;
  l->Font->Color = clWhite;
  l->Color = clBlack;
  return l;
}

TPanel* button(TForm27* f, const char* caption, int left, int top, TAnchors anchors) {
  auto* p = new TPanel(f);
  p->Parent = f;
  p->SetBounds(left, top, kButton, kButton);
  p->Caption = caption;
  p->Color = clBlack;
  p->Font->Name = "Tahoma";
  p->Font->Height = -21;
  p->Font->Style = TFontStyles() << fsBold;
  p->Font->Color = clWhite;
  p->BevelInner = bvRaised;
  p->BevelOuter = bvLowered;
  p->Anchors = anchors;
  p->Cursor = crHandPoint;
  return p;
}

// Colour integers into a new bitmap shown by img (the image keeps a copy).
void show(TImage* img, const core::Image32& p) {
  // A temporary bitmap: it is handed back through Lg::fo once the image has its copy.
  TBitmap* b = Lg::TBC();
  b->SetSize(p.width, p.height);
  for (int y = 0; y < p.height; ++y) {
    std::uint32_t* row = b->row32(y);
    // The picture holds colour integers, not the bitmap's own pixel layout, so each value is
    // converted and rows can't be copied whole.
    for (int x = 0; x < p.width; ++x) row[x] = platform::pixel_of(TColor(p.at(x, y)));
  }
  // Writing through row pointers bypasses the canvas, so the bitmap is told of the change before
  // it is assigned.
  b->changed();
  img->Picture->Bitmap->Assign(b);
  Lg::fo(b);
}

// The number follows the text in brackets, so an answer of 7 ends in " (7)".
AnsiString verdict(int value) {
  return ui::gr_text(imaging::stereo::glasses_verdict_text(value)) + " (" + IntToStr(value) + ")";
}
}  // namespace

// Builds the controls and wires the handlers, but sets no label text and draws no picture:
// RepaintInter does both from the current step.
TForm27::TForm27(TComponent* AOwner) : TForm(AOwner) {
  using platform::method;
  BorderStyle = bsNone;
  FormStyle = fsStayOnTop;
  Color = clBlack;
  // The form sees keys before the focused control does, so digits and Escape work wherever the
  // focus is.
  KeyPreview = true;
  ClientWidth = 688;
  ClientHeight = 496;
  Label2 = text_line(this, 8, 21);
  Label1 = text_line(this, 40, 15);
  Label3 = text_line(this, 64, 15);
  Label5 = text_line(this, 92, 15);
  Label4 = text_line(this, 112, 15);
  Label6 = text_line(this, 140, 15);
  Image1 = new TImage(this);
  Image1->Parent = this;
  Image1->SetBounds(4, 168, 681, 245);
  // Anchored on all four sides, the image grows with the window; RepaintInter reads its size
  // afresh for each picture.
  Image1->Anchors = akLeft | akTop | akRight | akBottom;
  // Addresses of the members, so that one loop can fill them. Index k holds answer k + 1, which
  // puts "0" last, as answer 10.
  TPanel** answers[10] = {&Panel1, &Panel2, &Panel3, &Panel4, &Panel5, &Panel6, &Panel7, &Panel8, &Panel9, &Panel10};
  const char* captions[10] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
  // The last button starts at 4 + 9 * 68 = 616 and ends at 681, inside the client width of 688.
  for (int k = 0; k < 10; ++k) *answers[k] = button(this, captions[k], 4 + k * 68, 424, akLeft | akBottom);
  Panel11 = button(this, "X", 619, 4, akRight | akTop);

  OnKeyUp = method(this, &TForm27::FormKeyUp);
  Panel1->OnClick = method(this, &TForm27::Panel1Click);
  Panel2->OnClick = method(this, &TForm27::Panel2Click);
  Panel3->OnClick = method(this, &TForm27::Panel3Click);
  Panel4->OnClick = method(this, &TForm27::Panel4Click);
  Panel5->OnClick = method(this, &TForm27::Panel5Click);
  Panel6->OnClick = method(this, &TForm27::Panel6Click);
  Panel7->OnClick = method(this, &TForm27::Panel7Click);
  Panel8->OnClick = method(this, &TForm27::Panel8Click);
  Panel9->OnClick = method(this, &TForm27::Panel9Click);
  Panel10->OnClick = method(this, &TForm27::Panel10Click);
  Panel11->OnClick = method(this, &TForm27::Panel11Click);
}

// Counts from 1, unlike the array. Any other k gives null, which RepaintInter does not test for
// because its loops stay within 1..10.
TPanel* TForm27::answer_button(int k) const {
  TPanel* const all[10] = {Panel1, Panel2, Panel3, Panel4, Panel5, Panel6, Panel7, Panel8, Panel9, Panel10};
  return k >= 1 && k <= 10 ? all[k - 1] : nullptr;
}

void TForm27::RepaintInter() {
  namespace st = imaging::stereo;
  using ui::gr_text;
  Caption = gr_text(403);
  const int w = Image1->Width, h = Image1->Height;
  if (Unit27::curstep == 1 || Unit27::curstep == 2) {
    // Step 1 spreads the buttons over the window's real width: at 1920 each gets a slot of 192 and
    // is 189 wide. Step 2 leaves them where step 1 put them.
    const int bw = int(Width) / 10;
    for (int k = 1; k <= 10; ++k) {
      TPanel* p = answer_button(k);
      if (Unit27::curstep == 1) {
        p->Left = (k - 1) * bw;
        p->Width = bw - 3;
      }
      p->Visible = true;
    }
    Image1->Visible = true;
    Label2->Caption = gr_text(Unit27::curstep == 1 ? 397 : 404);
    Label1->Caption = gr_text(Unit27::curstep == 1 ? 398 : 405);
    Label3->Caption = gr_text(399);
    Label5->Caption = gr_text(400);
    Label4->Caption = gr_text(401);
    Label6->Caption = gr_text(402);
    show(Image1, st::glasses_stripe(w, h, Unit27::curstep == 1));
    return;
  }
  // Answers are no longer accepted here, so their buttons go away.
  for (int k = 1; k <= 10; ++k) answer_button(k)->Visible = false;
  Label2->Caption = gr_text(406);
  Label1->Caption = gr_text(407) + verdict(Unit27::redvalue);
  Label3->Caption = gr_text(408) + verdict(Unit27::bluevalue);
  Label5->Caption = gr_text(416);
  Label4->Caption = gr_text(417);
  Label6->Caption = gr_text(415);
  show(Image1, st::glasses_spectrum(w, h));
}

void TForm27::PressedNum(int num) {
  // Tested before the step check below, so that closing also works on the results page.
  if (num == 11) {
    ModalResult = mrCancel;
    return;
  }
  // Digit keys still arrive on the results page although the buttons are hidden. Without the step
  // test they would overwrite bluevalue and push the step past 3.
  if (num < 1 || num > 10 || Unit27::curstep > 2) return;
  // The answer is stored under the step it belongs to, before the step moves on: a 7 in step 1
  // sets redvalue to 7 and then shows step 2.
  if (Unit27::curstep == 1) Unit27::redvalue = num;
  else Unit27::bluevalue = num;
  ++Unit27::curstep;
  RepaintInter();
}

// The key codes of these digits equal their characters, so '7' - '0' gives 7, while '0' stands for
// answer 10.
void TForm27::FormKeyUp(TObject*, WORD& Key, TShiftState) {
  // Only the main keyboard's digits: the keypad's have codes of their own and do nothing.
  if (Key >= '1' && Key <= '9') PressedNum(Key - '0');
  else if (Key == '0') PressedNum(10);
  else if (Key == VK_ESCAPE) PressedNum(11);
}

void TForm27::Panel1Click(TObject*) { PressedNum(1); }
void TForm27::Panel2Click(TObject*) { PressedNum(2); }
void TForm27::Panel3Click(TObject*) { PressedNum(3); }
void TForm27::Panel4Click(TObject*) { PressedNum(4); }
void TForm27::Panel5Click(TObject*) { PressedNum(5); }
void TForm27::Panel6Click(TObject*) { PressedNum(6); }
void TForm27::Panel7Click(TObject*) { PressedNum(7); }
void TForm27::Panel8Click(TObject*) { PressedNum(8); }
void TForm27::Panel9Click(TObject*) { PressedNum(9); }
void TForm27::Panel10Click(TObject*) { PressedNum(10); }
void TForm27::Panel11Click(TObject*) { PressedNum(11); }
