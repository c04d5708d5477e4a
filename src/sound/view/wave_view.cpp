// src/sound/view/wave_view.cpp: clamps, steps, the time grid and drawing of the waveform view.
#include "sound/view/wave_view.h"

#include <algorithm>
#include <cmath>

#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace sound {

// Works out which frames are visible and paints them. Positions are kept in frames, and Painter::X
// turns them into columns from curstart and pstep. draw_wave_view reads only its input and the
// sample callback, and paints from back to front: extent, selection, centre lines, time grid,
// waveform, division marks, cursor. Changing that order would hide one layer under another.
void clamp_view(std::int64_t datamlen, std::int64_t mlen, std::int64_t& curpos, std::int64_t& curstart) {
  if (curpos >= datamlen) curpos = datamlen - 1;
  if (datamlen < curstart + mlen - 1) curstart = datamlen - mlen + 1;
  // Follows the upper limit because an empty sound makes that limit -1.
  if (curpos < 0) curpos = 0;
  // A cursor outside the view is centred: curpos 5000 with mlen 3200 gives curstart 3400. Near the
  // start this can go negative, hence the repeated limit at 0.
  if (curpos >= curstart + mlen) curstart = curpos - mlen / 2;
  if (curstart < 0) curstart = 0;
  if (curpos < curstart) curstart = curpos - mlen / 2;
  if (curstart < 0) curstart = 0;
}

std::int64_t centred_start(std::int64_t datamlen, std::int64_t mlen, std::int64_t curpos) {
  std::int64_t s = curpos - mlen / 2;
  if (datamlen < s + mlen - 1) s = datamlen - mlen + 1;
  // Last, so that a sound shorter than the view starts at 0: datamlen 100 and mlen 400 give -299
  // above.
  if (s < 0) s = 0;
  return s;
}

std::int64_t cursor_step(int k, std::int64_t zoom1, std::int64_t zoom2) {
  const std::int64_t s = std::int64_t(std::floor((long double)k * zoom1 / zoom2));
  // Zoomed in to 1/4, one column is a quarter of a frame and rounds down to 0; the minimum of 1
  // keeps the cursor moving.
  return s == 0 ? 1 : s;
}

GridSpacing grid_spacing(std::int64_t mlen, std::int32_t rate, int width) {
  GridSpacing g;
  if (rate < 1 || width <= 0) return g;   // no rate: the 1 ms spacing, nothing to divide by
  // Picks a power of ten that leaves about 50 pixels or more between lines. One second at 44100 Hz
  // across 1000 pixels gives 0.05, so e is -1, sra is 10 lines per second and asra is 100 ms.
  const double e = std::ceil(std::log10(double(mlen) / (double(rate) * (double(width) / 50.0))));
  double sra = std::isfinite(e) ? std::pow(10.0, -e) : 1000.0;
  if (!std::isfinite(sra) || sra > 1000) sra = 1000;
  g.sra = sra;
  g.asra = std::int64_t(std::nearbyint(1000.0 / sra));
  if (g.asra < 1) g.asra = 1;
  return g;
}

namespace {
struct Painter {
  TCanvas& c;
  const WaveViewInput& in;
  // Rounds down, not towards zero, so a frame just left of the view gets column -1 instead of
  // sharing column 0.
  int X(std::int64_t f) const { return int(std::floor(double(f - in.curstart) * in.pstep)); }
  void fill_columns(int x1, int x2, int y1, int y2, std::int32_t colour) {
    // x2 is inclusive and y2 exclusive; an empty range paints nothing, which covers an empty sound
    // and a channel that is not there.
    if (x2 < x1 || y2 <= y1) return;
    c.Brush->Style = bsSolid;
    c.Brush->Color = colour;
    c.FillRect(TRect(x1, y1, x2 + 1, y2));
  }
  void outlined_text(int x, int y, const std::string& text) {
    const AnsiString t(text);
    c.Font->Color = clWhite;
    for (const TPoint d : {TPoint(1, 0), TPoint(-1, 0), TPoint(0, 1), TPoint(0, -1)}) c.TextOut(x + d.x, y + d.y, t);
    c.Font->Color = clBlack;
    c.TextOut(x, y, t);
  }
};
}  // namespace

