// TForm42: the capture preview window of the AVI-with-sound recorder.
#include "formats/form42.h"

#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/std_controls.h"
#include "ui/lg.h"

namespace Unit42 {
platform::LateForm<TForm42> Form42;
// Holds a key between its press and its release; FormKeyUp sets it back to 0, so one press acts at
// most once.
WORD lk = 0;
}

TForm42::TForm42(TComponent* AOwner) : TForm(AOwner) {
  Name = "Form42";
  ClientWidth = 652;
  ClientHeight = 530;
  KeyPreview = true;
  Panel6 = new TPanel(this);
  Panel6->Parent = this;
  Panel6->BevelOuter = bvNone;
  Panel6->Color = clBlack;
  Panel1 = new TPanel(this);
  Panel1->Parent = this;
  Panel1->SetBounds(0, 0, 120, 28);
  Panel17 = new TPanel(this);
  Panel17->Parent = this;
  Panel17->Caption = "F2";
  Panel17->SetBounds(0, 0, 32, 28);
  Image11 = new TImage(Panel17);
  Image11->Parent = Panel17;
  Image11->Visible = false;
  Panel1->OnClick = platform::method(this, &TForm42::Panel1Click);
  Panel17->OnClick = platform::method(this, &TForm42::Panel17Click);
  Image11->OnClick = platform::method(this, &TForm42::Panel17Click);
  OnShow = platform::method(this, &TForm42::FormShow);
  OnResize = platform::method(this, &TForm42::FormResize);
  OnKeyDown = platform::method(this, &TForm42::FormKeyDown);
  OnKeyUp = platform::method(this, &TForm42::FormKeyUp);
  // Needs the panels and their sizes set above, since the layout reads Panel1's and Panel17's
  // width and height.
  FormResize(this);
}

void TForm42::FormResize(TObject*) {
  // With the initial 652 by 530 client area and a 28 high Panel1, bottom is 494, Panel6 spans 6 to
  // 490 and Panel1 starts at x 266.
  const int bottom = ClientHeight - Panel1->Height - 8;
  // The floor of 10 keeps the height positive when the window is made very low.
  Panel6->SetBounds(6, 6, ClientWidth - 12, std::max(10, bottom - 10));
  Panel1->Left = (ClientWidth - Panel1->Width) / 2;
  Panel1->Top = bottom;
  Panel17->SetBounds(ClientWidth - Panel17->Width - 6, bottom, Panel17->Width, Panel17->Height);
}

void TForm42::FormShow(TObject*) {
  Caption = ui::gr_text(1066);
  Panel1->Caption = ui::gr_text(18);
  WindowState = wsMaximized;
  FormResize(this);
}

void TForm42::Panel1Click(TObject*) { ModalResult = mrOk; }

void TForm42::Panel17Click(TObject*) {
  WindowState = WindowState == wsMaximized ? wsNormal : wsMaximized;
  FormResize(this);
}

void TForm42::FormKeyDown(TObject*, WORD& Key, TShiftState) { Unit42::lk = Key; }

void TForm42::FormKeyUp(TObject*, WORD& Key, TShiftState) {
  // A release counts only for the key last pressed here. The Enter or Space that opened the window
  // may be released in it, and with no press recorded it must not end the dialog at once.
  if (Key != Unit42::lk) return;
  Unit42::lk = 0;
  if (Key == VK_RETURN || Key == VK_SPACE) ModalResult = mrOk;
  else if (Key == VK_F2) Panel17Click(this);
}
