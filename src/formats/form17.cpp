// TForm17: the webcam capture window: live views by timer grabs, the snapshot, the frame-by-frame
// recorder with its browsing, the stamp, and the capture-window service.
#include "formats/form17.h"

#include <memory>
#include <stdexcept>

#include "canvas/controls/write_failure.h"
#include "canvas/form1.h"
#include "formats/bitmap_image.h"
#include "formats/codecs/image.h"
#include "formats/codecs/jpeg_codec.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/devices/capture_window.h"
#include "platform/edits.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/locale_numbers.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "platform/timer.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "ui/own_texts.h"

namespace Unit17 {
platform::LateForm<TForm17> Form17;
bool wascapinited = false;
bool videomode = false;
bool cam2mode = false;
bool seqmode = false;
bool editcapt = true;
platform::CaptureWindow* FCapHandle = nullptr;
platform::CaptureWindow* FCapHandle2 = nullptr;
AnsiString pa;
int del = 0;
std::uint32_t tickc = 0;
bool recor = false;
WORD lk = 0;
int device1 = 0, device2 = 1;
platform::FrameSize size1, size2;
}  // namespace Unit17

namespace {

// Holds the 0x10000000 bit that capCreateCaptureWindow tests for visibility; that method looks at
// no other bit of the style.
constexpr std::uint32_t kVisibleChild = 0x50000000;
constexpr int kButtonsHeight = 76;   // the strip of buttons and labels under the views
constexpr int kJpegQuality = 100;

// Text drawn five times, four in white around one in red: red with a white outline.
void outlined_text(TBitmap& b, int x, int y, const AnsiString& text) {
  // Without a clear brush each drawing of the text would also paint its background box over the
  // copies drawn before it.
  TCanvas* c = b.Canvas;
  c->Brush->Style = bsClear;
  c->Font->Name = "Tahoma";
  c->Font->Size = 10;
  c->Font->Style = TFontStyles() << fsBold;
  c->Font->Charset = 204;
  c->Font->Color = clWhite;
  c->TextOut(x - 1, y, text);
  c->TextOut(x + 1, y, text);
  c->TextOut(x, y - 1, text);
  c->TextOut(x, y + 1, text);
  // Red goes last so that it lies on top of the four white copies, which are shifted by one pixel
  // each.
  c->Font->Color = clRed;
  c->TextOut(x, y, text);
}

// A panel used as a push button. It gets no position or width here: FormResize places it in the
// row. The form owns it and so deletes it.
TPanel* make_button(TForm17* f, const char* name) {
  auto* p = new TPanel(f);
  p->Parent = f;
  p->Name = name;
  p->Height = 24;
  return p;
}

// The icon takes the clicks that land on it, so the constructor gives the start/stop and mode
// icons a handler of their own besides the panel's.
TImage* make_icon(TPanel* host) {
  auto* i = new TImage(host);
  i->Parent = host;
  i->SetBounds(3, 3, 18, 18);
  i->Stretch = true;
  return i;
}

// A small glyph of our own for the icons: a filled square or triangle in the colour.
void draw_glyph(TImage* i, TColor colour, bool triangle) {
  TBitmap* b = i->Picture->Bitmap;
  b->SetSize(18, 18);
  b->Canvas->Brush->Color = clBtnFace;
  b->Canvas->FillRect(TRect(0, 0, 18, 18));
  b->Canvas->Brush->Color = colour;
  b->Canvas->Pen->Color = colour;
  if (triangle) {
    const TPoint pts[] = {TPoint(4, 2), TPoint(15, 9), TPoint(4, 16)};
    // The second argument is the index of the last point, not a count: 2 for three points.
    b->Canvas->Polygon(pts, 2);
  } else {
    b->Canvas->FillRect(TRect(4, 4, 14, 14));
  }
  i->Repaint();
}

// The caption of Label2 is the recorder's frame counter itself; there is no separate variable.
// Text that is not a number counts as 1.
int label_number(TLabel* l) { return StrToIntDef(l->Caption, 1); }

// True when the system has no capture device to show: the black views then say so.
bool no_camera() {
  try {
    // No camera object, an empty device list and an exception all give the same answer, so
    // FormShow needs no error handling of its own.
    const std::unique_ptr<platform::Camera> camera = platform::make_camera();
    return !camera || camera->devices().empty();
  } catch (...) {
    return true;
  }
}

}  // namespace

