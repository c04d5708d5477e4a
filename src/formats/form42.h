// src/formats/form42.h: TForm42, the capture preview window that hosts the camera's view while
// AVI video with sound is recorded; Ok, Enter or Space end the recording.
#pragma once
#include "platform/forms.h"

class TImage;
class TPanel;

class TForm42 : public TForm {
public:
  explicit TForm42(TComponent* AOwner);

  TPanel* Panel6 = nullptr;    // hosts the capture window
  TPanel* Panel1 = nullptr;    // "Ok (ENTER)", centred at the bottom
  TPanel* Panel17 = nullptr;   TImage* Image11 = nullptr;   // F2: maximise or restore

  void FormShow(TObject* Sender);
  void FormResize(TObject* Sender);
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
  void Panel1Click(TObject* Sender);
  void Panel17Click(TObject* Sender);
};

namespace Unit42 {
extern platform::LateForm<TForm42> Form42;   // the one instance, made on first use, alive until exit
extern WORD lk;           // the last key pressed in the window
}
using Unit42::Form42;
