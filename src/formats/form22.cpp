// TForm22: the frame sequence window: layout, drawing of strip, preview and info panel, keys,
// stepping, selection, play, the frame clipboard, delete, go to, and the file commands.
#include "formats/form22.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "canvas/controls/write_failure.h"
#include "canvas/form1.h"
#include "canvas/controls/list_choice.h"
#include "canvas/unit1_globals.h"
#include "formats/avi_globals.h"
#include "formats/bitmap_image.h"
#include "formats/codecs/jpeg_codec.h"
#include "formats/frame_globals.h"
#include "formats/frame_sequence.h"
#include "formats/frame_sequence_ops.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/edits.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "platform/timer.h"
#include "text/make_control.h"
#include "ui/dialog_look.h"
#include "ui/form13.h"
#include "ui/form9.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"
#include "ui/lg_menu.h"
#include "ui/unit9.h"
#include "ui/unit9_painters.h"

namespace Unit22 {
platform::LateForm<TForm22> Form22;
// A frame on disk is curpath, its number and curext joined with nothing between, so the path keeps
// its closing separator and the extension its dot: "/pics/", 7 and ".bmp" give "/pics/7.bmp".
AnsiString curpath;
AnsiString curext;
// Frames count from 1 here, for files and video alike, while GetFrame counts from 0. Not every
// place that sets this checks it; RepaintSequence raises anything below 1.
int curfram = 1;
bool avishow = false;
// State of the selection: -1 none, 1 being made (selstart set, the other end follows curfram), 0
// finished (selstart to selfinish). The two ends below mean nothing while this is -1.
int selstep = -1;
int selstart = 0;
int selfinish = 0;
// The frame clipboard: a range of frame numbers, both ends included, or -1 while nothing has been
// copied. No pictures are held.
int copstart = -1;
int copfinish = -1;
// Size of the picture RepaintCurImage drew last, 0 by 0 when there was none. RepaintFrameinfo
// prints it, so it has to run after that method.
int curw = 0, curh = 0;
unsigned lastpress = 0;
// Asks for the progress bar in the next drawing of the info panel. RepaintFrameinfo clears it once
// drawn, so spbar has to set it again for each step of the progress.
bool spb = false;
AnsiString spbtext;
int spbcur = 0;
int spbmax = 100;
}  // namespace Unit22

namespace {
using text::make_control;

AnsiString gr(int id) { return ui::gr_text(id); }
// Runs the waiting messages, so this window's own handlers can be entered again before the caller
// goes on. Long work therefore puts a TApplication::InputHold around it.
void pump() { Application->ProcessMessages(); }
TForm1* main_form() { return Unit1::Form1; }

// The step of the arrows, the panels and the play timer by the held letter.
int held_step() {
  // Tested in this order, so with several letters held the first one listed wins: Q and Z together
  // give 10.
  if (Lg::IsPushed('Q')) return 10;
  if (Lg::IsPushed('A')) return 100;
  if (Lg::IsPushed('Z')) return 1000;
  if (Lg::IsPushed('W')) return 10000;
  return 1;
}

// Frames shown as selected: the current one alone, the range being made, or the selection.
void display_range(int& s, int& f) {
  // The result has s <= f in all three cases, whichever way the selection was made: started at 20
  // with the current frame now 12, it gives 12 to 20. Callers loop from s to f and count f - s + 1
  // relying on that.
  if (Unit22::selstep == -1) s = f = Unit22::curfram;
  else if (Unit22::selstep == 1)
    s = std::min(Unit22::selstart, Unit22::curfram), f = std::max(Unit22::selstart, Unit22::curfram);
  else s = std::min(Unit22::selstart, Unit22::selfinish), f = std::max(Unit22::selstart, Unit22::selfinish);
}

// fr1 and fr2 bound the video's frames counted from 0, fr2 being one past the last. With fr1 = 0
// and fr2 = 300, frames 1 to 300 are present and 301 is not.
bool video_frame_present(long long n) { return Unit1::fr1 <= n - 1 && n - 1 < Unit1::fr2; }

constexpr int kIconRoom = 20;   // a button's icon and the gap after it, left of its caption

// A 16 by 16 icon: a small glossy button in the given colour; its click does the panel's work.
TImage* panel_icon(TPanel* p, TColor colour) {
  TImage* icon = make_control<TImage>(p, 3, 9, 16, 16);
  TBitmap* b = icon->Picture->Bitmap;
  b->SetSize(16, 16);
  b->Canvas->Brush->Color = clWhite;
  b->Canvas->FillRect(Rect(0, 0, 16, 16));
  // A TColor holds red in its low byte, then green, then blue, so the three shifts hand the parts
  // over in red, green, blue order.
  Unit9::DrRound2(b->Canvas, 1, 1, 14, 14, false, colour & 255, (colour >> 8) & 255, (colour >> 16) & 255, true);
  icon->Cursor = crHandPoint;
  return icon;
}

// Writes a bitmap as JPEG at quality q; false when it could not be written.
bool save_jpeg(const TBitmap& b, const AnsiString& name, int q, std::string* why = nullptr) {
  const formats::Encoded e = formats::write_jpeg(formats::image_of(b), q);
  // When the encoding fails the file is not touched and why keeps what it had; it can be filled
  // only by a failed write.
  return e.error == formats::CodecError::None && formats::write_file(name.ToUtf8(), e.bytes, why);
}

// "file://" and the path's UTF-8 bytes, each byte outside the unreserved letters and '/' as %XX:
// whatever the name holds ("://", '#', '%', spaces), it stays one local file.
AnsiString file_url(const AnsiString& path) {
  std::string url = "file://";
  // The byte must be unsigned: as a signed char, 0xC3 would reach the format below as a negative
  // int and print as FFFFFFC3, cut short by the buffer, instead of C3.
  for (const unsigned char ch : path.ToUtf8()) {
    if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '/' || ch == '-' || ch == '_' || ch == '.' || ch == '~') {
      url += char(ch);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", ch);
      url += hex;
    }
  }
  return AnsiString(url);
}

}  // namespace