TForm17::TForm17(TComponent* AOwner) : TForm(AOwner) {
  Name = "Form17";
  ClientWidth = 832;
  ClientHeight = 480 + 12 + kButtonsHeight;
  // The form must see keys before the focused control does, or FormKeyDown and FormKeyUp would
  // miss them.
  KeyPreview = true;
  for (TPanel** p : {&Panel1, &Panel7, &Panel6, &Panel8}) {
    *p = new TPanel(this);
    (*p)->Parent = this;
    (*p)->BevelOuter = bvNone;
    (*p)->Color = clBlack;
  }
  for (TPanel* view : {Panel1, Panel7}) {   // their caption says when there is no camera
    view->Font->Color = clWhite;
    view->Font->Size = 12;
  }
  Panel6->Visible = false;
  Panel7->Visible = false;
  Panel8->Visible = false;
  // Each still image is a child of its black panel, so show_live and browse switch only the panels
  // and the image follows.
  for (auto [host, img] : {std::pair{Panel6, &Image3}, std::pair{Panel8, &Image7}}) {
    *img = new TImage(host);
    (*img)->Parent = host;
    (*img)->Stretch = true;
    (*img)->Proportional = true;
  }
  Panelprev = make_button(this, "Panelprev");
  Image1 = make_icon(Panelprev);
  Image13 = make_icon(Panelprev);
  draw_glyph(Image1, clRed, false);
  draw_glyph(Image13, clGreen, true);
  // Image1 shows while the timer runs and Image13 while it stands, so this start agrees with the
  // disabled Timer1 below.
  Image1->Visible = false;
  Panel4 = make_button(this, "Panel4");
  Panel5 = make_button(this, "Panel5");
  Image5 = make_icon(Panel5);
  Image6 = make_icon(Panel5);
  draw_glyph(Image5, clGreen, true);
  draw_glyph(Image6, clBlue, false);
  // The visibility of Image6 is the manual-mode flag itself: PanelprevClick and FormKeyUp read it.
  // Hidden at the start means automatic recording.
  Image6->Visible = false;
  Panel3 = make_button(this, "Panel3");
  Panel3->Font->Color = clBlack;
  PanMinusRot = make_button(this, "PanMinusRot");
  PanMinusRot->Caption = "<<";
  PanPlusRot = make_button(this, "PanPlusRot");
  PanPlusRot->Caption = ">>";
  PanMinusRot->Visible = false;
  PanPlusRot->Visible = false;
  Panel17 = make_button(this, "Panel17");
  Panel17->Caption = "F2";
  Image11 = make_icon(Panel17);
  Image11->Visible = false;
  Panel2 = make_button(this, "Panel2");
  for (TLabel** l : {&Label1, &Label2, &Label3}) {
    *l = new TLabel(this);
    (*l)->Parent = this;
    (*l)->Visible = false;
  }
  Label2->Font->Style = TFontStyles() << fsBold;
  Label2->Caption = "1";
  Label3->Caption = "FPS:";
  Timer1 = new TTimer(this);
  Timer1->Enabled = false;
  Timer1->Interval = 1;
  Timer1->OnTimer = platform::method(this, &TForm17::Timer1Timer);

  // Start/stop and snapshot act when the mouse button is released on the panel, at once on
  // their images; the toggles and browse panels when it goes down.
  Panelprev->OnMouseUp = [this](TObject* s, TMouseButton, TShiftState, int, int) { PanelprevClick(s); };
  for (TImage* i : {Image1, Image13}) i->OnClick = platform::method(this, &TForm17::PanelprevClick);
  Panel4->OnMouseUp = [this](TObject* s, TMouseButton, TShiftState, int, int) { Panel4Click(s); };
  Panel5->OnMouseDown = [this](TObject* s, TMouseButton, TShiftState, int, int) { Panel5Click(s); };
  for (TImage* i : {Image5, Image6}) i->OnClick = platform::method(this, &TForm17::Panel5Click);
  Panel3->OnMouseDown = [this](TObject* s, TMouseButton, TShiftState, int, int) { Panel3Click(s); };
  PanPlusRot->OnMouseDown = [this](TObject* s, TMouseButton, TShiftState, int, int) { PanPlusRotClick(s); };
  PanMinusRot->OnMouseDown = [this](TObject* s, TMouseButton, TShiftState, int, int) { PanMinusRotClick(s); };
  Panel2->OnClick = platform::method(this, &TForm17::Panel2Click);
  Panel17->OnClick = platform::method(this, &TForm17::Panel17Click);
  Image11->OnClick = platform::method(this, &TForm17::Panel17Click);
  OnResize = platform::method(this, &TForm17::FormResize);
  OnShow = platform::method(this, &TForm17::FormShow);
  OnClose = platform::method(this, &TForm17::FormClose);
  OnKeyDown = platform::method(this, &TForm17::FormKeyDown);
  OnKeyUp = platform::method(this, &TForm17::FormKeyUp);
  FormResize(this);
}

