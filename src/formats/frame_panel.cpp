// TForm1: the frame animation panel of the bottom bar: the frame number, its letter, the steps to
// the previous, next and next clear frame, and the animation mode that saves each frame as it goes.
#include <limits>

#include "canvas/controls/write_failure.h"
#include "canvas/form1.h"
#include "canvas/palette/colour_match_kernel.h"
#include "canvas/controls/shell_icons.h"
#include "canvas/unit1_globals.h"
#include "formats/frame_globals.h"
#include "formats/frame_sequence.h"
#include "formats/gif_globals.h"
#include "formats/gif_picture.h"
#include "canvas/picture/open_state.h"
#include "canvas/palette/unit3_globals.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/forms.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/base/program_folder.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {

// This colour is the state itself, not just its look: animation_mode() and Panel41Click compare
// Panel41's colour with it, so painting Panel41 from elsewhere would also switch the mode.
constexpr TColor kModeOff = RGB(128, 128, 128);

// A white step panel with its 32 by 32 icon at (1, 1).
TPanel* step_panel(TForm1* f, TImage*& icon, const char* name, canvas::ShellIcon which) {
  auto* p = new TPanel(f);
  p->Parent = f;
  p->Name = name;
  p->Color = clWhite;
  p->BevelOuter = bvNone;
  p->Cursor = crHandPoint;
  icon = new TImage(f);
  icon->Parent = p;
  icon->SetBounds(1, 1, 32, 32);
  icon->Cursor = crHandPoint;
  TBitmap* b = icon->Picture->Bitmap;
  b->PixelFormat = pf32bit;
  b->SetSize(32, 32);
  b->Canvas->Brush->Color = clWhite;
  b->Canvas->FillRect(TRect(0, 0, 32, 32));
  canvas::draw_shell_icon(b->Canvas, 0, 0, which);
  return p;
}

// Clears the step guard on every way out.
struct StepGuard {
  // Panel40Click leaves through several returns and possibly by an exception; a flag left set
  // would make it ignore each later step.
  ~StepGuard() { Unit1::pan40wait = false; }
};

// The folder frames go to: that of the open file, else the program's own.
AnsiString frame_folder_now() {
  // frame_folder keeps the closing '/', which frame_file_name relies on because it adds no
  // separator. Once a frame has been saved it is the open file, so the following steps stay in the
  // same folder.
  if (!Unit1::curopndfile.IsEmpty()) return AnsiString(formats::frame_folder(Unit1::curopndfile.str()));
  return AnsiString::FromUtf8(platform::program_folder());
}

// The strict comparison below keeps the lowest index among equally near entries: with pure white
// at 3 and at 200 the answer is 3.
int nearest_to_white(const core::Palette768& pal) {
  int best = 0;
  double best_d = std::numeric_limits<double>::max();
  for (int i = 0; i < 256; ++i) {
    const double d = canvas::colour_distance(pal[std::size_t(3 * i)], pal[std::size_t(3 * i + 1)],
                                             pal[std::size_t(3 * i + 2)], 255, 255, 255);
    if (d < best_d) best_d = d, best = i;
  }
  return best;
}

// The selection may reach past the bitmap, so it is clipped first: SelX = -5 with SelW = 20 fills
// columns 0 to 14. A selection wholly outside gives an empty loop, and a null bitmap is left
// alone.
void fill_selection_rect(TBitmap* b, std::uint32_t pixel) {
  if (!b) return;
  const int x0 = std::max(0, Unit1::SelX), y0 = std::max(0, Unit1::SelY);
  const int x1 = std::min(int(b->Width), Unit1::SelX + Unit1::SelW);
  const int y1 = std::min(int(b->Height), Unit1::SelY + Unit1::SelH);
  for (int y = y0; y < y1; ++y) {
    std::uint32_t* row = b->row32(y);
    for (int x = x0; x < x1; ++x) row[x] = pixel;
  }
}

}  // namespace

