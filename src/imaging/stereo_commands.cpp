// TForm1: the 3D menu: the controls of 3D drawing (its switch is in canvas/commands), aligning
// the two frames, Z-maps (empty, from brightness), the generation commands, the stereo options
// and the maximum depth, the comparator, and the glasses test.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "canvas/form1.h"
#include "canvas/controls/long_job.h"
#include "canvas/unit1_globals.h"
#include "imaging/form27.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/forms.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/screen.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "text/form11.h"
#include "text/unit11.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

using ui::ert_text;
using ui::gr_text;

namespace {

// The 8-bit rule of the commands that compute new colours: true (after the message) when refused.
bool refuse_without_uni(TForm1* f) {
  // The 24-bit mode passes at once and the 8-bit mode passes with a UNI palette. The commands call
  // this before WriteUndo, so a refusal leaves the picture as it was.
  if (!Unit1::OldMode || f->IsUniPal()) return false;
  Unit1::MsgBoxStop(ert_text(0), ert_text(3));
  return true;
}

// A new bitmap of w by h: block of from at (x0, y0).
TBitmap* sized(int w, int h) {
  // The pixels are not filled here, so the caller must write each row before the bitmap is shown.
  TBitmap* b = Lg::TBC();
  b->SetSize(w, h);
  return b;
}

// Copies to->Width pixels of 4 bytes. Nothing is clipped: x0 plus that width must fit into from,
// and y0 + j must be one of its rows.
void copy_row(TBitmap* to, const TBitmap* from, int x0, int y0, int j) {
  std::memcpy(to->row32(j), from->row32(y0 + j) + x0, 4 * std::size_t(to->Width));
}

// slot is a reference, so the caller's global itself is switched to the new bitmap.
void replace(TBitmap*& slot, TBitmap* with) {
  Lg::fo(slot);
  slot = with;
}

// The stereo-mode icon shown in place of the width field's picture: two overlapping eyes.
void draw_stereo_icon(TImage* img) {
  TBitmap* b = img->Picture->Bitmap;
  b->SetSize(img->Width, img->Height);
  TCanvas* c = b->Canvas;
  c->Brush->Color = clBtnFace;
  c->FillRect(TRect(0, 0, img->Width, img->Height));
  c->Pen->Width = 1;
  // The clear brush must follow the background fill and precede the ellipses; a solid one would
  // let the cyan circle cover the red one where they overlap, in columns 6 to 10.
  c->Brush->Style = bsClear;
  c->Pen->Color = clRed;
  c->Ellipse(1, 4, 10, 13);
  // TColor keeps red in the low byte, so this value is full blue and green without red.
  c->Pen->Color = TColor(0xFFFF00);   // cyan
  c->Ellipse(6, 4, 15, 13);
}

}  // namespace

void TForm1::create_stereo_controls() {
  const auto shortcut = [this](const char* text) {
    auto* l = new TLabel(this);
    l->Parent = this;
    l->Caption = text;
    // A negative height sets the character size in pixels, without the internal leading.
    l->Font->Height = -9;
    l->Font->Color = TColor(0x808080);
    l->Transparent = true;
    return l;
  };
  Label55 = shortcut("Ctrl+F9");
  Label56 = shortcut("Ctrl+F10");
  Image26 = new TImage(this);
  Image26->Parent = this;
  // The bounds come before the drawing, because draw_stereo_icon sizes its bitmap from the
  // control. Image22 must already exist and have its place.
  Image26->SetBounds(Image22->Left, Image22->Top, 16, 16);
  draw_stereo_icon(Image26);
  Image26->Visible = false;
}

// ---- Generate

