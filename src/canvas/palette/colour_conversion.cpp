// src/canvas/palette/colour_conversion.cpp: the passes built on colour matching: a true-colour picture into
// indexes by the checked method, tone merging, palette compaction and palette injection.
#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "canvas/palette/colour_exclusion_kernel.h"
#include "canvas/palette/colour_match_kernel.h"
#include "canvas/palette/palette_tools_kernel.h"
#include "canvas/form1.h"
#include "canvas/picture/due_undo.h"
#include "canvas/picture/index_planes.h"
#include "canvas/controls/list_choice.h"
#include "canvas/controls/long_job.h"
#include "canvas/controls/progress_strip_kernel.h"
#include "canvas/unit1_globals.h"
#include "canvas/palette/unit3_globals.h"
#include "platform/bitmap.h"
#include "platform/menus.h"
#include "platform/std_controls.h"
#include "platform/keyboard.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {

// One generator, TForm1::NextInt, serves both the whole-picture match and the palette injection;
// the kernels take it as a function and so need no form.
const canvas::NextIntFn kNextInt = [] { return std::int32_t(TForm1::NextInt()); };

// The key that closed the previous window must not also answer the next one.
void wait_for_enter_and_escape_up() {
  platform::wait_keys_released({VK_ESCAPE, VK_RETURN});
}

}  // namespace

using canvas::choose_from_list;

// Turns the menu's check marks into a match code. Only the first checked item of the eight counts,
// and first stays -1 when none is checked. The array order must stay the same as in
// check_method_row, which goes the other way, from code to item.
int TForm1::checked_match_code() {
  TMenuItem* const current[8] = {N170, N171, N210, N211, N310, N311, N411, N412};
  int first = -1;
  for (int i = 0; i < 8 && first < 0; ++i)
    if (current[i]->Checked) first = i;
  return canvas::match_code(Hyper1->Checked, UNI11->Checked, first);
}

// SkipAdapt works once: 1 asks with the other list through CallAdaptInterp2, 2 accepts the method
// already checked without asking, and both reset it to 0 first, so the next call asks normally.
// False means that no row was chosen and the checked method is unchanged.
bool TForm1::CallAdaptInterp() {
  if (Unit1::SkipAdapt == 1) {
    Unit1::SkipAdapt = 0;
    return CallAdaptInterp2();
  }
  if (Unit1::SkipAdapt == 2) {
    Unit1::SkipAdapt = 0;
    return true;
  }
  wait_for_enter_and_escape_up();
  const int row = choose_from_list(2, Unit1::lastadaptsi, Unit1::lastadaptsp);
  if (row < 0) return false;
  check_method_row(row);
  ChangeUNIIcon();
  return true;
}

// Only rows 0 and 1 are method codes here. Any later row returns true but leaves the checked
// method alone, so a caller learns from the result only that something was chosen.
bool TForm1::CallAdaptInterp2() {
  wait_for_enter_and_escape_up();
  const int row = choose_from_list(3, Unit1::lastadapt2si, Unit1::lastadapt2sp);
  if (row == 0 || row == 1) check_method_row(row);
  ChangeUNIIcon();
  return row >= 0;
}

// Rows from kCurrentExact to kCurrent4Rel index the array directly, so those eight codes must stay
// consecutive: kCurrentExact + 2 checks N210. Any other row picks Hyper1 or UNI1, and UNI11 and
// UNI21 are then set as opposites.
void TForm1::check_method_row(int row) {
  TMenuItem* const current[8] = {N170, N171, N210, N211, N310, N311, N411, N412};
  if (row >= canvas::kCurrentExact && row <= canvas::kCurrent4Rel) {
    check_method(current[row - canvas::kCurrentExact]);
    return;
  }
  check_method(row >= canvas::kHyperSimple ? Hyper1 : UNI1);
  const bool simple = row == canvas::kUniSimple || row == canvas::kHyperSimple;
  UNI11->Checked = simple;
  UNI21->Checked = !simple;
}

