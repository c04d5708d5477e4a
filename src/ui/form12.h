// src/ui/form12.h: TForm12, the message box, and the routines every window uses to show it.
#pragma once
#include "platform/base/ansistring.h"
#include "platform/forms.h"
#include "platform/keyboard.h"

class TImage;
class TLabel;
class TPanel;
class TShape;

class TForm12 : public TForm {
public:
  explicit TForm12(TComponent* AOwner);

  TLabel* Label1 = nullptr;    // the message
  TImage* Image1 = nullptr;    // information icon
  TImage* Image2 = nullptr;    // question icon
  TImage* Image3 = nullptr;    // stop icon
  TImage* Image4 = nullptr;    // exclamation icon
  TPanel* Panel1 = nullptr;    // OK, or No in a question
  TPanel* Panel2 = nullptr;    // Yes; visible only in questions
  TShape* Shape1 = nullptr;    // bottom strip, upper part
  TShape* Shape2 = nullptr;    // bottom strip, lower part

  void Panel1Click(TObject* Sender);
  void Panel2Click(TObject* Sender);
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
};

namespace Unit12 {
extern platform::LateForm<TForm12> Form12;   // the one instance, made on first use, alive until exit
extern int mbres;         // result of the box on show: 1 OK, 6 Yes, 7 No
extern WORD lk;           // last key that went down in the box (key-up guard); 0 on show
}  // namespace Unit12
using Unit12::Form12;

namespace Unit1 {
// Results follow the system message box: 1 OK, 6 Yes, 7 No.
int MsgBox(const AnsiString& Txt, const AnsiString& Capt);       // information; 1
int MsgBoxStop(const AnsiString& Txt, const AnsiString& Capt);   // error or refusal; 1
int MsgBoxExcl(const AnsiString& Txt, const AnsiString& Capt);   // warning; 1
int MsgBoxYesNo(const AnsiString& Txt, const AnsiString& Capt);  // 6 yes, 7 no (also when closed)
int MsgBoxLang();                                                // 6 Russian, 7 English
}  // namespace Unit1