TForm22::TForm22(TComponent* AOwner) : TForm(AOwner) {
  Caption = gr(610);
  ClientWidth = 694;
  ClientHeight = 429;
  BorderStyle = bsSingle;
  Position = poScreenCenter;
  Color = Lg::formback;
  // The form gets the keys before the focused control does, which FormKeyDown needs for its
  // one-letter commands.
  KeyPreview = true;

  Shape1 = make_control<TShape>(this, -8, 296, 702, 71);
  Shape1->Brush->Color = RGB(233, 255, 249);
  Shape1->Pen->Color = RGB(203, 235, 197);
  Shape2 = make_control<TShape>(this, -8, 364, 702, 67);
  Shape2->Brush->Color = RGB(203, 235, 197);
  Shape2->Pen->Style = psClear;
  for (TShape* s : {Shape1, Shape2}) s->Anchors = akLeft | akRight | akBottom;

  Image8 = make_control<TImage>(this, 4, 4, 457, 217);
  Image8->Anchors = akLeft | akTop | akRight | akBottom;
  finfo = make_control<TImage>(this, 462, 4, 221, 217);
  finfo->Anchors = akTop | akRight | akBottom;
  simage = make_control<TImage>(this, 4, 224, 681, 69);
  simage->Anchors = akLeft | akRight | akBottom;

  struct Button {
    // A reference to the form's own member, so making the panel through the table below also fills
    // that member.
    TPanel*& panel;
    int x, y, w;
    TColor icon;
    TNotifyEvent click;   // empty for the panels that act on mouse-down
    TMouseEvent down;
  };
  const auto click = [this](void (TForm22::*h)(TObject*)) { return platform::method(this, h); };
  const auto down = [this](void (TForm22::*h)(TObject*, TMouseButton, TShiftState, int, int)) {
    return TMouseEvent(platform::method(this, h));
  };
  const Button buttons[] = {
      {Panel11, 3, 305, 138, RGB(90, 150, 220), click(&TForm22::Panel11Click), {}},
      {Panel12, 147, 305, 138, RGB(90, 150, 220), click(&TForm22::Panel12Click), {}},
      {Panel14, 291, 305, 138, RGB(90, 150, 220), click(&TForm22::Panel14Click), {}},
      {Panel13, 436, 305, 121, RGB(220, 90, 90), click(&TForm22::Panel13Click), {}},
      {Panel15, 564, 305, 121, RGB(90, 200, 90), click(&TForm22::Panel15Click), {}},
      {Panel5, 3, 345, 138, RGB(230, 180, 60), {}, down(&TForm22::Panel5MouseDown)},
      {Panel6, 147, 345, 138, RGB(160, 120, 200), click(&TForm22::Panel6Click), {}},
      {Panel9, 292, 345, 137, RGB(200, 120, 200), click(&TForm22::Panel9Click), {}},
      {Panel8, 436, 345, 121, RGB(120, 120, 200), click(&TForm22::Panel8Click), {}},
      {Panel7, 564, 345, 121, RGB(120, 120, 200), click(&TForm22::Panel7Click), {}},
      {Panel2, 4, 385, 77, RGB(200, 90, 90), click(&TForm22::Panel2Click), {}},
      {Panel3, 87, 385, 138, RGB(90, 170, 170), {}, down(&TForm22::Panel3MouseDown)},
      {Panel1, 231, 385, 138, RGB(90, 170, 170), {}, down(&TForm22::Panel1MouseDown)},
      {Panel10, 375, 385, 86, RGB(230, 180, 60), click(&TForm22::Panel10Click), {}},
      {Panel4, 468, 385, 105, RGB(90, 200, 90), click(&TForm22::Panel4Click), {}},
      {Panel16, 580, 385, 60, RGB(160, 160, 160), click(&TForm22::Panel16Click), {}},
      {Panel17, 648, 385, 36, RGB(160, 160, 160), click(&TForm22::Panel17Click), {}},
  };
  for (const Button& b : buttons) {
    // Assigned through the reference before anything else, so Panel5 is already set when its own
    // row reaches the comparison at the end of this loop.
    b.panel = make_control<TPanel>(this, b.x, b.y, b.w, 36);
    TPanel* p = b.panel;
    p->Color = clWhite;
    p->BevelInner = bvRaised;
    p->BevelOuter = bvLowered;
    p->Cursor = crHandPoint;
    p->Alignment = taRightJustify;
    p->Anchors = akRight | akBottom;
    TImage* icon = panel_icon(p, b.icon);
    if (b.click) {
      p->OnClick = b.click;
      // The icon lies over part of the panel and takes the mouse there, so it needs the same
      // handler for the whole button to respond.
      icon->OnClick = b.click;
    } else {
      p->OnMouseDown = b.down;
      if (p != Panel5) icon->OnMouseDown = b.down;   // the Select icon has no action
    }
  }
  Panel17->Caption = "F2";

  Timer1 = new TTimer(this);
  // Play starts stopped; Panel15Click switches it on and FormShow gives it its interval.
  Timer1->Enabled = false;
  Timer1->OnTimer = platform::method(this, &TForm22::Timer1Timer);

  auto* menu = new TMainMenu(this);
  auto* top = new TMenuItem(menu);
  // The menu is there for its shortcuts: the top item stays hidden, and the items under it run the
  // same handlers as the panels.
  top->Visible = false;
  menu->Items->Add(top);
  const auto item = [&](TMenuItem*& it, WORD key, TShiftState shift, void (TForm22::*h)(TObject*)) {
    it = new TMenuItem(menu);
    it->ShortCut = ShortCut(key, shift);
    it->OnClick = platform::method(this, h);
    top->Add(it);
  };
  item(Copy1, 'C', TShiftState() << ssCtrl, &TForm22::Panel11Click);
  item(Paste1, 'V', TShiftState() << ssCtrl, &TForm22::Panel12Click);
  item(Move1, 'B', TShiftState() << ssCtrl, &TForm22::Panel14Click);
  item(Delete1, 'X', TShiftState() << ssCtrl, &TForm22::Panel13Click);
  item(maximiz1, VK_F2, TShiftState(), &TForm22::Panel17Click);
  Menu = menu;

  OnShow = platform::method(this, &TForm22::FormShow);
  OnHide = platform::method(this, &TForm22::FormHide);
  OnResize = platform::method(this, &TForm22::FormResize);
  OnKeyDown = platform::method(this, &TForm22::FormKeyDown);
  OnKeyUp = platform::method(this, &TForm22::FormKeyUp);
}

