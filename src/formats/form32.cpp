// TForm32: the tile editor window: layout, view, keys, key repeat, tile effects and layouts.
#include "formats/form32.h"

#include <algorithm>
#include <map>
#include <memory>

#include "canvas/controls/write_failure.h"
#include "canvas/form1.h"
#include "canvas/controls/list_choice.h"
#include "canvas/unit1_globals.h"
#include "core/pascal.h"
#include "formats/codecs/image.h"
#include "platform/bitmap.h"
#include "platform/dialogs.h"
#include "platform/edits.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "platform/timer.h"
#include "text/make_control.h"
#include "ui/form12.h"
#include "ui/form13.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace Unit32 {
// Shows and edits a grid of tile numbers, drawing each number as the bitmap of that name in the
// folder pa. Most keys and buttons change the cursor, the selection or the numbers in matri and
// then call RepaintTiles, which reads the tile files again and redraws the view around the cursor.
// The state is kept in the Unit32 globals, so it outlasts a closing of the window. mw and mh must
// agree with matri's own size, since RepaintTiles replaces a matrix that differs. Editing or
// importing ends the window with a modal result and leaves a tile's path in editel.
platform::LateForm<TForm32> Form32;
// Must end with a separator, because file names are appended to it directly.
AnsiString pa;
// Size in cells, at least 1 each way; the clamps to mw - 1 and mh - 1 depend on that.
int mw = 3, mh = 3;
formats::TileMatrix matri;
// Cell size in pixels, taken from tile 1 at each redraw, or 50 by 50 when that tile cannot be
// loaded.
int tbw = 50, tbh = 50;
int cx = 0, cy = 0;
// -1 means no selection, 1 means one end is set and the other follows the cursor, 0 means both
// ends are set.
int selstep = -1;
// Corner cells of the selection, both inclusive.
int sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
// The tile clipboard, filled by the copy effect; mcw and mch stay 0 until the first copy.
formats::TileMatrix matric;
int mcw = 0, mch = 0;
bool drawdetails = true;
// Path of the tile under the cursor, set just before the window closes for editing or importing.
AnsiString editel;
int lastfilnum = 1;
int lasteffnum = 0;
// Stage of the arrow key repeat: 0 before the first tick, 1 during the long pause, 2 at the steady
// pace.
int timerst = 0;
}  // namespace Unit32

namespace {
using text::make_control;
constexpr int kColumn = 190;   // width of the button column

AnsiString lg2_text(int id) {
  AnsiString s;
  Lg2::GR(id, s);
  return s;
}
// Messages of our own, where the tables have none.
AnsiString own_text(const char* ru, const char* en) {
  return Lg::CurLang == 0 ? AnsiString::FromUtf8(ru) : AnsiString(en);
}

// The tile of number n in the folder, or nullptr when there is none or it cannot be read.
std::unique_ptr<TBitmap> load_tile(int n) {
  const AnsiString name = Unit32::pa + IntToStr(n) + ".bmp";
  if (!FileExists(name)) return nullptr;
  auto b = std::make_unique<TBitmap>();
  try {
    b->LoadFromFile(name);
  } catch (const Exception&) {
    // An unreadable file counts as a missing one, so the view shows the blank tile instead of
    // failing.
    return nullptr;
  }
  // RepaintTiles divides by the tile size, so a bitmap without area must not get through.
  if (b->Width < 1 || b->Height < 1) return nullptr;
  return b;
}

// The white tile of a missing file: both diagonals and a border in grey.
std::unique_ptr<TBitmap> empty_tile() {
  auto b = std::make_unique<TBitmap>();
  // Uses the current cell size, so a missing tile fills its place in the grid exactly.
  b->SetSize(Unit32::tbw, Unit32::tbh);
  TCanvas* c = b->Canvas;
  c->Brush->Style = bsSolid;
  c->Brush->Color = clWhite;
  c->FillRect(TRect(0, 0, Unit32::tbw, Unit32::tbh));
  c->Pen->Color = RGB(160, 160, 160);
  c->Pen->Width = 1;
  c->Pen->Style = psSolid;
  c->MoveTo(0, 0);
  c->LineTo(Unit32::tbw - 1, Unit32::tbh - 1);
  c->MoveTo(Unit32::tbw - 1, 0);
  c->LineTo(0, Unit32::tbh - 1);
  c->Brush->Style = bsClear;
  c->Rectangle(0, 0, Unit32::tbw, Unit32::tbh);
  return b;
}

void set_font(TCanvas* c, int size) {
  c->Font->Name = "Tahoma";
  c->Font->Style = TFontStyles() << fsBold;
  c->Font->Size = size;
  c->Brush->Style = bsClear;
}

// Text with a one-pixel outline: the outline colour at the four neighbours, then the text.
void outlined(TCanvas* c, int x, int y, const AnsiString& s, TColor outline, TColor fill) {
  c->Font->Color = outline;
  c->TextOut(x - 1, y, s);
  c->TextOut(x + 1, y, s);
  c->TextOut(x, y - 1, s);
  c->TextOut(x, y + 1, s);
  c->Font->Color = fill;
  c->TextOut(x, y, s);
}

// A rectangle outline first solid in one colour, then dotted in another.
void double_frame(TCanvas* c, int x1, int y1, int x2, int y2, TColor solid, TColor dotted) {
  c->Brush->Style = bsClear;
  c->Pen->Width = 1;
  c->Pen->Style = psSolid;
  c->Pen->Color = solid;
  c->Rectangle(x1, y1, x2, y2);
  c->Pen->Style = psDot;
  c->Pen->Color = dotted;
  c->Rectangle(x1, y1, x2, y2);
  c->Pen->Style = psSolid;
}

void raise_to_one(int& v) { v = std::max(v, 1); }
}  // namespace

