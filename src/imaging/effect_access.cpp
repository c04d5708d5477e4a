// The window side of the effect kernels: selection planes in and out, mode, mask, progress.
#include "imaging/effect_access.h"

#include <algorithm>
#include <vector>

#include "canvas/form1.h"
#include "canvas/controls/long_job.h"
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

// n mode values from a row of the index plane (eight) or of the picture.
void read_row(const std::uint32_t* row, std::uint32_t* out, int n, bool eight) {
  if (eight)
    for (int x = 0; x < n; ++x) out[x] = (row[x] >> 16) & 255;
  else
    for (int x = 0; x < n; ++x) out[x] = swap_rb(row[x]) & 0xFFFFFF;
}

// n mode values into a row of the picture and, given one, of the index plane (each index's
// palette colour into the picture).
void write_row(const std::uint32_t* in, std::uint32_t* colours, std::uint32_t* indexes, int n) {
  if (!indexes) {
    for (int x = 0; x < n; ++x) colours[x] = swap_rb(in[x] & 0xFFFFFF);
    return;
  }
  for (int x = 0; x < n; ++x) {
    const int i = int(in[x] & 255);
    indexes[x] = std::uint32_t(i) << 16;
    colours[x] = swap_rb(std::uint32_t(core::palette_colour(Unit1::Palette, i)));
  }
}
}  // namespace

int ProgramRandom::below(int n) { return ::Random(n); }
double ProgramRandom::unit() { return ::Random(); }

// Both run band by band: in a long job (canvas::LongJob) they move its strip.
core::Image32 read_frame(const TBitmap* colours, const TBitmap* indexes) {
  const TBitmap* from = Unit1::OldMode ? indexes : colours;
  const int w = from->Width, h = from->Height;
  core::Image32 p = core::rows_to_come(w, h);
  canvas::in_bands(h, w, [&](int first, int end) {
    if (end > first) core::rows_up_to(p, end - 1);
    for (int y = first; y < end; ++y) read_row(from->row32(y), &p.pixels[std::size_t(y) * std::size_t(w)], w, Unit1::OldMode);
  });
  return p;
}

void write_frame(TBitmap* colours, TBitmap* indexes, const core::Image32& p) {
  const bool eight = Unit1::OldMode && indexes;
  if (colours->Width != p.width || colours->Height != p.height) colours->SetSize(p.width, p.height);
  if (eight && (indexes->Width != p.width || indexes->Height != p.height)) indexes->SetSize(p.width, p.height);
  canvas::in_bands(p.height, p.width, [&](int first, int end) {
    for (int y = first; y < end; ++y)
      write_row(&p.pixels[std::size_t(y) * std::size_t(p.width)], colours->row32(y), eight ? indexes->row32(y) : nullptr, p.width);
  });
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
  for (int j = 0; j < r.h; ++j) read_row(from->row32(r.y + j) + r.x, &plane.at(0, j), r.w, eight);
  return plane;
}

bool write_selection(const SelRect& r, const core::Image32& plane) {
  // The picture may have been replaced while the job ran (a new one, a swap with the clipboard):
  // a rectangle it no longer holds is written nowhere.
  if (!picture_holds(r, plane)) return false;
  const bool eight = Unit1::OldMode && Unit1::bm256;
  for (int j = 0; j < r.h; ++j)
    write_row(plane.pixels.data() + std::size_t(j) * std::size_t(r.w), Unit1::bm->row32(r.y + j) + r.x,
              eight ? Unit1::bm256->row32(r.y + j) + r.x : nullptr, r.w);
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
