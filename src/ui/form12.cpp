// TForm12: the program's own message box with its four icons, key-up guard and results.
#include "ui/form12.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/std_controls.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace Unit12 {
// Shows the program's modal message box and returns the answer as a number. The MsgBox functions
// pass texts, icon and question flag to show_box, which fills the one shared form, presets the
// result and waits in ShowModal. Buttons and keys both end in Panel1Click or Panel2Click, which
// set mbres and close the box through ModalResult. A plain box gives 1, a question 6 for yes or 7
// for no. Form and result are shared, so a box opened while another is showing would overwrite its
// texts and answer.
platform::LateForm<TForm12> Form12;
int mbres = 1;
// Code of the last key pressed down in the box; 0 means none since show_box prepared it.
WORD lk = 0;
}  // namespace Unit12

namespace {
enum class BoxIcon { Info, Question, Stop, Exclamation };

// A 64 x 64 rounded square, lighter in its upper half, with a white (or dark) sign on it.
void draw_icon(TImage* img, BoxIcon kind) {
  TBitmap* b = img->Picture->Bitmap;
  b->SetSize(64, 64);
  TCanvas* c = b->Canvas;
  c->Brush->Color = Lg::formback;
  c->FillRect(Rect(0, 0, 64, 64));
  // These starting colours are those of Info, so its case below changes nothing.
  TColor base = RGB(40, 160, 70), light = RGB(110, 205, 130), sign = clWhite;
  switch (kind) {
    case BoxIcon::Info: break;
    case BoxIcon::Question: base = RGB(40, 90, 200); light = RGB(110, 150, 235); break;
    case BoxIcon::Stop: base = RGB(200, 40, 40); light = RGB(235, 110, 110); sign = RGB(60, 0, 0); break;
    case BoxIcon::Exclamation: base = RGB(235, 140, 20); light = RGB(250, 190, 100); break;
  }
  c->Pen->Color = base;
  c->Brush->Color = base;
  c->RoundRect(2, 2, 62, 62, 16, 16);
  c->Pen->Color = light;
  c->Brush->Color = light;
  // Inset by two pixels and ending at half height, the light part leaves a rim of the base colour
  // around it.
  c->RoundRect(4, 4, 60, 32, 12, 12);
  c->Pen->Color = sign;
  c->Brush->Color = sign;
  switch (kind) {
    case BoxIcon::Info:   // the letter i
      c->Ellipse(27, 12, 37, 22);
      c->Rectangle(27, 26, 37, 52);
      break;
    case BoxIcon::Question:   // a hook over the top and down to the middle, a stem and a dot
      c->Pen->Width = 6;
      c->Polyline({TPoint(21, 21), TPoint(23, 14), TPoint(28, 10), TPoint(36, 10), TPoint(41, 14),
                   TPoint(43, 20), TPoint(40, 26), TPoint(33, 31), TPoint(32, 34), TPoint(32, 40)});
      // Back to one pixel, or the outline would thicken the dot.
      c->Pen->Width = 1;
      c->Ellipse(28, 45, 37, 54);
      break;
    case BoxIcon::Stop:   // a cross
      c->Pen->Width = 7;
      c->MoveTo(19, 19);
      c->LineTo(45, 45);
      c->MoveTo(45, 19);
      c->LineTo(19, 45);
      c->Pen->Width = 1;
      break;
    case BoxIcon::Exclamation:   // an exclamation mark
      c->Rectangle(28, 10, 37, 40);
      c->Ellipse(27, 44, 38, 55);
      break;
  }
  img->Repaint();
}

TPanel* make_button(TForm12* f, int left) {
  auto* p = new TPanel(f);
  p->Parent = f;
  p->SetBounds(left, 99, 97, 36);
  p->Color = clWhite;
  p->Cursor = crHandPoint;
  p->BevelInner = bvRaised;
  p->BevelOuter = bvLowered;
  return p;
}

// Shows the box configured for one routine and returns Unit12::mbres.
int show_box(const AnsiString& txt, const AnsiString& capt, BoxIcon icon, bool question,
             const AnsiString& yes, const AnsiString& no) {
  TForm12* f = Unit12::Form12;
  f->Caption = capt;
  f->Label1->Caption = txt;
  f->Image1->Visible = icon == BoxIcon::Info;
  f->Image2->Visible = icon == BoxIcon::Question;
  f->Image3->Visible = icon == BoxIcon::Stop;
  f->Image4->Visible = icon == BoxIcon::Exclamation;
  // Panel1 is the button both kinds of box show, so a plain box passes its single caption as no.
  f->Panel1->Caption = no;
  f->Panel2->Caption = yes;
  f->Panel2->Visible = question;
  Unit12::mbres = question ? 6 : 1;
  // Forgets the last key of the previous box, so releasing a key that was pressed before this one
  // opened matches nothing.
  Unit12::lk = 0;
  // Answered for an end from outside, where nobody reads it: its words go to the session's log.
  if (platform::windows_answered_for_the_end()) {
    std::string said = (capt + ": " + txt).ToUtf8();
    // Line breaks in the texts are carriage returns, as in MsgBoxLang; blanks keep the message on
    // one line of the log.
    std::replace(said.begin(), said.end(), '\r', ' ');
    std::fprintf(stderr, "%s\n", said.c_str());
  }
  const int mr = f->ShowModal();
  // Both buttons close with ModalResult 1, so another value means the box was closed in some other
  // way, such as from the title bar. A question then counts as no, while a plain box keeps its
  // preset 1.
  if (question && mr != 1) Unit12::mbres = 7;
  return Unit12::mbres;
}

}  // namespace

