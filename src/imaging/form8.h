// src/imaging/form8.h: TForm8, the colour picker: the user points at one pixel of a picture with
// the keys or the mouse and may pick its colour. The pointed pixel is the two scroll bars'
// positions. The main window's colour-pick drivers fill the window, show it and read it back.
#pragma once
#include <array>
#include <cstdint>

#include "platform/forms.h"
#include "platform/keyboard.h"

class TBitmap;
class TImage;
class TLabel;
class TPanel;
class TScrollBar;

class TForm8 : public TForm {
public:
  explicit TForm8(TComponent* AOwner);

  TPanel* Panel4 = nullptr;        // grey viewport 177 by 225
  TImage* Image1 = nullptr;        // inside Panel4: the picture with the marker
  TImage* buf = nullptr;           // hidden: the unmarked picture every colour is read from
  TScrollBar* ScrollBarH = nullptr;   // position: column of the pointed pixel
  TScrollBar* ScrollBarV = nullptr;   // position: row of the pointed pixel
  TPanel* PanelZoom = nullptr;
  TImage* Image5 = nullptr;        // the 11 by 11 magnifier, 111 by 111
  TLabel* Label20 = nullptr;       // "Zoom 11x11"
  TLabel* Label1 = nullptr;        // "Selected color"
  TPanel* Panel5 = nullptr;        // the picked colour
  TLabel* Label2 = nullptr;        // its hexadecimal form
  TLabel* Label3 = nullptr;        // its palette index (8-bit mode)
  TPanel* Panel6 = nullptr;        // red, green and blue channel cells
  TPanel* Panel7 = nullptr;
  TPanel* Panel8 = nullptr;
  TLabel* Label4 = nullptr;        // "R:", "G:", "B:" read-outs
  TLabel* Label5 = nullptr;
  TLabel* Label6 = nullptr;
  TLabel* Label7 = nullptr;        // coordinates of the pointed pixel
  TPanel* Panel1 = nullptr;        // Cancel: modal result 2
  TPanel* Panel2 = nullptr;        // OK: modal result 1
  TPanel* Panel3 = nullptr;        // pick
  int picked_x = 0, picked_y = 0;  // the pixel of the last pick, the colour Panel5 shows

  void FormShow(TObject* Sender);
  // The change event of both scroll bars: marker, placement, magnifier.
  void ScrollBarVChange(TObject* Sender);
  void RepaintZoom();
  // Acts on the keys held at this moment, so several arrows can act at once.
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
  void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel1Click(TObject* Sender);
  void Panel2Click(TObject* Sender);
  void Panel3Click(TObject* Sender);

  // Puts a copy of source into Image1 and buf, the pointer at (x, y) inside it.
  void load_source(const TBitmap* source, int x, int y);
};

namespace Unit8 {
extern platform::LateForm<TForm8> Form8;   // the one instance, made on first use, alive until exit
extern std::array<int, 768> Palette;   // the picture's palette (red, green, blue), set before each show
extern bool OldMode;    // the picture is in 8-bit mode: show palette indexes
extern bool setted;     // a colour was picked since the driver cleared it
extern int st;          // keyboard step in pixels, 0..10; key-up resets it
}
using Unit8::Form8;

namespace imaging {
// The pick the main window asks for (canvas::hooks::pick_colour): the window filled and shown on
// source (its index plane `plane` read in 8-bit mode) pointed at (x, y). -1 cancelled, 0
// confirmed without a pick, 1 picked, the pointed pixel's mode value then in `value`.
int pick_colour(const TBitmap* source, const TBitmap* plane, int x, int y, bool transparent, int& value);
}  // namespace imaging