TForm32::TForm32(TComponent* AOwner) : TForm(AOwner) {
  ClientWidth = 800;
  ClientHeight = 560;
  Color = Lg::formback;
  // Lets the form see the keys before the focused control does.
  KeyPreview = true;
  timage = make_control<TImage>(this, 0, 0, 600, 560);
  Timer1 = new TTimer(this);
  // Off until an arrow goes down: a tick with nothing held would only advance the repeat stage.
  Timer1->Enabled = false;
  Timer1->Interval = 20;
  Timer1->OnTimer = platform::method(this, &TForm32::Timer1Timer);
  opd1 = new TOpenDialog(this);

  const auto button = [this](TPanel*& p, const TNotifyEvent& act) {
    p = make_control<TPanel>(this, 0, 0, 10, 24);
    // The action runs on the press, not the release, and for whichever mouse button, since the
    // button argument is dropped.
    p->OnMouseDown = [act](TObject* Sender, TMouseButton, TShiftState, int, int) { act(Sender); };
  };
  // Wraps a method without parameters as an event handler, so the commands can be shared by
  // buttons and keys.
  const auto command = [this](void (TForm32::*m)()) { return [this, m](TObject*) { (this->*m)(); }; };
  button(prev_button, [this](TObject*) { step_numbers(-1); });
  button(next_button, [this](TObject*) { step_numbers(1); });
  button(effects_button, command(&TForm32::tile_effects));
  button(matrix_button, command(&TForm32::matrix_size));
  button(tiles_button, command(&TForm32::load_tiles));
  button(load_button, command(&TForm32::load_layout));
  button(save_button, command(&TForm32::save_layout));
  button(details_button, command(&TForm32::toggle_details));
  button(import_button, command(&TForm32::import_matrix));
  button(edit_button, command(&TForm32::edit_tile));
  button(exit_button, [this](TObject*) { ModalResult = mrCancel; });
  button(select_button, command(&TForm32::select_key));
  button(left_button, [this](TObject*) { move_cursor(-1, 0); });
  button(right_button, [this](TObject*) { move_cursor(1, 0); });
  button(up_button, [this](TObject*) { move_cursor(0, -1); });
  button(down_button, [this](TObject*) { move_cursor(0, 1); });
  left_button->Caption = "<";
  right_button->Caption = ">";
  up_button->Caption = "^";
  down_button->Caption = "v";
  button(Panel17, [this](TObject* Sender) { Panel17Click(Sender); });
  Panel17->Caption = "F2";
  Image11 = make_control<TImage>(Panel17, 2, 4, 16, 16);
  // The image lies on top of the panel and receives the mouse itself, so it needs the same
  // handler.
  Image11->OnMouseDown = [this](TObject* Sender, TMouseButton, TShiftState, int, int) { Panel17Click(Sender); };

  OnShow = platform::method(this, &TForm32::FormShow);
  OnHide = platform::method(this, &TForm32::FormHide);
  OnResize = platform::method(this, &TForm32::FormResize);
  OnKeyDown = platform::method(this, &TForm32::FormKeyDown);
  OnKeyUp = platform::method(this, &TForm32::FormKeyUp);
  // Has to come after the buttons are created, because it positions them through their pointers.
  layout_controls();
}