// ---- frames

formats::DiskFrameFolder TForm22::frames() const {
  // Built anew from the current path and extension at each call, so it follows a change made by
  // Panel6Click. An object already taken keeps the folder it was made with.
  return formats::DiskFrameFolder(Unit22::curpath.str(), Unit22::curext.str());
}

AnsiString TForm22::frame_file(long long n) const {
  return platform::resolve_case(AnsiString(formats::frame_file_name(Unit22::curpath.str(), n, Unit22::curext.str())));
}

// Frame n's picture, or nullptr: from the video, or its file (".JPG" through the JPEG reader,
// decoded at a reduced scale no smaller than want_w by want_h when those are given; any other
// through the BMP reader). The caller frees it.
TBitmap* TForm22::read_frame(long long n, int want_w, int want_h) const {
  // Video frames come at their full size, whatever want_w and want_h say. GetFrame counts from 0,
  // hence n - 1.
  if (Unit22::avishow) return video_frame_present(n) ? main_form()->GetFrame(int(n - 1)) : nullptr;
  const AnsiString name = frame_file(n);
  if (!FileExists(name)) return nullptr;
  TBitmap* b = nullptr;
  try {
    if (UpperCase(Unit22::curext) == ".JPG") {
      std::vector<std::uint8_t> bytes;
      if (!formats::read_file(name.ToUtf8(), bytes)) return nullptr;
      const formats::Decoded<formats::Image32> d =
          want_w > 0 ? formats::read_jpeg_reduced(bytes, want_w, want_h) : formats::read_jpeg(bytes);
      if (d.error != formats::CodecError::None) return nullptr;
      // Made only once the decoding has succeeded, so the early returns above have no bitmap to
      // free.
      b = Lg::TBC();
      formats::assign_image(*b, d.image);
    } else {
      b = Lg::TBC();
      b->LoadFromFile(name);
    }
  } catch (...) {
    // The function goes on to return b, so this call has to leave it null as well as free it.
    // After a failure in reading or decoding a JPEG, b has not been made yet.
    Lg::fo(b);   // a frame that fails to read shows as none
  }
  return b;
}

void TForm22::operation_range(int& a, int& b) const {
  // Mended: while a selection is being made, the commands act on the range shown (its start to
  // the current frame) instead of mixing its start with the end of the previous selection.
  display_range(a, b);
}

// ---- drawing

AnsiString TForm22::GetTim(long long tms) {
  // A negative time has no digits to show. Otherwise 3723045 ms gives "01:02:03:045"; the hours
  // are not wrapped, so from 100 hours on they take a third digit.
  if (tms < 0) return "--:--:--:---";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld:%03lld", tms / 3600000, tms / 60000 % 60, tms / 1000 % 60,
                tms % 1000);
  return AnsiString(buf);
}

void TForm22::RepaintAll() {
  // The order matters: the strip first brings curfram into range, the preview then reads that
  // frame and stores its size, and the info panel prints both. The pump at the end lets other
  // handlers run before this returns.
  RepaintSequence();
  RepaintCurImage();
  RepaintFrameinfo();
  pump();
}

