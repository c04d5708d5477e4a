// src/ui/dialog_look.cpp: the common look of the small dialogs.
#include "ui/dialog_look.h"

#include "platform/forms.h"
#include "platform/std_controls.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace ui {

void set_dialog_window(TForm* form, int w, int h) {
  form->BorderStyle = bsSingle;
  form->Position = poScreenCenter;
  form->ClientWidth = w;
  form->ClientHeight = h;
  form->Color = Lg::formback;
  form->Font->Color = clBlack;
  form->KeyPreview = true;
}

void add_bottom_strip(TForm* form, int top1, int top2) {
  auto* upper = new TShape(form);
  upper->SetBounds(0, top1, form->ClientWidth, 29);
  upper->Brush->Color = RGB(233, 255, 249);
  upper->Pen->Color = RGB(203, 235, 197);
  auto* lower = new TShape(form);
  lower->SetBounds(0, top2, form->ClientWidth, 29);
  lower->Brush->Color = RGB(203, 235, 197);
  lower->Pen->Style = psClear;
}

TPanel* add_button_panel(TForm* form, int left, int top, int w, int h, int text_id) {
  auto* p = new TPanel(form);
  p->SetBounds(left, top, w, h);
  p->Color = clWhite;
  p->Cursor = crHandPoint;
  p->BevelInner = bvRaised;
  p->BevelOuter = bvLowered;
  AnsiString s;
  Lg::GR(text_id, s);
  p->Caption = s;
  return p;
}

TPanel* add_arrow_panel(TForm* form, int left, int top, int w, int h, const char* caption) {
  auto* p = new TPanel(form);
  p->SetBounds(left, top, w, h);
  p->Caption = caption;
  p->Color = clWhite;
  p->Cursor = crHandPoint;
  p->Font->Height = -16;
  p->Font->Style = TFontStyles() << fsBold;
  return p;
}

TLabel* add_text_label(TForm* form, TWinControl* parent, int left, int top, const AnsiString& text, int height,
                       bool bold, TColor colour) {
  auto* l = new TLabel(form);
  l->Parent = parent;
  l->Left = left;
  l->Top = top;
  l->Transparent = true;
  l->Font->Name = "Tahoma";
  l->Font->Height = -height;
  l->Font->Color = colour;
  if (bold) l->Font->Style = TFontStyles() << fsBold;
  l->Caption = text;
  return l;
}

}  // namespace ui
