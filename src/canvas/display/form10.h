// src/canvas/display/form10.h: TForm10, the preview window: the picture or the clipboard picture at full
// screen on black, one to one or fitted, and the views derived from them (texture, alpha
// composition, stereo views).
#pragma once
#include <cstdint>

#include "platform/forms.h"

class TImage;
class TPanel;
class TTimer;

class TForm10 : public TForm {
public:
  explicit TForm10(TComponent* AOwner);

  TImage* Image1 = nullptr;    // the picture
  TImage* Image3 = nullptr;    // the clipboard picture, hidden unless shown
  TImage* Image2 = nullptr;    // the derived view
  TPanel* Panel1 = nullptr;    // "X": close
  TPanel* Panel2 = nullptr;    // show clipboard / picture (Z)
  TImage* Image4 = nullptr;
  TPanel* Panel3 = nullptr;    // anaglyph from the left and right frames (Q)
  TImage* Image5 = nullptr;
  TPanel* Panel5 = nullptr;    // anaglyph from a depth map and the clipboard (W)
  TImage* Image7 = nullptr;
  TPanel* Panel4 = nullptr;    // stereo pair from the left and right frames (A)
  TImage* Image6 = nullptr;
  TPanel* Panel7 = nullptr;    // stereo pair from a depth map and the clipboard (S)
  TImage* Image8 = nullptr;
  TPanel* Panel6 = nullptr;    // texture (T)
  TImage* Image15 = nullptr;
  TPanel* Panel8 = nullptr;    // alpha composition (D)
  TImage* Image9 = nullptr;
  TPanel* Panel9 = nullptr;    // fit to screen (F)
  TImage* Image10 = nullptr;
  TPanel* Panel10 = nullptr;   // arrow pads: left, up, down, right
  TImage* Image11 = nullptr;
  TPanel* Panel11 = nullptr;
  TImage* Image13 = nullptr;
  TPanel* Panel12 = nullptr;
  TImage* Image12 = nullptr;
  TPanel* Panel13 = nullptr;
  TImage* Image14 = nullptr;
  TTimer* Timer1 = nullptr;    // 50 ms: repeats the held arrow pad

  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);   // the command dispatcher
  void FormKeyPress(TObject* Sender, char& Key);
  void FormClick(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void CreateTile();
  void Panel9Click(TObject* Sender);
  void ResetFit();
  void Panel1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel2Click(TObject* Sender);
  void Panel2MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image4MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel6Click(TObject* Sender);
  void Panel6MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image15MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel8Click(TObject* Sender);
  void Panel8MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image9MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel3Click(TObject* Sender);
  void Panel3MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image5MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image10MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel10MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image11MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel11MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image13MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel12MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image12MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel13MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image14MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image13MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Timer1Timer(TObject* Sender);

  // Our own: the pads in their places for the window's size (arrow cross top right, command
  // pads in two rows at the bottom).
  void place_pads();
  void caption_pads();   // our own: the pads' texts in the current language

private:
  void arrow_pad(WORD key);
  void centre(TImage* img);
};

namespace Unit10 {
extern platform::LateForm<TForm10> Form10;   // the one instance, made on first use, alive until exit
extern bool wascb;        // a clipboard picture existed when the window opened
extern bool pictureshow;  // the picture is shown (else the clipboard picture)
extern bool tilemod;      // a derived view is shown
extern int tiletype;      // 0 texture, 1 anaglyph L+R, 2 anaglyph depth map, 3 pair L+R, 4 pair depth map, 5 alpha
extern bool tilecreated;  // the derived view is rendered for the current settings
extern int alpnum;        // alpha background: -1 off, 0 black, 1 white, 2 chequered
extern bool fitted;       // the shown image is stretched to the screen
extern WORD dcode;        // the key the held arrow pad repeats
}  // namespace Unit10
using Unit10::Form10;
