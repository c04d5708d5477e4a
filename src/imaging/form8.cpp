// TForm8: the colour picker: the viewport with its marker, the magnifier, keys, mouse and pick,
// and the pick the main window asks for.
#include "imaging/form8.h"

#include "canvas/unit1_globals.h"
#include "imaging/colour_picker.h"
#include "platform/bitmap.h"
#include "platform/image.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "ui/dialog_look.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace Unit8 {
// The form is reused between showings, so these values outlive one. pick_colour therefore clears
// setted and reloads OldMode and Palette before every ShowModal, while st is zeroed by each
// key-up.
platform::LateForm<TForm8> Form8;
std::array<int, 768> Palette{};
bool OldMode = false;
bool setted = false;
int st = 0;
}  // namespace Unit8

namespace {

constexpr TColor kOutsideGrey = RGB(220, 220, 220);

// Red is the lowest byte of a TColor. Each channel is halved by integer division, so 255 gives 127
// and 1 gives 0.
TColor half_intensity(TColor c) { return RGB((c & 255) / 2, ((c >> 8) & 255) / 2, ((c >> 16) & 255) / 2); }

TPanel* colour_cell(TForm8* f, int left, int top, int w, int h) {
  auto* p = new TPanel(f);
  p->SetBounds(left, top, w, h);
  p->BevelOuter = bvLowered;
  p->Color = Lg::formback;
  return p;
}

// With AutoSize off the label keeps the given width, whatever caption a later pick puts into it.
TLabel* label_at(TComponent* owner, int left, int top, int w) {
  auto* l = new TLabel(owner);
  l->AutoSize = false;
  l->SetBounds(left, top, w, 15);
  return l;
}

// One magnifier cell of 10 by 10 at (x, y): the pixel's colour framed at half intensity, or the
// white and grey pattern of a place outside the picture.
void draw_cell(TCanvas* c, int x, int y, TColor colour, bool inside) {
  // The frame is 11 wide on a grid step of 10, so neighbouring cells share one line: cell 0 covers
  // 0..10 and cell 1 starts at 10. The colour fills the 9 by 9 pixels inside.
  if (inside) {
    c->Brush->Color = half_intensity(colour);
    c->FrameRect(TRect(x, y, x + 11, y + 11));
    c->Brush->Color = colour;
    c->FillRect(TRect(x + 1, y + 1, x + 10, y + 10));
    return;
  }
  // No frame is drawn here, so the shared lines keep the white background or what a neighbouring
  // cell drew. Two grey 4 by 4 squares, top right and bottom left, make the pattern.
  c->Brush->Color = clWhite;
  c->FillRect(TRect(x + 1, y + 1, x + 10, y + 10));
  c->Brush->Color = kOutsideGrey;
  c->FillRect(TRect(x + 6, y + 1, x + 10, y + 5));
  c->FillRect(TRect(x + 1, y + 6, x + 5, y + 10));
}

}  // namespace