void draw_wave_view(TBitmap& bm, const WaveViewInput& in, const SampleAt& sample) {
  bm.SetSize(std::max(1, in.width), std::max(1, in.height));
  TCanvas& c = *bm.Canvas;
  Painter p{c, in};
  const int W = in.width, H = in.height;
  p.fill_columns(0, W - 1, 0, H, clWhite);

  const bool stereo = in.numchan == 2;
  // Each channel's centre line: at height 400, stereo has them at 100 and 300, mono at 200.
  const int midy = H / (2 * std::max(1, in.numchan));
  const int maxvol = in.bitspersample == 16 ? 32768 : 128;

  // frames that exist
  const std::int64_t a1 = std::max<std::int64_t>(0, in.curstart);
  const std::int64_t a2 = std::min<std::int64_t>(in.datamlen, in.curstart + in.mlen + 2);
  p.fill_columns(p.X(a1), int(std::floor(double(a2 - in.curstart - 1) * in.pstep)), 0, H, kExtentColour);

  // selection
  {
    const std::int64_t s1 = std::max(in.sel1, in.curstart), s2 = std::min(in.sel2, in.curstart + in.mlen + 2);
    const int lx = p.X(s1), nx = p.X(s2);
    if (lx != nx) {
      const std::int32_t colour = in.wassel ? RGB(220, 160, 160) : RGB(240, 120, 120);
      int y1 = 0, y2 = H;
      if (in.selchan == 0 && stereo) y2 = H / 2;
      if (in.selchan == 2) {
        if (stereo) y1 = H / 2;
        else y2 = 0;
      }
      p.fill_columns(std::min(lx, nx), std::max(lx, nx), y1, y2, colour);
    }
  }

  // centre lines
  c.Pen->Style = psSolid;
  c.Pen->Width = 1;
  c.Pen->Color = RGB(128, 128, 0);
  c.MoveTo(0, midy);
  c.LineTo(W, midy);
  if (stereo) {
    c.MoveTo(0, 3 * midy);
    c.LineTo(W, 3 * midy);
  }

  // Frames per column, at least 1: pstep 0.25 gives 4, while pstep 4 would give 0 and the loops
  // below would never advance.
  const std::int64_t adx = std::max<std::int64_t>(1, std::int64_t(std::floor(1.0 / in.pstep)));

  // time grid
  if (in.rate >= 1) {
    const GridSpacing g = grid_spacing(in.mlen, in.rate, W);
    c.Font->Name = "Tahoma";
    c.Font->Size = 8;
    c.Font->Style = TFontStyles() << fsBold;
    c.Brush->Style = bsClear;
    const int th = c.TextHeight("0");
    c.Pen->Color = clBlack;
    std::int64_t li = in.curstart - 1;
    bool have_lx = false;
    int lx = 0;
    for (std::int64_t i = in.curstart; i <= in.curstart + in.mlen; i += adx) {
      const int nx = p.X(i);
      // li is left alone here, so a grid boundary crossed by a skipped frame is still noticed at
      // the next new column.
      if (have_lx && nx == lx) continue;
      const std::int64_t now = std::int64_t(std::floor(double(i) * g.sra)) / in.rate;
      const std::int64_t before = std::int64_t(std::floor(double(li) * g.sra)) / in.rate;
      // A line falls where the count of whole intervals changes: at 44100 Hz and sra 10, frame
      // 4409 gives 0 and frame 4410 gives 1. Before frame 0 the division also gives 0, so li < 0
      // forces the line at the start.
      if (now != before || li < 0) {
        c.MoveTo(nx, 0);
        c.LineTo(nx, H);
        std::int64_t msc = i * 1000 / in.rate;
        // Stepping by adx may land past the boundary, so the label is rounded down: frame 4500 is
        // at 102 ms and is labelled 100.
        msc = msc / g.asra * g.asra;
        const bool seconds = g.asra > 100;
        p.outlined_text(nx + 2, 2, std::to_string(seconds ? msc / 1000 : msc));
        p.outlined_text(nx + 2, th + 5, seconds ? in.s_text : in.ms_text);
        c.Brush->Style = bsClear;
      }
      lx = nx;
      have_lx = true;
      li = i;
    }
    c.Brush->Style = bsSolid;
  }

  // waveform
  c.Pen->Color = RGB(0, 0, 255);
  int lx = 0, ly1 = 0, ly2 = 0;
  // Runs slightly past the right edge so the last segment reaches it.
  for (std::int64_t i = in.curstart; i <= in.curstart + in.mlen + 1 && i < in.datamlen; i += adx) {
    const int nx = p.X(i);
    const int y1 = midy - int(std::int64_t(sample(1, i)) * midy / maxvol);
    const int y2 = stereo ? 3 * midy - int(std::int64_t(sample(2, i)) * midy / maxvol) : 0;
    if (i > in.curstart) {
      c.MoveTo(lx, ly1);
      c.LineTo(nx, y1);
      if (stereo) {
        c.MoveTo(lx, ly2);
        c.LineTo(nx, y2);
      }
    }
    lx = nx;
    ly1 = y1;
    ly2 = y2;
  }

  // division marks
  if (in.dividesel > 1) {
    const int mx1 = p.X(in.sel1), mx2 = p.X(in.sel2);
    if (mx1 != mx2) {
      for (int k = 0; k < in.dividesel; ++k) {
        // Marks the start of each part: columns 100 to 500 in 4 parts give 100, 200, 300 and 400,
        // numbered from 1.
        const int x = int(std::floor(double(mx2 - mx1) / in.dividesel * k + mx1));
        c.Pen->Color = clBlack;
        c.Pen->Style = psDot;
        c.Brush->Style = bsSolid;
        c.Brush->Color = clWhite;
        c.MoveTo(x, 0);
        c.LineTo(x, H);
        c.Pen->Style = psSolid;
        c.Brush->Style = bsClear;
        c.Font->Name = "Tahoma";
        c.Font->Size = 8;
        c.Font->Style = TFontStyles() << fsBold;
        p.outlined_text(x + 2, H / 2 + 2, std::to_string(k + 1));
      }
      c.Brush->Style = bsSolid;
    }
  }

  // cursor
  c.Pen->Style = psSolid;
  c.Pen->Color = kCursorColour;
  const int cx = p.X(in.curpos);
  int y1 = 0, y2 = H;
  // Channel 1, or a mono sound, keeps the cursor at full height.
  if (stereo && in.curchan == 0) y2 = H / 2;
  if (stereo && in.curchan == 2) y1 = H / 2;
  c.MoveTo(cx, y1);
  c.LineTo(cx, y2);
}
}  // namespace sound