// b24 is both source and result: its colours are matched, then overwritten with the rendered ones,
// while b256 receives the indexes.
void TForm1::GetPalPicFrom24(TBitmap* b24, TBitmap* b256) {
  // The read-out, the pass's memory and the write-back run band by band, moving the strip.
  const canvas::LongJob job(ui::gr_text(87));
  ZeroBMpointers();
  // OldMode is set to suit the match code while the pass runs; the value kept here goes back on
  // the last line.
  const bool mode = Unit1::OldMode;
  const int code = checked_match_code();
  const int w = b24->Width, h = b24->Height;
  PrepareProgressBar(ui::gr_text(87), 0, h - 1, 0);
  Application->ProcessMessages();
  // The pass works on copies and writes both planes back at the end, so a repaint while it
  // pumps messages shows the picture as it was.
  const std::size_t n = std::size_t(w) * std::size_t(h);
  std::vector<std::int32_t> colours;
  std::vector<std::uint8_t> index;
  std::vector<std::int32_t> rendered;
  // Reserving the full size up front keeps the band-by-band growth below from reallocating and
  // copying what was already read.
  colours.reserve(n), index.reserve(n), rendered.reserve(n);
  canvas::in_bands(h, w, [&](int first, int end) {
    const std::vector<std::int32_t> rows = canvas::bitmap_colours(*b24, first, end);
    colours.insert(colours.end(), rows.begin(), rows.end());
    index.resize(colours.size());
    rendered.resize(colours.size());
  });
  PrepareProgressBar(ui::gr_text(87), 0, h - 1, 0);   // the pass's rows from 0 again
  // The match works on this copy, so Unit1::Palette stays as it was until the pass has finished.
  core::Palette768 pal = Unit1::Palette;
  canvas::MatchHooks hooks;
  hooks.rows = [this](int row, int) { SetProgressBar(row); };
  hooks.hyper = [this](const canvas::HyperPass& p) {
    Label23->Caption = canvas::hyper_pass_line(p, ui::gr_text(351));
    Application->ProcessMessages();
  };
  Unit1::OldMode = code == canvas::kUniSimple || code == canvas::kUniSuper;
  canvas::match_picture(code, Unit1::unipalcc, colours, w, h, pal, index, rendered, kNextInt, hooks);
  // Codes up to kHyperSuper take over the palette that the pass returns; later codes leave
  // Unit1::Palette alone. The byte copy in Unit3 follows only for codes up to kUniSuper.
  if (code <= canvas::kHyperSuper) Unit1::Palette = pal;
  if (code <= canvas::kUniSuper)
    for (int i = 0; i < 768; ++i) Unit3::Palette[i] = std::uint8_t(pal[i]);
  ZeroBMpointers();
  if (b256->Width != w || b256->Height != h) b256->SetSize(w, h);
  canvas::in_bands(h, w, [&](int first, int end) {
    // With a width of 100, rows 8 to 16 start at element 800 and cover 800 elements; end is
    // exclusive.
    const std::size_t from = std::size_t(first) * std::size_t(w), count = std::size_t(end - first) * std::size_t(w);
    canvas::put_indexes(*b256, std::span<const std::uint8_t>(index).subspan(from, count), first, end);
    canvas::put_colours(*b24, std::span<const std::int32_t>(rendered).subspan(from, count), first, end);
  });
  ZeroBMpointers();
  Unit1::OldMode = mode;
}

// Each pixel of the selection is read once before it is written, so merged tones never feed into a
// later pixel. There is no WriteUndo call here, unlike in InjectPalette.
void TForm1::CutTones(int n) {
  const int x1 = Unit1::SelX, y1 = Unit1::SelY, w1 = Unit1::SelW, h1 = Unit1::SelH;
  PrepareProgressBar(ui::gr_text(470), 0, h1 - 1, 0);
  for (int y = y1; y < y1 + h1; ++y) {
    for (int x = x1; x < x1 + w1; ++x) {
      const int v = GetPica(x, y);
      SetPica(x, y, GetUniCol(canvas::merge_tone(R(v), n), canvas::merge_tone(G(v), n), canvas::merge_tone(B(v), n)));
    }
    SetProgressBar(y - y1);
  }
  SetProgressBar(h1);
}

