// The palette window's grid page: its buttons, the repaint of the 16 by 16 grid, clicks on it, the
// keys that move the current cell, range marking and the palette clipboard.
#include <algorithm>

#include "imaging/form3.h"
#include "imaging/palette_effects_kernel.h"
#include "imaging/rainbow_tables.h"
#include "canvas/palette/unit3_globals.h"
#include "platform/com_controls.h"
#include "platform/dialogs.h"
#include "platform/image.h"
#include "platform/std_controls.h"
#include "ui/dialog_look.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {

// Shows the palette as clickable cells and edits it through state held in Unit3, where cell n
// stands at column n % 16 and row n / 16. FCsel tells which of FC and BC is the current cell.
// SelStep is -1 with no range, 1 once the first corner is set and 0 when both corners are known.
// Handlers change this state or the palette and then call RepaintPalette, while draw_grid only
// reads them. Copy, cut and clear close a started range before asking range_block for their cells;
// paste starts at the current cell instead.
constexpr int kCell = 20;
constexpr TColor kRangeGrey = RGB(90, 90, 90);

// The panel's colour is itself the on/off state, so recolouring Panel17 switches the marks.
bool used_marks_on(const TForm3* f) { return f->Panel17->Color == Lg::flagon; }

// A grid-page button: white, with the caption of text id.
TPanel* grid_button(TForm3* f, int top, int text_id) {
  TPanel* p = ui::add_button_panel(f, 345, top, 160, 26, text_id);
  p->Parent = f->TabSheet1;
  p->Alignment = taLeftJustify;
  return p;
}

// The range shown on the grid, columns and rows ordered; none unless a range is marked.
struct GridRange {
  bool shown = false;
  imaging::GridBlock block;
};

GridRange range_to_show(int current) {
  GridRange r;
  if (Unit3::SelStep == -1) return r;
  r.shown = true;
  // While the second corner is awaited, the current cell stands in for it and the range follows
  // the cursor. With the first corner at column 5, row 1 and current cell 34, the block covers
  // columns 2..5 and rows 1..2.
  const int ex = Unit3::SelStep == 1 ? current % 16 : Unit3::sx2, ey = Unit3::SelStep == 1 ? current / 16 : Unit3::sy2;
  r.block = {std::min(Unit3::sx1, ex), std::min(Unit3::sy1, ey), std::max(Unit3::sx1, ex), std::max(Unit3::sy1, ey)};
  return r;
}

void frame(TCanvas* c, TColor colour, int x, int y, int to) {
  c->Pen->Color = colour;
  c->Pen->Width = 2;
  // With a solid brush Rectangle would paint over the cell's colour; the brush and pen width are
  // put back afterwards for the next drawing.
  c->Brush->Style = bsClear;
  c->Rectangle(x + 1, y + 1, x + to, y + to);
  c->Brush->Style = bsSolid;
  c->Pen->Width = 1;
}

TColor entry_colour(int n) { return Unit3::GetPalCol(true, n); }

void set_entry(int n, TColor c) {
  Unit3::Palette[std::size_t(3 * n)] = GetRValue(c);
  Unit3::Palette[std::size_t(3 * n + 1)] = GetGValue(c);
  Unit3::Palette[std::size_t(3 * n + 2)] = GetBValue(c);
}

void show_empty_clipboard() { Unit1::MsgBoxStop(ui::gr_text(310), ui::gr_text(311)); }

}  // namespace

// The block that copy, cut, clear and the fills work on: the range, or the current cell when none
// is marked.
imaging::GridBlock TForm3::range_block() const {
  // Only -1 counts as no range. With SelStep at 1 the second corner may still be that of an
  // earlier range, so callers run end_started_range first.
  if (Unit3::SelStep == -1) {
    const int current = Unit3::FCsel ? Unit3::FC : Unit3::BC;
    return {current % 16, current / 16, current % 16, current / 16};
  }
  return {std::min(Unit3::sx1, Unit3::sx2), std::min(Unit3::sy1, Unit3::sy2), std::max(Unit3::sx1, Unit3::sx2),
          std::max(Unit3::sy1, Unit3::sy2)};
}