// ---- the capture-window service

void TForm17::InitCap() {
  // The camera object made here is dropped at once; what counts is whether one could be made.
  // capCreateCaptureWindow throws as long as the flag is false.
  Unit17::wascapinited = false;
  try {
    // The camera service is built in; it starts when a camera object can be made.
    Unit17::wascapinited = platform::make_camera() != nullptr;
  } catch (...) {
    Unit17::wascapinited = false;
  }
}

// Deleting a null pointer does nothing and both handles come back null, so this can run when no
// capture window was made, and more than once. Afterwards capture windows can be made again only
// after InitCap.
void TForm17::FreeCap() {
  DestroyCaptureWindow(Unit17::FCapHandle);
  DestroyCaptureWindow(Unit17::FCapHandle2);
  Unit17::wascapinited = false;
}

// The window name and the id are accepted but ignored; the parent, the bounds and the visible bit
// of the style decide the result.
platform::CaptureWindow* TForm17::capCreateCaptureWindow(const AnsiString&, std::uint32_t dwStyle, int x, int y,
                                                         int nWidth, int nHeight, TWinControl* hwndParent, int) {
  if (!Unit17::wascapinited) throw std::runtime_error("the camera service did not start");
  return new platform::CaptureWindow(hwndParent, x, y, nWidth, nHeight, (dwStyle & 0x10000000) != 0);
}

// Takes the pointer by reference to set it to null: make_view treats a handle that is not null as
// a connected camera.
void TForm17::DestroyCaptureWindow(platform::CaptureWindow*& h) {
  delete h;
  h = nullptr;
}

// ---- layout

void TForm17::prepare_show(bool recorder, bool two_cameras) {
  // The handles are cleared without being deleted, so this belongs before a show, when no capture
  // window is alive. FormClose is what destroys the windows of a finished show.
  Unit17::FCapHandle = nullptr;
  Unit17::FCapHandle2 = nullptr;
  Unit17::videomode = recorder;
  Unit17::cam2mode = two_cameras;
  Unit17::seqmode = false;
  Unit17::editcapt = true;
  FormResize(this);
}

// Lays out views, button row and labels from the client size and the camera count. At 832 x 568
// the views are 568 - 76 - 6 = 486 high; a single one is 820 wide, two are 410 each, from 6 to 416
// and from 416 to 826.
void TForm17::FormResize(TObject*) {
  const int w = ClientWidth, views_h = std::max(40, ClientHeight - kButtonsHeight - 6);
  const int one = w - 12, half = (w - 12) / 2;
  if (!Unit17::cam2mode) {
    Panel1->SetBounds(6, 6, one, views_h);
    Panel6->SetBounds(6, 6, one, views_h);
    Panel7->Visible = false;
    Panel8->Visible = false;
    Panel7->SetBounds(w / 2, 6, one, views_h);
    Panel8->SetBounds(w / 2, 6, one, views_h);
  } else {
    Panel1->SetBounds(6, 6, half, views_h);
    Panel6->SetBounds(6, 6, half, views_h);
    Panel7->SetBounds(w / 2, 6, half, views_h);
    // The live view of camera 2 appears only while its still is hidden, so a resize during
    // browsing does not cover the still.
    Panel7->Visible = !Panel8->Visible;
    Panel8->SetBounds(w / 2, 6, half, views_h);
  }
  Image3->SetBounds(0, 0, Panel6->Width, Panel6->Height);
  Image7->SetBounds(0, 0, Panel8->Width, Panel8->Height);

  int x = 6;
  const int y = ClientHeight - kButtonsHeight + 4;
  // A hidden panel gets its bounds but takes no room, so the visible ones close up. In snapshot
  // mode Panel5 and Panel3 both land at x = 334 and only Panel3 shows. Whoever changes a panel's
  // visibility must therefore call FormResize afterwards.
  const auto place = [&x, y](TPanel* p, int width) {
    p->SetBounds(x, y, width, 24);
    if (p->Visible) x += width + 4;
  };
  place(Panelprev, 200);
  place(Panel4, 120);
  place(Panel5, 160);
  place(Panel3, 110);
  place(PanMinusRot, 32);
  place(PanPlusRot, 32);
  place(Panel17, 32);
  place(Panel2, 100);
  for (TPanel* p : {Panelprev, Panel5}) {
    for (TImage* i : {Image1, Image13, Image5, Image6})
      if (i->Parent == p) i->SetBounds(3, 3, 18, 18);
  }
  Label1->SetBounds(6, y + 32, std::max(10, w - 220), 16);
  Label2->SetBounds(w - 200, y + 32, 60, 16);
  Label3->SetBounds(w - 130, y + 32, 120, 16);
}