// Panel41 is not created here, so it must exist before this runs. Each icon covers nearly all of
// its 36 by 36 panel, which is why panel and icon both get a click handler.
void TForm1::create_frame_panel() {
  Panel39 = step_panel(this, Image17, "Panel39", canvas::ShellIcon::PrevFrame);
  Panel40 = step_panel(this, Image18, "Panel40", canvas::ShellIcon::NextFrame);
  Panel43 = step_panel(this, Image20, "Panel43", canvas::ShellIcon::NextClear);
  Panel39->SetBounds(225, 399, 36, 36);
  Panel40->SetBounds(353, 399, 36, 36);
  Panel43->SetBounds(397, 399, 36, 36);
  for (TPanel* p : {Panel39, Panel40, Panel43}) p->OnClick = platform::method(this, &TForm1::Panel40Click);
  Image17->OnClick = platform::method(this, &TForm1::Image17Click);
  Image18->OnClick = platform::method(this, &TForm1::Image18Click);
  Image20->OnClick = platform::method(this, &TForm1::Image20Click);
  Panel41->OnClick = platform::method(this, &TForm1::Panel41Click);
  Panel41->Cursor = crHandPoint;
}

bool TForm1::animation_mode() const { return Panel41->Color != kModeOff; }

// Toggles the mode by swapping colour and bevels. The caption, which holds the frame number, is
// untouched, so the count survives switching off and on.
void TForm1::Panel41Click(TObject*) {
  if (Panel41->Color == kModeOff) {
    Panel41->Color = Lg::flagon;
    Panel41->BevelInner = bvLowered;
    Panel41->BevelOuter = bvLowered;
  } else {
    Panel41->Color = kModeOff;
    Panel41->BevelInner = bvNone;
    Panel41->BevelOuter = bvNone;
  }
}

void TForm1::animenab1Click(TObject* Sender) { Panel41Click(Sender); }
// Icons and menu items hand on the panel whose step they stand for, because Panel40Click tells the
// steps apart by Sender alone. Passing their own Sender would count as a step backward.
void TForm1::Image17Click(TObject*) { Panel40Click(Panel39); }
void TForm1::Image18Click(TObject*) { Panel40Click(Panel40); }
void TForm1::Image20Click(TObject*) { Panel40Click(Panel43); }
void TForm1::prevframe1Click(TObject*) { Panel40Click(Panel39); }
void TForm1::nextframe1Click(TObject*) { Panel40Click(Panel40); }
void TForm1::nextclearframe1Click(TObject*) { Panel40Click(Panel43); }