TForm12::TForm12(TComponent* AOwner) : TForm(AOwner) {
  Caption = "msgbox";
  BorderStyle = bsSingle;
  BorderIcons = TBorderIcons() << biSystemMenu;
  Position = poScreenCenter;
  ClientWidth = 463;
  ClientHeight = 142;
  // The form sees the keys before the focused control does, which FormKeyDown and FormKeyUp rely
  // on.
  KeyPreview = true;

  Shape1 = new TShape(this);
  Shape1->Parent = this;
  Shape1->SetBounds(0, 89, 463, 27);
  Shape1->Brush->Color = RGB(233, 255, 249);
  Shape1->Pen->Color = RGB(203, 235, 197);
  Shape2 = new TShape(this);
  Shape2->Parent = this;
  Shape2->SetBounds(0, 115, 463, 27);
  Shape2->Brush->Color = RGB(203, 235, 197);
  Shape2->Pen->Style = psClear;

  Label1 = new TLabel(this);
  Label1->Parent = this;
  // The label keeps its fixed 369 by 72 area and wraps the text inside it, so a long message
  // cannot grow over the buttons.
  Label1->AutoSize = false;
  Label1->WordWrap = true;
  Label1->Transparent = true;
  Label1->SetBounds(88, 12, 369, 72);
  Label1->Font->Name = "Tahoma";
  Label1->Font->Height = -13;

  // Pointers to the members let one loop create the four images; the order must match kinds,
  // because show_box picks an image by its member.
  TImage** images[] = {&Image1, &Image2, &Image3, &Image4};
  const BoxIcon kinds[] = {BoxIcon::Info, BoxIcon::Question, BoxIcon::Stop, BoxIcon::Exclamation};
  for (int i = 0; i < 4; ++i) {
    TImage* img = new TImage(this);
    img->Parent = this;
    // The images lie on the same spot, and show_box makes just one of them visible. Each is drawn
    // once here and kept for later boxes.
    img->SetBounds(12, 12, 64, 64);
    draw_icon(img, kinds[i]);
    img->Visible = i == 0;
    *images[i] = img;
  }

  Panel1 = make_button(this, 361);
  Panel2 = make_button(this, 257);
  Panel2->Visible = false;
  Panel1->OnClick = platform::method(this, &TForm12::Panel1Click);
  Panel2->OnClick = platform::method(this, &TForm12::Panel2Click);
  OnKeyDown = platform::method(this, &TForm12::FormKeyDown);
  OnKeyUp = platform::method(this, &TForm12::FormKeyUp);
}

void TForm12::Panel2Click(TObject*) {
  // Panel2 is visible only in a question, so its visibility tells the two kinds of box apart here
  // and in the handlers below.
  if (Panel2->Visible) Unit12::mbres = 6;
  ModalResult = 1;
}

void TForm12::Panel1Click(TObject*) {
  // The same button means no in a question and plain acknowledgement otherwise.
  Unit12::mbres = Panel2->Visible ? 7 : 1;
  ModalResult = 1;
}

void TForm12::FormKeyDown(TObject*, WORD& Key, TShiftState) { Unit12::lk = Key; }

void TForm12::FormKeyUp(TObject*, WORD& Key, TShiftState) {
  // Only a key that also went down here acts: the key that opened the box cannot close it.
  if (Key != Unit12::lk) return;
  // Enter and Space choose yes in a question and the single button in a plain box. Escape goes to
  // Panel1, so in a question it answers no.
  if (Key == VK_RETURN || Key == VK_SPACE) {
    if (Panel2->Visible) Panel2Click(Panel2);
    else Panel1Click(Panel1);
  } else if (Key == VK_ESCAPE) {
    Panel1Click(Panel1);
  }
}

namespace Unit1 {
int MsgBox(const AnsiString& Txt, const AnsiString& Capt) {
  return show_box(Txt, Capt, BoxIcon::Info, false, "", ui::gr_text(18));
}
int MsgBoxStop(const AnsiString& Txt, const AnsiString& Capt) {
  return show_box(Txt, Capt, BoxIcon::Stop, false, "", ui::gr_text(18));
}
int MsgBoxExcl(const AnsiString& Txt, const AnsiString& Capt) {
  return show_box(Txt, Capt, BoxIcon::Exclamation, false, "", ui::gr_text(18));
}
// Closing the box without a button also gives 7, so test for 6 when the action needs consent.
int MsgBoxYesNo(const AnsiString& Txt, const AnsiString& Capt) {
  return show_box(Txt, Capt, BoxIcon::Question, true, ui::gr_text(718), ui::gr_text(719));
}
// Gives 6 for the button captioned with text 1046 and 7 for the one with text 1047; Escape or
// closing the box gives 7 as well, so it cannot be told from choosing the second.
int MsgBoxLang() {
  // Fixed bilingual texts, so the question reads the same whatever the current language.
  return show_box("Выберите язык интерфейса"_a + "\r" + "Select interface language", ui::gr_text(477),
                  BoxIcon::Question, true, ui::gr_text(1046), ui::gr_text(1047));
}
}  // namespace Unit1