void TForm17::Panel17Click(TObject*) {
  WindowState = WindowState == wsMaximized ? wsNormal : wsMaximized;
  FormResize(this);
}

// ---- show, live views, start/stop

bool TForm17::stamp_on() const { return Panel3->Font->Color == clRed; }

void TForm17::colour_number(const AnsiString& suffix) {
  // Builds the name the same way as save_frame, for example folder, "7", "L" and ".jpg", so the
  // colour speaks of the file that the current number stands for.
  Label2->Font->Color = FileExists(Unit17::pa + Label2->Caption + suffix + ".jpg") ? clRed : clBlue;
}

void TForm17::FormShow(TObject*) {
  // Forgets the last key of an earlier show. The release of the key that opened this window then
  // matches nothing in FormKeyUp and triggers no command.
  Unit17::lk = 0;
  FormResize(this);
  const AnsiString none = no_camera() ? ui::own_text(ui::OwnText::NoCameraFound) : AnsiString();
  for (TPanel* view : {Panel1, Panel7}) view->Caption = none;
  Panel3->Caption = ui::gr_text(155);
  if (Unit17::videomode) {
    if (Unit17::editcapt) Caption = ui::gr_text(159);
    Panel5->Caption = ui::gr_text(157);
    Panel5->Visible = true;
    Panel4->Caption = ui::gr_text(151);
    Panel2->Caption = ui::gr_text(152);
    Panelprev->Caption = ui::gr_text(127);
    Label1->Caption = Unit17::pa;
    Label1->Visible = true;
    Label3->Caption = "FPS:";
    Label3->Visible = true;
    Label2->Caption = "1";
    Label2->Visible = true;
    colour_number(Unit17::cam2mode ? "L" : "");
    // Panel5 has just been made visible, so the button row has to be spread out again before the
    // views are connected.
    FormResize(this);
    // The recorder connects its cameras as soon as it opens, while a snapshot window waits for the
    // start button or seqmode. After a failed connection the automatic start below is skipped.
    if (!make_live_views(true)) return;
  } else {
    if (Unit17::editcapt) Caption = ui::gr_text(131);
    Panel4->Caption = ui::gr_text(128);
    Panel2->Caption = ui::gr_text(16);
    Panelprev->Caption = ui::gr_text(127);
    Panel5->Visible = false;
    Label1->Visible = false;
    Label2->Caption = "1";
    Label2->Visible = false;
    Label3->Caption = "FPS:";
    Label3->Visible = false;
    FormResize(this);
  }
  if (Unit17::seqmode) PanelprevClick(this);
}