void TForm32::layout_controls() {
  const int w = ClientWidth, h = ClientHeight;
  // The button column sits at the right edge but never starts left of 60. A width of 800 gives 800
  // - 190 = 610, which leaves the picture 604 pixels.
  const int left = std::max(60, w - kColumn);
  timage->SetBounds(0, 0, std::max(1, left - 6), std::max(1, h));
  // The array order is the order on screen from top to bottom. Twelve buttons at a pitch of 30
  // starting from 6 end at 366, so the arrow pad begins at 372.
  TPanel* const column[] = {prev_button, next_button, effects_button, matrix_button, tiles_button, load_button,
                            save_button, details_button, select_button, edit_button, import_button, exit_button};
  int top = 6;
  for (TPanel* p : column) {
    p->SetBounds(left, top, kColumn - 8, 26);
    top += 30;
  }
  top += 6;
  // Three equal columns of 182 / 3 = 60 pixels form a cross, with the F2 button in the middle.
  const int pad = (kColumn - 8) / 3;
  up_button->SetBounds(left + pad, top, pad, 26);
  left_button->SetBounds(left, top + 30, pad, 26);
  Panel17->SetBounds(left + pad, top + 30, pad, 26);
  right_button->SetBounds(left + 2 * pad, top + 30, pad, 26);
  down_button->SetBounds(left + pad, top + 60, pad, 26);
}

void TForm32::FormShow(TObject*) {
  const std::pair<TPanel*, int> captions[] = {
      {prev_button, 653},   {next_button, 654},  {effects_button, 655}, {matrix_button, 656},
      {tiles_button, 657},  {load_button, 658},  {save_button, 659},    {details_button, 660},
      {import_button, 661}, {edit_button, 662},  {exit_button, 152},    {select_button, 663}};
  for (const auto& [p, id] : captions) p->Caption = ui::gr_text(id);
  Caption = ui::gr_text(535);
  // On the first showing matri still has its default size, so it is created here to match mw and
  // mh.
  if (Unit32::matri.w != Unit32::mw || Unit32::matri.h != Unit32::mh)
    Unit32::matri = formats::TileMatrix(Unit32::mw, Unit32::mh);
  RepaintTiles(true);
}

// Stops the repeat, so a held arrow cannot go on moving the cursor in a hidden window.
void TForm32::FormHide(TObject*) { Timer1->Enabled = false; }

void TForm32::FormResize(TObject*) {
  layout_controls();
  // A resize can arrive before FormShow has given the matrix its size; then only the controls
  // move, and FormShow paints later.
  if (Unit32::matri.w == Unit32::mw && Unit32::matri.h == Unit32::mh) RepaintTiles(true);
}

void TForm32::Panel17Click(TObject*) { WindowState = WindowState == wsMaximized ? wsNormal : wsMaximized; }

// Gives the cells a command acts on, as inclusive corners: the cursor cell alone when nothing is
// selected.
formats::TileRect TForm32::selection() const {
  switch (Unit32::selstep) {
    // The cursor may be on either side of the fixed end, so the corners are put in order; the
    // inside test in RepaintTiles needs x1 <= x2 and y1 <= y2.
    case 1: return formats::normalised(Unit32::sx1, Unit32::sy1, Unit32::cx, Unit32::cy);
    case 0: return formats::normalised(Unit32::sx1, Unit32::sy1, Unit32::sx2, Unit32::sy2);
    default: return {Unit32::cx, Unit32::cy, Unit32::cx, Unit32::cy};
  }
}

// Pulls the cursor and the selection corners back inside after a layout of another size was
// loaded. The selection state is left as it is.
void TForm32::clamp_into_matrix() {
  Unit32::cx = std::clamp(Unit32::cx, 0, Unit32::mw - 1);
  Unit32::cy = std::clamp(Unit32::cy, 0, Unit32::mh - 1);
  for (int* v : {&Unit32::sx1, &Unit32::sx2}) *v = std::clamp(*v, 0, Unit32::mw - 1);
  for (int* v : {&Unit32::sy1, &Unit32::sy2}) *v = std::clamp(*v, 0, Unit32::mh - 1);
}