// With the mode off, only the number and its letter change. With it on, the picture is saved as
// frame n, the number moves, and the new frame is loaded if its file exists: a forward step from 7
// writes 7.bmp and then looks for 8.bmp. If there is none, the picture stays as the start of the
// new frame, except that Panel43 whitens the selection rectangle.
void TForm1::Panel40Click(TObject* Sender) {
  if (Unit1::pan40wait) return;
  Unit1::pan40wait = true;
  // Made after the test above, so an ignored nested click does not clear the flag of the step
  // still running. Such a click can arrive while ProcessMessages runs below.
  StepGuard guard;
  const bool forward = Sender == Panel40 || Sender == Panel43;
  const int n = StrToIntDef(Panel41->Caption, 1);
  const auto move = [&]() -> bool {
    if (forward) {
      // False means the number stayed as it was; the limits are 1 and the largest int, beyond
      // which n + 1 would overflow.
      if (n == std::numeric_limits<int>::max()) return false;
      Panel41->Caption = IntToStr(n + 1);
    } else {
      if (n - 1 < 1) return false;
      Panel41->Caption = IntToStr(n - 1);
    }
    return true;
  };
  if (!animation_mode()) {
    move();
    show_frame_letter(StrToIntDef(Panel41->Caption, 1));
    return;
  }

  // Saving the current frame. Mended: a failed write stops the step before anything moves or
  // loads, so the drawing is still there to be saved elsewhere.
  GetToComp(false);
  const AnsiString folder = frame_folder_now();
  const AnsiString saved = AnsiString(formats::frame_file_name(folder.str(), n, Unit1::OldMode ? ".gif" : ".bmp"));
  try {
    if (Unit1::OldMode) {
      // SaveGIF takes its colour depth from this global, so it has to be set before the call.
      Unit1::bppx = 8;
      SaveGIF(saved, false, 0, false, 0, 0, 0, 0);
    } else {
      Unit1::bm->SaveToFile(saved);
    }
  } catch (const Exception& e) {
    canvas::report_write_failure(saved, e.Reason);
    return;
  }
  // Set before the move, so that a backward step at frame 1, which ends right after the save,
  // still leaves the title naming the file just written.
  Unit1::curopndfile = saved;
  ShowTitla();

  if (!move()) return;   // backward at frame 1: saved, nothing else changes
  Application->ProcessMessages();
  const int m = StrToIntDef(Panel41->Caption, 1);
  const AnsiString next = platform::resolve_case(
      AnsiString(formats::frame_file_name(folder.str(), m, Unit1::OldMode ? ".gif" : ".bmp")));
  const bool clear = Sender == Panel43;
  if (!Unit1::OldMode) {
    if (FileExists(next)) {
      Unit1::preopn = true;
      Unit1::preopnfil = next;
      // Failure is presumed before the open: unless N6Click clears this flag, the title and the
      // current file stay with the frame just saved.
      Unit1::opnerr = true;
      N6Click(Unit1::Form1);
      Unit1::preopn = false;
      CheckSelBorders();
      // Mended: a frame that could not be read still became the title and the current file.
      if (!Unit1::opnerr) {
        Unit1::curopndfile = next;
        ShowTitla();
      }
    } else if (clear) {
      fill_selection_rect(Unit1::bm, platform::pixel_of(clWhite));
      ZeroBMpointers();
      Unit1::repfull = true;
      RepaintImg();
    }
  } else if (FileExists(next)) {
    // The foreground colour is looked up while the old palette is still in force; after the load
    // the same index FC may stand for another colour.
    Unit1::lastfc = GetPalCol(Unit1::FC);
    formats::GifReadOptions opt;
    if (GIF5 && GIF5->Checked) opt.transparent_colour = Unit1::lastfc;
    // Mended: read aside, so a frame that cannot be read leaves the picture and palette as they were.
    TBitmap plane;
    core::Palette768 pal = Unit1::Palette;
    const formats::GifFileRead r = formats::open_gif_file(next, opt, plane, pal);
    // A file can be read without error and still hold no image, so both are tested before the
    // picture is replaced.
    if (r.ok() && r.read.image_read) {
      ZeroBMpointers();
      Unit1::bm256->Assign(&plane);
      Unit1::Palette = pal;
      for (int i = 0; i < 768; ++i) Unit3::Palette[std::size_t(i)] = std::uint8_t(pal[std::size_t(i)]);
      ZeroBMpointers();
      RecreateandPaintBM();
      refresh_colour_views();
      if (Unit1::imbm) Unit1::imbm->SetSize(Unit1::bm->Width, Unit1::bm->Height);
      ZeroBMpointers();
      CheckSelBorders();
      RepaintImg();
      Unit1::curopndfile = next;
      ShowTitla();
    } else {
      Unit1::MsgBoxStop(ui::ert_text(6) + " " + next, ui::ert_text(5));
    }
  } else if (clear) {
    ZeroBMpointers();
    fill_selection_rect(Unit1::bm, platform::pixel_of(clWhite));
    // This plane holds palette indexes, not colours, so white is written as the index of the entry
    // nearest to it.
    fill_selection_rect(Unit1::bm256, platform::pixel_of(TColor(nearest_to_white(Unit1::Palette))));
    ZeroBMpointers();
    Unit1::repfull = true;
    RepaintImg();
  }
  show_frame_letter(m);
  Unit1::ocx = Unit1::cx;
  Unit1::ocy = Unit1::cy;
}