void TForm3::create_grid_page() {
  Image1 = add_page_image(TabSheet1, 4, 4, 333, 376);
  Label9 = ui::add_text_label(this, TabSheet1, 8, 384, AnsiString(), 13, true);
  // Label5 and Label6 are never visible: they only hold captions that draw_grid writes onto the
  // image.
  Label5 = new TLabel(this);
  Label5->Visible = false;
  Label6 = new TLabel(this);
  Label6->Visible = false;

  Panel23 = grid_button(this, 4, 763);
  Panel24 = grid_button(this, 34, 764);
  Panel25 = grid_button(this, 64, 765);
  Panel26 = grid_button(this, 94, 766);
  Panel27 = grid_button(this, 124, 767);
  Panel30 = grid_button(this, 170, 768);
  Panel28 = grid_button(this, 216, 769);
  Panel29 = grid_button(this, 246, 770);
  Panel17 = grid_button(this, 292, 362);

  Image1->OnMouseDown = platform::method(this, &TForm3::Image1MouseDown);
  Image1->OnDblClick = platform::method(this, &TForm3::Image1DblClick);
  Panel17->OnMouseDown = platform::method(this, &TForm3::Panel17MouseDown);
  Panel23->OnMouseDown = platform::method(this, &TForm3::Panel23MouseDown);
  Panel24->OnMouseDown = platform::method(this, &TForm3::Panel24MouseDown);
  Panel25->OnMouseDown = platform::method(this, &TForm3::Panel25MouseDown);
  Panel26->OnMouseDown = platform::method(this, &TForm3::Panel26MouseDown);
  Panel27->OnMouseDown = platform::method(this, &TForm3::Panel27MouseDown);
  Panel28->OnMouseDown = platform::method(this, &TForm3::Panel28MouseDown);
  Panel29->OnMouseDown = platform::method(this, &TForm3::Panel29MouseDown);
  Panel30->OnMouseDown = platform::method(this, &TForm3::Panel30MouseDown);
}

void TForm3::draw_grid() {
  const GridRange range = range_to_show(Unit3::FCsel ? Unit3::FC : Unit3::BC);
  const bool marks = Unit3::OldMode && used_marks_on(this);
  if (marks) {
    AnsiString count;
    Lg2::GR(74, count);
    Panel17->Caption = count + IntToStr(Unit3::wasusc) + " (X)";
  } else {
    Panel17->Caption = ui::gr_text(362);
  }

  TCanvas* c = cleared_canvas(Image1);
  for (int n = 0; n < 256; ++n) {
    // Cell 37 is column 5, row 2, so its corner is at x 100, y 40.
    const int x = n % 16 * kCell, y = n / 16 * kCell;
    if (range.shown && range.block.contains(n)) {
      // Grey covers the full cell first; the colour square drawn over it is inset, which leaves
      // grey showing around the edge.
      c->Brush->Color = kRangeGrey;
      c->FillRect(TRect(x, y, x + kCell, y + kCell));
    }
    // A marked entry shrinks to a 6-pixel square of its colour inside a 10-pixel black one.
    if (marks && Unit3::wasus[std::size_t(n)]) {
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
  if (Unit3::FC == Unit3::BC) {
    // When both cells coincide, blue goes first and the red frame is one pixel smaller, so blue
    // still shows at the right and bottom.
    frame(c, clBlue, cell_x(Unit3::BC), cell_y(Unit3::BC), 20);
    frame(c, clRed, cell_x(Unit3::FC), cell_y(Unit3::FC), 19);
  } else {
    frame(c, clRed, cell_x(Unit3::FC), cell_y(Unit3::FC), 20);
    frame(c, clBlue, cell_x(Unit3::BC), cell_y(Unit3::BC), 20);
  }
  // A clear brush keeps TextOut from painting a box behind the letters.
  c->Brush->Style = bsClear;
  c->Font->Name = "Tahoma";
  c->Font->Size = 10;
  c->Font->Style = TFontStyles() << fsBold;
  c->Font->Color = clBlack;
  // The grid is 320 pixels high, so both text lines fall below it.
  c->TextOut(5, 330, Label5->Caption);
  c->TextOut(5, 350, Label6->Caption);
  c->Brush->Style = bsSolid;
  Image1->Repaint();
}

void TForm3::Image1MouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (X < 0 || Y < 0) return;   // left of or above the grid: no cell, as the other edges
  const int col = X / kCell, n = col + Y / kCell * 16;
  // The column needs its own test: X = 325 in the top row gives column 16 and n = 16, which would
  // otherwise pass for the first cell of the next row.
  if (col > 15 || n > 255) return;
  if (Button == mbMiddle || Shift.Contains(ssMiddle)) {
    ColorDialog1->Color = entry_colour(n);
    // The middle button edits the entry without moving FC or BC, and a cancelled dialog leaves it
    // alone.
    if (ColorDialog1->Execute()) set_entry(n, ColorDialog1->Color);
  } else if ((Button == mbLeft) == Unit3::FCsel) {
    // The left button moves the cell that FCsel selects and another button moves the other one:
    // left sets FC when FCsel is true and BC when it is false.
    Unit3::FC = n;
    Unit3::RFC = Unit3::GetPalCol(Unit3::OldMode, n);
  } else {
    Unit3::BC = n;
    Unit3::RBC = Unit3::GetPalCol(Unit3::OldMode, n);
  }
  RepaintPalette();
}

void TForm3::Image1DblClick(TObject*) { BitBtn1->Click(); }

void TForm3::Panel17MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  Panel17->Color = used_marks_on(this) ? clWhite : Lg::flagon;
  RepaintPalette();
}