void TForm1::N96Click(TObject*) {
  // The user slides the buffer frame over the picture in Form11, and on OK both frames are cut to
  // the area they share, so that equal coordinates match afterwards.
  if (!Unit1::wascb || !Unit1::cbm) {
    Unit1::MsgBoxStop(gr_text(310), gr_text(309));
    return;
  }
  if (!stereo_frames_match()) {
    Unit1::MsgBoxStop(gr_text(387), gr_text(309));
    return;
  }
  GetToComp(false);
  Unit11::pastemode = 2;
  Unit11::cltrans = 0;
  Unit11::EditMode = false;
  Unit11::OldMode = false;
  Lg::fo(Unit11::r);
  Unit11::r = Lg::TBC();
  Unit11::r->Assign(Unit1::compbm);
  Unit11::FC = Unit1::FC;
  Unit11::RFC = GetPalCol(Unit1::FC);
  Form11->prepare_positioning(Unit1::cbm, 0, 0);
  Form11->Panel29->Color = Lg::flagon;
  Form11->Panel29Click(Form11->Panel29);
  Form11->Panel30->Color = Lg::flagoff;
  Form11->Panel30Click(Form11->Panel30);
  const bool ok = Form11->ShowModal() == mrOk;
  // Done before the answer is looked at, so it happens on cancel as well as on OK.
  Lg::fo(Unit11::r);
  if (ok) {
    const int dx = Unit11::picx, dy = Unit11::picy;
    const int W = Unit1::bm->Width, H = Unit1::bm->Height;
    // One W and H serve both frames, since stereo_frames_match has passed. A shift as large as the
    // picture leaves no common area and is refused before the undo step.
    const int nw = W - std::abs(dx), nh = H - std::abs(dy);
    if (nw <= 0 || nh <= 0) {
      Unit1::MsgBoxStop(gr_text(425), ert_text(3));
      return;
    }
    const canvas::LongJob job(gr_text(424));
    WriteUndo();
    PrepareProgressBar(gr_text(424), 0, nh, 0);
    // The sign of the shift decides which frame loses its leading columns or rows. With W = 640
    // and dx = 10, picture columns 0..629 meet buffer columns 10..639; with dx = -10 it is the
    // other way round.
    const int px = std::max(0, -dx), py = std::max(0, -dy), cx0 = std::max(0, dx), cy0 = std::max(0, dy);
    ZeroBMpointers();
    // In 8-bit mode each frame also has a 256 plane, which must be cut with the same offsets to
    // stay in step with its picture.
    const bool planes = Unit1::OldMode;
    TBitmap* pic = sized(nw, nh);
    TBitmap* clip = sized(nw, nh);
    TBitmap* pic256 = planes ? sized(nw, nh) : nullptr;
    TBitmap* clip256 = planes ? sized(nw, nh) : nullptr;
    // Row by row, the bar following the rows.
    for (int j = 0; j < nh; ++j) {
      copy_row(pic, Unit1::bm, px, py, j);
      copy_row(clip, Unit1::cbm, cx0, cy0, j);
      if (planes) {
        copy_row(pic256, Unit1::bm256, px, py, j);
        copy_row(clip256, Unit1::cbm256, cx0, cy0, j);
      }
      SetProgressBar(j);
    }
    // The rows were written straight into memory, so each bitmap is notified afterwards; the last
    // two are null in 24-bit mode.
    for (TBitmap* b : {pic, clip, pic256, clip256})
      if (b) b->changed();
    // The swaps wait until the row loop is over, because it reads from the old bitmaps.
    replace(Unit1::bm, pic);
    replace(Unit1::cbm, clip);
    if (planes) {
      replace(Unit1::bm256, pic256);
      replace(Unit1::cbm256, clip256);
    }
    SetProgressBar(nh);
    ZeroBMpointers();
    Unit1::oldtbi = nullptr;
  }
  // Reached on cancel too, so the selection is reset and the view repainted either way.
  ResetSelBorders();
  RepaintImgZoom();
}

void TForm1::Z1Click(TObject*) {
  if (refuse_without_uni(this)) return;
  const canvas::LongJob job(gr_text(96));
  WriteUndo();
  GetToComp(true);
  N83Click(this);
  // The size is read after N83Click, so the fill fits the picture as that command leaves it.
  const int W = Unit1::bm->Width, H = Unit1::bm->Height;
  PrepareProgressBar(gr_text(96), 0, H, 0);
  // Grey 128 is zero depth: the Z-map shift is (grey - 128) / divider, so an untouched map moves
  // nothing.
  const int grey = GetUniCol(128, 128, 128);
  const std::uint32_t colour = platform::pixel_of(TColor(GetPalCol(grey)));
  ZeroBMpointers();
  for (int y = 0; y < H; ++y) {
    std::fill_n(Unit1::bm->row32(y), W, colour);
    // The 256 plane holds the palette index in bits 16..23 of each pixel; index 5 is stored as
    // 0x050000.
    if (Unit1::OldMode) std::fill_n(Unit1::bm256->row32(y), W, std::uint32_t(grey & 255) << 16);
    SetProgressBar(y);
  }
  Unit1::bm->changed();
  if (Unit1::OldMode) Unit1::bm256->changed();
  RepaintImg();
  PrepareProgressBar(gr_text(313), 0, H, H);
  Application->ProcessMessages();
}

void TForm1::N97Click(TObject*) {
  if (refuse_without_uni(this)) return;
  const canvas::LongJob job(gr_text(96));
  WriteUndo();
  ResetSelBorders();
  // The picture goes to the buffer before the steps below change it, because the Z-map commands
  // take their colours from there.
  CopyToCB();
  if (!N82->Checked) InvertSelection(0, 0, Unit1::bm->Width, Unit1::bm->Height);
  Colorizer(-50, -50, -50);
  // Integer division: divider 32 gives 3, 16 gives 6 and 1 gives 96. A divider of 0 would fail,
  // and one above 32 would give 0.
  Gamma(3 * (32 / GetDivider()));
  Yarkost(128);
  RepaintImg();
}