// With true, draws the view around the cursor into the window. With false, draws the whole matrix
// at full size onto the clipboard, and returns false if that picture would be too large.
bool TForm32::RepaintTiles(bool drawnumcur) {
  // Comes before selection() and the matrix lookups, which use the cursor as an index; matrix_size
  // relies on this after shrinking.
  Unit32::cx = std::clamp(Unit32::cx, 0, Unit32::mw - 1);
  Unit32::cy = std::clamp(Unit32::cy, 0, Unit32::mh - 1);
  if (Unit32::matri.w != Unit32::mw || Unit32::matri.h != Unit32::mh)
    Unit32::matri = formats::TileMatrix(Unit32::mw, Unit32::mh);
  const formats::TileRect sel = selection();
  const bool several = sel.x1 != sel.x2 || sel.y1 != sel.y2;
  if (const std::unique_ptr<TBitmap> first = load_tile(1)) {
    Unit32::tbw = first->Width;
    Unit32::tbh = first->Height;
  } else {
    Unit32::tbw = Unit32::tbh = 50;
  }
  std::int64_t W = 0, H = 0;
  if (drawnumcur) {
    W = std::max(1, int(timage->Width));
    H = std::max(1, int(timage->Height));
  } else {
    // The product is formed in 64 bits, so a huge mosaic reaches the size check with its true size
    // and not a wrapped one.
    W = std::int64_t(Unit32::tbw) * Unit32::mw;
    H = std::int64_t(Unit32::tbh) * Unit32::mh;
    // Mended: a mosaic larger than a picture may be is refused with a message, not a crash.
    if (formats::check_picture_size(W, H) != formats::CodecError::None) {
      Unit1::MsgBoxStop(own_text("Мозаика слишком велика для рисунка =(", "The mosaic is too large for a picture =("),
                        ui::ert_text(5));
      return false;
    }
  }
  TBitmap target;
  target.SetSize(int(W), int(H));
  target.PixelFormat = pf32bit;
  TCanvas* tc = target.Canvas;
  tc->Brush->Style = bsSolid;
  tc->Brush->Color = Lg::formback;
  tc->FillRect(TRect(0, 0, int(W), int(H)));

  // Only the cells whose tile meets the target; each tile file is read once per drawing.
  int x0 = 0, x1 = Unit32::mw - 1, y0 = 0, y1 = Unit32::mh - 1;
  // The cursor cell is centred: a view 600 wide with tiles of 50 gives 300 - 25 = 275.
  const std::int64_t ox = W / 2 - Unit32::tbw / 2, oy = H / 2 - Unit32::tbh / 2;   // the cursor cell's corner
  if (drawnumcur) {
    // Counts the cells that fit on each side, plus one to spare, within the matrix. With W 600,
    // tiles of 50, ox 275, cx 10 and mw 20, the left side is 10 - 325 / 50 - 1 = 3 and the right
    // side 10 + 325 / 50 + 1 = 17.
    x0 = int(std::max<std::int64_t>(0, Unit32::cx - (ox + Unit32::tbw) / Unit32::tbw - 1));
    x1 = int(std::min<std::int64_t>(Unit32::mw - 1, Unit32::cx + (W - ox) / Unit32::tbw + 1));
    y0 = int(std::max<std::int64_t>(0, Unit32::cy - (oy + Unit32::tbh) / Unit32::tbh - 1));
    y1 = int(std::min<std::int64_t>(Unit32::mh - 1, Unit32::cy + (H - oy) / Unit32::tbh + 1));
  }
  // Failed loads are stored too, as null, so a missing file is not tried again for every cell that
  // uses its number.
  std::map<int, std::unique_ptr<TBitmap>> files;
  std::unique_ptr<TBitmap> blank;
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y) {
      std::int64_t X = std::int64_t(x) * Unit32::tbw, Y = std::int64_t(y) * Unit32::tbh;
      if (drawnumcur) {
        // Position relative to the cursor cell: two columns left of it with tiles of 50 and ox 275
        // gives 275 - 100 = 175.
        X = ox - std::int64_t(Unit32::cx - x) * Unit32::tbw;
        Y = oy - std::int64_t(Unit32::cy - y) * Unit32::tbh;
        // Drops the spare cells of the estimate: in the example above column 3 starts at -75 and
        // column 17 at 625, both outside the view.
        if (X > W || X + Unit32::tbw < 0 || Y > H || Y + Unit32::tbh < 0) continue;
      }
      const int n = Unit32::matri.at(x, y);
      auto it = files.find(n);
      if (it == files.end()) it = files.emplace(n, load_tile(n)).first;
      const TBitmap* source = it->second.get();
      if (!source) {
        if (!blank) blank = empty_tile();
        source = blank.get();
      }
      // The clipboard picture gets the bare tiles, without numbers or frames.
      if (!drawnumcur) {
        tc->Draw(int(X), int(Y), source);
        continue;
      }
      // The number and frame are drawn on a copy, because the loaded bitmap is shared by all cells
      // with the same number.
      TBitmap cell;
      cell.Assign(source);
      const bool inside = x >= sel.x1 && x <= sel.x2 && y >= sel.y1 && y <= sel.y2;
      if (Unit32::drawdetails) {
        TCanvas* c = cell.Canvas;
        // Small tiles get a smaller font, half their height but at least 5: a tile 16 high uses 8.
        set_font(c, Unit32::tbh > 20 ? 9 : std::max(5, Unit32::tbh / 2));
        const AnsiString s = IntToStr(n);
        const int tx = cell.Width / 2 - c->TextWidth(s) / 2, ty = cell.Height / 2 - c->TextHeight(s) / 2;
        outlined(c, tx, ty, s, inside ? RGB(0, 0, 64) : clBlack, inside ? RGB(180, 220, 255) : clWhite);
      }
      // A selection of one cell gets no frame of its own; the cursor frame drawn later marks it.
      if (inside && several) double_frame(cell.Canvas, 0, 0, cell.Width, cell.Height, RGB(245, 245, 20), RGB(20, 20, 245));
      tc->Draw(int(X), int(Y), &cell);
    }

  if (!drawnumcur) {
    platform::put_clipboard_bitmap(target);
    Application->ProcessMessages();
    return true;
  }
  // Drawn after the tiles, so that neighbours cannot cover it, and one pixel outside the cell: for
  // a tile of 50 in a view of 600 it runs from 274 to 326.
  double_frame(tc, int(W / 2 - Unit32::tbw / 2 - 1), int(H / 2 - Unit32::tbh / 2 - 1), int(W / 2 + Unit32::tbw / 2 + 1),
               int(H / 2 + Unit32::tbh / 2 + 1), RGB(245, 20, 20), clWhite);
  set_font(tc, 9);
  const int h = tc->TextHeight("A");
  const auto corner = [](int x, int y) { return IntToStr(x) + ":" + IntToStr(y); };
  // The last bracket is left open here and closed on the next line, where an unfinished selection
  // also gets an extra caption.
  AnsiString line2 = ui::gr_text(571) + " (" + corner(sel.x1, sel.y1) + ") - (" + corner(sel.x2, sel.y2);
  line2 = Unit32::selstep == 1 ? line2 + ") " + ui::gr_text(572) : line2 + ")";
  const AnsiString lines[] = {ui::gr_text(27) + " " + corner(Unit32::cx, Unit32::cy), line2,
                              lg2_text(103) + IntToStr(Unit32::matri.at(Unit32::cx, Unit32::cy))};
  for (int i = 0; i < 3; ++i) {
    const int y = i * h + 2;
    tc->Font->Color = Lg::formback;
    // The first number is an absolute x and the second an offset from y; together they are the
    // four neighbours of the text position (2, y).
    for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{3, 0}, std::pair{2, -1}, std::pair{2, 1}})
      tc->TextOut(dx, y + dy, lines[i]);
    tc->Font->Color = clBlack;
    tc->TextOut(2, y, lines[i]);
  }
  // The view is composed off screen and handed over in one piece, so half-drawn tiles are not
  // shown.
  timage->Picture->Bitmap->Assign(&target);
  Application->ProcessMessages();
  return true;
}