void TForm3::move_grid_cell(WORD key) {
  // A reference, so the assignment below moves FC or BC itself.
  int& cell = Unit3::FCsel ? Unit3::FC : Unit3::BC;
  int col = cell % 16, row = cell / 16;
  // Adding 15 modulo 16 steps back by one and wraps within the row: column 0 goes to 15 and the
  // row stays.
  if (key == VK_LEFT) col = (col + 15) % 16;
  else if (key == VK_RIGHT) col = (col + 1) % 16;
  else if (key == VK_UP) row = (row + 15) % 16;
  else if (key == VK_DOWN) row = (row + 1) % 16;
  cell = row * 16 + col;
  (Unit3::FCsel ? Unit3::RFC : Unit3::RBC) = Unit3::GetPalCol(Unit3::OldMode, cell);
  RepaintPalette();
}

void TForm3::Panel27MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  const int current = Unit3::FCsel ? Unit3::FC : Unit3::BC;
  // The first press stores a corner, also when a finished range exists, which it replaces; the
  // second press stores the other corner.
  if (Unit3::SelStep != 1) {
    Unit3::sx1 = current % 16;
    Unit3::sy1 = current / 16;
    Unit3::SelStep = 1;
    Panel27->Color = Lg::flagon;
  } else {
    Unit3::sx2 = current % 16;
    Unit3::sy2 = current / 16;
    if (Unit3::sx1 > Unit3::sx2) std::swap(Unit3::sx1, Unit3::sx2);
    if (Unit3::sy1 > Unit3::sy2) std::swap(Unit3::sy1, Unit3::sy2);
    // Two presses on the same cell leave no range, so this also serves to remove one.
    Unit3::SelStep = Unit3::sx1 == Unit3::sx2 && Unit3::sy1 == Unit3::sy2 ? -1 : 0;
    Panel27->Color = clWhite;
  }
  RepaintPalette();
}

void TForm3::end_started_range() {
  // Acts as the second press, with the current cell as the far corner. If that is the first corner
  // too, the range vanishes and range_block returns the same single cell.
  if (Unit3::SelStep == 1) Panel27MouseDown(Panel27, mbLeft, TShiftState(), 0, 0);
  // Waiting messages are handled here and may run other handlers, so callers should read the range
  // only after this returns.
  Application->ProcessMessages();
}

void TForm3::Panel24MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  end_started_range();
  const imaging::GridBlock b = range_block();
  Unit3::PalCBW = b.width();
  Unit3::PalCBH = b.y2 - b.y1 + 1;
  // Entries are packed row by row at the block's own width, the layout that paste relies on. A
  // full grid takes 768 bytes.
  for (int k = 0; k < b.count(); ++k)
    for (int ch = 0; ch < 3; ++ch)
      Unit3::PalCB[std::size_t(3 * k + ch)] = Unit3::Palette[std::size_t(3 * b.entry(k) + ch)];
  RepaintPalette();
}

void TForm3::Panel23MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The copy must come before the fill blackens the entries; it also closes a started range, so
  // range_block below gives the same cells.
  Panel24MouseDown(Sender, Button, Shift, X, Y);
  imaging::fill_block(Unit3::Palette, range_block(), 0);
  RepaintPalette();
}

void TForm3::Panel26MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  end_started_range();
  imaging::fill_block(Unit3::Palette, range_block(), 0);
  RepaintPalette();
}

void TForm3::Panel25MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  if (Unit3::PalCBW == 0 || Unit3::PalCBH == 0) {
    show_empty_clipboard();
    return;
  }
  const int current = Unit3::FCsel ? Unit3::FC : Unit3::BC, col = current % 16, row = current / 16;
  for (int r = 0; r < Unit3::PalCBH; ++r)
    for (int c = 0; c < Unit3::PalCBW; ++c) {
      // Cells past the right or bottom edge are dropped, not wrapped: a block three wide pasted at
      // column 14 keeps two columns.
      if (row + r > 15 || col + c > 15) continue;
      const int n = (row + r) * 16 + col + c, k = r * Unit3::PalCBW + c;
      for (int ch = 0; ch < 3; ++ch) Unit3::Palette[std::size_t(3 * n + ch)] = Unit3::PalCB[std::size_t(3 * k + ch)];
    }
  RepaintPalette();
}
