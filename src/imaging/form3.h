// src/imaging/form3.h: TForm3, the palette window: the user picks the foreground and background
// colours and edits the palette. It works on the Unit3 copies (unit3_globals.h) that the main
// window fills before every show and takes back when the window closes with OK.
#pragma once
#include "platform/forms.h"
#include "platform/keyboard.h"

class TButton;
class TColorDialog;
class TImage;
class TLabel;
class TPageControl;
class TPanel;
class TShape;
class TTabSheet;

class TForm3 : public TForm {
public:
  explicit TForm3(TComponent* AOwner);

  // ---- form3.cpp: the controls, showing, the buttons and keys common to all pages
  TPageControl* PageControl1 = nullptr;   // page 0 grid, 1 spectrum, 2 RGB sliders
  TTabSheet* TabSheet1 = nullptr;
  TTabSheet* TabSheet2 = nullptr;
  TTabSheet* TabSheet3 = nullptr;
  TImage* Image1 = nullptr;     // the grid: 16 by 16 cells of 20, the two colour texts below
  TLabel* Label9 = nullptr;     // distance of FC and BC, under the grid
  TLabel* Label5 = nullptr;     // hidden: FC's text, drawn into the grid image
  TLabel* Label6 = nullptr;     // hidden: BC's text
  TLabel* Label1 = nullptr;     // "FC" in red or "BC" in blue: what the left button picks
  TLabel* Label2 = nullptr;     // "(Space)"
  TPanel* Panel1 = nullptr;     // Cancel
  TPanel* Panel2 = nullptr;     // OK
  TButton* BitBtn1 = nullptr;   // hidden: modal result 1
  TButton* BitBtn2 = nullptr;   // hidden: modal result 2
  TPanel* Panel17 = nullptr;    // "Used colors (X)": Lg::flagon marks the used entries (8-bit only)
  TPanel* Panel23 = nullptr;    // grid-page buttons: cut, copy, paste, clear, select, load,
  TPanel* Panel24 = nullptr;    //   save and effects; their work comes with the palette clipboard,
  TPanel* Panel25 = nullptr;    //   the palette files and the effects menu
  TPanel* Panel26 = nullptr;
  TPanel* Panel27 = nullptr;    // "Select (Z)": Lg::flagon while a range is started
  TPanel* Panel28 = nullptr;
  TPanel* Panel29 = nullptr;
  TPanel* Panel30 = nullptr;
  TShape* Shape2 = nullptr;     // the two marks of the active page
  TShape* Shape3 = nullptr;
  TColorDialog* ColorDialog1 = nullptr;

  void FormShow(TObject* Sender);
  void FormKeyPress(TObject* Sender, char& Key);
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
  void Panel1Click(TObject* Sender);
  void Panel2Click(TObject* Sender);
  void Label1Click(TObject* Sender);
  void PageControl1Change(TObject* Sender);

  // ---- palette_grid.cpp: the grid page and the repaint of the active page
  void RepaintPalette();
  bool IsUniPal();
  void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image1DblClick(TObject* Sender);
  void Panel17MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void move_grid_cell(WORD key);   // our own: an arrow key on the grid page moves FC or BC

private:
  void draw_grid();
};

namespace Unit3 {
extern TForm3* Form3;   // the one instance, created at start-up, alive until exit
// Inverts FCsel, shows "FC" in red or "BC" in blue in Label1 and repaints.
void ChangeFC();
}
using Unit3::Form3;
