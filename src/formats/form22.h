// src/formats/form22.h: TForm22, the frame sequence window: a strip of numbered frames around the
// current one, its preview and an info panel; selection, stepping, playing, the frame clipboard,
// delete, go to, and the sequence operations. In video mode the frames come from the open video.
#pragma once
#include "platform/forms.h"
#include "platform/keyboard.h"

class TBitmap;
class TImage;
class TMenuItem;
class TPanel;
class TShape;
class TTimer;
namespace formats { class DiskFrameFolder; }

class TForm22 : public TForm {
public:
  explicit TForm22(TComponent* AOwner);

  TImage* Image8 = nullptr;   // preview of the current frame
  TImage* finfo = nullptr;    // info panel
  TImage* simage = nullptr;   // the strip
  TShape *Shape1 = nullptr, *Shape2 = nullptr;   // the bands behind the buttons
  TPanel *Panel1 = nullptr, *Panel2 = nullptr, *Panel3 = nullptr, *Panel4 = nullptr, *Panel5 = nullptr,
         *Panel6 = nullptr, *Panel7 = nullptr, *Panel8 = nullptr, *Panel9 = nullptr, *Panel10 = nullptr,
         *Panel11 = nullptr, *Panel12 = nullptr, *Panel13 = nullptr, *Panel14 = nullptr, *Panel15 = nullptr,
         *Panel16 = nullptr, *Panel17 = nullptr;
  TTimer* Timer1 = nullptr;   // play
  TMenuItem *Copy1 = nullptr, *Paste1 = nullptr, *Move1 = nullptr, *Delete1 = nullptr, *maximiz1 = nullptr;

  // ---- form22.cpp: drawing, keys, stepping, selection, play, clipboard, delete, go to, files
  void RepaintAll();
  void RepaintSequence();
  void RepaintCurImage();
  void RepaintFrameinfo();
  void spbar(bool activ, const AnsiString& text, int cur, int max);
  static AnsiString GetTim(long long tms);

  void FormShow(TObject* Sender);
  void FormHide(TObject* Sender);
  void FormResize(TObject* Sender);
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
  void Timer1Timer(TObject* Sender);
  void Panel1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);   // next
  void Panel2Click(TObject* Sender);    // exit
  void Panel3MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);   // previous
  void Panel4Click(TObject* Sender);    // edit / import
  void Panel5MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);   // select
  void Panel6Click(TObject* Sender);    // load sequence
  void Panel7Click(TObject* Sender);    // show last AVI / save frames
  void Panel8Click(TObject* Sender);    // render to AVI
  void Panel9Click(TObject* Sender);    // effects
  void Panel10Click(TObject* Sender);   // go to
  void Panel11Click(TObject* Sender);   // copy
  void Panel12Click(TObject* Sender);   // paste
  void Panel13Click(TObject* Sender);   // delete
  void Panel14Click(TObject* Sender);   // move
  void Panel15Click(TObject* Sender);   // play
  void Panel16Click(TObject* Sender);   // frame rate
  void Panel17Click(TObject* Sender);   // F2

  // ---- form22_operations.cpp: the sequence operations of the Effects menu
  void ShiftCopy();
  void StopFrame();
  void MultiStopFrame();
  void Reverse();
  void Repeating();
  void Randomix();
  void Speedup();
  void InsertInterval();

  // The range the commands act on, ordered: the current frame without a selection, the range
  // shown while one is being made, else the selection.
  void operation_range(int& a, int& b) const;
  formats::DiskFrameFolder frames() const;   // the sequence's folder
  AnsiString frame_file(long long n) const;  // frame n's file as it lies on disk

private:
  void step(int direction);
  void paste_or_move(int copy);
  void run_shift_copy();   // N75Click with the presets set by the caller, which it then clears
  void save_frames();
  TBitmap* read_frame(long long n, int want_w, int want_h) const;
};

namespace Unit22 {
extern platform::LateForm<TForm22> Form22;        // the one instance, made on first use, alive until exit
extern AnsiString curpath;     // folder of the sequence shown, with '/' (empty in video mode)
extern AnsiString curext;      // extension of its frames, with its dot, as chosen
extern int curfram;            // the current frame number, 1 or more
extern bool avishow;           // video mode: frames come from the open video
extern int selstep;            // -1 no selection, 1 selecting (one end set), 0 complete
extern int selstart;           // first end of the selection (the lower once complete)
extern int selfinish;          // last end (valid once complete)
extern int copstart;           // frame clipboard: first frame, -1 empty
extern int copfinish;          // frame clipboard: last frame, -1 empty
extern int curw, curh;         // size of the current frame's picture, 0 when none was shown
extern unsigned lastpress;     // tick count of the last step by an arrow key
extern bool spb;               // the next info panel drawing shows the progress line
extern AnsiString spbtext;     // its caption
extern int spbcur;             // its position
extern int spbmax;             // its maximum
}
using Unit22::Form22;
