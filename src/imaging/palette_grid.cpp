// The palette window's grid page: the repaint of the active page, clicks on the 16 by 16 grid and
// the keys that move the current cell.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/uni_palette.h"
#include "canvas/unit1_globals.h"
#include "imaging/form3.h"
#include "imaging/rainbow_tables.h"
#include "imaging/unit3_globals.h"
#include "platform/com_controls.h"
#include "platform/dialogs.h"
#include "platform/image.h"
#include "platform/std_controls.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {

constexpr int kCell = 20;
constexpr TColor kRangeGrey = RGB(90, 90, 90);

TColor entry_colour(int n) {
  if (n < 0 || n > 255) return 0;
  const Unit3::Rgb768& p = Unit3::Palette;
  return RGB(p[3 * n], p[3 * n + 1], p[3 * n + 2]);
}

// "FC: 12 (FF8000)": the text id, the index and the entry's colour as RRGGBB.
AnsiString colour_text(int text_id, int index) {
  const TColor c = entry_colour(index);
  char hex[8];
  std::snprintf(hex, sizeof hex, "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return ui::gr_text(text_id) + ": " + IntToStr(index) + " (" + hex + ")";
}

// "D = 441.6": the distance of two colours in RGB, to a tenth, cut off.
AnsiString distance_text(TColor a, TColor b) {
  const double dr = GetRValue(a) - GetRValue(b), dg = GetGValue(a) - GetGValue(b), db = GetBValue(a) - GetBValue(b);
  const int t = int(std::floor(10 * std::sqrt(dr * dr + dg * dg + db * db)));
  return "D = " + IntToStr(t / 10) + "." + IntToStr(t % 10);
}

bool used_marks_on(const TForm3* f) { return f->Panel17->Color == Lg::flagon; }

// The range shown on the grid, columns and rows ordered; none while no range is being marked.
struct GridRange {
  bool shown = false;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

GridRange range_to_show(int current) {
  using namespace Unit3;
  const int cx = current % 16, cy = current / 16;
  GridRange r;
  if (SelStep == -1) {
    sx1 = sx2 = cx;
    sy1 = sy2 = cy;
    return r;
  }
  r.shown = true;
  const int ex = SelStep == 1 ? cx : sx2, ey = SelStep == 1 ? cy : sy2;
  r.x1 = std::min(sx1, ex), r.x2 = std::max(sx1, ex);
  r.y1 = std::min(sy1, ey), r.y2 = std::max(sy1, ey);
  return r;
}

void frame(TCanvas* c, TColor colour, int x, int y, int to) {
  c->Pen->Color = colour;
  c->Pen->Width = 2;
  c->Brush->Style = bsClear;
  c->Rectangle(x + 1, y + 1, x + to, y + to);
  c->Brush->Style = bsSolid;
  c->Pen->Width = 1;
}

}  // namespace

bool TForm3::IsUniPal() {
  core::Palette768 pal{};
  std::copy(Unit3::Palette.begin(), Unit3::Palette.end(), pal.begin());
  return core::is_uni_palette(pal, Unit1::unipalcc);
}

void TForm3::RepaintPalette() {
  using namespace Unit3;
  Application->ProcessMessages();
  senab = !OldMode || IsUniPal();
  const int page = PageControl1->ActivePageIndex;
  if (page == 0) {
    RFC = entry_colour(FC);
    RBC = entry_colour(BC);
  }
  Label5->Caption = colour_text(20, FC);
  Label6->Caption = colour_text(21, BC);
  draw_grid();
  Label9->Caption = distance_text(RFC, RBC);
}

void TForm3::draw_grid() {
  using namespace Unit3;
  const GridRange range = range_to_show(FCsel ? FC : BC);
  const bool marks = OldMode && used_marks_on(this);
  if (marks) {
    AnsiString count;
    Lg2::GR(74, count);
    Panel17->Caption = count + IntToStr(wasusc) + " (X)";
  } else {
    Panel17->Caption = ui::gr_text(362);
  }

  TBitmap* b = Image1->Picture->Bitmap;
  b->SetSize(Image1->Width, Image1->Height);
  TCanvas* c = b->Canvas;
  c->Brush->Style = bsSolid;
  c->Brush->Color = Lg::formback;
  c->FillRect(TRect(0, 0, b->Width, b->Height));
  for (int n = 0; n < 256; ++n) {
    const int col = n % 16, row = n / 16, x = col * kCell, y = row * kCell;
    if (range.shown && col >= range.x1 && col <= range.x2 && row >= range.y1 && row <= range.y2) {
      c->Brush->Color = kRangeGrey;
      c->FillRect(TRect(x, y, x + kCell, y + kCell));
    }
    if (marks && wasus[std::size_t(n)]) {
      c->Brush->Color = clBlack;
      c->FillRect(TRect(x + 5, y + 5, x + 15, y + 15));
      c->Brush->Color = entry_colour(n);
      c->FillRect(TRect(x + 7, y + 7, x + 13, y + 13));
    } else {
      c->Brush->Color = entry_colour(n);
      c->FillRect(TRect(x + 2, y + 2, x + 18, y + 18));
    }
  }
  const auto cell_x = [](int n) { return n % 16 * kCell; };
  const auto cell_y = [](int n) { return n / 16 * kCell; };
  if (FC == BC) {
    frame(c, clBlue, cell_x(BC), cell_y(BC), 20);
    frame(c, clRed, cell_x(FC), cell_y(FC), 19);
  } else {
    frame(c, clRed, cell_x(FC), cell_y(FC), 20);
    frame(c, clBlue, cell_x(BC), cell_y(BC), 20);
  }
  c->Brush->Style = bsClear;
  c->Font->Name = "Tahoma";
  c->Font->Size = 10;
  c->Font->Style = TFontStyles() << fsBold;
  c->Font->Color = clBlack;
  c->TextOut(5, 330, Label5->Caption);
  c->TextOut(5, 350, Label6->Caption);
  c->Brush->Style = bsSolid;
  Image1->Repaint();
}

void TForm3::Image1MouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
  using namespace Unit3;
  if (X < 0 || Y < 0) return;   // left of or above the grid: no cell, as the other edges
  const int col = X / kCell, n = col + Y / kCell * 16;
  if (col > 15 || n > 255) return;
  if (Button == mbMiddle || Shift.Contains(ssMiddle)) {
    ColorDialog1->Color = entry_colour(n);
    if (ColorDialog1->Execute()) {
      const TColor chosen = ColorDialog1->Color;
      Palette[std::size_t(3 * n)] = GetRValue(chosen);
      Palette[std::size_t(3 * n + 1)] = GetGValue(chosen);
      Palette[std::size_t(3 * n + 2)] = GetBValue(chosen);
    }
  } else if ((Button == mbLeft) == FCsel) {
    FC = n;
    RFC = GetPalCol(OldMode, n);
  } else {
    BC = n;
    RBC = GetPalCol(OldMode, n);
  }
  RepaintPalette();
}

void TForm3::Image1DblClick(TObject*) { BitBtn1->Click(); }

void TForm3::Panel17MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  Panel17->Color = used_marks_on(this) ? clWhite : Lg::flagon;
  RepaintPalette();
}

void TForm3::move_grid_cell(WORD key) {
  using namespace Unit3;
  int& cell = FCsel ? FC : BC;
  int col = cell % 16, row = cell / 16;
  if (key == 37) col = (col + 15) % 16;
  else if (key == 39) col = (col + 1) % 16;
  else if (key == 38) row = (row + 15) % 16;
  else if (key == 40) row = (row + 1) % 16;
  cell = row * 16 + col;
  (FCsel ? RFC : RBC) = GetPalCol(OldMode, cell);
  RepaintPalette();
}