// ---- keys

void TForm32::FormKeyDown(TObject*, WORD& Key, TShiftState Shift) {
  // The event's own modifiers: a release that went to a file dialog would leave a held-key
  // table believing Ctrl is still down.
  const bool ctrl = Shift.Contains(ssCtrl);
  const bool shift = Shift.Contains(ssShift);
  const WORD k = Key;
  if (k == VK_LEFT || k == VK_RIGHT || k == VK_UP || k == VK_DOWN) {
    // The timer repeats a held arrow; the keyboard's own repeat would double its pace.
    if (Timer1->Enabled) return;
    // The first step happens on the press itself; the timer makes the later ones.
    move_cursor(k == VK_LEFT ? -1 : k == VK_RIGHT ? 1 : 0, k == VK_UP ? -1 : k == VK_DOWN ? 1 : 0);
    Timer1->Interval = 50;
    Timer1->Enabled = true;
    return;
  }
  if (k >= '0' && k <= '9') {
    // Ctrl adds 10 and Shift adds 20, so 7 gives 7, 17 with Ctrl, 27 with Shift and 37 with both.
    set_number(k - '0' + (ctrl ? 10 : 0) + (shift ? 20 : 0));
    return;
  }
  switch (k) {
    case 'Z': step_numbers(-1); break;
    case 'X': step_numbers(1); break;
    case 'E': tile_effects(); break;
    case 'M': matrix_size(); break;
    case 'L': load_tiles(); break;
    case 'O': load_layout(); break;
    case 'S': save_layout(); break;
    case 'D': toggle_details(); break;
    case VK_SPACE: select_key(); break;
    case VK_RETURN: ctrl ? import_matrix() : edit_tile(); break;
    case VK_ESCAPE: ModalResult = mrCancel; break;
    case VK_F2: Panel17Click(this); break;
    // Leaves Key untouched, so keys without a command here still get their normal handling.
    default: return;
  }
  // A zero key tells the platform that the press is used up and must not reach the focused
  // control.
  Key = 0;
}