// The handlers are attached last, once every control exists, because they reach across controls: a
// scroll change alone touches buf, Image1, Image5 and Label7.
TForm8::TForm8(TComponent* AOwner) : TForm(AOwner) {
  ui::set_dialog_window(this, 446, 300);

  Panel4 = new TPanel(this);
  Panel4->SetBounds(8, 8, 177, 225);
  Panel4->Color = RGB(128, 128, 128);
  Panel4->BevelOuter = bvNone;
  Image1 = new TImage(Panel4);
  Image1->Cursor = crCross;
  buf = new TImage(this);
  buf->Visible = false;

  ScrollBarV = new TScrollBar(this);
  ScrollBarV->Kind = sbVertical;
  ScrollBarV->SetBounds(187, 8, 17, 225);
  ScrollBarH = new TScrollBar(this);
  ScrollBarH->SetBounds(8, 235, 177, 17);

  PanelZoom = new TPanel(this);
  PanelZoom->SetBounds(212, 8, 121, 139);
  PanelZoom->BevelOuter = bvNone;
  PanelZoom->Color = Lg::formback;
  Label20 = label_at(PanelZoom, 5, 3, 111);
  Label20->Caption = ui::gr_text(44);
  Image5 = new TImage(PanelZoom);
  // 111 is 11 cells of 10 pixels plus the closing line of the last cell. RepaintZoom draws with
  // these numbers, so the two must change together.
  Image5->SetBounds(5, 22, 111, 111);
  Label7 = label_at(this, 212, 150, 121);

  Label1 = label_at(this, 341, 8, 97);
  Label1->Caption = ui::gr_text(52);
  Panel5 = colour_cell(this, 341, 26, 97, 48);
  Label2 = label_at(this, 341, 78, 97);
  Label2->Caption = ui::gr_text(53);
  Label3 = label_at(this, 341, 96, 97);

  Panel6 = colour_cell(this, 212, 172, 72, 24);
  Panel7 = colour_cell(this, 290, 172, 72, 24);
  // This cell is 70 wide, not 72, so that its right edge at 438 meets that of Panel5 (341 + 97).
  Panel8 = colour_cell(this, 368, 172, 70, 24);
  Label4 = label_at(this, 212, 200, 72);
  Label5 = label_at(this, 290, 200, 72);
  Label6 = label_at(this, 368, 200, 70);

  ui::add_bottom_strip(this, 256, 271);
  Panel3 = ui::add_button_panel(this, 8, 262, 140, 30, 51);
  Panel1 = ui::add_button_panel(this, 182, 262, 124, 30, 16);
  Panel2 = ui::add_button_panel(this, 314, 262, 124, 30, 18);

  OnShow = platform::method(this, &TForm8::FormShow);
  OnKeyDown = platform::method(this, &TForm8::FormKeyDown);
  OnKeyUp = platform::method(this, &TForm8::FormKeyUp);
  // Both bars share one handler, which ignores the sender and reads both positions itself.
  ScrollBarH->OnChange = platform::method(this, &TForm8::ScrollBarVChange);
  ScrollBarV->OnChange = platform::method(this, &TForm8::ScrollBarVChange);
  Image1->OnMouseDown = platform::method(this, &TForm8::Image1MouseDown);
  Panel1->OnClick = platform::method(this, &TForm8::Panel1Click);
  Panel2->OnClick = platform::method(this, &TForm8::Panel2Click);
  Panel3->OnClick = platform::method(this, &TForm8::Panel3Click);
}

// Two copies are kept because the marker is drawn into Image1's bitmap, while colours must still
// be read from the untouched one in buf.
void TForm8::load_source(const TBitmap* source, int x, int y) {
  buf->Picture->Bitmap->Assign(source);
  Image1->Picture->Bitmap->Assign(source);
  const int w = source->Width, h = source->Height;
  Image1->SetBounds(Panel4->Width / 2, Panel4->Height / 2, w, h);
  // Maxima first, so that the positions are not clamped to the previous picture's size.
  ScrollBarH->Max = w - 1;
  // The last position is the last row: a picture 480 high gives 0..479.
  ScrollBarV->Max = h - 1;
  ScrollBarH->Position = x;
  ScrollBarV->Position = y;
}

// ScrollBarVChange returns early on an empty picture, before it reaches the magnifier. The second
// call makes sure the magnifier and the coordinates are drawn then too.
void TForm8::FormShow(TObject*) {
  ScrollBarVChange(this);
  RepaintZoom();
}

void TForm8::ScrollBarVChange(TObject*) {
  TBitmap* src = buf->Picture->Bitmap;
  if (src->Empty()) return;
  const int x = ScrollBarH->Position, y = ScrollBarV->Position;
  TBitmap* shown = Image1->Picture->Bitmap;
  // Starting again from the clean copy wipes the previous marker; without it every move would
  // leave one behind.
  shown->Assign(src);
  // The picture slides under a fixed centre, so the pointed pixel stays in the middle of the
  // viewport. With a width of 177 the centre is 88, and x = 100 puts the left edge at -12, so
  // column 100 falls on 88.
  Image1->SetBounds(Panel4->Width / 2 - x, Panel4->Height / 2 - y, src->Width, src->Height);
  const TColor marker = imaging::marker_colour(src->pixel_color(x, y));
  TCanvas* c = shown->Canvas;
  // A clear brush leaves the picture visible inside the ring. It is set back to solid afterwards
  // for later fills.
  c->Brush->Style = bsClear;
  c->Pen->Color = marker;
  c->Pen->Width = 1;
  // The box runs from 3 pixels before the pointed pixel to 3 after it, since the right and bottom
  // bounds are exclusive; that centres the ring on the pixel.
  c->Ellipse(x - 3, y - 3, x + 4, y + 4);
  c->Brush->Style = bsSolid;
  c->Pixels[x][y] = RGB(255, 0, 0);
  RepaintZoom();
  // Pending messages, repaints among them, run here, so the picture follows a held key. Another
  // scroll change may run inside this call, which is why it comes last, when x and y are no longer
  // needed.
  Application->ProcessMessages();
}

