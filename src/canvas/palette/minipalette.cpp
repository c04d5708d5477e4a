// src/canvas/palette/minipalette.cpp: the minipalette panel beside the colour cells: its parts,
// where it sits, the menu items that choose that place and its behaviour, and the colour-cell clicks that
// open it or the palette window.
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "canvas/palette/unit3_globals.h"
#include "canvas/controls/shell_icons.h"
#include "canvas/window_hooks.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"

void TForm1::create_minipalette_controls() {
  Panel49->Caption = "\x96";   // en dash in code page 1251
  Panel49->SetBounds(0, 0, 337, 420);
  Image31 = new TImage(this);
  Image31->Parent = Panel49;
  Image31->SetBounds(2, 2, 333, 376);
  Image31->OnDblClick = platform::method(this, &TForm1::Image31DblClick);
  Image31->OnMouseDown = platform::method(this, &TForm1::Image31MouseDown);
  Shape2->OnMouseDown = platform::method(this, &TForm1::Shape2MouseDown);
  Shape3->OnMouseDown = platform::method(this, &TForm1::Shape3MouseDown);
  Label61 = new TLabel(this);
  Label61->Parent = Panel49;
  Label61->SetBounds(4, 382, 260, 13);
  Panel50 = new TPanel(this);
  Panel50->Parent = Panel49;
  Panel50->Caption = "X";
  Panel50->SetBounds(309, 394, 26, 24);
  Panel50->OnMouseUp = platform::method(this, &TForm1::Panel50MouseUp);
  Panel51 = new TPanel(this);
  Panel51->Parent = Panel49;
  Panel51->SetBounds(279, 394, 26, 24);
  Panel51->OnMouseUp = platform::method(this, &TForm1::Panel51MouseUp);
  Image32 = new TImage(this);
  Image32->Parent = Panel51;
  Image32->SetBounds(5, 4, 16, 16);
  canvas::show_shell_icon(Image32, canvas::ShellIcon::NextPlace);
  Image32->OnMouseUp = platform::method(this, &TForm1::Image32MouseUp);
  ScrollBox1->OnResize = platform::method(this, &TForm1::ScrollBox1Resize);
}

void TForm1::ScrollBox1Resize(TObject*) {
  const TRect client = ScrollBox1->align_area();
  const int right = ScrollBox1->Left + client.Width() - Panel49->Width + 3;
  const int bottom = ScrollBox1->Top + client.Height() - Panel49->Height + 3;
  if (N177->Checked) {
    Panel49->Left = Shape2->Left + 59;
    Panel49->Top = 2;
  } else if (N178->Checked) {
    Panel49->Left = right;
    Panel49->Top = ScrollBox1->Top;
  } else if (N179->Checked) {
    Panel49->Left = right;
    Panel49->Top = bottom;
  } else if (N180->Checked) {
    Panel49->Left = ScrollBox1->Left;
    Panel49->Top = bottom;
  }
}

void TForm1::anchor_minipalette(TMenuItem* item) {
  for (TMenuItem* m : {N177, N178, N179, N180}) m->Checked = m == item;
  ScrollBox1Resize(ScrollBox1);
}

void TForm1::N177Click(TObject*) { anchor_minipalette(N177); }
void TForm1::N178Click(TObject*) { anchor_minipalette(N178); }
void TForm1::N179Click(TObject*) { anchor_minipalette(N179); }
void TForm1::N180Click(TObject*) { anchor_minipalette(N180); }

void TForm1::Panel51MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  TMenuItem* const cycle[4] = {N177, N178, N179, N180};
  for (int i = 0; i < 4; ++i)
    if (cycle[i]->Checked) {
      anchor_minipalette(cycle[(i + 1) % 4]);
      return;
    }
  ScrollBox1Resize(ScrollBox1);   // none checked: only re-placed
}

void TForm1::Image32MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  Panel51MouseUp(Sender, Button, Shift, X, Y);
}

void TForm1::Panel50MouseUp(TObject*, TMouseButton, TShiftState, int, int) { Panel49->Visible = false; }

void TForm1::Image31DblClick(TObject*) {
  if (N176->Checked) Panel49->Visible = false;
}

void TForm1::N173Click(TObject*) { N173->Checked = !N173->Checked; }
void TForm1::N176Click(TObject*) { N176->Checked = !N176->Checked; }

void TForm1::PrepareMP(TObject* Sender) {
  Unit1::lastshape = dynamic_cast<TShape*>(Sender);
  PreparePalette(Sender, true);
  Label61->Caption = canvas::hooks::call(canvas::hooks::mirror_palette_grid, "mirror_palette_grid", Image31->Picture);
  // The colours come back from the grid it mirrors: in 24-bit mode those of its FC and BC cells.
  Unit1::FC = Unit1::OldMode ? Unit3::FC : Unit3::RFC;
  Unit1::BC = Unit1::OldMode ? Unit3::BC : Unit3::RBC;
  repaint_colour_cells();
}

void TForm1::Image31MouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
  Label61->Caption = canvas::hooks::call(canvas::hooks::press_palette_grid, "press_palette_grid", Button, Shift, X, Y);
  CheckPaletteChanges();
}

// A colour cell: the button that opens the palette window swaps with N173, the other one shows or
// hides the minipalette; the middle button does nothing.
void TForm1::colour_cell_down(TShape* cell, TMouseButton Button) {
  if (Button == mbMiddle) return;
  if ((Button == mbLeft) != N173->Checked) {
    if (cell == Shape3) Panel49->Visible = false;
    Panel1Click(cell);
  } else {
    toggle_minipalette(cell);
  }
}

void TForm1::toggle_minipalette(TShape* cell) {
  if (Panel49->Visible) {
    Panel49->Visible = false;
    return;
  }
  PrepareMP(cell);
  ScrollBox1Resize(ScrollBox1);
  Panel49->Visible = true;
  Panel49->BringToFront();
}

void TForm1::Shape2MouseDown(TObject*, TMouseButton Button, TShiftState, int, int) { colour_cell_down(Shape2, Button); }
void TForm1::Shape3MouseDown(TObject*, TMouseButton Button, TShiftState, int, int) { colour_cell_down(Shape3, Button); }
void TForm1::minipalette1Click(TObject*) { toggle_minipalette(Shape2); }

// The palette window with a left click picking the foreground (FC) or the background (BC) colour.
void TForm1::ForecolorClick(TObject*) {
  Unit3::FCsel = true;
  Panel1Click(Shape2);
}

void TForm1::BackcolorClick(TObject*) {
  Unit3::FCsel = false;
  Panel1Click(Shape3);
}
