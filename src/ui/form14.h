// src/ui/form14.h: TForm14, the three-slider dialog (red, green, blue rows).
#pragma once
#include <cstdint>

#include "platform/forms.h"

class TImage;
class TLabel;
class TPanel;

class TForm14 : public TForm {
public:
  explicit TForm14(TComponent* AOwner);

  TLabel* Label1 = nullptr;   // "R:"
  TLabel* Label2 = nullptr;   // "G:"
  TLabel* Label3 = nullptr;   // "B:"
  TPanel* Panel3 = nullptr;   // "<<" of rows 0, 1, 2
  TPanel* Panel5 = nullptr;
  TPanel* Panel7 = nullptr;
  TImage* Image1 = nullptr;   // bars of rows 0, 1, 2
  TImage* Image2 = nullptr;
  TImage* Image3 = nullptr;
  TPanel* Panel4 = nullptr;   // ">>" of rows 0, 1, 2
  TPanel* Panel6 = nullptr;
  TPanel* Panel8 = nullptr;
  TPanel* Panel1 = nullptr;   // Cancel
  TPanel* Panel2 = nullptr;   // OK

  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
  // Bars: the sender's row takes the value under the pointer.
  void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  // Arrow panels: select the sender's row, then step as Left or Right.
  void Panel3MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel1Click(TObject* Sender);   // Cancel: modal result 2
  void Panel2Click(TObject* Sender);   // OK: modal result 1
};

namespace Unit14 {
extern platform::LateForm<TForm14> Form14;   // the one instance, made on first use, alive until exit
extern std::int32_t min1, cur1, max1, min2, cur2, max2, min3, cur3, max3;   // rows 0, 1, 2
extern bool perce1, perce2, perce3;   // show the row's value as a percentage
extern std::int32_t selp;             // selected row 0..2
extern std::uint16_t lk;              // last key that went down in the window
void RepaintPB2();                    // draws the three bars and the row labels
}
using Unit14::Form14;