void TForm22::RepaintSequence() {
  // The one place that catches a frame number below 1 set elsewhere, such as one taken from a
  // chosen file's name. The preview and the info panel rely on it having run.
  if (Unit22::curfram < 1) Unit22::curfram = 1;
  const int w = simage->Width, h = simage->Height;
  // Everything is drawn on a bitmap in memory and handed to the image in one go at the end, so
  // half-drawn states never show.
  TBitmap* sbm = Lg::TBC();
  sbm->SetSize(w, h);
  TCanvas* c = sbm->Canvas;
  c->Brush->Color = Lg::formback;
  c->FillRect(Rect(0, 0, w, h));
  int s = 0, f = 0;
  display_range(s, f);
  c->Font->Name = "Tahoma";
  c->Font->Size = 8;
  const int th = c->TextHeight("A");
  const bool shift = Lg::IsPushed(VK_SHIFT);
  const formats::DiskFrameFolder folder = frames();
  // Draws the cell i places from the current frame. Cells are 100 pixels wide and x is the middle
  // of the cell, so the current frame sits in the middle of the strip.
  const auto cell = [&](int i) {
    const int x = w / 2 + 100 * i;
    const long long n = static_cast<long long>(Unit22::curfram) + i;
    // Left of frame 1 there are no frames: such a cell gets its dividing line and nothing else.
    if (n >= 1) {
      if (i == 0) {
        c->Brush->Style = bsSolid;
        c->Brush->Color = c->Pen->Color = RGB(100, 140, 100);
        // Fills the current frame's cell with green first. The smaller rectangle drawn over it
        // below leaves a green border about 2 pixels wide at the top and sides.
        c->Rectangle(x - 50, 0, x + 50, h);
      }
      const bool present = Unit22::avishow ? video_frame_present(n) : folder.exists(n, false);
      const bool inside = s <= n && n <= f;
      c->Brush->Style = bsSolid;
      // Four looks: red for selected and blue for unselected when the frame exists, the two form
      // colours when it does not. A selection can thus run over missing frames and still show.
      c->Brush->Color = present ? (inside ? RGB(220, 160, 160) : RGB(160, 160, 220)) : (inside ? Lg::formsel : Lg::formback);
      c->Pen->Color = present ? RGB(180, 180, 200) : RGB(180, 180, 180);
      c->Rectangle(x - 48, 2, x + 49, h - 4);
      // A lighter line along the top and left edges gives the cell a raised look.
      c->Pen->Color = present ? RGB(200, 200, 240) : RGB(220, 220, 220);
      c->MoveTo(x - 47, 3);
      c->LineTo(x + 47, 3);
      c->MoveTo(x - 47, 3);
      c->LineTo(x - 47, h - 5);
      // Pictures are read while Shift is held, one for each existing frame in sight and again at
      // each repaint; otherwise the strip needs to know no more than whether the frame exists. The
      // wanted size lets a JPEG be decoded at a reduced scale.
      if (present && shift) {
        if (TBitmap* t = read_frame(n, 100, h - th - 12)) {
          c->StretchDraw(Lg::GetDrawXY(100, h - th - 12, t->Width, t->Height, x - 50, th + 4), t);
          delete t;
        }
      }
      const AnsiString label = IntToStr(int(n)) + Unit22::curext;
      c->Brush->Style = bsClear;
      const int lw = c->TextWidth(label);
      if (i == 0) {
        c->Font->Style = TFontStyles() << fsBold;
        const int bw = c->TextWidth(label);
        c->Font->Color = clWhite;
        // The caption in white, shifted one pixel in each of four directions, then in black on
        // top, gives an outline readable on any cell colour.
        for (const TPoint p : {TPoint(x - bw / 2 - 1, 3), TPoint(x - bw / 2 + 1, 3), TPoint(x - bw / 2, 2), TPoint(x - bw / 2, 4)})
          c->TextOut(p.x, p.y, label);
        c->Font->Color = clBlack;
        c->TextOut(x - bw / 2, 3, label);
        c->Font->Style = TFontStyles();
      } else {
        c->Font->Color = clBlack;
        c->TextOut(x - lw / 2, 3, label);
      }
      // The time takes the place of the picture, so one or the other is drawn, never both.
      if (!shift) {
        // A rate of "0" stands for unknown, and then no time is drawn.
        const bool known = Unit22::avishow ? Unit1::openedavifps != "0" : Unit1::fsfps != "0";
        if (known) {
          // Despite their names, both values are seconds per frame: Panel16Click sets fscfps to
          // 1.0 / v.
          const double spf = Unit22::avishow ? Unit1::openedavicfps : Unit1::fscfps;
          // Frame 1 starts at time 0, hence n - 1. At 0.5 seconds per frame, frame 4 is at 1500 ms
          // and shows "00:00:01:500".
          const AnsiString t = GetTim(static_cast<long long>(std::floor(spf * 1000 * double(n - 1))));
          c->TextOut(x - c->TextWidth(t) / 2, (h - 4) / 2, t);
        }
      }
      // The caption needed a clear brush; the next cell's fills need a solid one.
      c->Brush->Style = bsSolid;
    }
    c->Pen->Color = RGB(120, 120, 120);
    c->MoveTo(x - 50, 0);
    c->LineTo(x - 50, h);
  };
  // From the middle to the right, then from -1 to the left, going on far enough that cells cut by
  // an edge are drawn too. A strip 681 wide has its middle at 340 and gets offsets -4 to 4; what
  // falls outside is clipped.
  for (int i = 0; w / 2 + 100 * i < w + 100; ++i) cell(i);
  for (int i = -1; w / 2 + 100 * i > -100; --i) cell(i);
  simage->Picture->Bitmap->Assign(sbm);
  delete sbm;
}

void TForm22::RepaintCurImage() {
  // Zero for the wanted size asks for the full picture, because its real width and height go to
  // the info panel.
  TBitmap* picture = read_frame(Unit22::curfram, 0, 0);
  const int w = Image8->Width, h = Image8->Height;
  TBitmap* sbm = Lg::TBC();
  sbm->SetSize(w, h);
  // Black stays visible wherever the picture does not cover the preview, and fills it all when the
  // frame has no picture.
  sbm->Canvas->Brush->Color = clBlack;
  sbm->Canvas->FillRect(Rect(0, 0, w, h));
  // Cleared first, so a missing or unreadable frame does not leave the previous picture's size on
  // the info panel.
  Unit22::curw = Unit22::curh = 0;
  if (picture) {
    Unit22::curw = picture->Width;
    Unit22::curh = picture->Height;
    sbm->Canvas->StretchDraw(Lg::GetDrawXY(w, h, Unit22::curw, Unit22::curh, 0, 0), picture);
  }
  Image8->Picture->Bitmap->Assign(sbm);
  delete sbm;
  delete picture;
}

