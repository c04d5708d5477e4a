// src/soundsrc/form40.h: TForm40, the sound-source path editor: the path of a sound source around
// the listener, drawn point by point, timed in samples, confirmed for the movement effect. The
// path is plain data (soundsrc/sound_path_kernel.h) held in Unit40 for the whole process.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/forms.h"
#include "soundsrc/sound_path_kernel.h"

class TCanvas;
class TImage;
class TPanel;
class TTimer;

class TForm40 : public TForm {
public:
  explicit TForm40(TComponent* AOwner);

  TImage *Image1 = nullptr, *Image2 = nullptr;   // the map and the point table
  // New path, Open, Save, Previous, Next, Point/path parameters, Go to, zoom out, zoom in, F2,
  // Cancel, Apply
  TPanel *Panel1 = nullptr, *Panel2 = nullptr, *Panel3 = nullptr, *Panel4 = nullptr, *Panel5 = nullptr,
         *Panel6 = nullptr, *Panel7 = nullptr, *Panel8 = nullptr, *Panel9 = nullptr, *Panel10 = nullptr,
         *Panel11 = nullptr, *Panel12 = nullptr;
  // the pad: up, left, centre (adds a point), right, down; the arrows' pictures
  TPanel *Panel13 = nullptr, *Panel14 = nullptr, *Panel15 = nullptr, *Panel16 = nullptr, *Panel17 = nullptr;
  TImage *Image3 = nullptr, *Image4 = nullptr, *Image5 = nullptr, *Image6 = nullptr;
  TTimer* Timer1 = nullptr;   // the cursor's repeat while an arrow is held

  // ---- path_window.cpp: controls, captions, keys, the map and the point table
  void Recaption();   // title and panel captions in the interface language
  void FormShow(TObject* Sender);
  void FormResize(TObject* Sender);
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void PadMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PadMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Timer1Timer(TObject* Sender);   // one cursor step for the arrows held
  void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void RepaintMap();
  void RepaintTable();
  void PlaceText(TCanvas* c, int x, int y, const AnsiString& text);   // white-outlined label
  void repaint_all();   // map, then table

  // ---- path_commands.cpp: the position query, confirm and cancel, the path commands, files
  void GetPoint(int sampnum);   // Unit40::rx, ry for a sample offset of the selection; no side effects
  void confirm_path();          // Enter: times rebuilt; OK with points, Cancel without
  void cancel_path();           // Escape: Cancel, nothing changed
  void add_point();             // Space
  void previous_point();        // Ctrl+Left
  void next_point();            // Ctrl+Right
  void new_path();              // Ctrl+N
  void path_parameters();       // Ctrl+P: list menu 67
  void go_to();                 // Ctrl+G: list menu 68
  void zoom_in();               // Ctrl+Plus
  void zoom_out();              // Ctrl+Minus
  void open_path();             // Ctrl+O
  void save_path();             // Ctrl+S

private:
  void build_controls();
  void arrow_down();                  // starts the repeat unless it runs
  static bool any_arrow_held();       // keyboard or pad
};

namespace soundpath {
// The face of the map's grid labels and the table's lines, in place of the 8-point bold Tahoma
// of the description: Tahoma's stand-in drawn unsmoothed at that size runs "00" together and
// reads as struck through; this one, of the same size, keeps every letter apart (both scripts).
inline constexpr const char* kLabelFont = "DejaVu Sans";
}  // namespace soundpath

namespace Unit40 {
extern platform::LateForm<TForm40> Form40;                   // the one instance, made on first use, alive until exit
extern std::vector<rebro> path;           // the path in drawing order
extern std::vector<std::int64_t> times;   // start sample of each point's segment, rebuilt at Enter
extern std::vector<std::int64_t> times_rising;   // running maximum of times, for the search
extern int selected;                      // selected point, 0-based; 0 when the path is empty
extern int cx, cy;                        // cursor, mm
extern int cmin, cmax;                    // the arrow keys keep the cursor inside these, mm
extern int zm1, zm2;                      // zm1 pixels show zm2 mm
extern int sellen;                        // selection length in samples, set by the caller
extern int discrfreq;                     // the sound's rate, set by the caller
extern double rx, ry;                     // source position of the last GetPoint, mm
extern int lasttimi, lasttimp;            // list menu 67's first visible row and cursor row
extern int aesi, aesp;                    // list menu 48's rows
extern int lastposi, lastposp;            // list menu 68's rows
extern int relatx, relaty;                // offsets last entered for a relative go-to

// The unit's path state as one value, and back.
soundpath::PathState state();
void set_state(const soundpath::PathState& st);
}
using Unit40::Form40;
