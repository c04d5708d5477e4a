// src/canvas/form1.h: TForm1, the main window: picture, tools, menus. Each section is
// implemented in the file it names.
#pragma once
#include <cstdint>

#include "canvas/colour_match.h"
#include "platform/forms.h"

class TBitmap;
class TImage;
class TLabel;
class TMenuItem;
class TPanel;
class TScrollBar;
class TShape;

class TForm1 : public TForm {
public:
  explicit TForm1(TComponent* AOwner);

  // ---- progress.cpp: the progress strip and the colour-pick drivers
  TScrollBar* pb = nullptr;    // invisible: the strip's minimum, maximum and position
  TImage* Image10 = nullptr;   // the strip
  TLabel* Label23 = nullptr;   // message line under the strip
  void PrepareProgressBar(const AnsiString& s, int min, int max, int cur);
  void SetProgressBar(int cur);
  void pbChange(TObject* Sender);

  // ---- picture_controls.cpp: the controls the picture model reads and writes
  TImage* Image1 = nullptr;    // the canvas: the picture times the zoom factor
  TImage* Image4 = nullptr;    // senders that choose the variant of a new picture (N2Click);
  TImage* Image5 = nullptr;    //   Image6 is also the mode button
  TImage* Image6 = nullptr;
  TImage* Image7 = nullptr;
  TImage* Image8 = nullptr;
  TImage* Image9 = nullptr;
  // Image10 (the progress strip, above) is the sender of the canvas-size variant.
  TImage* Image11 = nullptr;
  TImage* Uimg = nullptr;      // hidden undo copies: picture, clipboard picture,
  TImage* UCimg = nullptr;     //   index plane, clipboard index plane
  TImage* U256 = nullptr;
  TImage* UC256 = nullptr;
  TLabel* Label5 = nullptr;    // line weight
  TLabel* Label18 = nullptr;   // "8 bit" / "24 bit"
  TLabel* Label19 = nullptr;   // zoom factor
  // Label23 (above) is the status line.
  TLabel* Label60 = nullptr;   // UNI palette size
  TShape* Shape2 = nullptr;    // foreground colour cell
  TShape* Shape3 = nullptr;    // background colour cell
  TPanel* Panel49 = nullptr;   // the minipalette
  // Menu items the picture core reads or handles; the menu tree takes them in.
  TMenuItem* N2 = nullptr;     // "Create file"
  TMenuItem* N49 = nullptr;    // save session
  TMenuItem* N50 = nullptr;    // load session
  TMenuItem* N74 = nullptr;    // 3D drawing active
  TMenuItem* UNI11 = nullptr;  // UNI adaptation: simple
  TMenuItem* UNI21 = nullptr;  // UNI adaptation: super
  TMenuItem* N2562 = nullptr;  // UNI sizes 256, 128, 64, 32, 16, 8
  TMenuItem* N1282 = nullptr;
  TMenuItem* N642 = nullptr;
  TMenuItem* N322 = nullptr;
  TMenuItem* N169 = nullptr;
  TMenuItem* N811 = nullptr;

  // ---- picture.cpp: pixel access, caches, clipboard planes, undo
  int GetPixelz(TBitmap* b, int x, int y);
  void SetPixelz(TBitmap* b, int x, int y, int c);
  int GetPica(int x, int y);
  void SetPica(int x, int y, int c);
  int GetCB(int x, int y);
  void SetCB(int x, int y, int c);
  int R(int col);
  int G(int col);
  int B(int col);
  static int R24(int col);
  static int G24(int col);
  static int B24(int col);
  bool IsInBitmap(TBitmap* checkbm, int x, int y);
  static int NextInt();
  static void ZeroBMpointers();
  void CreateCB(int wi, int hi);
  void InitUndo(int wi, int hi);
  void WriteUndo();
  void DoUndo();

  // ---- palette_colours.cpp: colours of mode values, UNI palettes
  int GetUniCol(int r, int g, int b);
  int GetUniCol24(int col);
  int GetPalCol(int c);
  int GetUniPalCol(int i);
  int LastUNIcol();
  void FillPal256();
  bool IsUniPal();
  void ShowUniCC();

  // ---- session.cpp: the session files
  void SaveSession();
  void N49Click(TObject* Sender);

  // ---- new_picture.cpp: new pictures and their variants
  void N2Click(TObject* Sender);

private:
  void create_progress_controls();
  void CreatePictureControls();
  std::uint8_t* PixelRow(TBitmap* b, int y);
};

namespace Unit1 {
extern TForm1* Form1;   // the one instance, created at start-up, alive until exit
}
using Unit1::Form1;