void TForm22::RepaintFrameinfo() {
  const int w = finfo->Width, h = finfo->Height;
  TBitmap* sbm = Lg::TBC();
  sbm->SetSize(w, h);
  TCanvas* c = sbm->Canvas;
  c->Brush->Color = Lg::formback;
  c->FillRect(Rect(0, 0, w, h));
  c->Brush->Style = bsClear;
  c->Font->Name = "Tahoma";
  c->Font->Size = 10;
  c->Font->Color = clBlack;
  const int th = c->TextHeight("A");
  // Rows are multiples of the text height. Unused row numbers make the gaps between groups, and
  // row 10 is left free for the progress bar.
  const auto line = [&](int row, bool bold, const AnsiString& s) {
    c->Font->Style = bold ? TFontStyles() << fsBold : TFontStyles();
    c->TextOut(5, row * th, s);
  };
  if (Unit22::avishow) {
    // fr2 is one past the last frame, so the difference is the number of frames with nothing to
    // add.
    line(0, true, gr(614) + "(" + gr(581) + IntToStr(Unit1::fr2 - Unit1::fr1) + ")");
    line(1, false, Unit1::openedavifps + " " + gr(635));
  } else {
    line(0, true, gr(582));
    line(1, false, IntToStr(Unit22::curfram) + Unit22::curext + " (" + Unit1::fsfps + " " + gr(635) + ")");
  }
  line(2, false,
       Unit22::curw == 0 || Unit22::curh == 0 ? gr(570) : IntToStr(Unit22::curw) + " x " + IntToStr(Unit22::curh));
  line(4, true, gr(571));
  int s = 0, f = 0;
  display_range(s, f);
  // Both ends belong to the range, so 12 to 20 counts 20 - 12 + 1 = 9 frames.
  line(5, false,
       IntToStr(s) + "-" + IntToStr(f) + " (" + gr(581) + IntToStr(f - s + 1) + ")" +
           (Unit22::selstep == 1 ? gr(572) : AnsiString()));
  if (!Unit22::avishow) {
    line(7, true, gr(573));
    line(8, false,
         Unit22::copstart == -1 || Unit22::copfinish == -1
             ? gr(570)
             : IntToStr(Unit22::copstart) + "-" + IntToStr(Unit22::copfinish));
  }
  if (Unit22::spb) {
    AnsiString s2 = Unit22::spbtext;
    // At position 0 the text stands alone, without "(0%)". The product is taken in 64 bits so a
    // large position times 100 cannot overflow; 3 of 12 gives 25.
    if (Unit22::spbcur != 0 && Unit22::spbmax != 0)
      s2 += " (" + IntToStr(int(static_cast<long long>(Unit22::spbcur) * 100 / Unit22::spbmax)) + "%)";
    line(11, false, s2);
    try {
      c->Brush->Style = bsSolid;
      c->Brush->Color = Lg::formback;
      c->FillRect(Rect(5, 10 * th, w - 5, 11 * th));
      // A maximum of 0 does occur: saving a single video frame passes b - a = 0. Dividing integers
      // by zero raises no C++ exception, so it has to be thrown by hand to reach the catch below.
      if (Unit22::spbmax == 0) throw std::domain_error("no maximum");
      // The full bar is w - 11 pixels: with w = 221, position 3 of 12 draws 210 * 3 / 12 = 52.
      const int bar = int(static_cast<long long>(w - 11) * Unit22::spbcur / Unit22::spbmax);
      Unit9::DrRound2(c, 5, 10 * th, bar, th, false, 48, 111, 160, true);
    } catch (...) {
      // The bar is only a picture of the progress: the line above it still tells it.
    }
    Unit22::spb = false;
  }
  finfo->Picture->Bitmap->Assign(sbm);
  delete sbm;
}

void TForm22::spbar(bool activ, const AnsiString& text, int cur, int max) {
  Unit22::spb = activ;
  Unit22::spbtext = text;
  Unit22::spbcur = cur;
  Unit22::spbmax = max;
  // Draws the new state at once, then pumps so that it reaches the screen while the caller is
  // still busy. Called with activ false, it redraws the panel without the bar and so removes it.
  RepaintFrameinfo();
  pump();
}

// ---- window

