// src/app/form19.h: TForm19, the crash window: the fault report and the choice to restart,
// exit with saving, or go on.
#pragma once
#include <cstdint>

#include "platform/forms.h"

class TEdit;
class TImage;
class TLabel;
class TPanel;
class TRichEdit;
class TTimer;

class TForm19 : public TForm {
public:
  explicit TForm19(TComponent* AOwner);

  TLabel* Label1 = nullptr;       // headline
  TPanel* Panel1 = nullptr;       // white frame of the picture
  TImage* Image1 = nullptr;       // the trembling picture
  TRichEdit* RichEdit1 = nullptr; // the report
  TEdit* Edit1 = nullptr;         // the fault address, editable
  TPanel* Panel5 = nullptr;       // ">>": look up the typed address
  TPanel* Panel4 = nullptr;       // skip
  TPanel* Panel2 = nullptr;       // restart
  TPanel* Panel3 = nullptr;       // exit
  TTimer* Timer1 = nullptr;       // 50 ms: animates the picture

  void Panel2Click(TObject* Sender);
  void Panel3Click(TObject* Sender);
  void Panel4Click(TObject* Sender);
  void Panel5Click(TObject* Sender);
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
  void Timer1Timer(TObject* Sender);
};

namespace Unit19 {
extern platform::LateForm<TForm19> Form19;     // the one instance, made on first use, alive until exit
extern std::uint16_t lp;    // last key that went down in the crash window
extern int curx;            // rest position of the picture's left edge
}  // namespace Unit19
using Unit19::Form19;
