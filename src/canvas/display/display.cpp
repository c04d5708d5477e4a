// TForm1: the display: composition of picture and overlays, zoom, lens, comparator.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "canvas/window_hooks.h"
#include "canvas/display/draw_support.h"
#include "canvas/form1.h"
#include "canvas/controls/long_job.h"
#include "canvas/tool_hooks.h"
#include "platform/base/plane_memory.h"
#include "platform/bitmap.h"
#include "platform/com_controls.h"
#include "platform/keyboard.h"
#include "platform/locale_numbers.h"
#include "platform/menus.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "platform/image.h"
#include "platform/zoom_view.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"


namespace {

constexpr TColor kMagenta = 0x00FF00FF, kGreen = 0x0000FF00, kGrey = 0x00DCDCDC;
constexpr TColor kCyan = 0x00FFFF00, kRed = 0x000000FF;
constexpr int kMinZoom = 1, kMaxZoom = 50;

// A coordinate with one decimal, rounded to five significant digits, in the system's number
// format (thousands and decimal separators).
AnsiString cursor_number(long double v) {
  double d = double(v);
  if (d != 0) {
    const int digits = int(std::floor(std::log10(std::fabs(d)))) + 1;
    const double scale = std::pow(10.0, 5 - digits);
    d = std::round(d * scale) / scale;
  }
  return platform::system_number(d, 1);
}

// Row (horizontal kinds) or column (vertical kinds) of a mark on a w by h display; -1 when the
// kind draws nothing. The proportional kinds compute in 64 bits: y times a tall height
// overflows 32.
struct MarkLine {
  bool horizontal;
  int at;
};
MarkLine mark_line(const Unit1::Metka& m, int w, int h) {
  switch (m.kind) {
    case 1: return {true, m.y};
    case 3: return {true, h - m.y};
    case 5: return {true, Unit1::pka == 0 ? -1 : int(std::floor(double(std::int64_t{h} * m.y) / Unit1::pka))};
    case 2: return {false, m.x};
    case 4: return {false, w - m.x};
    case 6: return {false, Unit1::pka == 0 ? -1 : int(std::floor(double(std::int64_t{w} * m.x) / Unit1::pka))};
    default: return {false, -1};
  }
}

// Cyan over reddish pixels, red elsewhere.
TColor cursor_colour_over(TColor pixel) {
  const int r = pixel & 255, g = (pixel >> 8) & 255, b = (pixel >> 16) & 255;
  return (r >= 128 && g < 128 && b < 128) ? kCyan : kRed;
}

TColor half_colour(TColor c) {
  return TColor((((c & 255) / 2)) | ((((c >> 8) & 255) / 2) << 8) | ((((c >> 16) & 255) / 2) << 16));
}

// dst becomes a copy of src's pixels; the buffer is kept when the size stays, which spares a
// fresh allocation (and its page faults) on every repaint of a large picture.
void copy_pixels(TBitmap* dst, const TBitmap* src) {
  if (dst->Width != src->Width || dst->Height != src->Height) {
    dst->Assign(src);
    return;
  }
  dst->Canvas->clear_clip();
  const std::size_t row = std::size_t(src->Width) * 4;
  for (int y = 0; y < src->Height; ++y) std::memcpy(dst->row32(y), src->row32(y), row);
  dst->changed();
}

void set_pixel(TBitmap* b, int x, int y, TColor c) {
  if (x >= 0 && y >= 0 && x < b->Width && y < b->Height) b->row32(y)[x] = platform::pixel_of(c);
}

// Normalised rectangle of a selection whose width or height may be zero or negative.
void normalise(int& x, int& w) {
  if (w < 1) {
    x = x + w - 1;
    w = 2 - w;
  }
}

AnsiString rect_text(int x, int y, int w, int h) {
  return canvas::point_text(x, y) + "-" + canvas::point_text(x + w - 1, y + h - 1) + " (" + IntToStr(w) + "x" +
         IntToStr(h) + ")";
}

}  // namespace

int TForm1::zoom_factor() const { return std::clamp(canvas::caption_int(Label19, 1), kMinZoom, kMaxZoom); }

