// The window side of the effect kernels: selection planes in and out, mode, mask, progress.
#include "imaging/effect_access.h"

#include <algorithm>
#include <vector>

#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "platform/bitmap.h"
#include "platform/menus.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "ui/form9.h"
#include "ui/lg_menu.h"
#include "ui/unit9.h"

namespace imaging {

namespace {
// Memory pixels are 0x00RRGGBB; colour integers 0x00BBGGRR.
constexpr std::uint32_t swap_rb(std::uint32_t p) { return ((p >> 16) & 255) | (p & 0xFF00) | ((p & 255) << 16); }

// True when plane is r's size and r lies inside the picture (and its index plane in 8-bit mode).
bool picture_holds(const SelRect& r, const core::Image32& plane) {
  if (!Unit1::bm || r.empty() || plane.width != r.w || plane.height != r.h) return false;
  if (plane.pixels.size() < std::size_t(r.w) * std::size_t(r.h)) return false;
  const auto inside = [&](const TBitmap* b) {
    return r.x >= 0 && r.y >= 0 && r.x <= b->Width - r.w && r.y <= b->Height - r.h;
  };
  return inside(Unit1::bm) && (!(Unit1::OldMode && Unit1::bm256) || inside(Unit1::bm256));
}
}  // namespace

int ProgramRandom::below(int n) { return ::Random(n); }
double ProgramRandom::unit() { return ::Random(); }

core::Image32 read_frame(const TBitmap* colours, const TBitmap* indexes) {
  const TBitmap* from = Unit1::OldMode ? indexes : colours;
  const int w = from->Width, h = from->Height;
  core::Image32 p{w, h, std::vector<std::uint32_t>(std::size_t(w) * std::size_t(h)), {}};
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* row = from->row32(y);
    std::uint32_t* out = &p.pixels[std::size_t(y) * std::size_t(w)];
    if (Unit1::OldMode)
      for (int x = 0; x < w; ++x) out[x] = (row[x] >> 16) & 255;
    else
      for (int x = 0; x < w; ++x) out[x] = swap_rb(row[x]) & 0xFFFFFF;
  }
  return p;
}

void write_frame(TBitmap* colours, TBitmap* indexes, const core::Image32& p) {
  const bool eight = Unit1::OldMode && indexes;
  if (colours->Width != p.width || colours->Height != p.height) colours->SetSize(p.width, p.height);
  if (eight && (indexes->Width != p.width || indexes->Height != p.height)) indexes->SetSize(p.width, p.height);
  for (int y = 0; y < p.height; ++y) {
    const std::uint32_t* in = &p.pixels[std::size_t(y) * std::size_t(p.width)];
    std::uint32_t* c = colours->row32(y);
    if (eight) {
      std::uint32_t* ix = indexes->row32(y);
      for (int x = 0; x < p.width; ++x) {
        const int i = int(in[x] & 255);
        ix[x] = std::uint32_t(i) << 16;
        c[x] = swap_rb(std::uint32_t(core::palette_colour(Unit1::Palette, i)));
      }
    } else {
      for (int x = 0; x < p.width; ++x) c[x] = swap_rb(in[x] & 0xFFFFFF);
    }
  }
  colours->changed();
  if (eight) indexes->changed();
}

ProgramRandom& program_random() {
  static ProgramRandom r;
  return r;
}

SelRect current_selection() {
  SelRect r{Unit1::SelX, Unit1::SelY, Unit1::SelW, Unit1::SelH};
  const int W = Unit1::bm ? Unit1::bm->Width : 0, H = Unit1::bm ? Unit1::bm->Height : 0;
  const int x1 = std::clamp(r.x, 0, W), y1 = std::clamp(r.y, 0, H);
  const int x2 = std::clamp(r.x + std::max(r.w, 0), 0, W), y2 = std::clamp(r.y + std::max(r.h, 0), 0, H);
  return {x1, y1, x2 - x1, y2 - y1};
}

core::Image32 read_selection(const SelRect& r) {
  core::Image32 plane{r.w, r.h, std::vector<std::uint32_t>(std::size_t(std::max(r.w, 0)) * std::max(r.h, 0)), {}};
  const bool eight = Unit1::OldMode && Unit1::bm256;
  TBitmap* from = eight ? Unit1::bm256 : Unit1::bm;
  for (int j = 0; j < r.h; ++j) {
    const std::uint32_t* row = from->row32(r.y + j) + r.x;
    std::uint32_t* out = &plane.at(0, j);
    if (eight)
      for (int i = 0; i < r.w; ++i) out[i] = (row[i] >> 16) & 255;
    else
      for (int i = 0; i < r.w; ++i) out[i] = swap_rb(row[i]) & 0xFFFFFF;
  }
  return plane;
}

bool write_selection(const SelRect& r, const core::Image32& plane) {
  // The picture may have been replaced while the job ran (a new one, a swap with the clipboard):
  // a rectangle it no longer holds is written nowhere.
  if (!picture_holds(r, plane)) return false;
  const bool eight = Unit1::OldMode && Unit1::bm256;
  for (int j = 0; j < r.h; ++j) {
    const std::uint32_t* in = plane.pixels.data() + std::size_t(j) * std::size_t(r.w);
    std::uint32_t* colours = Unit1::bm->row32(r.y + j) + r.x;
    if (eight) {
      std::uint32_t* indexes = Unit1::bm256->row32(r.y + j) + r.x;
      for (int i = 0; i < r.w; ++i) {
        const int index = int(in[i] & 255);
        indexes[i] = std::uint32_t(index) << 16;
        colours[i] = swap_rb(std::uint32_t(core::palette_colour(Unit1::Palette, index)));
      }
    } else {
      for (int i = 0; i < r.w; ++i) colours[i] = swap_rb(in[i] & 0xFFFFFF);
    }
  }
  Unit1::bm->changed();
  if (eight) Unit1::bm256->changed();
  return true;
}

effects::Mode current_mode() {
  if (!Unit1::OldMode) return effects::Mode();
  return effects::Mode(Unit1::Palette, Unit1::unipalcc, !Form1->UNI11->Checked, program_random());
}

effects::Mask current_mask() { return effects::Mask{Unit1::istc, std::uint32_t(Unit1::TCV), Unit1::ninvmark}; }

core::ProgressFn progress_strip(const AnsiString& caption, int max, bool direct) {
  if (direct) {
    // The caption as it stands, without the batch suffix.
    Form1->PrepareProgressBar(caption, 0, max, 0);
    Form1->Label23->Caption = caption;
  } else {
    Form1->PrepareProgressBar(caption, 0, max, 0);
  }
  return [](std::int64_t done, std::int64_t) { Form1->SetProgressBar(int(done)); };
}

PictureLock::PictureLock() { Unit1::lockd = true; }
PictureLock::~PictureLock() { Unit1::lockd = false; }

int choose_from_second_list(int menu, int row) {
  Unit9::cursub = 0;
  Unit9::pushedlast = -1;
  Form9->Caption = Lg2::Menu(0, -2, menu);
  Unit9::numer = -menu;
  Form9->MenuInit();
  Unit9::L.si = 0;
  Unit9::L.sp = row;
  Form9->MenuRepaint(Form9->Image1, Form9->Image2);
  if (Form9->ShowModal() != mrOk) return -1;
  return Unit9::GetIndex();
}

}  // namespace imaging
