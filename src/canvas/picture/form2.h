// src/canvas/picture/form2.h: TForm2, the new-picture dialog: size fields with their Math buttons and
// digit pad, mode and palette choice with a preview, keep proportions. Implemented in
// new_picture_dialog.cpp.
#pragma once
#include "platform/forms.h"

class TButton;
using TBitBtn = TButton;
class TGroupBox;
class TImage;
class TLabel;
class TPanel;
class TRadioButton;
class TShape;
class TSpinEdit;

class TForm2 : public TForm {
public:
  explicit TForm2(TComponent* AOwner);

  TLabel* Label1 = nullptr;            // "Параметры": heading of the size fields
  TLabel* Label2 = nullptr;            // "Ширина (Х):"
  TSpinEdit* SpinEdit1 = nullptr;      // width, no limits
  TLabel* Label3 = nullptr;            // "Высота (Y):"
  TSpinEdit* SpinEdit2 = nullptr;      // height, no limits
  TLabel* Label4 = nullptr;            // "TAB - выбор параметра", in the bottom strip
  TPanel* Panel16 = nullptr;           // Math menu on the width, with Image13 and Label5 "(W)"
  TImage* Image13 = nullptr;
  TLabel* Label5 = nullptr;
  TPanel* Panel17 = nullptr;           // Math menu on the height, with Image2 and Label6 "(E)"
  TImage* Image2 = nullptr;
  TLabel* Label6 = nullptr;
  TPanel* Panel15 = nullptr;           // keep proportions (Q); its colour is its state
  TPanel* Panel3 = nullptr;            // digit pad "1" .. "9", "0", Backspace, Clear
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
  TGroupBox* GroupBox1 = nullptr;      // colours
  TRadioButton* RadioButton1 = nullptr;   // "24 бит"
  TRadioButton* RadioButton2 = nullptr;   // "256 цветов"
  TGroupBox* GroupBox2 = nullptr;      // palette
  TRadioButton* RadioButton3 = nullptr;   // the fourteen built-in palettes, 3 .. 16
  TRadioButton* RadioButton4 = nullptr;
  TRadioButton* RadioButton5 = nullptr;
  TRadioButton* RadioButton6 = nullptr;
  TRadioButton* RadioButton7 = nullptr;
  TRadioButton* RadioButton8 = nullptr;
  TRadioButton* RadioButton9 = nullptr;
  TRadioButton* RadioButton10 = nullptr;
  TRadioButton* RadioButton11 = nullptr;
  TRadioButton* RadioButton12 = nullptr;
  TRadioButton* RadioButton13 = nullptr;
  TRadioButton* RadioButton14 = nullptr;
  TRadioButton* RadioButton15 = nullptr;
  TRadioButton* RadioButton16 = nullptr;
  TImage* Image3 = nullptr;            // palette preview strip, 512 by 16
  TShape* Shape1 = nullptr;            // bottom strip
  TShape* Shape2 = nullptr;
  TPanel* Panel1 = nullptr;            // "Отмена (ESC)"
  TPanel* Panel2 = nullptr;            // "Создать (ENTER)"
  TBitBtn* BitBtn1 = nullptr;          // hidden: result OK
  TBitBtn* BitBtn2 = nullptr;          // hidden: result Cancel

  void FormShow(TObject* Sender);
  void FormKeyPress(TObject* Sender, char& Key);
  void FormKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
  void Panel1Click(TObject* Sender);
  void Panel2Click(TObject* Sender);
  void Panel15Click(TObject* Sender);
  void SpinEdit1Change(TObject* Sender);
  void SpinEdit2Change(TObject* Sender);
  void RadioButton3Click(TObject* Sender);
  void Panel16MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel3MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image13MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Label5MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel17MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Label6MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image2MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

private:
  void CreateControls();
  TRadioButton* PaletteButton(int i);
};

namespace Unit2 {
extern platform::LateForm<TForm2> Form2;   // the one instance, made on first use, alive until exit
}
using Unit2::Form2;
