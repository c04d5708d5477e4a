// src/canvas/picture/picture_controls.cpp: the main window's controls that the picture model uses.
#include "canvas/form1.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/std_controls.h"
#include "ui/lg_helpers.h"

void TForm1::CreatePictureControls() {
  // Image1, the canvas, is made with the display's controls.
  // Image10, also a sender, is the progress strip made with the progress controls.
  TImage** senders[] = {&Image4, &Image5, &Image6, &Image7, &Image8, &Image9, &Image11};
  const char* sender_names[] = {"Image4", "Image5", "Image6", "Image7", "Image8", "Image9", "Image11"};
  for (int i = 0; i < 7; ++i) {
    *senders[i] = new TImage(this);
    (*senders[i])->Name = sender_names[i];
    (*senders[i])->SetBounds(0, 0, 32, 32);
    (*senders[i])->Visible = false;   // placed by the window layout
  }
  Image6->Hint = "Ctrl+M / Ctrl+Alt+M";
  TImage** undo[] = {&Uimg, &UCimg, &U256, &UC256};
  for (TImage** u : undo) {
    *u = new TImage(this);
    (*u)->Visible = false;
  }
  Uimg->Name = "Uimg", UCimg->Name = "UCimg", U256->Name = "U256", UC256->Name = "UC256";

  Label5 = new TLabel(this);
  Label5->Caption = "1";
  Label18 = new TLabel(this);
  Label19 = new TLabel(this);
  Label19->Caption = "1";
  Label60 = new TLabel(this);
  Shape2 = new TShape(this);
  Shape3 = new TShape(this);
  Shape2->Brush->Color = clBlack;
  Shape3->Brush->Color = clWhite;
  Panel49 = new TPanel(this);
  Panel49->Visible = false;

  UNI11->RadioItem = true, UNI21->RadioItem = true;
  UNI21->Checked = true;
  TMenuItem** sizes[] = {&N2562, &N1282, &N642, &N322, &N169, &N811};
  for (int i = 0; i < 6; ++i) {
    (*sizes[i])->RadioItem = true;
    (*sizes[i])->GroupIndex = 1;
  }
  N2562->Checked = true;
}
