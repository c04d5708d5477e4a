// TForm39::RepaintKeyboard: the piano, the guitar neck or the drum grid, drawn off-screen and
// shown in one step, and the two labels under the picture.
#include <algorithm>
#include <cmath>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/base/cp1251.h"
#include "platform/image.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "soundsrc/form39.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {
constexpr TColor kCursor = RGB(120, 120, 240);
constexpr TColor kPressed = RGB(240, 120, 120);
constexpr TColor kBoth = RGB(240, 120, 240);
constexpr TColor kWhiteKey = RGB(240, 240, 240);
constexpr TColor kGrid = RGB(200, 200, 200);
constexpr TColor kLines = RGB(120, 120, 120);

// Both flags are tested together first: with the cursor test ahead, a pressed key under the cursor
// would lose its mark. A cell with neither flag keeps the caller's colour.
TColor state_colour(bool cursor, bool pressed, TColor otherwise) {
  if (cursor && pressed) return kBoth;
  if (cursor) return kCursor;
  if (pressed) return kPressed;
  return otherwise;
}

void fill(TCanvas& c, int x0, int y0, int x1, int y1, TColor colour) {
  c.Brush->Style = bsSolid;
  c.Brush->Color = colour;
  c.FillRect(TRect(x0, y0, x1, y1));
}

void line(TCanvas& c, int x0, int y0, int x1, int y1, TColor colour, int width) {
  c.Pen->Color = colour;
  c.Pen->Width = width;
  c.MoveTo(x0, y0);
  c.LineTo(x1, y1);
  c.Pen->Width = 1;
}

// Text centred horizontally in x0..x1 with its top at y (vcentre: centred in y..y1 instead).
void centred(TCanvas& c, const AnsiString& t, int x0, int x1, int y, int y1 = -1) {
  // The clear brush keeps the key's colour visible behind the letters; bsSolid is put back because
  // the guitar's circles set a brush colour but no style.
  c.Brush->Style = bsClear;
  const int ty = y1 < 0 ? y : y + (y1 - y - c.TextHeight(t)) / 2;
  c.TextOut(x0 + (x1 - x0 - c.TextWidth(t)) / 2, ty, t);
  c.Brush->Style = bsSolid;
}

void draw_piano(TCanvas& c, int W, int H) {
  const noteinput::Instrument& s = Unit39::inst;
  Unit39::nw = noteinput::piano_key_width(H);
  // The picture splits into a 50-pixel strip for numbers and names, an upper band down to yb and a
  // lower band. With H = 352, nh is 300 and yb is 250, so the upper band takes 200 pixels and the
  // lower one, ending at H - 2, takes 100.
  const int nw = Unit39::nw, nh = H - 52, yb = nh * 2 / 3 + 50;
  // Goes past the last whole key so that one cut by the right edge is still drawn; notes outside
  // 0..maxnote are skipped before a indexes pressed.
  for (int a = s.startpos; a <= s.startpos + W / nw + 1; ++a) {
    if (a < 0 || a > s.maxnote) continue;
    const noteinput::PianoKey k = noteinput::piano_key(a, s.startpos, nw);
    const int col0 = (a - s.startpos) * nw, col1 = col0 + nw;
    const bool cur = a == s.curpos, pr = s.pushed.pressed[std::size_t(a)];
    if (k.white) {
      const TColor colour = state_colour(cur, pr, kWhiteKey);
      fill(c, k.x0, 50, k.x1, yb, colour);
      fill(c, k.lx0, yb, k.lx1, H - 2, colour);
      c.Pen->Color = kGrid;
      c.Polyline({TPoint(k.x0, 50), TPoint(k.x0, yb), TPoint(k.lx0, yb), TPoint(k.lx0, H - 2), TPoint(k.lx1, H - 2),
                  TPoint(k.lx1, yb), TPoint(k.x1, yb), TPoint(k.x1, 50), TPoint(k.x0, 50)});
    } else {
      fill(c, k.x0, 50, k.x1, yb, state_colour(cur, pr, clBlack));
      c.Pen->Color = cur ? kWhiteKey : RGB(100, 100, 100);
      c.Polyline({TPoint(k.x0 + 1, 50), TPoint(k.x0 + 1, nh * 2 / 3 + 48), TPoint(k.x1 - 1, nh * 2 / 3 + 48)});
    }
    if (cur || pr) fill(c, k.x0, 0, k.x1, 50, state_colour(cur, pr, kPressed));
    // Shown relative to note 60, the same offset add_notes writes as the transposition: 60 gives 0
    // and 48 gives -12.
    centred(c, IntToStr(a - 60), col0, col1, 10);
    centred(c, AnsiString(noteinput::note_name(a)), col0, col1, 30);
    if (a % 12 == 0) fill(c, col0, 0, col0 + 2, H - 3, kGrid);
  }
}