void TForm8::RepaintZoom() {
  TBitmap* src = buf->Picture->Bitmap;
  TCanvas* c = Image5->Canvas;
  c->Brush->Style = bsSolid;
  c->Brush->Color = clWhite;
  c->FillRect(TRect(0, 0, Image5->Width, Image5->Height));
  const int x = ScrollBarH->Position, y = ScrollBarV->Position;
  const int w = src->Width, h = src->Height;
  for (int i = 0; i <= 10; ++i)
    for (int j = 0; j <= 10; ++j) {
      // Cell 5 of 0..10 is the pointed pixel. At x = 0 the columns i = 0..4 give -5..-1 and are
      // drawn as outside.
      const int sx = x - 5 + i, sy = y - 5 + j;
      const bool inside = sx >= 0 && sy >= 0 && sx < w && sy < h;
      draw_cell(c, 10 * i, 10 * j, inside ? src->pixel_color(sx, sy) : clWhite, inside);
    }
  // The middle cell starts at 50, so two nested frames make a border two pixels thick. They come
  // after the loop because cells drawn later would paint over the shared lines. The test skips an
  // empty picture, which has no pixel to read.
  if (x < w && y < h) {
    c->Brush->Color = imaging::marker_colour(src->pixel_color(x, y));
    c->FrameRect(TRect(50, 50, 61, 61));
    c->FrameRect(TRect(49, 49, 62, 62));
  }
  Image5->Invalidate();
  // With R held the numbers are the distances to the right and bottom edges.
  const bool from_end = Lg::IsPushed('R');
  // In a picture 640 wide, column 600 shows as 600, or as 39 with R held; the last column then
  // shows 0.
  Label7->Caption = "X:" + IntToStr(from_end ? w - 1 - x : x) + " Y:" + IntToStr(from_end ? h - 1 - y : y);
}

void TForm8::FormKeyDown(TObject*, WORD&, TShiftState) {
  const int w = buf->Picture->Bitmap->Width, h = buf->Picture->Bitmap->Height;
  // An empty picture has no range to wrap the pointer in.
  if (w <= 0 || h <= 0) return;
  struct Arrow { int key, letter, dx, dy; };
  static constexpr Arrow kArrows[] = {
      {VK_LEFT, 'A', -1, 0}, {VK_RIGHT, 'D', 1, 0}, {VK_UP, 'W', 0, -1}, {VK_DOWN, 'S', 0, 1}};
  for (const Arrow& a : kArrows) {
    if (!Lg::IsPushed(a.key) && !Lg::IsPushed(a.letter)) continue;
    // The step advances once for each held direction, not once per event, so with two arrows held
    // the second may move by a different step than the first.
    Unit8::st = imaging::next_step(Unit8::st);
    if (a.dx) ScrollBarH->Position = imaging::wrap_pointer(ScrollBarH->Position, a.dx * Unit8::st, w);
    else ScrollBarV->Position = imaging::wrap_pointer(ScrollBarV->Position, a.dy * Unit8::st, h);
  }
  // This comes after the arrows, so a pick made while moving takes the new position.
  if (Lg::IsPushed(VK_SPACE)) Panel3Click(this);
  if (Lg::IsPushed('R')) RepaintZoom();
}

// Any key-up restarts the step, even with another arrow still held. The repaint brings back the
// plain coordinates once R is released. Enter and Escape act on release, which is why pick_colour
// first waits for both keys to be up.
void TForm8::FormKeyUp(TObject*, WORD& Key, TShiftState) {
  Unit8::st = 0;
  RepaintZoom();
  if (Key == VK_RETURN) Panel2Click(this);
  else if (Key == VK_ESCAPE) Panel1Click(this);
}

