// src/formats/form21.h: TForm21, the multibuffer window: a numbered list of up to 1000 pictures
// beside the internal clipboard. On OK the picture to take is in Image1.
#pragma once
#include <array>

#include "canvas/selection/multibuffer_state.h"
#include "platform/forms.h"

class TBitmap;
class TImage;
class TLabel;
class TMenuItem;
class TOpenDialog;
class TPanel;
class TSaveDialog;
class TProgressBar;
class TScrollBox;

class TForm21 : public TForm {
public:
  explicit TForm21(TComponent* AOwner);

  TScrollBox* ScrollBox1 = nullptr;
  TImage* Image1 = nullptr;          // the shown slot, sized to its picture
  TLabel* Label1 = nullptr;          // "3/7": the shown slot and the slots in use
  TProgressBar* ProgressBar1 = nullptr;   // load and save progress
  TPanel *Panel1 = nullptr, *Panel2 = nullptr, *Panel3 = nullptr, *Panel4 = nullptr, *Panel5 = nullptr,
         *Panel6 = nullptr, *Panel7 = nullptr, *Panel8 = nullptr, *Panel9 = nullptr, *Panel10 = nullptr,
         *Panel11 = nullptr, *Panel17 = nullptr;
  TImage* Image11 = nullptr;         // the icon of Panel17
  TMenuItem* maximiz1 = nullptr;     // F2
  TOpenDialog* OpenDialog1 = nullptr;
  TSaveDialog* SaveDialog1 = nullptr;

  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void RefreshView();
  void Panel1Click(TObject* Sender);    // previous slot
  void Panel2Click(TObject* Sender);    // next slot
  void Panel3Click(TObject* Sender);    // add the internal clipboard
  void Panel4Click(TObject* Sender);    // delete the shown slot
  void Panel5Click(TObject* Sender);    // delete all; also the exit routine's, without the window
  void Panel6Click(TObject* Sender);    // OK when the list is not empty
  void Panel7Click(TObject* Sender);    // load files
  void Panel8Click(TObject* Sender);    // save as 1.bmp, 2.bmp, ...
  void Panel9Click(TObject* Sender);    // cancel
  void Panel10Click(TObject* Sender);   // move the shown picture left
  void Panel11Click(TObject* Sender);   // move the shown picture right
  void Panel17Click(TObject* Sender);
  void Image11Click(TObject* Sender);
  void maximiz1Click(TObject* Sender);

private:
  void layout_controls();
  void exchange(int a, int b);   // swaps two slots and shows b
};

namespace Unit21 {
extern platform::LateForm<TForm21> Form21;   // the one instance, made on first use, alive until exit
}
using Unit21::Form21;
