// src/ui/form7.h: TForm7, the effect force dialog: one value on a bar between two arrow panels.
#pragma once
#include <cstdint>

#include "platform/forms.h"

class TImage;
class TLabel;
class TPanel;

class TForm7 : public TForm {
public:
  explicit TForm7(TComponent* AOwner);

  TImage* Image2 = nullptr;   // icon
  TLabel* Label2 = nullptr;   // heading
  TLabel* Label1 = nullptr;   // explanation
  TImage* Image1 = nullptr;   // the bar
  TPanel* Panel3 = nullptr;   // "<<"
  TPanel* Panel4 = nullptr;   // ">>"
  TPanel* Panel1 = nullptr;   // Cancel
  TPanel* Panel2 = nullptr;   // OK

  // The key is held right now (keyboard only, the on-screen pads do not count here).
  static bool IsPushed(int Key);
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
  void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void Panel3MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel4MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel1Click(TObject* Sender);   // Cancel: modal result 2
  void Panel2Click(TObject* Sender);   // OK: modal result 1
};

namespace Unit7 {
extern platform::LateForm<TForm7> Form7;   // the one instance, made on first use, alive until exit
extern std::int32_t min, cur, max;   // range and value of the slider
extern bool perce;                   // show the value as a percentage
extern std::uint16_t lk;             // last key that went down in the window
void RepaintPB();                    // draws the bar
}
using Unit7::Form7;
