// src/text/form11.h: TForm11, the text tool and paste-position window.
#pragma once
#include "platform/forms.h"

class TBitmap;
class TImage;
class TLabel;
class TMainMenu;
class TMenuItem;
class TPanel;
class TRichEdit;
class TScrollBar;

class TForm11 : public TForm {
public:
  explicit TForm11(TComponent* AOwner);

  // Positioning controls (given names).
  TPanel* Panel4 = nullptr;         // the view area; Image1 lies on it
  TImage* Image1 = nullptr;         // the picture at 1:1 with the bitmap and the cursor mark
  TImage* buf = nullptr;            // hidden, untouched copy of the picture shown
  TImage* Image5 = nullptr;         // the loupe, 111 x 111
  TScrollBar* ScrollBarH = nullptr; // the cursor's x and its range
  TScrollBar* ScrollBarV = nullptr; // the cursor's y and its range
  TLabel* Label4 = nullptr;         // "X:" n " Y:" m
  TLabel* Label2 = nullptr;         // anchor title
  TLabel* Label20 = nullptr;        // loupe title
  TPanel* Panel20 = nullptr;        // anchor buttons Q W E / A S D / Z X C
  TPanel* Panel21 = nullptr;
  TPanel* Panel22 = nullptr;
  TPanel* Panel23 = nullptr;
  TPanel* Panel24 = nullptr;
  TPanel* Panel25 = nullptr;
  TPanel* Panel26 = nullptr;
  TPanel* Panel27 = nullptr;
  TPanel* Panel28 = nullptr;
  TPanel* Panel29 = nullptr;        // "Loop" toggle
  TPanel* Panel30 = nullptr;        // "Sliding" toggle
  TPanel* Panel31 = nullptr;        // random jump
  TPanel* Panel36 = nullptr;        // jump to typed coordinates
  TImage* Image23 = nullptr;        // the "Ctrl+G" image
  TPanel* Panel1 = nullptr;         // cancel button
  TPanel* Panel2 = nullptr;         // OK button
  TMenuItem* goto1 = nullptr;       // Ctrl+G in the window's hidden menu
  // Text entry controls, hidden while positioning; the text tool sizes them before it shows.
  TRichEdit* RichEdit1 = nullptr;   // the text being entered
  TImage* Image22 = nullptr;        // preview of the text in the loaded MLF font
  // Captions under the three toggles (texts 65, 173, 193), set again by the language switch.
  TLabel* loop_label = nullptr;
  TLabel* sliding_label = nullptr;
  TLabel* random_label = nullptr;

  // ---- paste_positioning.cpp: the positioning mode
  void FormShow(TObject* Sender);
  void ScrollBarHChange(TObject* Sender);
  void RepaintZoom();
  void Panel20MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ResetPanels();
  void Panel29Click(TObject* Sender);
  void Panel30Click(TObject* Sender);
  void Panel31Click(TObject* Sender);
  void goto1Click(TObject* Sender);
  void Image23Click(TObject* Sender);
  void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
  bool IsPushed(int Key);
  void Panel1Click(TObject* Sender);
  void Panel2Click(TObject* Sender);

  // What every caller does before ShowModal: shows the picture shown (copied into Image1 and
  // buf), sets the ranges to the picture, places Image1 at the centre of the view area and the
  // cursor at (x, y). The caller then sets Unit11's mode globals and the two toggles.
  void prepare_positioning(const TBitmap* shown, int x, int y);
  // The "Loop" and "Sliding" toggles as the code reads them (panel colour Lg::flagon).
  bool loop_on() const;
  bool sliding_on() const;
  // Sets the anchor (column, row 0..2), recolours the buttons and redraws.
  void set_anchor(int column, int row);
  // The result: cursor minus the anchor offsets of the bitmap placed (Unit11::picx, picy).
  void place_result();

private:
  void layout_controls();
  TPanel* anchor_panel(int index) const;
  int m_key_down = 0;   // the last key that went down in this window (dialog keys act at key-up)
};

namespace Unit11 {
extern TForm11* Form11;   // the one instance, created at start-up, alive until exit
}
using Unit11::Form11;
