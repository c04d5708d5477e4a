// src/ui/form20.h: TForm20, the rotation window: the angle in tenths of a degree with a preview
// of the horizon as it will lie.
#pragma once
#include <cstdint>

#include "platform/forms.h"

class TImage;
class TLabel;
class TPanel;

class TForm20 : public TForm {
public:
  explicit TForm20(TComponent* AOwner);

  TImage* Image1 = nullptr;   // preview, 120 by 120
  TLabel* Label1 = nullptr;   // the angle
  TPanel* Panel3 = nullptr;   // "<"  -1 degree
  TPanel* Panel5 = nullptr;   // "<<" -10 degrees
  TPanel* Panel4 = nullptr;   // ">"  +1 degree
  TPanel* Panel6 = nullptr;   // ">>" +10 degrees
  TPanel* Panel1 = nullptr;   // Cancel
  TPanel* Panel2 = nullptr;   // OK

  void RepaintPrev();
  void FormShow(TObject* Sender);
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
  // The four step panels: the sender chooses direction and size.
  void Panel3MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel1Click(TObject* Sender);   // Cancel: modal result 2
  void Panel2Click(TObject* Sender);   // OK: modal result 1
};

namespace Unit20 {
extern platform::LateForm<TForm20> Form20;        // the one instance, made on first use, alive until exit
extern std::int32_t curfang;   // rotation angle, tenths of a degree, signed; kept between uses
extern std::int32_t curang;    // the same wrapped into 0..3599
constexpr std::int32_t imw = 120, imh = 120, rad = 40;   // preview geometry
extern std::int32_t bw, bh;    // the selection's size, set by the caller (not used here)
}
using Unit20::Form20;