// Releasing any key ends the repeat and returns it to its first stage, so the next hold starts
// again with the long pause.
void TForm32::FormKeyUp(TObject*, WORD&, TShiftState) {
  Timer1->Enabled = false;
  Unit32::timerst = 0;
  Timer1->Interval = 20;
}

void TForm32::Timer1Timer(TObject*) {
  // Switched off while the tick is handled: move_cursor repaints, and repainting processes
  // messages, so another tick could otherwise run inside this one.
  Timer1->Enabled = false;
  // A held arrow steps on the press, again after 50 ms, then after a pause of 500 ms, and from
  // there every 100 ms.
  if (Unit32::timerst == 0) {
    Unit32::timerst = 1;
    Timer1->Interval = 500;
  } else if (Unit32::timerst == 1) {
    Unit32::timerst = 2;
    Timer1->Interval = 100;
  }
  bool held = false;
  const std::pair<int, std::pair<int, int>> arrows[] = {
      {VK_RIGHT, {1, 0}}, {VK_LEFT, {-1, 0}}, {VK_UP, {0, -1}}, {VK_DOWN, {0, 1}}};
  // The arrows are tested separately, so holding Right and Down together moves diagonally in two
  // steps.
  for (const auto& [vk, d] : arrows)
    if (Lg::IsPushed(vk)) {
      move_cursor(d.first, d.second);
      held = true;
    }
  // Restarts only while an arrow is down, so the repeat also ends when the release never reached
  // this window.
  if (held) Timer1->Enabled = true;
}

// ---- commands

void TForm32::move_cursor(int dx, int dy) {
  // The cursor wraps at the edges: in a matrix 3 wide, one step left from column 0 gives -1, which
  // becomes 2.
  Unit32::cx = core::floored_mod(Unit32::cx + dx, Unit32::mw);
  Unit32::cy = core::floored_mod(Unit32::cy + dy, Unit32::mh);
  RepaintTiles(true);
}

void TForm32::step_numbers(int delta) {
  // Applies to the whole selection, or to the cursor cell when there is none.
  formats::add_to_cells(Unit32::matri, selection(), delta);
  RepaintTiles(true);
}

void TForm32::set_number(int value) {
  // Writes the cursor cell only, even when a larger selection exists.
  Unit32::matri.at(Unit32::cx, Unit32::cy) = value;
  RepaintTiles(true);
}

void TForm32::select_key() {
  // The first press fixes one end at the cursor, and the second completes the selection. A press
  // after that starts a new one.
  if (Unit32::selstep != 1) {
    Unit32::sx1 = Unit32::cx;
    Unit32::sy1 = Unit32::cy;
    Unit32::selstep = 1;
  } else {
    const formats::TileRect r = formats::normalised(Unit32::sx1, Unit32::sy1, Unit32::cx, Unit32::cy);
    Unit32::sx1 = r.x1, Unit32::sy1 = r.y1, Unit32::sx2 = r.x2, Unit32::sy2 = r.y2;
    // Ending on the starting cell cancels the selection, so pressing the key twice in place clears
    // it.
    Unit32::selstep = Unit32::sx1 == Unit32::sx2 && Unit32::sy1 == Unit32::sy2 ? -1 : 0;
  }
  RepaintTiles(true);
}