void TForm1::OptimizePalette() {
  // Without OldMode the picture is not held as indexes, so there is nothing to compact.
  if (!Unit1::OldMode) return;
  ZeroBMpointers();
  const bool with_cb = Unit1::wascb && Unit1::cbm256;
  std::array<bool, 256> used{};
  canvas::mark_used_indexes(*Unit1::bm256, used);
  // The clipboard's indexes keep their colours and move with them: pasted as they were, they
  // would point at other entries (black, mostly) and the pasted part would lose its colours.
  if (with_cb) canvas::mark_used_indexes(*Unit1::cbm256, used);
  // All use must be marked before this call, and both planes must then go through this same map; a
  // plane left out would keep old numbers against the new palette.
  const std::array<std::uint8_t, 256> map = canvas::compact_palette(Unit1::Palette, used);
  canvas::remap_index_plane(*Unit1::bm256, map);
  if (with_cb) canvas::remap_index_plane(*Unit1::cbm256, map);
  for (int i = 0; i < 768; ++i) Unit3::Palette[i] = std::uint8_t(Unit1::Palette[i]);
  ZeroBMpointers();
  // FC and BC keep their indexes: the cells show the colours now found there.
  refresh_colour_views();
}

// typ packs two choices: typ / 2 selects the matching family and typ % 2 its variant. For example,
// 5 gives InjectPalSel3 with met 1. The undo point is written before the first pixel changes.
void TForm1::InjectPalette(int typ) {
  const canvas::LongJob job(ui::gr2_text(52));
  WriteUndo();
  Unit1::lockd = true;
  const int met = typ % 2;
  switch (typ / 2) {
    case 0: InjectPalSel(Unit1::SelX, Unit1::SelY, Unit1::SelW, Unit1::SelH, met); break;
    case 1: InjectPalSel2(Unit1::SelX, Unit1::SelY, Unit1::SelW, Unit1::SelH, met); break;
    case 2: InjectPalSel3(Unit1::SelX, Unit1::SelY, Unit1::SelW, Unit1::SelH, met); break;
    default: InjectPalSel4(Unit1::SelX, Unit1::SelY, Unit1::SelW, Unit1::SelH, met); break;
  }
  Unit1::lockd = false;
}

void TForm1::InjectPalSel(int x1, int y1, int w1, int h1, int met) {
  inject_window_palette(x1, y1, w1, h1, met == 0 ? canvas::kCurrentExact : canvas::kCurrentNearest);
}
void TForm1::InjectPalSel2(int x1, int y1, int w1, int h1, int met) {
  // Adding met relies on each family's two codes being neighbours, the Abs one first.
  inject_window_palette(x1, y1, w1, h1, canvas::kCurrent2Abs + met);
}
void TForm1::InjectPalSel3(int x1, int y1, int w1, int h1, int met) {
  inject_window_palette(x1, y1, w1, h1, canvas::kCurrent3Abs + met);
}
void TForm1::InjectPalSel4(int x1, int y1, int w1, int h1, int met) {
  inject_window_palette(x1, y1, w1, h1, canvas::kCurrent4Abs + met);
}

// Replaces each pixel of the window with the entry of Unit3::Palette that the given code selects.
// The palette is copied first, so the whole run matches against one fixed set. Columns form the
// outer loop, which is why the strip counts to w1 - 1.
void TForm1::inject_window_palette(int x1, int y1, int w1, int h1, int code) {
  core::Palette768 pal{};
  for (int i = 0; i < 768; ++i) pal[i] = Unit3::Palette[i];
  AnsiString title;
  Lg2::GR(52, title);
  PrepareProgressBar(title, 0, w1 - 1, 0);
  for (int x = x1; x < x1 + w1; ++x) {
    for (int y = y1; y < y1 + h1; ++y) {
      const int v = GetPica(x, y);
      const int e = canvas::current_palette_entry(pal, R(v), G(v), B(v), code, kNextInt);
      // Entries are stored as triples, so entry 10 occupies elements 30, 31 and 32.
      SetPica(x, y, GetUniCol(pal[3 * e], pal[3 * e + 1], pal[3 * e + 2]));
    }
    SetProgressBar(x - x1);
  }
  RepaintImg();
}

