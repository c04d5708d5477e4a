// src/ui/form13.h: TForm13, the number input dialog: one or two whole numbers in nine layouts,
// with the Math menu and the digit pad. Callers read SpinEdit1 and SpinEdit2 after OK.
#pragma once
#include <cstdint>

#include "platform/forms.h"
#include "platform/keyboard.h"

class TImage;
class TLabel;
class TPanel;
class TSpinEdit;

class TForm13 : public TForm {
public:
  explicit TForm13(TComponent* AOwner);

  TImage* Image1 = nullptr;      // 32 by 32 picture at the top left
  TImage* Image2 = nullptr;      // hidden: the window's icon
  TLabel* Label1 = nullptr;      // heading
  TLabel* Label4 = nullptr;      // hint line
  TLabel* Label2 = nullptr;      // label of the first value
  TSpinEdit* SpinEdit1 = nullptr;
  TPanel* Panel16 = nullptr;     // Math button of SpinEdit1
  TImage* Image13 = nullptr;
  TLabel* Label5 = nullptr;      // "(W)"
  TLabel* Label3 = nullptr;      // label of the second value
  TSpinEdit* SpinEdit2 = nullptr;
  TPanel* Panel17 = nullptr;     // Math button of SpinEdit2
  TImage* Image3 = nullptr;
  TLabel* Label6 = nullptr;      // "(E)"
  TPanel* Panel3 = nullptr;      // digit pad "1" .. "9", "0", Backspace, Clear
  TPanel* Panel4 = nullptr;
  TPanel* Panel5 = nullptr;
  TPanel* Panel6 = nullptr;
  TPanel* Panel7 = nullptr;
  TPanel* Panel8 = nullptr;
  TPanel* Panel9 = nullptr;
  TPanel* Panel10 = nullptr;
  TPanel* Panel11 = nullptr;
  TPanel* Panel12 = nullptr;
  TPanel* Panel13 = nullptr;
  TPanel* Panel14 = nullptr;
  TPanel* Panel1 = nullptr;      // Cancel
  TPanel* Panel2 = nullptr;      // OK

  void FormShow(TObject* Sender);
  // Keys act at key-up, and only a key that also went down in this window: the release of the
  // key that opened the dialog (Ctrl+E of a menu shortcut) does nothing here.
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormKeyPress(TObject* Sender, char& Key);
  void SpinEdit1KeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void SpinEdit1Change(TObject* Sender);
  void Panel1Click(TObject* Sender);    // Cancel: modal result 2
  void Panel2Click(TObject* Sender);    // OK: modal result 1
  void Panel15Click(TObject* Sender);   // OK for every frame (Ctrl+Enter)
  // The Math menu of Panel16 or Panel17 (the sender); the pictures and labels inside forward.
  void Panel16MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image13MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Label5MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel17MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image3MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Label6MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel3MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

private:
  platform::KeysDownHere m_keys_down;   // emptied on every show
};

namespace Unit13 {
extern platform::LateForm<TForm13> Form13;   // the one instance, made on first use, alive until exit
extern std::int32_t curpos;   // layout 0..8 the next show applies; other values keep the last one
extern AnsiString s1, s2, s3, s4, s5;   // layouts 7 and 8: caption, heading, hint, value labels
extern bool forall;       // layout 1: the delay is for every frame; Ctrl+Enter sets it
extern bool volmode;      // while set, SpinEdit1's changes are copied into SpinEdit2
}
using Unit13::Form13;