// Image1 has the size of the picture, so X and Y are picture coordinates at any scroll position.
// They are passed by value and stay right although setting the first bar already moves the image.
void TForm8::Image1MouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
  ScrollBarH->Position = X;
  ScrollBarV->Position = Y;
  Panel3Click(this);
}

void TForm8::Panel1Click(TObject*) { ModalResult = mrCancel; }
void TForm8::Panel2Click(TObject*) { ModalResult = mrOk; }

// Picking fills the swatches and remembers the place, but leaves the window open; only OK hands
// the colour to the caller, and a later pick replaces this one.
void TForm8::Panel3Click(TObject*) {
  TBitmap* src = buf->Picture->Bitmap;
  const int x = ScrollBarH->Position, y = ScrollBarV->Position;
  if (x >= src->Width || y >= src->Height) return;
  const TColor c = src->pixel_color(x, y);
  // With c = 0x204080 this gives r = 128, g = 64 and b = 32.
  const int r = c & 255, g = (c >> 8) & 255, b = (c >> 16) & 255;
  Panel5->Color = c;
  Label4->Caption = "R:" + IntToStr(r);
  Label5->Caption = "G:" + IntToStr(g);
  Label6->Caption = "B:" + IntToStr(b);
  Panel6->Color = RGB(r, 0, 0);
  Panel7->Color = RGB(0, g, 0);
  Panel8->Color = RGB(0, 0, b);
  Label2->Caption = AnsiString(imaging::hex_channels(c).c_str());
  // This index is for display only. The value pick_colour returns in 8-bit mode is read from the
  // index plane instead.
  Label3->Caption = Unit8::OldMode ? IntToStr(imaging::highest_palette_entry(Unit8::Palette, c)) : AnsiString();
  picked_x = x;
  picked_y = y;
  Unit8::setted = true;
}

namespace imaging {
int pick_colour(const TBitmap* source, const TBitmap* plane, int x, int y, bool transparent, int& value) {
  // The key that opened the picker must not close it.
  platform::wait_keys_released({VK_RETURN, VK_ESCAPE});
  TForm8* f = Unit8::Form8;
  f->load_source(source, x, y);
  f->Caption = ui::gr_text(transparent ? 76 : 50);
  f->Panel1->Caption = ui::gr_text(16);
  f->Panel2->Caption = ui::gr_text(18);
  f->Panel3->Caption = ui::gr_text(51);
  f->Label20->Caption = ui::gr_text(44);
  f->Label1->Caption = ui::gr_text(52);
  // The heading stands here until the first pick replaces it with the hexadecimal colour.
  f->Label2->Caption = ui::gr_text(53);
  f->Label3->Caption = "";
  for (TLabel* l : {f->Label4, f->Label5, f->Label6}) l->Caption = "";
  for (TPanel* p : {f->Panel5, f->Panel6, f->Panel7, f->Panel8}) p->Color = Lg::formback;
  // Cleared before the show, this flag later tells an OK without a pick (0) from one with a pick
  // (1).
  Unit8::setted = false;
  Unit8::OldMode = Unit1::OldMode;
  Unit8::Palette = Unit1::Palette;
  // Any other way of closing the window counts as cancelled, even after a pick, and leaves value
  // untouched.
  if (f->ShowModal() != mrOk) return -1;
  if (!Unit8::setted) return 0;
  // Mended: the user may move on after a pick, and OK gave the pixel under the pointer while the
  // window showed the picked colour; OK confirms the colour the window shows, and callers that
  // read the pointer after the window get the picked pixel too.
  f->ScrollBarH->Position = f->picked_x;
  f->ScrollBarV->Position = f->picked_y;
  // The plane is read at the same coordinates as the source, so it must match it pixel for pixel.
  // A null plane or a position beyond its size returns 0 and leaves value unchanged.
  const TBitmap* from = Unit1::OldMode ? plane : source;
  const int px = f->ScrollBarH->Position, py = f->ScrollBarV->Position;
  if (!from || px >= from->Width || py >= from->Height) return 0;
  value = from->pixel_color(px, py);
  return 1;
}
}  // namespace imaging