void TForm22::FormShow(TObject*) {
  const struct {
    TPanel* p;
    int id;
  } captions[] = {{Panel11, 583}, {Panel12, 584}, {Panel14, 585}, {Panel13, 586}, {Panel15, 587}, {Panel5, 588},
                  {Panel6, 589},  {Panel9, 590},  {Panel8, 591},  {Panel7, 592},  {Panel2, 593},  {Panel3, 594},
                  {Panel1, 595},  {Panel10, 596}, {Panel4, 597},  {Panel16, 642}};
  // Set again at each show, because a video changes the captions of Panel4 and Panel7 below and a
  // later show with files needs the ordinary ones back.
  for (const auto& c : captions) c.p->Caption = gr(c.id);
  const bool video = Unit22::avishow;
  // A video hides the commands meant for frame files. Hiding is not enough, since keys and
  // shortcuts reach the handlers without the panels, so those handlers test avishow themselves.
  for (TPanel* p : {Panel11, Panel13, Panel14, Panel12, Panel6, Panel9, Panel16, Panel8}) p->Visible = !video;
  if (video) {
    // Seconds per frame to whole milliseconds: 0.5 gives 500.
    Timer1->Interval = int(std::floor(1000 * Unit1::openedavicfps));
    Caption = gr(615) + " " + ExtractFileName(Unit1::openedaviname);
    Panel4->Caption = gr(616);
    Panel7->Caption = gr(617);
  } else {
    Timer1->Interval = int(std::floor(1000 * Unit1::fscfps));
    Caption = gr(610);
  }
  // Has to follow the captions, as it fits the text they hold at that moment.
  for (TPanel* p : {Panel1, Panel2, Panel3, Panel4, Panel5, Panel6, Panel7, Panel8, Panel9, Panel10, Panel11, Panel12,
                    Panel13, Panel14, Panel15, Panel16})
    ui::fit_caption_beside_icon(p, kIconRoom);
  RepaintAll();
}

void TForm22::FormHide(TObject*) {
  // Panel15Click is a toggle, so the test is needed: without it, hiding a window that is not
  // playing would start the timer.
  if (Timer1->Enabled) Panel15Click(this);
}

void TForm22::FormResize(TObject*) { RepaintAll(); }

void TForm22::FormKeyDown(TObject*, WORD& Key, TShiftState) {
  // The key of the event itself, not only the held-key table: a release that went to a file
  // dialog leaves Enter or Escape "held" and would end the window at the next key.
  switch (Key) {
    // The strip looks at Shift while drawing, so pressing the key needs a repaint to bring up the
    // pictures; FormKeyUp repaints to bring the times back.
    case VK_SHIFT: RepaintAll(); break;
    case 'E': Panel9Click(this); break;
    case 'G': Panel10Click(this); break;
    case VK_ESCAPE: Panel2Click(this); break;
    case VK_RETURN: Panel4Click(this); break;
    case 'R': Panel8Click(this); break;
    case 'S': Panel7Click(this); break;
    case 'L': Panel6Click(this); break;
    case 'F': Panel16Click(this); break;
    case 'P': Panel15Click(this); break;
    case VK_DELETE: Panel13Click(this); break;
    case VK_SPACE: Panel5MouseDown(this, mbLeft, TShiftState(), 0, 0); break;
    case VK_LEFT:
    case VK_RIGHT:
      // With both arrows held the left one wins.
      if (Key == VK_RIGHT && Lg::IsPushed(VK_LEFT)) break;
      // Key repeats less than about 50 ms after the last accepted press are dropped, so slow
      // repaints do not pile up steps. The subtraction is unsigned and stays right when the tick
      // counter wraps to 0.
      if (GetTickCount() - Unit22::lastpress > 50) {
        Unit22::lastpress = GetTickCount();
        step(Key == VK_LEFT ? -1 : 1);
      }
      break;
    default: break;
  }
}

void TForm22::FormKeyUp(TObject*, WORD& Key, TShiftState) {
  if (Key == VK_SHIFT || Key == VK_LEFT || Key == VK_RIGHT) RepaintAll();
}

// ---- stepping, selection, play

void TForm22::step(int direction) {
  const long long next = static_cast<long long>(Unit22::curfram) + static_cast<long long>(direction) * held_step();
  // Kept between 1 and a limit that leaves room below the largest int for the strip's neighbours.
  // At frame 5 with Q held, a step left gives -5 and ends at 1.
  Unit22::curfram = int(std::clamp<long long>(next, 1, 2000000000));
  RepaintAll();
  pump();
}

void TForm22::Panel3MouseDown(TObject*, TMouseButton, TShiftState, int, int) { step(-1); }
void TForm22::Panel1MouseDown(TObject*, TMouseButton, TShiftState, int, int) { step(1); }

void TForm22::Panel5MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  // The first press marks the start and the second the end; a press after a finished selection
  // starts a new one. Until the second press the range follows the current frame.
  if (Unit22::selstep != 1) {
    Unit22::selstart = Unit22::curfram;
    Unit22::selstep = 1;
  } else {
    Unit22::selfinish = Unit22::curfram;
    Unit22::selstep = 0;
    // Timer1Timer relies on selstart not being above selfinish. A start at 20 and an end at 12
    // become 12 to 20.
    if (Unit22::selfinish < Unit22::selstart) std::swap(Unit22::selstart, Unit22::selfinish);
    // A range of one frame is dropped, and the selection goes back to following the current frame.
    if (Unit22::selstart == Unit22::selfinish) Unit22::selstep = -1;
  }
  RepaintAll();
}

void TForm22::Panel15Click(TObject*) {
  if (!Timer1->Enabled) {
    Timer1->Enabled = true;
    return;
  }
  Timer1->Enabled = false;
  RepaintAll();
}

void TForm22::Timer1Timer(TObject*) {
  // Loops play inside a finished selection. It goes to one before the start because step adds at
  // least 1: with 12 to 20 selected, frame 20 becomes 11 and then 12. A start of 1 gives 0 for a
  // moment, before step moves on.
  if (Unit22::selstep == 0 && Unit22::curfram >= Unit22::selfinish) Unit22::curfram = Unit22::selstart - 1;
  step(1);
}

// ---- clipboard, delete, go to

void TForm22::Panel11Click(TObject*) {
  if (Unit22::avishow) return;
  // Notes the numbers and nothing else. The paste or move later works on whatever files bear them
  // in the folder current at that time.
  operation_range(Unit22::copstart, Unit22::copfinish);
  RepaintAll();
}