bool TForm17::camera_settings(int which) {
  // This camera object serves only to list devices and sizes while the dialog is up. The
  // connection is made later by the capture window through a camera of its own.
  const std::unique_ptr<platform::Camera> camera = platform::make_camera();
  platform::Camera& cam = *camera;
  const std::vector<std::string> names = cam.devices();
  if (names.empty()) return false;   // nothing to choose: the connect reports it
  // References to the stored choice: the assignments after OK go straight into the globals that
  // make_view reads next.
  int& device = which == 1 ? Unit17::device1 : Unit17::device2;
  platform::FrameSize& size = which == 1 ? Unit17::size1 : Unit17::size2;

  TForm dlg(this);
  dlg.Caption = (Lg::CurLang == 0 ? AnsiString::FromUtf8("Камера ") : AnsiString("Camera ")) + IntToStr(which);
  dlg.ClientWidth = 320;
  dlg.ClientHeight = 110;
  auto* devices = new TComboBox(&dlg);
  devices->Parent = &dlg;
  devices->Style = csDropDownList;
  devices->SetBounds(10, 10, 300, 24);
  for (const std::string& n : names) devices->Items->Add(AnsiString::FromUtf8(n));
  // The stored index may be higher than the devices present now. With device 1 stored and a single
  // camera, the list starts at 0.
  devices->ItemIndex = std::clamp(device, 0, int(names.size()) - 1);
  auto* sizes = new TComboBox(&dlg);
  sizes->Parent = &dlg;
  sizes->Style = csDropDownList;
  sizes->SetBounds(10, 42, 300, 24);
  std::vector<platform::FrameSize> offered;
  // Keeps `offered` and the list box in the same order, because after OK the list index is used to
  // look up the size in `offered`. It runs again for each newly chosen device.
  const auto fill_sizes = [&] {
    offered = cam.sizes(devices->ItemIndex);
    // A device that reports no sizes still gets one entry, the default FrameSize, so the list is
    // not empty.
    if (offered.empty()) offered.push_back(platform::FrameSize{});
    sizes->Items->Clear();
    // A stored size that this device does not offer leaves the first entry selected.
    int pick = 0;
    for (std::size_t i = 0; i < offered.size(); ++i) {
      sizes->Items->Add(IntToStr(offered[i].width) + " x " + IntToStr(offered[i].height));
      if (offered[i] == size) pick = int(i);
    }
    sizes->ItemIndex = pick;
  };
  // OnChange is attached only on the next line, so the sizes for the first device are filled in by
  // hand.
  fill_sizes();
  devices->OnChange = [&](TObject*) { fill_sizes(); };
  auto* ok = new TButton(&dlg);
  ok->Parent = &dlg;
  ok->Caption = "OK";
  ok->SetBounds(150, 76, 75, 26);
  ok->ModalResult = mrOk;
  ok->Default = true;
  auto* cancel = new TButton(&dlg);
  cancel->Parent = &dlg;
  cancel->Caption = ui::gr_text(16);
  cancel->SetBounds(235, 76, 75, 26);
  cancel->ModalResult = mrCancel;
  cancel->Cancel = true;
  // Leaving here keeps device and size as they were, since nothing has been written through the
  // references yet.
  if (dlg.ShowModal() != mrOk) return false;
  device = std::max(0, int(devices->ItemIndex));
  const int s = sizes->ItemIndex;
  if (s >= 0 && s < int(offered.size())) size = offered[std::size_t(s)];
  return true;
}

// Makes the capture window, lets the user choose settings if asked, then connects. A failed
// connection destroys the window again, so the handle is null and the next start goes through all
// the steps afresh.
bool TForm17::make_view(platform::CaptureWindow*& h, TPanel* host, int which, bool dialogs) {
  if (h) return true;   // a window that exists counts as connected
  h = capCreateCaptureWindow(AnsiString(which == 1 ? "Video1" : "Video2") + IntToStr(GetTickCount()),
                             kVisibleChild, 0, 0, host->Width, host->Height, host, 1);
  if (!h) return false;
  // The result is ignored on purpose of the flow: after a cancel the connection goes ahead with
  // the device and size stored before.
  if (dialogs) camera_settings(which);
  // Read after the dialog, which may have changed it. It is a local copy, so the fallback below
  // does not alter the stored device2.
  int device = which == 1 ? Unit17::device1 : Unit17::device2;
  // A second camera without a second device falls back to the first one the system has.
  if (which == 2 && device >= int(h->camera().devices().size())) device = 0;
  if (!h->connect(device, which == 1 ? Unit17::size1 : Unit17::size2)) {
    DestroyCaptureWindow(h);
    return false;
  }
  Application->ProcessMessages();
  // Brings the keyboard back to the form after the dialog and the new child window, so that its
  // key handlers work.
  SetFocus();
  Application->ProcessMessages();
  return true;
}