void TForm32::matrix_size() {
  if (!Unit1::Form1->InputNumbers(Unit32::mw, Unit32::mh, ui::gr_text(648), ui::gr_text(649), ui::gr_text(650),
                                  ui::gr_text(651), ui::gr_text(652)))
    return;
  int w = Form13->SpinEdit1->Value, h = Form13->SpinEdit2->Value;
  // Zero or negative input becomes 1, which keeps the rule that a matrix has at least one cell.
  raise_to_one(w);
  raise_to_one(h);
  // Mended: a matrix beyond what we hold is refused and the layout stays as it was.
  if (!formats::tile_matrix_fits(w, h)) {
    Unit1::MsgBoxStop(own_text("Матрица слишком велика =(", "The matrix is too large =(") + " (" + IntToStr(w) + " x " +
                          IntToStr(h) + ")",
                      ui::ert_text(5));
    return;
  }
  // The new matrix and mw and mh have to change together; a repaint that found them different
  // would throw the numbers away.
  Unit32::matri = formats::resized(Unit32::matri, w, h);
  Unit32::mw = w;
  Unit32::mh = h;
  // Only the upper limit needs checking, since the corners are never negative. The cursor is
  // clamped by the repaint below.
  Unit32::sx1 = std::min(Unit32::sx1, Unit32::mw - 1), Unit32::sx2 = std::min(Unit32::sx2, Unit32::mw - 1);
  Unit32::sy1 = std::min(Unit32::sy1, Unit32::mh - 1), Unit32::sy2 = std::min(Unit32::sy2, Unit32::mh - 1);
  Unit32::selstep = Unit32::sx1 == Unit32::sx2 && Unit32::sy1 == Unit32::sy2 ? -1 : 0;
  RepaintTiles(true);
}

void TForm32::tile_effects() {
  int si = 0, sp = Unit32::lasteffnum;
  const int item = canvas::choose_from_list(27, si, sp);
  // A negative item means nothing was chosen, so the remembered effect stays as it was.
  if (item < 0) return;
  Unit32::lasteffnum = item;
  const formats::TileRect r = selection();
  // The case numbers are the item positions in list 27, so a change of order there has to be
  // repeated here.
  switch (item) {
    case 0: {
      opd1->Filter = "BMP|*.bmp";
      opd1->Title = "<= BMP";
      opd1->FileName = Unit32::pa + "1.bmp";
      if (!opd1->Execute()) return;
      const AnsiString name = ExtractFileName(opd1->FileName);
      // The tile number is the file name up to its first dot: 12.bmp gives 12. A name that is not
      // a number shows a message and changes no cell.
      const int dot = name.Pos(".");
      const AnsiString digits = dot > 0 ? name.SubString(1, dot - 1) : name;
      int n = 0;
      try {
        n = StrToInt(digits);
      } catch (const Exception&) {
        Unit1::MsgBoxStop(lg2_text(104), lg2_text(105));
        return;
      }
      // Remembered as the starting value for the number question of the next item.
      Unit32::lastfilnum = n;
      formats::fill_cells(Unit32::matri, r, n);
      break;
    }
    case 1:
      if (!Unit1::Form1->InputNumber(Unit32::lastfilnum, ui::gr_text(574), ui::gr_text(575), ui::gr_text(576),
                                     ui::gr_text(577)))
        return;
      Unit32::lastfilnum = Form13->SpinEdit1->Value;
      formats::fill_cells(Unit32::matri, r, Unit32::lastfilnum);
      break;
    case 2:
      Unit32::matric = formats::copy_cells(Unit32::matri, r);
      // These sizes also serve as the sign that the clipboard holds something.
      Unit32::mcw = Unit32::matric.w;
      Unit32::mch = Unit32::matric.h;
      break;
    case 3:
      // Pasting goes by the cursor and not by the selection, and does nothing before the first
      // copy.
      if (Unit32::mcw > 0 && Unit32::mch > 0)
        formats::paste_cells(Unit32::matri, Unit32::matric, Unit32::cx, Unit32::cy);
      break;
    case 4: formats::mirror_horizontal(Unit32::matri, r); break;
    case 5: formats::mirror_vertical(Unit32::matri, r); break;
    case 6: formats::fill_rising(Unit32::matri, r); break;
    default: break;
  }
  RepaintTiles(true);
}

