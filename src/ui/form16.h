// src/ui/form16.h: TForm16, the channel exchange dialog: a source for each output channel.
#pragma once
#include <cstdint>

#include "platform/forms.h"

class TImage;
class TLabel;
class TPanel;

class TForm16 : public TForm {
public:
  explicit TForm16(TComponent* AOwner);

  TLabel* Label1 = nullptr;   // "R="
  TLabel* Label2 = nullptr;   // "G="
  TLabel* Label3 = nullptr;   // "B="
  TImage* Image1 = nullptr;   // switch boxes of rows 0, 1, 2
  TImage* Image2 = nullptr;
  TImage* Image3 = nullptr;
  TPanel* Panel1 = nullptr;   // Cancel
  TPanel* Panel2 = nullptr;   // OK

  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
  // A row's arrows: the left one acts as Left, the right one as Right, on that row.
  void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel1Click(TObject* Sender);   // Cancel: modal result 2
  void Panel2Click(TObject* Sender);   // OK: modal result 1
};

namespace Unit16 {
extern platform::LateForm<TForm16> Form16;   // the one instance, made on first use, alive until exit
// Source (index of Lg::excha) of output red, green, blue, and their ranges.
extern std::int32_t min1, cur1, max1, min2, cur2, max2, min3, cur3, max3;
extern std::int32_t selp;      // selected row 0..2
extern std::uint16_t lk;       // last key that went down in the window
void RepaintPB3();             // draws the three rows and the row labels
}
using Unit16::Form16;