bool TForm17::make_live_views(bool dialogs) {
  // For two cameras the second make_view stands to the left of &&, so it runs even when the first
  // camera failed; the other order would skip it.
  bool ok = make_view(Unit17::FCapHandle, Panel1, 1, dialogs);
  // The second camera always shows its settings.
  if (Unit17::cam2mode) ok = make_view(Unit17::FCapHandle2, Panel7, 2, true) && ok;
  // One message covers both cameras. A camera that did connect keeps its window, and a further
  // start retries only the other one.
  if (!ok) Unit1::MsgBoxStop(ui::gr_text(172), "Morlinta");
  return ok;
}

// Swaps live view and still for the cameras in use. The panels of camera 2 are left alone with one
// camera, where FormResize keeps them hidden.
void TForm17::show_live(bool live) {
  Panel1->Visible = live;
  Panel6->Visible = !live;
  if (Unit17::cam2mode) {
    Panel7->Visible = live;
    Panel8->Visible = !live;
  }
}

// Switching the timer here keeps the two start/stop icons in step with it; setting Timer1->Enabled
// directly would leave the wrong icon showing.
void TForm17::set_timer(bool on) {
  Timer1->Enabled = on;
  Image1->Visible = on;
  Image13->Visible = !on;
}

// Connects the cameras if needed, returns to the live view, then does one of three things: saves a
// single frame in the manual recorder, toggles the automatic recorder, or toggles the live view of
// the snapshot window. Settings dialogs come up only for a camera that has no window yet.
void TForm17::PanelprevClick(TObject*) {
  try {
    if (!make_live_views(!Unit17::seqmode)) return;
    show_live(true);
    // Calling the tick handler directly runs one grab and one save without starting the timer, so
    // manual and automatic frames take the same path.
    if (Unit17::videomode && Image6->Visible) {
      Unit17::tickc = GetTickCount();
      Timer1Timer(Timer1);
    } else if (Unit17::videomode) {
      Unit17::tickc = GetTickCount();
      // The setting counts tenths of a second: 5 gives 500 ms. Zero or less gives 1 ms, so the
      // pace is then set by how long each frame takes.
      Timer1->Interval = Unit17::del > 0 ? Unit17::del * 100 : 1;
      set_timer(!Timer1->Enabled);
    } else {
      Timer1->Interval = 1;
      set_timer(!Timer1->Enabled);
    }
  } catch (...) {
    // Failures of start/stop are ignored: a further press tries again.
  }
}

// ---- the timer: live view and recording

void TForm17::stamp(TBitmap& b) { outlined_text(b, 10, b.Height - 20, platform::system_date_time_now()); }

// Copies the last grabbed frame out of the capture window, stamps it if asked, and writes it under
// the current number. True also covers the case that no frame came; false means a failed write,
// after which the caller must not go on with the second camera.
bool TForm17::save_frame(platform::CaptureWindow* h, const AnsiString& suffix) {
  TBitmap frame;
  // A camera that gives no frame this time is skipped quietly: the next tick tries again.
  try {
    if (!h || !h->copy_frame(frame)) return true;
  } catch (...) {
    return true;
  }
  const AnsiString name = Unit17::pa + Label2->Caption + suffix + ".jpg";
  bool written = false;
  std::string why;
  try {
    // The stamp goes on before encoding, so it becomes part of the saved picture.
    if (stamp_on()) stamp(frame);
    const formats::Encoded jpg = formats::write_jpeg(formats::image_of(frame), kJpegQuality);
    // The file is written only when the encoding succeeded. `why` is filled by the writing step,
    // so it stays empty when the encoder failed or an exception came.
    written = jpg.ok() && formats::write_file(name.ToUtf8(), jpg.bytes, &why);
  } catch (...) {
    written = false;
  }
  if (!written) {
    // Mended: a frame that could not be written was skipped without a word. Disk full or folder
    // gone, every further frame would be lost too, so the recording stops and says so once; the
    // frames already written stay.
    set_timer(false);
    // The timer is already off at this point, so no further ticks pile up behind the message.
    canvas::report_write_failure(name, why);
    return false;
  }
  // The number moves on after the last file of a set: after "R" with two cameras, after the single
  // file with one. So 5L.jpg and 5R.jpg share their number before the label becomes 6.
  if (suffix != "L") {
    Label2->Caption = IntToStr(label_number(Label2) + 1);
    colour_number(suffix);
    show_rate();
  }
  return true;
}