void TForm32::load_tiles() {
  TOpenDialog* d = Unit1::Form1->OpenDialog1;
  // The dialog belongs to the main window and is shared, so its filter and title are set anew each
  // time.
  d->Filter = "BMP|*.bmp";
  d->Title = "BMP";
  Unit1::ld = true;
  if (!d->Execute()) return;
  // Only the folder counts, whichever tile was picked. ExtractFilePath keeps the trailing
  // separator that pa needs.
  Unit32::pa = ExtractFilePath(d->FileName);
  RepaintTiles(true);
}

void TForm32::load_layout() {
  TOpenDialog* d = Unit1::Form1->OpenDialog1;
  d->Filter = "TLO|*.tlo";
  d->Title = "TLO";
  Unit1::ld = true;
  if (!d->Execute()) return;
  std::vector<std::uint8_t> bytes;
  formats::TloRead r;
  if (!formats::read_file(d->FileName.ToUtf8(), bytes)) {
    // A file that cannot be read takes the same way out as one that ends early, leaving the layout
    // untouched.
    r.error = formats::TloError::TooShort;
  } else {
    r = formats::parse_tlo(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  // Mended: the file is read whole into a new matrix first; a bad one changes nothing.
  if (!r.ok()) {
    AnsiString why = r.error == formats::TloError::TooLarge
                         ? own_text("матрица слишком велика", "the matrix is too large")
                         : r.error == formats::TloError::NotNumber ? own_text("не число в строке ", "no number on line ") +
                                                                          IntToStr(r.line)
                                                                    : own_text("файл обрывается на строке ",
                                                                               "the file ends before line ") +
                                                                          IntToStr(r.line);
    Unit1::MsgBoxStop(own_text("Раскладка не загружена: ", "The layout was not loaded: ") + why + "\n" + d->FileName,
                      ui::ert_text(5));
    return;
  }
  Unit32::matri = std::move(r.matrix);
  // Size variables follow the loaded matrix; otherwise RepaintTiles would see a mismatch and
  // replace it with a new one.
  Unit32::mw = Unit32::matri.w;
  Unit32::mh = Unit32::matri.h;
  // The old cursor and selection may lie outside a smaller layout.
  clamp_into_matrix();
  RepaintTiles(true);
}

void TForm32::save_layout() {
  TForm1* f = Unit1::Form1;
  // Created on first use and owned by the main window, which frees it.
  if (!f->SaveDialog1) f->SaveDialog1 = new TSaveDialog(f);
  TSaveDialog* d = f->SaveDialog1;
  d->Filter = "TLO|*.tlo";
  d->Title = "TLO";
  Unit1::ld = true;
  if (!d->Execute()) return;
  AnsiString name = d->FileName;
  // The comparison ignores case, so map.TLO stays, while map becomes map.tlo and map.txt becomes
  // map.txt.tlo.
  if (formats::upper_extension(name.str()) != ".TLO") name = name + ".tlo";
  const std::string text = formats::tlo_text(Unit32::matri);
  std::string why;
  if (!formats::write_file(name.ToUtf8(),
                           std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                           &why))
    canvas::report_write_failure(name, why);
}

void TForm32::toggle_details() {
  // Affects only the numbers in the window; the clipboard picture never has them.
  Unit32::drawdetails = !Unit32::drawdetails;
  RepaintTiles(true);
}

void TForm32::edit_tile() {
  // The path is built from the number alone, so it may name a tile that does not exist yet.
  Unit32::editel = Unit32::pa + IntToStr(Unit32::matri.at(Unit32::cx, Unit32::cy)) + ".bmp";
  ModalResult = mrOk;
}

void TForm32::import_matrix() {
  Unit32::editel = Unit32::pa + IntToStr(Unit32::matri.at(Unit32::cx, Unit32::cy)) + ".bmp";
  // The mosaic goes to the clipboard first. If it is refused as too large the window stays open;
  // otherwise the result 4 lets the caller tell importing from editing, which ends with mrOk.
  if (RepaintTiles(false)) ModalResult = 4;
}