bool TForm1::Keybused() { return Lg::preup || Lg::predown || Lg::preleft || Lg::preright; }

AnsiString TForm1::LineAngle(int x, int y) {
  double a = 0;
  if (x == 0 && y == 0) a = 0;
  else if (x == 0) a = 90;
  else a = std::atan(double(y) / double(x)) * 180.0 / std::numbers::pi;
  // Five significant digits, shown with three decimals.
  if (a != 0) {
    const int digits = int(std::floor(std::log10(std::fabs(a)))) + 1;
    const double scale = std::pow(10.0, 5 - digits);
    a = std::round(a * scale) / scale;
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", a);
  AnsiString s(buf);
  if (s == "-0.000") s = "0.000";
  return s + AnsiString("\xB0");
}

void TForm1::RepaintImg() {
  if (!Unit1::bm) return;
  if (!Unit1::zoompic) {
    Unit1::zoompic = Lg::TBC();
    Unit1::zoompic->SetSize(111, 111);
  }
  const int W = Unit1::bm->Width, H = Unit1::bm->Height;
  if (W != m_display_width || H != m_display_height) {
    // The picture changed size: what is kept for reuse was for the old sizes, and would only add
    // to the memory the new one takes.
    platform::release_spare_memory();
    m_display_width = W, m_display_height = H;
  }
  const bool lens_off = Unit1::layoutnum > 0;
  const int fx = canvas::pixel_of_centre(Unit1::cx), fy = canvas::pixel_of_centre(Unit1::cy);

  // 1, 2: cursor position and picture size.
  if (Lg::IsPushed('R'))
    StatusBar1->Panels->Items[0]->Text = cursor_number(W - Unit1::cx) + ":" + cursor_number(H - Unit1::cy);
  else
    StatusBar1->Panels->Items[0]->Text = cursor_number(Unit1::cx) + ":" + cursor_number(Unit1::cy);
  StatusBar1->Panels->Items[2]->Text = IntToStr(W) + "x" + IntToStr(H);
  if (!N74->Checked) {
    Label42->Caption = IntToStr(W);
    Label43->Caption = IntToStr(H);
  }
  StatusBar1->panels_changed();

  // 3 to 6. During a freehand mouse stroke the display shows only picture, comparator and marks,
  // and a step changes a few pixels: once the display has been composed whole for the stroke,
  // each step composes and shows only the rectangle it changed.
  const bool fast = Unit1::Instr >= 0 && Unit1::Instr <= 2 && Lg::IsPushed(VK_LBUTTON) && !Keybused() && !Unit1::repfull;
  const bool part = fast && m_has_stroke_dirty && m_fast_shown_of == Unit1::bm && Unit1::imbm && Unit1::imbm->Width == W &&
                    Unit1::imbm->Height == H;
  m_has_stroke_dirty = false;
  if (part) {
    const TRect r(std::max(m_stroke_dirty.Left, 0), std::max(m_stroke_dirty.Top, 0),
                  std::min(m_stroke_dirty.Right, W), std::min(m_stroke_dirty.Bottom, H));
    if (r.Left >= r.Right || r.Top >= r.Bottom) return;
    compose_base(r, false);
    if (auto* view = dynamic_cast<platform::ZoomView*>(Image1)) view->picture_part_changed(r);
    else Image1->Invalidate();
    return;
  }
  if (!Unit1::imbm) Unit1::imbm = Lg::TBC();
  if (fast) {
    compose_base(TRect(0, 0, W, H), true);
    m_fast_shown_of = Unit1::bm;
    Image1->Invalidate();
    m_composed = TRect(0, 0, W, H);
    return;
  }
  m_fast_shown_of = nullptr;
  Unit1::repfull = false;

  // 8, 9: the selection rectangle (kept normalised) and its text.
  const bool band = Unit1::Instr == 15 && Unit1::step == 1;
  int bx = Unit1::bpx1, by = Unit1::bpy1, bw = fx - Unit1::bpx1 + 1, bh = fy - Unit1::bpy1 + 1;
  normalise(bx, bw);
  normalise(by, bh);
  if (Unit1::Instr != 15 || (Unit1::step == 0 && !lens_off)) {
    normalise(Unit1::SelX, Unit1::SelW);
    normalise(Unit1::SelY, Unit1::SelH);
  }
  StatusBar1->Panels->Items[3]->Text = band ? rect_text(bx, by, bw, bh) : rect_text(Unit1::SelX, Unit1::SelY, Unit1::SelW, Unit1::SelH);

  // 10: the measures of a shape being drawn.
  if ((Unit1::Instr == 5 || Unit1::Instr == 12) && Unit1::step == 1) {
    show_shape_measures(Unit1::bpx1, Unit1::bpy1, fx, fy);
  } else if (Unit1::Instr >= 6 && Unit1::Instr <= 11 && Unit1::step == 1) {
    StatusBar1->Panels->Items[4]->Text = canvas::point_text(Unit1::bpx1, Unit1::bpy1) + "-" + canvas::point_text(fx, fy) + " (" +
                                         IntToStr(std::abs(fx - Unit1::bpx1) + 1) + "x" + IntToStr(std::abs(fy - Unit1::bpy1) + 1) +
                                         ")";
  } else if (Unit1::Instr == 13 && (Unit1::step == 1 || Unit1::step == 2)) {
    StatusBar1->Panels->Items[4]->Text =
        Unit1::step == 1 ? canvas::point_text(Unit1::bpx1, Unit1::bpy1) + "-" + canvas::point_text(fx, fy)
                  : canvas::point_text(Unit1::bpx1, Unit1::bpy1) + "-" + canvas::point_text(Unit1::bpx2, Unit1::bpy2) + "-" +
                        canvas::point_text(fx, fy);
  }
  StatusBar1->panels_changed();

  // 11: the centre of the lens and of the focus lines.
  if (canvas::switch_on(Panel3)) {
    Unit1::zcx = Unit1::cx;
    Unit1::zcy = Unit1::cy;
    if (Unit1::beamcur) {
      Unit1::zcx = Unit1::beamx;
      Unit1::zcy = Unit1::beamy;
      Unit1::beamcur = false;
    }
  }

  // 12, 13: the lens.
  if (!lens_off) draw_lens();

  // 14, 15: keep the cursor in view, and show what the view shows; the rest of the display is
  // composed when it comes into view (the view asks before it paints).
  follow_cursor();
  // Composed only where in view: on small pages only those rows become resident.
  Unit1::imbm->keep_pages_small();
  if (Unit1::imbm->Width != W || Unit1::imbm->Height != H) {
    // The old pixels need not move over: the display is composed below where in view.
    Unit1::imbm->SetSize(0, 0);
    Unit1::imbm->SetSize(W, H);
    Image1->Invalidate();
  }
  m_composed = TRect(0, 0, 0, 0);
  compose_view_part(visible_picture_rect(), true);
}

TRect TForm1::visible_picture_rect() {
  // Not on screen (no layout yet, so no true view size): the whole picture, as anything that
  // reads the display then expects.
  if (!Image1->Showing()) return TRect(0, 0, Unit1::bm->Width, Unit1::bm->Height);
  const int z = zoom_factor();
  const TRect client = ScrollBox1->align_area();
  const int x = ScrollBox1->HorzScrollBar->Position - Image1->Left, y = ScrollBox1->VertScrollBar->Position - Image1->Top;
  return TRect(std::max(x, 0) / z, std::max(y, 0) / z, (std::max(x, 0) + client.Right - client.Left) / z + 1,
               (std::max(y, 0) + client.Bottom - client.Top) / z + 1);
}

void TForm1::compose_view_part(const TRect& want, bool notify) {
  if (!Unit1::bm || !Unit1::imbm || m_fast_shown_of) return;
  const int W = Unit1::bm->Width, H = Unit1::bm->Height;
  if (Unit1::imbm->Width != W || Unit1::imbm->Height != H) return;
  const TRect r(std::max(want.Left, 0), std::max(want.Top, 0), std::min(want.Right, W), std::min(want.Bottom, H));
  if (r.Left >= r.Right || r.Top >= r.Bottom) return;
  const TRect& c = m_composed;
  if (r.Left >= c.Left && r.Top >= c.Top && r.Right <= c.Right && r.Bottom <= c.Bottom) return;
  // Whoever made the display, it is written only where in view: only those pages become resident.
  Unit1::imbm->keep_pages_small();
  compose_base(r, false);
  Unit1::imbm->Canvas->set_clip_rect(r);
  draw_overlays();
  Unit1::imbm->Canvas->clear_clip();
  const auto area = [](const TRect& a) { return std::int64_t{a.Right - a.Left} * (a.Bottom - a.Top); };
  if (area(r) >= area(c)) m_composed = r;
  if (!notify) return;
  if (auto* view = dynamic_cast<platform::ZoomView*>(Image1)) view->picture_part_changed(r);
  else Image1->Invalidate();
}

void TForm1::draw_overlays() {
  const bool lens_off = Unit1::layoutnum > 0;
  const int W = Unit1::bm->Width, H = Unit1::bm->Height;
  const int fx = canvas::pixel_of_centre(Unit1::cx), fy = canvas::pixel_of_centre(Unit1::cy);
  TCanvas* cv = Unit1::imbm->Canvas;

  // 8: selection frame or rubber band.
  if (Unit1::Instr != 15 || (Unit1::step == 0 && !lens_off)) {
    DrawSelection(Unit1::SelX, Unit1::SelY, Unit1::SelW, Unit1::SelH);
  } else if (Unit1::Instr == 15 && Unit1::step == 1 && !lens_off) {
    int bx = Unit1::bpx1, by = Unit1::bpy1, bw = fx - Unit1::bpx1 + 1, bh = fy - Unit1::bpy1 + 1;
    normalise(bx, bw);
    normalise(by, bh);
    DrawSelection(bx, by, bw, bh);
  }

  // 10: shape previews.
  const TColor ink = GetPalCol(Unit1::FC);
  if ((Unit1::Instr >= 5 && Unit1::Instr <= 12) && Unit1::step == 1) {
    DrawShape(cv, Unit1::bpx1, Unit1::bpy1, fx, fy, 0, 0, ink);
  } else if (Unit1::Instr == 13 && (Unit1::step == 1 || Unit1::step == 2)) {
    DrawShape(cv, Unit1::bpx1, Unit1::bpy1, Unit1::bpx2, Unit1::bpy2, fx, fy, ink);
  }

  // 11: the cursor group.
  if (!canvas::switch_on(Panel3)) return;
  const TColor cc = cursor_colour_over(Unit1::bm->pixel_color(fx, fy));
  if (canvas::switch_on(Panel10) || canvas::switch_on(Panel11)) {
    cv->Pen->Width = 1;
    cv->Pen->Style = psDot;
    cv->Pen->Color = clBlack;
    cv->Brush->Style = bsSolid;
    cv->Brush->Color = clWhite;
  }
  if (canvas::switch_on(Panel10)) {
    const int zy = canvas::pixel_of_centre(Unit1::zcy), zx = canvas::pixel_of_centre(Unit1::zcx);
    cv->MoveTo(0, zy);
    cv->LineTo(W, zy);
    cv->MoveTo(zx, 0);
    cv->LineTo(zx, H);
  }
  if (canvas::switch_on(Panel11)) draw_vector(Unit1::imbm, cc);
  cv->Pen->Style = psSolid;
  cv->Pen->Color = cc;
  cv->Pen->Width = 1;
  if (canvas::switch_on(Panel7)) {
    cv->Brush->Style = bsClear;
    cv->Ellipse(fx - 3, fy - 3, fx + 4, fy + 4);
    cv->Brush->Style = bsSolid;
  }
  set_pixel(Unit1::imbm, fx, fy, cc);
  if (canvas::switch_on(Panel5) && canvas::switch_on(Panel7)) {
    const double a = Unit1::bugangle / 100.0 * std::numbers::pi / 180.0, q = std::numbers::pi / 2;
    const auto at = [&](double ang, double r) {
      return TPoint(int(std::nearbyint(fx + std::cos(ang) * r)), int(std::nearbyint(fy + std::sin(ang) * r)));
    };
    const TPoint tip = at(a, 13), left = at(a - q, 3), right = at(a + q, 3);
    cv->MoveTo(left.x, left.y);
    cv->LineTo(tip.x, tip.y);
    cv->MoveTo(right.x, right.y);
    cv->LineTo(tip.x, tip.y);
  }
}

void TForm1::compose_base(const TRect& part, bool whole) {
  const int W = Unit1::bm->Width, H = Unit1::bm->Height;
  // 3: a fresh copy of the picture.
  if (whole) {
    copy_pixels(Unit1::imbm, Unit1::bm);
  } else {
    const std::size_t bytes = std::size_t(part.Right - part.Left) * 4;
    for (int y = part.Top; y < part.Bottom; ++y) std::memcpy(Unit1::imbm->row32(y) + part.Left, Unit1::bm->row32(y) + part.Left, bytes);
    Unit1::imbm->Canvas->set_clip_rect(part);
  }
  Unit1::oldtbi = nullptr;
  Unit1::oldyc = -1;
  TCanvas* cv = Unit1::imbm->Canvas;

  // 4: comparator.
  if (canvas::switch_on(Panel37) && Unit1::compbm) {
    try {
      cv->Draw(0, 0, Unit1::compbm);
    } catch (...) {
    }
  }

  // 5: guide marks; a part skips the lines that do not cross it (the clip keeps the dots in step).
  if (canvas::switch_on(Panel14) && Unit1::metkacount > 0) {
    cv->Pen->Width = 1;
    cv->Pen->Style = psDot;
    cv->Pen->Color = kMagenta;
    cv->Brush->Style = bsSolid;
    cv->Brush->Color = kGreen;
    for (int i = 0; i < std::min(Unit1::metkacount, 1000); ++i) {
      const MarkLine l = mark_line(Unit1::metkas[i], W, H);
      if (l.at < 0 && Unit1::metkas[i].kind != 3 && Unit1::metkas[i].kind != 4) continue;
      if (!whole && (l.horizontal ? (l.at < part.Top || l.at >= part.Bottom) : (l.at < part.Left || l.at >= part.Right)))
        continue;
      if (l.horizontal) {
        cv->MoveTo(0, l.at);
        cv->LineTo(W, l.at);
      } else {
        cv->MoveTo(l.at, 0);
        cv->LineTo(l.at, H);
      }
    }
    cv->Pen->Style = psSolid;
  }
  if (!whole) cv->clear_clip();
}

void TForm1::draw_vector(TBitmap* b, int cursor_colour) {
  (void)cursor_colour;
  const int W = b->Width, H = b->Height;
  const int fx = canvas::pixel_of_centre(Unit1::cx), fy = canvas::pixel_of_centre(Unit1::cy);
  const double deg = std::numbers::pi / 18000.0;   // hundredths of a degree to radians
  const double M = std::max(W, H);
  TCanvas* cv = b->Canvas;
  cv->MoveTo(fx, fy);
  cv->LineTo(int(std::floor(double(Unit1::cx) + std::cos(Unit1::bugangle * deg) * 2 * M)),
             int(std::floor(double(Unit1::cy) + std::sin(Unit1::bugangle * deg) * 2 * M)));
  const int speed = canvas::caption_int(Label12, 10), rot = canvas::caption_int(Label14, 1),
            inc = canvas::caption_int(Label33, 0);
  for (int dir : {1, -1}) {
    long double x = Unit1::cx, y = Unit1::cy;
    long long h = Unit1::bugangle;
    int s = speed, count = 0, px_prev = INT32_MIN, py_prev = INT32_MIN;
    while (x >= 0 && y >= 0 && x < W && y < H && std::llabs(h - Unit1::bugangle) <= 35999) {
      ++count;
      const int px = int(std::floor(x)), py = int(std::floor(y));
      if (px != px_prev || py != py_prev) set_pixel(b, px, py, count % 2 ? clWhite : clBlack);
      px_prev = px;
      py_prev = py;
      x += s / 10.0L * std::cos(h * deg);
      y += s / 10.0L * std::sin(h * deg);
      const long long before = h;
      h += dir * rot * 10LL;
      if (before / 3000 != h / 3000) s += inc;
      s = std::clamp(s, 0, 10000);
      if (rot == 0) break;   // a heading that never turns would never end
    }
  }
}

void TForm1::draw_lens() {
  const int W = Unit1::bm->Width, H = Unit1::bm->Height;
  TCanvas* zc = Unit1::zoompic->Canvas;
  zc->Brush->Style = bsSolid;
  zc->Brush->Color = clWhite;
  zc->FillRect(TRect(0, 0, Unit1::zoompic->Width, Unit1::zoompic->Height));
  const bool marks_on = canvas::switch_on(Panel14) && Unit1::metkacount > 0;
  for (int i = 0; i <= 10; ++i) {
    for (int j = 0; j <= 10; ++j) {
      const int px = int(std::floor(i + Unit1::zcx - 5)), py = int(std::floor(j + Unit1::zcy - 5));
      if (px >= 0 && py >= 0 && px < W && py < H) {
        TColor c = Unit1::bm->pixel_color(px, py);
        if (marks_on) {
          for (int k = 0; k < std::min(Unit1::metkacount, 1000); ++k) {
            const MarkLine l = mark_line(Unit1::metkas[k], W, H);
            if (Unit1::metkas[k].kind < 1 || Unit1::metkas[k].kind > 6) continue;
            const int on = l.horizontal ? py : px, other = l.horizontal ? px : py;
            if (on == l.at) c = (other % 2) ? kGreen : kMagenta;
          }
        }
        zc->Brush->Color = c;
        zc->FillRect(TRect(10 * i + 1, 10 * j + 1, 10 * i + 10, 10 * j + 10));
        zc->Brush->Color = half_colour(c);
        zc->FrameRect(TRect(10 * i, 10 * j, 10 * i + 11, 10 * j + 11));
      } else {
        zc->Brush->Color = clWhite;
        zc->FillRect(TRect(10 * i + 1, 10 * j + 1, 10 * i + 9, 10 * j + 9));
        zc->Brush->Color = kGrey;
        zc->FillRect(TRect(10 * i + 6, 10 * j + 1, 10 * i + 9, 10 * j + 4));
        zc->FillRect(TRect(10 * i + 1, 10 * j + 6, 10 * i + 4, 10 * j + 9));
      }
    }
  }
  copy_pixels(Image5->Picture->Bitmap, Unit1::zoompic);
  // 13: the centre cell outlined in the cursor colour, on the lens control only.
  TBitmap* shown = Image5->Picture->Bitmap;
  const TColor cc = cursor_colour_over(Unit1::bm->pixel_color(canvas::pixel_of_centre(Unit1::zcx), canvas::pixel_of_centre(Unit1::zcy)));
  shown->Canvas->Brush->Color = cc;
  shown->Canvas->FrameRect(TRect(50, 50, 61, 61));
  for (int k = 50; k <= 60; ++k) {
    set_pixel(shown, k, 49, cc);
    set_pixel(shown, k, 61, cc);
    set_pixel(shown, 49, k, cc);
    set_pixel(shown, 61, k, cc);
  }
  // Shown with the rest of the window: a repaint now would paint everything the window has
  // pending, the canvas of a zoom step too, before its view is composed, and again after.
  Image5->Invalidate();
}

void TForm1::follow_cursor() {
  const int z = zoom_factor();
  const TRect client = ScrollBox1->align_area();
  const int ch = client.Bottom - client.Top, cw = client.Right - client.Left;
  const long long vy = z * (long long)canvas::pixel_of_centre(Unit1::cy), vx = z * (long long)canvas::pixel_of_centre(Unit1::cx);
  TControlScrollBar* v = ScrollBox1->VertScrollBar;
  TControlScrollBar* h = ScrollBox1->HorzScrollBar;
  if (vy + z - v->Position > ch) v->Position = int(vy + z - ch);
  if (vy - v->Position < 0) v->Position = int(vy);
  if (vx + z - h->Position > cw) h->Position = int(vx + z - cw);
  if (vx - h->Position < 0) h->Position = int(vx);
}

void TForm1::show_shape_measures(int x1, int y1, int x2, int y2) {
  const int lx = std::abs(x2 - x1) + 1, ly = std::abs(y2 - y1) + 1;
  const int L = int(std::floor(std::sqrt(double(lx) * lx + double(ly) * ly)));
  StatusBar1->Panels->Items[4]->Text = canvas::point_text(x1, y1) + "-" + canvas::point_text(x2, y2) + " (" +
                                       IntToStr(lx) + "x" + IntToStr(ly) + "; " + IntToStr(L) + "; " +
                                       LineAngle(x2 - x1, y2 - y1) + ")";
  StatusBar1->panels_changed();
}

void TForm1::RepaintImgZoom() {
  const int z = zoom_factor();
  Image1->Stretch = z > 1;
  if (Unit1::bm) Image1->SetBounds(Image1->Left, Image1->Top, Unit1::bm->Width * z, Unit1::bm->Height * z);
  RepaintImg();
}

void TForm1::set_zoom(int z) {
  z = std::clamp(z, kMinZoom, kMaxZoom);
  Label19->Caption = IntToStr(z);
  Image1->Stretch = z > 1;
  if (Unit1::bm) Image1->SetBounds(Image1->Left, Image1->Top, Unit1::bm->Width * z, Unit1::bm->Height * z);
  Unit1::repfull = true;
  N100Click(nullptr);
  RepaintImg();
}

void TForm1::ZoomPlusMouseDown(TObject*, TMouseButton, TShiftState, int, int) { set_zoom(zoom_factor() + 1); }

void TForm1::ZoomMinusMouseDown(TObject*, TMouseButton, TShiftState, int, int) { set_zoom(zoom_factor() - 1); }

void TForm1::N100Click(TObject*) {
  const int z = zoom_factor();
  const TRect client = ScrollBox1->align_area();
  const int ch = client.Bottom - client.Top, cw = client.Right - client.Left;
  ScrollBox1->VertScrollBar->Position = z * canvas::pixel_of_centre(Unit1::cy) - (ch + z) / 2;
  ScrollBox1->HorzScrollBar->Position = z * canvas::pixel_of_centre(Unit1::cx) - (cw + z) / 2;
}

void TForm1::CheckTrans() {
  if (!Unit1::compbm) return;
  for (int y = 0; y < Unit1::compbm->Height; ++y) {
    std::uint32_t* row = Unit1::compbm->row32(y);
    for (int x = 0; x < Unit1::compbm->Width; ++x) {
      if ((row[x] & 0x00FFFFFFu) == 0) row[x] = (row[x] & 0xFF000000u) | 1u;   // black stays visible as blue 1
      if ((x + y) % 2 == 0) row[x] = 0;
    }
  }
  Unit1::compbm->Transparent = true;
  Unit1::compbm->TransparentColor = 0;
}

void TForm1::GetToComp(bool enab) {
  Lg::fo(Unit1::compbm);
  Unit1::compbm = Lg::TBC();
  canvas::assign_in_bands(Unit1::compbm, Unit1::bm);   // in a long job, with its progress
  CheckTrans();
  if (enab) Panel37->Color = Lg::flagon;
  AnsiString s;
  Lg::GR(240, s);
  Label23->Caption = s;
  RepaintImg();
}

void TForm1::ShowTitla() {
  AnsiString title = AnsiString("Morlinta ") + Unit1::versa + (canvas::hooks::beta ? canvas::hooks::beta() : AnsiString());
  if (Unit1::curopndfile.Length() > 0) title = title + ": " + Unit1::curopndfile;
  Caption = title;
}

void TForm1::Panel37Click(TObject*) {
  Panel37->Color = canvas::switch_on(Panel37) ? Lg::flagoff : Lg::flagon;
  RepaintImg();
}

void TForm1::compr1Click(TObject* Sender) { Panel37Click(Sender); }

void TForm1::Panel38Click(TObject* Sender) { canvas::tool_hooks::load_comparator(*this, Sender); }