void draw_guitar(TCanvas& c, int W, int H) {
  const noteinput::Instrument& s = Unit39::inst;
  const int cw = (W - 30) / 20, sh = H / 6, half = cw / 2;
  for (int i = 0; i < 20; ++i) {
    const int x = 30 + half + i * cw;
    line(c, x, 0, x, H, kGrid, i == 0 ? 5 : 1);
  }
  if (s.curpos == -1) fill(c, 0, 0, 30, H, kCursor);
  const auto fret_x = [&](int f) { return f == 0 ? 30 + half : 30 + f * cw; };
  const int r = std::min(sh, cw) / 4;
  const auto circle = [&](int f, int str, TColor colour) {
    const int x = fret_x(f), y = str * sh + sh / 2;
    c.Brush->Color = colour;
    c.Pen->Color = colour;
    c.Ellipse(x - r, y - r, x + r, y + r);
  };
  // A pressed fret under the cursor has already been marked with kBoth; the flag stops the last
  // line from painting kCursor over it.
  bool cursor_drawn = false;
  for (int str = 0; str < noteinput::kStrings; ++str) {
    const int y = str * sh + sh / 2;
    line(c, 30, y, W, y, kLines, str + 1);
    centred(c, IntToStr(str * s.singleguit + Unit39::curinst), 0, 30, str * sh, (str + 1) * sh);
    const int fret = s.guitpushed[std::size_t(str)];
    if (fret < 0) continue;
    const bool at_cursor = str == s.curstring && fret == s.curpos;
    circle(fret, str, at_cursor ? kBoth : kPressed);
    cursor_drawn = cursor_drawn || at_cursor;
  }
  if (s.curpos >= 0 && !cursor_drawn) circle(s.curpos, s.curstring, kCursor);
}

void draw_drums(TCanvas& c, int W, int H) {
  const noteinput::Instrument& s = Unit39::inst;
  // Kept as real numbers and floored at each edge, so the rounding does not add up. With W = 330
  // and seven columns, cw is 42.86 and the first columns begin at 30, 72 and 115.
  const double b = H / 9.0, cw = (W - 30) / double(s.maxnote + 1);
  const auto fl = [](double v) { return int(std::floor(v)); };
  for (int i = 0; i < noteinput::kDrumRows; ++i) {
    centred(c, IntToStr(Unit39::curinst + i), 0, 30, fl(b * i), fl(b * (i + 1)));
    for (int k = 0; k <= s.maxnote; ++k) {
      const bool hit = noteinput::GetBit(s.drumpushed[std::size_t(i)], k) != 0;
      const bool cur = i == s.curstring && k == s.curpos;
      if (!hit && !cur) continue;
      // The cell starts a pixel inside its left and top edges, leaving room for the grid lines
      // drawn afterwards.
      fill(c, fl(cw * k) + 31, fl(b * i) + 1, fl(cw * (k + 1)) + 30, fl(b * (i + 1)), state_colour(cur, hit, kPressed));
    }
  }
  const int step = Unit39::size2M > 0 ? Unit39::size2M : 1;
  for (int k = 0; k <= s.maxnote; ++k) {
    const int x = fl(cw * k) + 30;
    line(c, x, 0, x, H, kGrid, k % step == 0 ? 3 : 1);
  }
  for (int i = 0; i < noteinput::kDrumRows; ++i) line(c, 0, fl(b * i), W, fl(b * i), kLines, 1);
}
}  // namespace

void TForm39::RepaintKeyboard() {
  const noteinput::Instrument& s = Unit39::inst;
  if (s.instype == noteinput::kDrums) {
    const noteinput::DrumRow& d = noteinput::kDrumTable[std::size_t(s.curstring)];
    Label11->Caption = ui::gr_text(987) + " (" + AnsiString(cp1251::from_utf8(Lg::CurLang == 0 ? d.ru : d.en)) + ")";
  } else {
    Label11->Caption = ui::gr_text(s.instype == noteinput::kGuitar ? 986 : 985);
  }
  // cursor_label returns an empty text for fret -1, hence the separate caption.
  if (s.instype == noteinput::kGuitar && s.curpos == -1) Label10->Caption = ui::gr_text(988);
  else Label10->Caption = AnsiString(noteinput::cursor_label(s, Unit39::size2M));

  const int W = Image2->Width, H = Image2->Height;
  TBitmap* bm = Lg::TBC();
  try {
    bm->SetSize(W, H);
    TCanvas& c = *bm->Canvas;
    // White first, since the drawing functions leave unpressed drum cells and the strip above idle
    // keys unpainted.
    fill(c, 0, 0, W, H, clWhite);
    c.Font->Name = "Tahoma";
    c.Font->Size = 8;
    c.Font->Color = clBlack;
    if (s.instype == noteinput::kPiano) draw_piano(c, W, H);
    else if (s.instype == noteinput::kGuitar) draw_guitar(c, W, H);
    else draw_drums(c, W, H);
    Image2->Picture->Bitmap = bm;
  } catch (...) {
    Lg::fo(bm);
    throw;
  }
  Lg::fo(bm);
}
