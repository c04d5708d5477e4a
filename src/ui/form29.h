// src/ui/form29.h: TForm29, the quick-course sheet: the main keys of the editor, drawn as key
// pictures. It only shows them; the main window handles the keys.
#pragma once
#include "platform/forms.h"

class TLabel;
class TPanel;

class TForm29 : public TForm {
public:
  explicit TForm29(TComponent* AOwner);

  TLabel* Label28 = nullptr;   // "Short training"
  TLabel* Label26 = nullptr;   // "Controls"
  TLabel* Label51 = nullptr;   // "Hold Q for speedup"
  TLabel* Label52 = nullptr;   // "Spacebar", on the wide key
  TLabel* Label53 = nullptr;   // "- action", on the wide key
  TLabel* Label25 = nullptr;   // "Keys and combinations"
  TLabel* Label42 = nullptr;   // "Menu"
  TLabel* Label47 = nullptr;   // "New"
  TLabel* Label46 = nullptr;   // "Open file/ Save file"
  TLabel* Label6 = nullptr;    // "Palette"
  TLabel* Label18 = nullptr;   // "Tools"
  TLabel* Label12 = nullptr;   // "Effects"
  TLabel* Label24 = nullptr;   // "Selection and clipboard"
  TLabel* Label37 = nullptr;   // "Undo"
  TLabel* Label38 = nullptr;   // "Commands menu"
  TLabel* Label39 = nullptr;   // "Eyedropper"
  TLabel* Label40 = nullptr;   // "FC<>BC"
  // Cyrillic letters on the "<," and ">." keys, shown only while the interface is Russian.
  TLabel* Label4 = nullptr;    // Б, palette
  TLabel* Label10 = nullptr;   // Ю, tools
  TLabel* Label16 = nullptr;   // Б, effects
  TLabel* Label22 = nullptr;   // Ю, selection
  TPanel* Panel2 = nullptr;    // "Okaaay (ENTER)"

  void FormKeyPress(TObject* Sender, char& Key);
  void Panel2MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
};

namespace Unit29 {
extern platform::LateForm<TForm29> Form29;   // the one instance, made on first use, alive until exit
}
using Unit29::Form29;