void TForm1::Z12Click(TObject*) {
  if (N74->Checked) N74Click(this);
  const canvas::LongJob job(gr_text(96));
  WriteUndo();
  // The step of N76Click comes first and its result feeds the action of N78, which is why N78 is
  // passed on and not Z12.
  Get3DImage(nullptr, nullptr, 5, Unit1::OldMode);
  Do3Daction(N78);
}

void TForm1::Z2Click(TObject*) {
  if (N74->Checked) N74Click(this);
  const canvas::LongJob job(gr_text(96));
  WriteUndo();
  Do3Daction(Z2);
}

void TForm1::N78Click(TObject*) {
  if (N74->Checked) N74Click(this);
  const canvas::LongJob job(gr_text(96));
  WriteUndo();
  Do3Daction(N78);
}

void TForm1::N80Click(TObject*) {
  if (N74->Checked) N74Click(this);
  const canvas::LongJob job(gr_text(96));
  WriteUndo();
  Do3Daction(N80);
}

void TForm1::N76Click(TObject*) {
  // N74 is dealt with ahead of the checks, so it is clicked even when the command is then refused.
  if (N74->Checked) N74Click(this);
  if (refuse_without_uni(this)) return;
  if (!Unit1::wascb || !Unit1::cbm) {
    Unit1::MsgBoxStop(gr_text(310), gr_text(309));
    return;
  }
  if (!stereo_frames_match()) {
    Unit1::MsgBoxStop(gr_text(387), gr_text(309));
    return;
  }
  const canvas::LongJob job(gr_text(96));
  WriteUndo();
  Get3DImage(nullptr, nullptr, 5, Unit1::OldMode);
  RepaintImg();
}

void TForm1::N150Click(TObject*) {
  if (N74->Checked) N74Click(this);
  if (refuse_without_uni(this)) return;
  const canvas::LongJob job(gr_text(96));
  WriteUndo();
  // Mode 6 where N76Click uses 5; this command does not ask for a buffer frame first.
  Get3DImage(nullptr, nullptr, 6, Unit1::OldMode);
  RepaintImg();
}

// ---- Service: options and the maximum depth

void TForm1::N85Click(TObject*) { N85->Checked = !N85->Checked; }
void TForm1::N88Click(TObject*) { N88->Checked = !N88->Checked; }
// While this is checked, N3D7Click and N3D4Click go on to the alignment in N96Click once both
// frames are taken.
void TForm1::N3D8Click(TObject*) { N3D8->Checked = !N3D8->Checked; }
// N97Click reads this mark when it builds a Z-map and calls InvertSelection while it is off; a map
// already made does not change.
void TForm1::N82Click(TObject*) { N82->Checked = !N82->Checked; }
void TForm1::Z4Click(TObject*) { Z4->Checked = !Z4->Checked; }

namespace {
void choose_depth(TForm1* f, TMenuItem* item) {
  // The six items act as a radio group: the chosen one is checked, the other five are cleared, and
  // choosing the same one again keeps it.
  for (TMenuItem* m : {f->N1281, f->N641, f->N321, f->N161, f->N810, f->N410}) m->Checked = m == item;
}
}  // namespace

void TForm1::N1281Click(TObject*) { choose_depth(this, N1281); }
void TForm1::N641Click(TObject*) { choose_depth(this, N641); }
void TForm1::N321Click(TObject*) { choose_depth(this, N321); }
void TForm1::N161Click(TObject*) { choose_depth(this, N161); }
void TForm1::N810Click(TObject*) { choose_depth(this, N810); }
void TForm1::N410Click(TObject*) { choose_depth(this, N410); }

// ---- Service: the comparator

void TForm1::N89Click(TObject*) {
  if (!Unit1::wascb || !Unit1::cbm) {
    Unit1::MsgBoxStop(gr_text(310), gr_text(311));
    return;
  }
  Lg::fo(Unit1::compbm);
  Unit1::compbm = Lg::TBC();
  // The comparator gets a bitmap of its own, filled from the buffer picture.
  Unit1::compbm->Assign(Unit1::cbm);
  CheckTrans();
  Panel37->Color = Lg::flagon;
  Label23->Caption = gr_text(240);
  RepaintImg();
}

void TForm1::N77Click(TObject*) {
  // Step and size are set and the first picture drawn before ShowModal, which does not return
  // until the window closes.
  Unit27::curstep = 1;
  Form27->SetBounds(0, 0, Screen->Width, Screen->Height);
  Form27->RepaintInter();
  Form27->ShowModal();
}