// Reads the plane into values, counts the distinct ones, reduces them in memory and writes the
// result back. The picture itself is touched only after the last early return, so those exits
// leave it unchanged.
void TForm1::DecreaseCLR(int cnt, bool qu, bool decrbpp) {
  TBitmap* plane = Unit1::OldMode ? Unit1::bm256 : Unit1::bm;
  const int w = plane->Width, h = plane->Height;
  PrepareProgressBar(ui::gr_text(359), 0, w * h, 0);
  std::vector<std::int32_t> values;
  {
    // The read-out moves the strip over the rows; the count then runs on it from 0 again.
    const canvas::LongJob job(ui::gr_text(359));
    values.reserve(std::size_t(w) * std::size_t(h));
    canvas::in_bands(h, w, [&](int first, int end) {
      if (Unit1::OldMode) {
        const std::vector<std::uint8_t> idx = canvas::plane_indexes(*plane, first, end);
        values.insert(values.end(), idx.begin(), idx.end());
      } else {
        const std::vector<std::int32_t> c = canvas::bitmap_colours(*plane, first, end);
        values.insert(values.end(), c.begin(), c.end());
      }
    });
  }
  PrepareProgressBar(ui::gr_text(359), 0, w * h, 0);
  const canvas::ValueRgb rgb = [this](std::int32_t v) { return std::array<int, 3>{R(v), G(v), B(v)}; };
  const canvas::ColourCensus census = canvas::take_census(values, rgb, [this](int done, int) { SetProgressBar(done); });
  const int n = int(census.values.size());
  // With fewer than two distinct values there is nothing left to reduce.
  if (n <= 1) {
    Unit1::MsgBoxStop(ui::gr_text(353), ui::gr_text(352));
    return;
  }
  if (n > 256) Unit1::MsgBox(ui::gr_text(361), "Morlinta");
  if (qu) {
    const int start = canvas::exclusion_start(n, cnt, decrbpp);
    PrepareForceEff(ui::gr_text(356), ui::gr_text(357) + AnsiString(n) + ui::gr_text(351), ui::gr_text(358), 1, n - 1, start, false);
    const int chosen = GetForceEff();
    if (chosen < 1) return;
    // The dialog's number is the complement of cnt: with 300 distinct values, choosing 44 makes
    // cnt 256. The range 1 to n - 1 keeps cnt within the same limits.
    cnt = n - chosen;
  }
  canvas::ExclusionHooks hooks;
  hooks.step_begins = [this, n](int t, int steps) {
    // A step takes microseconds now: refreshing the strip (and pumping messages) at each of
    // hundreds of thousands of steps would cost more than the work, so a few hundred show.
    if (t != 1 && t != steps && t % std::max(1, steps / 256) != 0) return;
    Unit1::addst = " (" + AnsiString(t) + "/" + AnsiString(steps) + ")";
    PrepareProgressBar(ui::gr_text(360), 0, n, 1);
  };
  hooks.pair_search = [this](int i, int) { SetProgressBar(i); };
  // Rewrites values in place, which is why the write-back below reads from the same vector.
  canvas::exclude_colours(values, census, cnt, rgb, hooks);
  {
    // The undo point due since the start and the write-back move the strip under the last
    // step's caption.
    const canvas::LongJob job(ui::gr_text(360));
    // Must come before the first write to the plane, so that undo holds the picture as it was.
    canvas::change_begins();
    ZeroBMpointers();
    canvas::in_bands(h, w, [&](int first, int end) {
      const auto from = values.begin() + std::ptrdiff_t(first) * w, to = values.begin() + std::ptrdiff_t(end) * w;
      if (Unit1::OldMode) {
        const std::vector<std::uint8_t> idx(from, to);
        canvas::put_indexes(*Unit1::bm256, idx, first, end);
      } else {
        canvas::put_colours(*Unit1::bm, std::vector<std::int32_t>(from, to), first, end);
      }
    });
  }
  ZeroBMpointers();
  PrepareProgressBar(ui::gr_text(313), 0, 5, 5);
  Application->ProcessMessages();
  // Empties the step counter set by the hook, which had to last through the write-back.
  Unit1::addst = AnsiString();
}