void TForm22::paste_or_move(int copy) {
  if (Unit22::avishow || Unit22::copstart < 0 || Unit22::copfinish < 0) return;
  // The main form's command takes its input from these globals: the first file of the range, the
  // range, the current frame as the target, and 1 to copy or 0 to move. They must be set before
  // run_shift_copy, which clears both flags when it ends.
  Unit1::sh_prefile = true;
  Unit1::sh_prefilename = Unit22::curpath + IntToStr(Unit22::copstart) + Unit22::curext;
  Unit1::sh_prevals = true;
  Unit1::sh_preval1 = Unit22::copstart;
  Unit1::sh_preval2 = Unit22::copfinish;
  Unit1::sh_preval3 = Unit22::curfram;
  Unit1::sh_preval4 = copy;
  run_shift_copy();
}

void TForm22::run_shift_copy() {
  try {
    main_form()->N75Click(Unit1::Form1);
  } catch (...) {
    // the command has shown its own questions and messages; nothing more to say here
  }
  // Reached after an exception as well, so a later use of the command from elsewhere does not pick
  // up this window's values.
  Unit1::sh_prefile = false;
  Unit1::sh_prevals = false;
  RepaintAll();
}

void TForm22::Panel12Click(TObject*) { paste_or_move(1); }
void TForm22::Panel14Click(TObject*) { paste_or_move(0); }

void TForm22::Panel13Click(TObject*) {
  if (Unit22::avishow) return;
  int a = 0, b = 0;
  // Fixed before the dialog opens, so the range named in its caption is the one deleted.
  operation_range(a, b);
  Unit9::cursub = 0;
  Unit9::pushedlast = -1;
  Form9->Caption = Lg::Menu(0, -2, 25) + " " + IntToStr(a) + "-" + IntToStr(b) + "?";
  // The menu number has to be in place before MenuInit and ShowModal.
  Unit9::numer = 25;
  Form9->MenuInit();
  if (Form9->ShowModal() != mrOk) {
    RepaintAll();
    return;
  }
  const int choice = Unit9::GetIndex();
  // Any other index deletes nothing. The second choice passes true to delete_frames, the first
  // false.
  if (choice == 0 || choice == 1) {
    const TApplication::InputHold hold;   // as for the operations
    formats::DiskFrameFolder folder = frames();
    // The progress callback goes through spbar, which runs messages in the middle of the deletion;
    // the hold above keeps keys and clicks from changing the range or the folder meanwhile.
    formats::delete_frames(folder, a, b, choice == 1, [this](int id, int pos, int max) { spbar(true, gr(id), pos, max); });
  }
  RepaintAll();
}

void TForm22::Panel10Click(TObject*) {
  int si = 0, sp = 0;   // opens on its first row: nothing remembers the row chosen last
  const int choice = canvas::choose_from_list(26, si, sp);
  // A negative choice means the list was left without choosing, so nothing has changed and no
  // repaint is needed.
  if (choice < 0) return;
  const formats::DiskFrameFolder folder = frames();
  switch (choice) {
    case 0:
      Unit13::curpos = 6;
      Form13->SpinEdit1->Value = Unit22::curfram;
      Unit1::ld = true;
      // Both a cancelled dialog and a number below 1 leave the current frame as it was.
      if (Form13->ShowModal() == mrOk && Form13->SpinEdit1->Value >= 1) Unit22::curfram = int(Form13->SpinEdit1->Value);
      break;
    case 1:
      Unit22::curfram = Unit22::avishow ? Unit1::fr1 : int(formats::run_start(folder, Unit22::curfram));
      break;
    case 2:
      // fr2 is one past the last frame counted from 0, which is the same as the last frame counted
      // from 1: a video of 300 frames from 0 goes to 300.
      Unit22::curfram = Unit22::avishow ? Unit1::fr2 : int(formats::run_end(folder, Unit22::curfram));
      break;
    case 3:
      Unit22::curfram = Unit22::avishow ? Unit1::fr1 : int(formats::first_listed(folder, Unit22::curfram));
      break;
    case 4:
      Unit22::curfram = Unit22::avishow ? Unit1::fr2 : int(formats::last_listed(folder, Unit22::curfram));
      break;
  }
  RepaintAll();
}

// ---- files

void TForm22::Panel6Click(TObject*) {
  if (Unit22::avishow) return;
  TOpenDialog* dlg = main_form()->video_open_dialog("BMP/JPG|*.BMP;*.JPG", "BMP/JPG");
  if (dlg->Execute()) {
    const AnsiString chosen = dlg->FileName;
    // ExtractFilePath keeps the closing separator and ExtractFileExt the dot, as building frame
    // names needs. The three values change together, so the numbering always belongs to the folder
    // in use.
    Unit22::curpath = ExtractFilePath(chosen);
    Unit22::curext = ExtractFileExt(chosen);
    Unit22::curfram = formats::frame_number_of(chosen.str());
  }
  RepaintAll();
}

void TForm22::Panel16Click(TObject*) {
  if (Unit22::avishow) return;
  // Offers 1 to 30 with the present rate filled in, or 10 when that text is not a whole number.
  main_form()->PrepareForceEff(gr(73), gr(544), gr(156), 1, 30, StrToIntDef(Unit1::fsfps, 10), false);
  const int v = main_form()->GetForceEff();
  if (v < 1) return;
  Unit1::fsfps = IntToStr(v);
  // The text, the seconds per frame and the timer have to agree: 25 gives "25", 0.04 and 40 ms.
  // The interval is rounded down, so 30 gives 33 ms.
  Unit1::fscfps = 1.0 / v;
  Timer1->Interval = 1000 / v;
  RepaintAll();
}

