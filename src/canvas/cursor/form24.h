// src/canvas/cursor/form24.h: TForm24, the enlarged cursor panel: the cursor switches and steppers of
// the main window in large, for touch use. Each control acts through the main window's handler
// of the same name and then copies the main window's state back.
#pragma once
#include "platform/forms.h"

class TImage;
class TLabel;
class TPanel;
class TShape;

class TForm24 : public TForm {
public:
  explicit TForm24(TComponent* AOwner);

  // Switches, 48 by 48, coloured as their twins of the main window.
  TPanel *Panel3 = nullptr, *Panel4 = nullptr, *Panel5 = nullptr, *Panel2 = nullptr, *Panel7 = nullptr,
         *Panel8 = nullptr, *Panel10 = nullptr, *Panel11 = nullptr, *Panel36 = nullptr, *Panel12 = nullptr,
         *Panel13 = nullptr;
  TPanel *PanMinusRot = nullptr, *PanPlusRot = nullptr, *PanMinusSpd = nullptr, *PanPlusSpd = nullptr,
         *PanMinusQ = nullptr, *PanPlusQ = nullptr, *PanMinusSpir = nullptr, *PanPlusSpir = nullptr;
  TLabel *Label17 = nullptr, *Label26 = nullptr, *Label27 = nullptr, *Label39 = nullptr, *Label32 = nullptr;
  // Captions of the switches and the values (re-captioned with the language).
  TLabel *Label34 = nullptr, *Label35 = nullptr, *Label30 = nullptr, *Label31 = nullptr, *Label28 = nullptr,
         *Label29 = nullptr, *Label7 = nullptr, *Label6 = nullptr, *Label8 = nullptr, *Label11 = nullptr,
         *Label25 = nullptr, *Label13 = nullptr, *Label15 = nullptr;
  TShape* Shape17 = nullptr;   // round frame of the closing icon
  TImage* Image23 = nullptr;   // the closing icon

  // The main window's switch colours and value captions into this panel.
  void CopyFromForm1();
  void Image23Click(TObject* Sender);
  void Shape17MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  // Enter closes the panel as its icon does, Escape as a Cancel would, at key-up when the key
  // went down in this window.
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
};

namespace Unit24 {
extern platform::LateForm<TForm24> Form24;   // the one instance, made on first use, alive until exit
extern WORD lk;           // the key that last went down in the panel
}
using Unit24::Form24;
