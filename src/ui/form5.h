// src/ui/form5.h: TForm5, the tool picker: a 5 by 3 grid of drawing tools, effects or selection
// commands. Callers set Unit5::curmod and SpinEdit1 (the current item), then read SpinEdit1
// after OK.
#pragma once
#include <cstdint>

#include "platform/forms.h"

class TImage;
class TImageList;
class TLabel;
class TPanel;
class TSpinEdit;

class TForm5 : public TForm {
public:
  explicit TForm5(TComponent* AOwner);

  TImage* Image1 = nullptr;          // the grid, 5 columns by 3 rows of 40 by 40 cells
  TLabel* Label1 = nullptr;          // name of the chosen item
  TImageList* ImageList2 = nullptr;  // icons of the tools
  TImageList* ImageList4 = nullptr;  // icons of the effects
  TImageList* ImageList3 = nullptr;  // icons of the selection commands
  TImage* Image3 = nullptr;          // hidden window icons: tools, effects, selection
  TImage* Image4 = nullptr;
  TImage* Image5 = nullptr;
  TSpinEdit* SpinEdit1 = nullptr;    // hidden, no limits: the chosen item 0..14
  TPanel* Panel1 = nullptr;          // Cancel
  TPanel* Panel2 = nullptr;          // OK

  // A batch replay preset: every showing confirms item n at once until the caller clears
  // Unit5::clicko.
  void ClickOn(int n);
  // Paints the grid: with repb the icons as well, otherwise only the frames and the name.
  void Reptools(bool repb);
  void FormShow(TObject* Sender);
  void FormPaint(TObject* Sender);
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
  void Image1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void Image1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel1Click(TObject* Sender);   // Cancel: modal result 2
  void Panel2Click(TObject* Sender);   // OK: modal result 1

protected:
  bool closes_by_itself() const override;

private:
  TImageList* mode_list() const;
};

namespace Unit5 {
extern platform::LateForm<TForm5> Form5;          // the one instance, made on first use, alive until exit
extern std::int32_t curmod;    // 0 drawing tools, 1 effects, 2 selection commands
extern bool clicko;            // preset active: showing confirms effnum at once
extern std::int32_t effnum;    // the preset item
}
using Unit5::Form5;