void TForm22::Panel4Click(TObject*) {
  // Stops play first, so no timer step changes the current frame while it is being handed over.
  Timer1->Enabled = false;
  if (!Unit22::avishow) {
    const AnsiString name = frame_file(Unit22::curfram);
    // The flag and the name tell N6Click which file to take; the flag is dropped right after, so
    // the next ordinary use starts without it.
    Unit1::preopn = true;
    Unit1::preopnfil = name;
    // The dialog may not exist yet, and its file name is set on the next line.
    if (!main_form()->SaveDialog1) main_form()->SaveDialog1 = new TSaveDialog(main_form());
    main_form()->SaveDialog1->FileName = name;
    main_form()->N6Click(Unit1::Form1);
    Unit1::preopn = false;
  } else if (TBitmap* b = main_form()->GetFrame(Unit22::curfram - 1)) {
    // A video frame has no file of its own, so it travels through the system clipboard, replacing
    // what was there. N6Click then gets Shape10 as its sender instead of the form.
    Clipboard()->Assign(b);
    pump();
    delete b;
    main_form()->N6Click(main_form()->Shape10);
  }
  pump();
  // The window closes on either path, also when the video gave no picture.
  ModalResult = mrOk;
}

void TForm22::Panel7Click(TObject*) {
  // One button with two jobs: for a video it saves frames as pictures, for files it opens the last
  // video made, or does nothing when there is none.
  if (Unit22::avishow) {
    save_frames();
    return;
  }
  // The desktop's handler gets the file as a file URL, never a command line built from its name.
  if (!Unit1::lastaviname.IsEmpty()) platform::shell_open(file_url(Unit1::lastaviname));
}

void TForm22::save_frames() {
  int a = 0, b = 0;
  operation_range(a, b);
  // The pictures go beside the video, in its own folder.
  const AnsiString folder = ExtractFilePath(Unit1::openedaviname);
  TForm1* f = main_form();
  Unit1::ld = true;
  // A negative answer cancels, 1 is JPEG and the others are BMP.
  const int format = f->ShowBvl(gr(622), gr(623), gr(624), gr(625));
  if (format < 0) return;
  int q = 100;
  if (format == 1) {
    f->PrepareForceEff(gr(73), gr(94), gr(95), 0, 100, 100, true);
    q = f->GetForceEff();
    // Quality 0 is a valid answer, so only a negative one cancels.
    if (q < 0) return;
  }
  Unit1::ld = true;
  if (!f->InputNumber(a, gr(618), gr(619), gr(620), gr(621))) return;
  // The number typed is read back from the dialog's edit field; it becomes the number of the first
  // file.
  const int v = int(Form13->SpinEdit1->Value);
  if (v < 1) return;
  const TApplication::InputHold hold;   // as for the operations
  for (long long k = a; k <= b; ++k) {
    spbar(true, gr(622), int(k - a), b - a);
    TBitmap* frame = f->GetFrame(int(k - 1));
    // A frame the video cannot give is skipped, and its number stays unused in the file names.
    if (!frame) continue;
    // Files are numbered from v, whatever the range: with frames 12 to 20 and v = 1, frame 12
    // becomes 1 and frame 20 becomes 9.
    const AnsiString name = folder + IntToStr(int(k + v - a)) + (format == 1 ? ".jpg" : ".bmp");
    bool ok = true;
    std::string why;
    try {
      if (format == 1) ok = save_jpeg(*frame, name, q, &why);
      else frame->SaveToFile(name);
    } catch (const Exception& e) {
      ok = false;
      why = e.Reason;
    } catch (...) {
      ok = false;
    }
    // Freed before the result is looked at, so the early return on failure does not leak it.
    delete frame;
    if (!ok) {
      // Mended: a frame that cannot be written is reported once and the saving ends.
      spbar(false, gr(622), 0, 100);
      canvas::report_write_failure(name, why);
      return;
    }
  }
  spbar(false, gr(622), 0, 100);
}

void TForm22::Panel8Click(TObject*) {
  if (Unit22::avishow) return;
  Unit1::av_prefile = true;
  // The current frame's file is passed through the globals, as for the shift and copy command.
  Unit1::av_prefilename = frame_file(Unit22::curfram);
  main_form()->AVIJPG1Click(Unit1::Form1);
}

void TForm22::Panel2Click(TObject*) { ModalResult = mrOk; }

void TForm22::Panel17Click(TObject*) { WindowState = WindowState == wsMaximized ? wsNormal : wsMaximized; }

void TForm22::Panel9Click(TObject*) {
  if (Unit22::avishow) return;
  // The operations rename and rewrite the frames while their bar lets messages run: a key or a
  // click meanwhile (a step, a selection, Escape) waits for their end.
  const TApplication::InputHold hold;
  int si = 0, sp = 0;   // opens on its first row: nothing remembers the row chosen last
  // The cases follow the order of the rows in list 24, so a row added or moved there must be
  // matched here. A cancelled list gives a negative value and falls to the default.
  switch (canvas::choose_from_list(24, si, sp)) {
    case 0: ShiftCopy(); break;
    case 1: StopFrame(); break;
    case 2: MultiStopFrame(); break;
    case 3: Reverse(); break;
    case 4: Repeating(); break;
    case 5: Randomix(); break;
    case 6: Speedup(); break;
    case 7: InsertInterval(); break;
    default: break;
  }
}