AnsiString formats::rate_caption(int number, std::uint32_t elapsed_ms) {
  // Right after the start no time has passed yet: nothing to divide by.
  if (elapsed_ms == 0) return AnsiString();
  // 30 frames in 2000 ms give v = 15 and "FPS:" with 15. 2 frames in 5000 ms give v = 0.4, which
  // is shown as "SPF:" with 1 / 0.4 = 2.5 seconds per frame.
  const double v = double(number) * 1000.0 / double(elapsed_ms);
  // Zero frames would lead to the division 1 / v below.
  if (v == 0) return AnsiString();
  return v >= 1 ? "FPS:" + FloatToStr(v) : "SPF:" + FloatToStr(1 / v);
}

void TForm17::show_rate() {
  // The subtraction is unsigned, so the elapsed time stays right when the tick count wraps round
  // to zero between the two readings.
  const AnsiString text = formats::rate_caption(label_number(Label2), GetTickCount() - Unit17::tickc);
  if (!text.IsEmpty()) Label3->Caption = text;
}

void TForm17::Timer1Timer(TObject*) {
  Application->ProcessMessages();
  // A tick that arrives through a nested message loop while an earlier one is still at work is
  // dropped, so two saves cannot run into each other with the same number.
  if (Unit17::recor) return;
  Unit17::recor = true;
  // Both cameras are grabbed before either frame is saved, which keeps the two pictures of a pair
  // close in time: encoding and writing the first would otherwise lie between them.
  if (Unit17::FCapHandle) Unit17::FCapHandle->grab_frame();
  if (Unit17::cam2mode && Unit17::FCapHandle2) Unit17::FCapHandle2->grab_frame();
  if (Unit17::videomode) {
    // The "R" frame is tried only if "L" did not fail, so a full disk is reported once and not
    // twice.
    if (save_frame(Unit17::FCapHandle, Unit17::cam2mode ? "L" : "") && Unit17::cam2mode)
      save_frame(Unit17::FCapHandle2, "R");
  }
  Unit17::recor = false;
}

// ---- snapshot, stamp switch, modes, browsing

void TForm17::Panel4Click(TObject*) {
  show_live(true);
  if (!Unit17::FCapHandle) return;
  // In the recorder this button only refreshes the picture from the cameras and saves nothing.
  // While the timer runs the ticks already do that, so there is nothing to do.
  if (Unit17::videomode) {
    if (!Timer1->Enabled) {
      Unit17::FCapHandle->grab_frame();
      if (Unit17::cam2mode && Unit17::FCapHandle2) Unit17::FCapHandle2->grab_frame();
    }
    return;
  }
  set_timer(false);
  // Takes the final picture of one camera into its still image, where the code that opened the
  // window can read it after mrOk.
  const auto take = [this](platform::CaptureWindow* h, TImage* into) {
    if (!h) return;
    TBitmap frame;
    h->grab_frame();   // the freshest frame; the last one shown when none comes
    const bool got = h->copy_frame(frame);
    // Disconnects after the copy but before looking at `got`, so the camera is let go even when it
    // gave no frame.
    h->disconnect();
    Application->ProcessMessages();
    if (!got) return;
    if (stamp_on()) stamp(frame);
    into->Picture->Bitmap->Assign(&frame);
  };
  take(Unit17::FCapHandle, Image3);
  if (Unit17::cam2mode) take(Unit17::FCapHandle2, Image7);
  ModalResult = mrOk;
}

// The font colour is where the switch is stored; stamp_on reads it back, so changing the colour
// elsewhere would change what gets saved.
void TForm17::Panel3Click(TObject*) { Panel3->Font->Color = stamp_on() ? clBlack : clRed; }

void TForm17::Panel2Click(TObject*) {
  // Only disconnects; the capture windows themselves are deleted in FormClose.
  if (Unit17::FCapHandle) Unit17::FCapHandle->disconnect();
  if (Unit17::FCapHandle2) Unit17::FCapHandle2->disconnect();
  ModalResult = mrCancel;
}

void TForm17::Panel5Click(TObject*) {
  show_live(true);
  if (Timer1->Enabled) return;   // the mode cannot change while recording
  Image5->Visible = !Image5->Visible;
  Image6->Visible = !Image6->Visible;
  // Read after the icons have swapped, so this is the new mode, and the captions and browse
  // buttons below follow it.
  const bool manual = Image6->Visible;
  Label3->Visible = !manual;
  PanPlusRot->Visible = manual;
  PanMinusRot->Visible = manual;
  Panelprev->Caption = ui::gr_text(manual ? 158 : 127);
  if (manual) {
    // One step forward and one back end on the same number, 4 to 5 to 4, but make browse load the
    // still of that number if its file exists.
    browse(1);
    browse(-1);
  }
  FormResize(this);
}

