// src/ui/form15.h: TForm15, the shadow offset dialog: X and Y offsets with a preview. The
// offsets live in the captions of Label14 (X) and Label2 (Y).
#pragma once
#include <cstdint>

#include "platform/forms.h"

class TImage;
class TLabel;
class TPanel;

class TForm15 : public TForm {
public:
  explicit TForm15(TComponent* AOwner);

  TImage* Image1 = nullptr;        // preview: the object and its shadow
  TPanel* PanMinusRot = nullptr;   // X - step
  TLabel* Label14 = nullptr;       // X offset
  TPanel* PanPlusRot = nullptr;    // X + step
  TPanel* Panel3 = nullptr;        // Y - step
  TLabel* Label2 = nullptr;        // Y offset
  TPanel* Panel4 = nullptr;        // Y + step
  TPanel* Panel1 = nullptr;        // Cancel
  TPanel* Panel2 = nullptr;        // OK

  void Repaintp();
  void FormShow(TObject* Sender);
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
  // The four step buttons: the sender chooses the offset and the direction.
  void PanMinusRotMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel1Click(TObject* Sender);   // Cancel: modal result 2
  void Panel2Click(TObject* Sender);   // OK: modal result 1

private:
  TLabel* m_label_x = nullptr;   // "X:"
  TLabel* m_label_y = nullptr;   // "Y:"
};

namespace Unit15 {
extern platform::LateForm<TForm15> Form15;   // the one instance, made on first use, alive until exit
extern std::uint16_t lk;  // last key that went down in the window
}
using Unit15::Form15;
