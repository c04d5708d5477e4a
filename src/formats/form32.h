// src/formats/form32.h: TForm32, the tile editor: a matrix of tile numbers shown as the mosaic
// of the numbered tile files around a cursor cell. Results by modal result: mrOk edit the tile
// under the cursor, 4 import the mosaic (on the system clipboard), mrCancel nothing.
#pragma once
#include "formats/tile_files.h"
#include "platform/forms.h"

class TImage;
class TOpenDialog;
class TPanel;
class TTimer;

class TForm32 : public TForm {
public:
  explicit TForm32(TComponent* AOwner);

  TImage* timage = nullptr;     // the view
  TTimer* Timer1 = nullptr;     // key repeat of the arrows
  TOpenDialog* opd1 = nullptr;  // the picture of "Fill selection with picture"
  // Buttons (each acts when the mouse button goes down), in the order of the captions.
  TPanel *prev_button = nullptr, *next_button = nullptr, *effects_button = nullptr, *matrix_button = nullptr,
         *tiles_button = nullptr, *load_button = nullptr, *save_button = nullptr, *details_button = nullptr,
         *import_button = nullptr, *edit_button = nullptr, *exit_button = nullptr, *select_button = nullptr;
  TPanel *left_button = nullptr, *right_button = nullptr, *up_button = nullptr, *down_button = nullptr;
  TPanel* Panel17 = nullptr;    // F2: maximised or normal
  TImage* Image11 = nullptr;    // its icon

  void FormShow(TObject* Sender);
  void FormHide(TObject* Sender);
  void FormResize(TObject* Sender);
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
  void Timer1Timer(TObject* Sender);
  void Panel17Click(TObject* Sender);
  // drawnumcur: the view; otherwise the whole mosaic at full size onto the system clipboard
  // (false when it is larger than a picture may be, after the message).
  bool RepaintTiles(bool drawnumcur);

  // The commands of keys and buttons.
  void move_cursor(int dx, int dy);
  void step_numbers(int delta);    // Z and X
  void set_number(int value);      // the digit keys
  void select_key();               // Space
  void matrix_size();              // M
  void tile_effects();             // E
  void load_tiles();               // L
  void load_layout();              // O
  void save_layout();              // S
  void toggle_details();           // D
  void edit_tile();                // Enter
  void import_matrix();            // Ctrl+Enter

private:
  void layout_controls();
  void clamp_into_matrix();        // cursor and selection corners into the matrix
  formats::TileRect selection() const;
};

namespace Unit32 {
extern platform::LateForm<TForm32> Form32;   // the one instance, made on first use, alive until exit
extern AnsiString pa;     // the tile folder with its trailing '/'; also set by the GIF frame assembly
extern int mw, mh;        // matrix size in cells, at least 1 each
extern formats::TileMatrix matri;    // the tile numbers, remade at show when not mw by mh
extern int tbw, tbh;      // tile size: that of the folder's 1.bmp, 50 by 50 without one
extern int cx, cy;        // the cursor cell
extern int selstep;       // -1 none (the cursor cell), 1 selecting from (sx1, sy1), 0 selected
extern int sx1, sy1, sx2, sy2;   // selection corners
extern formats::TileMatrix matric;   // the copied block
extern int mcw, mch;      // its size, 0 before the first copy
extern bool drawdetails;  // numbers drawn on the tiles
extern AnsiString editel; // the tile file named when the editor closes for editing or importing
extern int lastfilnum;    // the last number of a fill
extern int lasteffnum;    // the last tile effect chosen
extern int timerst;       // key repeat stage: 0 first, 1 second, 2 steady
}
using Unit32::Form32;