// Loads a saved frame into the still image. Reading and decoding come first, so on false the
// picture shown before is untouched.
bool TForm17::show_still(const AnsiString& file, TImage* image, int number) {
  std::vector<std::uint8_t> bytes;
  if (!formats::read_file(file.ToUtf8(), bytes)) return false;
  const formats::Decoded<formats::Image32> d = formats::read_jpeg(bytes);
  if (!d.ok()) return false;
  TBitmap* b = image->Picture->Bitmap;
  formats::assign_image(*b, d.image);
  // The number is drawn on the picture in memory only; the file is not written back.
  outlined_text(*b, 10, 10, IntToStr(number) + ".jpg");
  image->Picture->Bitmap->Assign(b);
  return true;
}

// Moves the current number by one and shows its saved frame, or the live view when the number is
// free. Since Label2 is also the recorder's counter, the next saved frame uses the number browsed
// to.
void TForm17::browse(int step) {
  int n = label_number(Label2);
  // Only the sign of step counts. Going back stops at 1; going forward has no end, so the user can
  // pass the last file to reach a free number.
  if (step > 0) ++n;
  else if (n > 1) --n;
  Label2->Caption = IntToStr(n);
  const AnsiString first = Unit17::pa + IntToStr(n) + (Unit17::cam2mode ? "L" : "") + ".jpg";
  if (FileExists(first)) {
    Label2->Font->Color = clRed;
    if (show_still(first, Image3, n)) {
      Panel1->Visible = false;
      Panel6->Visible = true;
    }
    const AnsiString second = Unit17::pa + IntToStr(n) + "R.jpg";
    // The second still is looked for only when the first file exists, and each view switches to
    // its still only after the file was decoded.
    if (Unit17::cam2mode && FileExists(second) && show_still(second, Image7, n)) {
      Panel7->Visible = false;
      Panel8->Visible = true;
    }
  } else {
    Label2->Font->Color = clBlue;
    show_live(true);
  }
}

void TForm17::PanPlusRotClick(TObject*) { browse(1); }
void TForm17::PanMinusRotClick(TObject*) { browse(-1); }

// ---- keys and closing

void TForm17::FormKeyDown(TObject*, WORD& Key, TShiftState) { Unit17::lk = Key; }

void TForm17::FormKeyUp(TObject*, WORD& Key, TShiftState) {
  // A command runs on release, and only if that key was the last one pressed in this window.
  // Holding a key down repeats the press but not the release, so the command runs once.
  if (Key != Unit17::lk) return;
  Unit17::lk = 0;
  const bool manual = Unit17::videomode && Image6->Visible;
  switch (Key) {
    case VK_SPACE: PanelprevClick(this); break;
    case VK_ESCAPE: Panel2Click(this); break;
    case VK_RETURN: Panel4Click(this); break;
    case VK_F2: Panel17Click(this); break;
    case 'T': Panel3Click(this); break;
    case 'A':
      if (Unit17::videomode) Panel5Click(this);
      break;
    case VK_LEFT:
      if (manual) browse(-1);
      break;
    case VK_RIGHT:
      if (manual) browse(1);
      break;
    default: break;
  }
}

void TForm17::FormClose(TObject*, TCloseAction&) {
  set_timer(false);   // a running recording stops; no frame is saved on closing
  // Lets messages already in the queue run while the capture windows still exist.
  Application->ProcessMessages();
  // An error while closing one camera must not keep the second from being closed or the form from
  // finishing.
  try {
    DestroyCaptureWindow(Unit17::FCapHandle);
  } catch (...) {
  }
  if (Unit17::cam2mode) {
    try {
      DestroyCaptureWindow(Unit17::FCapHandle2);
    } catch (...) {
    }
  }
  // Repeated here because an exception in the delete would have skipped the reset, and make_view
  // would then take the old pointer for a live window.
  Unit17::FCapHandle = nullptr;
  if (Unit17::cam2mode) Unit17::FCapHandle2 = nullptr;
}
