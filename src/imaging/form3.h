// src/imaging/form3.h: TForm3, the palette window: the user picks the foreground and background
// colours and edits the palette. It works on the Unit3 copies (unit3_globals.h) that the main
// window fills before every show and takes back when the window closes with OK.
#pragma once
#include <array>

#include "platform/forms.h"
#include "platform/keyboard.h"

class TButton;
class TCanvas;
class TColorDialog;
class TImage;
class TLabel;
class TPageControl;
class TPanel;
class TShape;
class TTabSheet;
class TTimer;
namespace imaging { struct GridBlock; }

class TForm3 : public TForm {
public:
  explicit TForm3(TComponent* AOwner);

  // ---- form3.cpp: the controls, showing, the buttons and keys common to all pages, the page marker
  TPageControl* PageControl1 = nullptr;   // page 0 grid, 1 spectrum, 2 RGB sliders
  TTabSheet* TabSheet1 = nullptr;
  TTabSheet* TabSheet2 = nullptr;
  TTabSheet* TabSheet3 = nullptr;
  TLabel* Label1 = nullptr;     // "FC" in red or "BC" in blue: what the left button picks
  TLabel* Label2 = nullptr;     // "(Space)"
  TPanel* Panel1 = nullptr;     // Cancel
  TPanel* Panel2 = nullptr;     // OK
  TButton* BitBtn1 = nullptr;   // hidden: modal result 1
  TButton* BitBtn2 = nullptr;   // hidden: modal result 2
  TShape* Shape2 = nullptr;     // the two marks of the page under the page marker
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
  void RepaintPalette();   // the derived colours, the active page and the distance labels
  bool IsUniPal();
  // Our own: a hand-cursor image on a page; the canvas of an image's picture sized to the control
  // and cleared to Lg::formback.
  TImage* add_page_image(TTabSheet* page, int left, int top, int w, int h);
  static TCanvas* cleared_canvas(TImage* img);

  // ---- palette_grid.cpp: the grid page, range marking and the palette clipboard
  TImage* Image1 = nullptr;     // the grid: 16 by 16 cells of 20, the two colour texts below
  TLabel* Label9 = nullptr;     // distance of FC and BC, under the grid
  TLabel* Label5 = nullptr;     // hidden: FC's text, drawn into the grid image
  TLabel* Label6 = nullptr;     // hidden: BC's text
  TPanel* Panel17 = nullptr;    // "Used colors (X)": Lg::flagon marks the used entries (8-bit only)
  TPanel* Panel23 = nullptr;    // cut
  TPanel* Panel24 = nullptr;    // copy
  TPanel* Panel25 = nullptr;    // paste
  TPanel* Panel26 = nullptr;    // clear
  TPanel* Panel27 = nullptr;    // "Select (Z)": Lg::flagon while a range is started
  TPanel* Panel28 = nullptr;    // load PAL
  TPanel* Panel29 = nullptr;    // save PAL
  TPanel* Panel30 = nullptr;    // palette effects
  void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image1DblClick(TObject* Sender);
  void Panel17MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel23MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel24MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel25MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel26MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel27MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void move_grid_cell(WORD key);   // our own: an arrow key on the grid page moves FC or BC
  void end_started_range();        // our own: a started range is ended as the Z key would

  // ---- palette_colour_bands.cpp: the spectrum page and its key repeat
  TImage* Image4 = nullptr;     // hue, tone and grey bars, markers, the two swatches
  TLabel* Label8 = nullptr;     // distance on the spectrum page; hidden while it is unusable
  TTimer* Timer1 = nullptr;     // arrow repeat: 500 ms, then every 100 ms
  void Image4MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image4MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void Timer1Timer(TObject* Sender);
  void spectrum_key_down(WORD key);   // our own: an arrow starts the repeat and steps at once
  void spectrum_step();               // our own: one step of the held arrow

  // ---- palette_rgb.cpp: the RGB page: sliders, swatches and the colour edits
  TImage* fcri = nullptr;       // FC's red, green and blue sliders
  TImage* fcgi = nullptr;
  TImage* fcbi = nullptr;
  TImage* bcri = nullptr;       // BC's
  TImage* bcgi = nullptr;
  TImage* bcbi = nullptr;
  TImage* Image2 = nullptr;     // FC's swatch: a click opens the colour dialog
  TImage* Image3 = nullptr;     // BC's swatch
  TPanel* fcr = nullptr;        // FC's channels alone, as panel colours
  TPanel* fcg = nullptr;
  TPanel* fcb = nullptr;
  TPanel* bcr = nullptr;        // BC's
  TPanel* bcg = nullptr;
  TPanel* bcb = nullptr;
  TLabel* Label3 = nullptr;     // "FC number: " in 8-bit mode
  TLabel* Label4 = nullptr;     // "BC number: " in 8-bit mode
  TLabel* Label7 = nullptr;     // distance on the RGB page
  TPanel* Panel3 = nullptr;     // "Z ": Lg::flagon makes the Left and Right steps proportional
  TPanel* Panel18 = nullptr;    // "H ": Lg::flagon shows the slider values in hexadecimal
  TPanel* Panel6 = nullptr;     // "Mix FC and BC (M) "
  std::array<TPanel*, 6> step_down_buttons{};   // our own: "<" beside FC red .. BC blue
  std::array<TPanel*, 6> step_up_buttons{};     // our own: ">"
  TPanel* grey_button = nullptr;         // our own names: "G ", "C ", "I ", "E ", "Ctrl+C ", "Ctrl+V "
  TPanel* other_colour_button = nullptr;
  TPanel* inverse_button = nullptr;
  TPanel* exchange_button = nullptr;
  TPanel* copy_colour_button = nullptr;
  TPanel* paste_colour_button = nullptr;
  void fcriMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void fcriMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void Image2Click(TObject* Sender);
  void Image3Click(TObject* Sender);
  void pick_with_dialog(bool fc);   // our own: the colour dialog on FC's (fc) or BC's swatch
  bool rgb_key_down(WORD key, TShiftState Shift);   // our own: the RGB page's keys; true when used
  void rgb_key_up(WORD key);

  // ---- palette_files.cpp: .pal files and the built-in palettes
  void Panel28MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel29MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void loadpal1Click(TObject* Sender);
  void savepal1Click(TObject* Sender);
  void LoadPalFromStream(const AnsiString& resname);
  void LoadPalFromStreamWOrep(const AnsiString& resname);

  // ---- palette_effects_menu.cpp: the palette effects menu
  void Panel30MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

private:
  imaging::GridBlock range_block() const;   // the marked range, or the current cell
  void take_spectrum_colours();             // FC and BC from the spectrum positions
  void import_palette();
  void request_injection();
  void reorder_colours();
  void create_grid_page();
  void create_spectrum_page();
  void create_rgb_page();
  void place_page_marker(int page);
  void draw_grid();
  void draw_spectrum();
  void draw_rgb();
};

namespace Unit3 {
extern platform::LateForm<TForm3> Form3;   // the one instance, made at start-up, alive until exit
// Inverts FCsel, shows "FC" in red or "BC" in blue in Label1 and repaints.
void ChangeFC();
}
using Unit3::Form3;
