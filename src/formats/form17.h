// src/formats/form17.h: TForm17, the webcam capture window: a snapshot from one or two cameras,
// or the frame-by-frame recorder of numbered JPEG files; the capture-window service shared
// with the sound editor's recorders.
#pragma once
#include <cstdint>

#include "platform/devices/camera.h"
#include "platform/forms.h"

class TImage;
class TLabel;
class TPanel;
class TTimer;
class TBitmap;
class TWinControl;
namespace platform {
class CaptureWindow;
}

class TForm17 : public TForm {
public:
  explicit TForm17(TComponent* AOwner);

  TPanel* Panel1 = nullptr;   // live view of camera 1
  TPanel* Panel7 = nullptr;   // live view of camera 2
  TPanel* Panel6 = nullptr;   TImage* Image3 = nullptr;   // still of camera 1 (the photo)
  TPanel* Panel8 = nullptr;   TImage* Image7 = nullptr;   // still of camera 2
  TLabel* Label1 = nullptr;   // the recorder's folder
  TLabel* Label2 = nullptr;   // next frame number: red when its file exists, blue when not
  TLabel* Label3 = nullptr;   // "FPS:" or "SPF:" and the measured rate
  TPanel* Panel3 = nullptr;   // date and time stamp: on while its font is red
  TPanel* Panel5 = nullptr;   TImage* Image5 = nullptr;  TImage* Image6 = nullptr;   // automatic / manual
  TPanel* PanPlusRot = nullptr;    // ">>"
  TPanel* PanMinusRot = nullptr;   // "<<"
  TPanel* Panelprev = nullptr;  TImage* Image1 = nullptr;  TImage* Image13 = nullptr;   // start/stop
  TPanel* Panel4 = nullptr;   // snapshot (recorder: test)
  TPanel* Panel2 = nullptr;   // cancel (recorder: exit)
  TPanel* Panel17 = nullptr;  TImage* Image11 = nullptr;   // F2: maximise or restore
  TTimer* Timer1 = nullptr;   // live view and recording

  // The camera service: wascapinited is true when it can start; FreeCap releases it at exit.
  // Neither needs the window: the start-up and the exit call them whether it was made or not.
  static void InitCap();
  static void FreeCap();
  // A capture window (style 0x10000000 visible) inside hwndParent, or an invisible one without
  // a parent; throws when the service did not start. The caller destroys it with
  // DestroyCaptureWindow.
  platform::CaptureWindow* capCreateCaptureWindow(const AnsiString& lpszWindowName, std::uint32_t dwStyle, int x,
                                                  int y, int nWidth, int nHeight, TWinControl* hwndParent, int nID);
  static void DestroyCaptureWindow(platform::CaptureWindow*& h);

  // Our own: the settings every caller writes before a show: no capture windows yet, the mode,
  // one or two cameras, the live view started by hand, the window's own caption; laid out.
  void prepare_show(bool recorder, bool two_cameras);

  void FormResize(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
  void PanelprevClick(TObject* Sender);   // start/stop; manual recorder: save one frame
  void Timer1Timer(TObject* Sender);
  void Panel4Click(TObject* Sender);      // snapshot; recorder: test
  void Panel5Click(TObject* Sender);      // automatic or manual
  void Panel3Click(TObject* Sender);      // stamp on or off
  void Panel2Click(TObject* Sender);      // cancel
  void Panel17Click(TObject* Sender);     // maximise or restore
  void PanPlusRotClick(TObject* Sender);  // browse forward
  void PanMinusRotClick(TObject* Sender); // browse back

  // Our own: the device and frame size of camera `which` (1 or 2), in place of the driver's
  // source and format dialogs; false when cancelled (the choice is then kept).
  bool camera_settings(int which);
  // The stamp: the date and time in red with a white outline in the lower left corner.
  static void stamp(TBitmap& b);

private:
  bool make_live_views(bool dialogs);
  bool make_view(platform::CaptureWindow*& h, TPanel* host, int which, bool dialogs);
  void show_live(bool live);
  bool save_frame(platform::CaptureWindow* h, const AnsiString& suffix);   // false: not written, recording stopped
  void colour_number(const AnsiString& suffix);
  void show_rate();
  void browse(int step);
  bool show_still(const AnsiString& file, TImage* image, int number);
  void set_timer(bool on);
  bool stamp_on() const;
};

namespace formats {
// The recorder's rate label for `number` frames in elapsed_ms: "FPS:" and v = number * 1000 /
// elapsed_ms when v >= 1, else "SPF:" and 1 / v; empty (the label stays) when no time has
// passed yet or v is 0.
AnsiString rate_caption(int number, std::uint32_t elapsed_ms);
}  // namespace formats

namespace Unit17 {
extern platform::LateForm<TForm17> Form17;   // the one instance, made on first use, alive until exit
extern bool wascapinited;   // the camera service could start
// Written by a caller before it shows the window:
extern bool videomode;   // the recorder, not a snapshot
extern bool cam2mode;    // a second camera: views side by side, "L" and "R" files, photo 2 in Image7
extern bool seqmode;     // the live view starts with the show, without the settings dialogs
extern bool editcapt;    // the window sets its own caption
extern platform::CaptureWindow* FCapHandle;    // camera 1's capture window; nullptr: not made yet
extern platform::CaptureWindow* FCapHandle2;   // camera 2's
extern AnsiString pa;    // the recorder's folder, with its trailing separator
extern int del;          // the recorder's interval in 100 ms; 0 as fast as possible
// Working state:
extern std::uint32_t tickc;   // tick count when the recording started
extern bool recor;            // a timer tick is being handled
extern WORD lk;               // the last key pressed in the window
// Our own: the device and frame size chosen for camera 1 and camera 2 in camera_settings.
extern int device1, device2;
extern platform::FrameSize size1, size2;
}  // namespace Unit17
using Unit17::Form17;
