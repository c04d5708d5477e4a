// TForm1: the canvas mouse handlers, the freehand tools, the fills and the text tool.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "canvas/display/draw_support.h"
#include "canvas/form1.h"
#include "canvas/controls/shell_icons.h"
#include "canvas/tool_hooks.h"
#include "platform/bitmap.h"
#include "platform/com_controls.h"
#include "platform/image.h"
#include "platform/image_list.h"
#include "platform/keyboard.h"
#include "platform/menus.h"
#include "platform/std_controls.h"
#include "platform/timer.h"
#include "platform/rich_edit.h"
#include "ui/picker_icons.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"


namespace {

// Picture pixel centre of a canvas point at zoom z.
long double centre_of(int v, int z) { return std::floor(static_cast<long double>(v) / z) + 0.5L; }

// Serves both planes: on the index plane c is the palette index itself, passed as a colour. Equal
// end points give a dot as wide as the pen.
void draw_line(TBitmap* b, int x1, int y1, int x2, int y2, int w, TColor c) {
  TCanvas* cv = b->Canvas;
  cv->Pen->Style = psSolid;
  cv->Pen->Width = w;
  cv->Pen->Color = c;
  cv->MoveTo(x1, y1);
  cv->LineTo(x2, y2);
}

// Index plane rows inside r, to find afterwards which pixels a fill changed.
std::vector<std::uint32_t> copy_rows(const TBitmap* plane, const TRect& r) {
  // The rows are packed without gaps, top to bottom, an order render_changed_indexes relies on.
  // The max with 0 keeps an empty or inverted rectangle from reserving a huge size.
  std::vector<std::uint32_t> out;
  out.reserve(std::size_t(std::max(0, r.Width())) * std::size_t(std::max(0, r.Height())));
  for (int y = r.Top; y < r.Bottom; ++y) out.insert(out.end(), plane->row32(y) + r.Left, plane->row32(y) + r.Right);
  return out;
}

}  // namespace

// A left press on tools 0 to 4 saves the undo state before any pixel changes. The previous point
// is set to the pressed one, so the first freehand step is a segment of zero length.
void TForm1::Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Unit1::lockd) return;
  Timer1->Enabled = false;
  Unit1::ld = false;
  const int z = zoom_factor();
  const long double px = centre_of(X, z), py = centre_of(Y, z);
  if (Button == mbLeft) {
    if (Unit1::Instr >= 0 && Unit1::Instr <= 4) WriteUndo();
    Unit1::ocx = px;
    Unit1::ocy = py;
    Image1MM(Sender, Shift << ssLeft, px, py);
  } else if (Button == mbRight) {
    Unit1::cx = px;
    Unit1::cy = py;
    RepaintImg();
  }
}

void TForm1::Image1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
  if (Unit1::lockd) return;
  // While ld is set, moves draw nothing. A move without the left button clears it, but that move
  // is dropped as well.
  if (Unit1::ld) {
    if (!Shift.Contains(ssLeft)) Unit1::ld = false;
    return;
  }
  const int z = zoom_factor();
  const long double px = centre_of(X, z), py = centre_of(Y, z);
  // -10000 in both coordinates means no position is known yet, so the first move is only recorded.
  if (Unit1::lmx == -10000 && Unit1::lmy == -10000) {
    Unit1::lmx = px;
    Unit1::lmy = py;
    return;
  }
  // Positions are compared as picture pixels: with z = 8, X from 16 to 23 all give 2.5, so moving
  // among them causes no further step.
  if (px == Unit1::lmx && py == Unit1::lmy) return;
  Unit1::lmx = px;
  Unit1::lmy = py;
  Timer1->Enabled = false;
  Image1MM(Sender, Shift, px, py);
}

// Takes pixel centres, not canvas coordinates. Press, move and release all come through here, and
// ssLeft in Shift decides between drawing and merely tracking the cursor, which is why press and
// release add it themselves.
void TForm1::Image1MM(TObject* Sender, TShiftState Shift, long double X, long double Y) {
  const int mx = canvas::pixel_of_centre(X), my = canvas::pixel_of_centre(Y);
  StatusBar1->Panels->Items[1]->Text = canvas::point_text(mx, my);
  StatusBar1->panels_changed();
  if (!Shift.Contains(ssLeft)) {
    // A shape or selection already begun follows the cursor, so the picture is repainted with the
    // new end point.
    if (Unit1::Instr >= 5 && Unit1::Instr <= 15 && (Unit1::step == 1 || Unit1::step == 2)) {
      Unit1::cx = X;
      Unit1::cy = Y;
      RepaintImg();
    }
    Unit1::ocx = Unit1::ocy = -1;
    return;
  }
  const int w = std::clamp(canvas::caption_int(Label5, 1), 1, 1000);
  // Pixel centres end in .5, so -1 can't be a real position and serves as the mark for no previous
  // point.
  const bool stroke = Unit1::ocx != -1;
  const int ox = canvas::pixel_of_centre(Unit1::ocx), oy = canvas::pixel_of_centre(Unit1::ocy);

  switch (Unit1::Instr) {
    case 0:
    case 1:
      Unit1::cx = X;
      Unit1::cy = Y;
      freehand_step(stroke, w, w, Shape2->Brush->Color, Unit1::FC);
      break;
    case 2: {
      Unit1::cx = X;
      Unit1::cy = Y;
      // The inverse of an index is taken as 255 minus it, which depends on the palette; without
      // IsUniPal a message goes to the status bar and nothing is drawn.
      if (Unit1::OldMode && !IsUniPal()) {
        AnsiString s;
        Lg::ERT(0, s);
        StatusBar1->Panels->Items[4]->Text = s;
        StatusBar1->panels_changed();
        break;
      }
      // The inverse of the pixel at the segment's start; a first dot takes the inverse of the
      // pixel under it.
      const int sx = stroke ? ox : mx, sy = stroke ? oy : my;
      // The pixel is read next, so it has to lie inside the picture.
      if (!IsInBitmap(Unit1::bm, sx, sy)) break;
      // The index sits in the low byte of the colour: 10 becomes 245 and is shown in that entry's
      // palette colour. Without an index plane the colour bits are flipped, 0x102030 to 0xEFDFCF.
      const int index = Unit1::OldMode ? 255 - (Unit1::bm256->pixel_color(sx, sy) & 255) : 0;
      const TColor colour = Unit1::OldMode ? TColor(GetPalCol(index)) : TColor(Unit1::bm->pixel_color(sx, sy) ^ 0xFFFFFF);
      // Width 1 asks for a dot of 2, so this tool's dots are drawn with the pen and not as a
      // single pixel.
      freehand_step(stroke, w, w == 1 ? 2 : w, colour, index);
      break;
    }
    case 3:
    case 4:
      Unit1::cx = X;
      Unit1::cy = Y;
      // The fill stays within the selection, and the clip is lifted before repainting. Dragging
      // fills again at each new picture pixel, under the undo state saved on the press.
      SetClipToSel();
      if (Unit1::Instr == 3) FloodFill(mx, my);
      else FloodFill2(mx, my);
      UnSetClip();
      RepaintImg();
      break;
    case 14:
      Unit1::cx = X;
      Unit1::cy = Y;
      RepaintImg();
      canvas::tool_hooks::use_text_tool(*this);
      break;
    default: break;
  }
}

// In 8-bit mode the fills paint the index plane and render the colour plane from it, so the two
// agree even where the palette holds one colour twice (filling by colour would stop or leak there).
void TForm1::render_changed_indexes(const std::vector<std::uint32_t>& before, const TRect& r) {
  // k advances for unchanged pixels too, to stay level with the packed copy; r must therefore be
  // the rectangle the copy was made with.
  std::size_t k = 0;
  for (int y = r.Top; y < r.Bottom; ++y) {
    const std::uint32_t* idx = Unit1::bm256->row32(y);
    std::uint32_t* col = Unit1::bm->row32(y);
    for (int x = r.Left; x < r.Right; ++x, ++k)
      if (idx[x] != before[k]) col[x] = platform::pixel_of(GetPalCol(int(idx[x] >> 16) & 255));
  }
}

// Both fills: v is the mode value that bounds (border) or makes up the region.
void TForm1::fill_region(int x, int y, int v, bool border) {
  // fsSurface spreads over pixels equal to v, fsBorder spreads until it meets v.
  const TFillStyle style = border ? fsBorder : fsSurface;
  if (Unit1::OldMode) {
    // The fill can't reach outside the clip rectangle, so copying that part before the fill is
    // enough to find every change.
    const TRect r = Unit1::bm256->Canvas->ClipRect;
    const std::vector<std::uint32_t> before = copy_rows(Unit1::bm256, r);
    Unit1::bm256->Canvas->Brush->Style = bsSolid;
    Unit1::bm256->Canvas->Brush->Color = Unit1::FC;
    Unit1::bm256->Canvas->FloodFill(x, y, v, style);
    render_changed_indexes(before, r);
    return;
  }
  // Without an index plane, FC and v are turned into colours through GetPalCol and the picture is
  // filled directly.
  Unit1::bm->Canvas->Brush->Style = bsSolid;
  Unit1::bm->Canvas->Brush->Color = GetPalCol(Unit1::FC);
  Unit1::bm->Canvas->FloodFill(x, y, GetPalCol(v), style);
}

// The region is whatever connects to the start pixel with the same value; the bounds test comes
// first because GetPica reads that pixel.
void TForm1::FloodFill(int x, int y) {
  if (IsInBitmap(Unit1::bm, x, y)) fill_region(x, y, GetPica(x, y), false);
}

// Here the background value BC is the border, and differing values inside it are painted over.
void TForm1::FloodFill2(int x, int y) {
  if (IsInBitmap(Unit1::bm, x, y)) fill_region(x, y, Unit1::BC, true);
}

// One freehand step on both planes, clipped: a segment from the previous point to the cursor, or
// a first dot (a pixel below width 2, else a round dot); then the cursor is the previous point.
void TForm1::freehand_step(bool stroke, int w, int dot_w, TColor colour, int index) {
  // The caller sets cx and cy first; ocx and ocy hold the end of the last step.
  const int ox = canvas::pixel_of_centre(Unit1::ocx), oy = canvas::pixel_of_centre(Unit1::ocy);
  const int mx = canvas::pixel_of_centre(Unit1::cx), my = canvas::pixel_of_centre(Unit1::cy);
  SetClipToSel();
  if (stroke) {
    // Both planes get the same line with the same pen width, which keeps indexes and colours
    // matching pixel for pixel.
    draw_line(Unit1::bm, ox, oy, mx, my, w, colour);
    if (Unit1::OldMode) draw_line(Unit1::bm256, ox, oy, mx, my, w, index);
    Unit1::lkcx = Unit1::ocx;
    Unit1::lkcy = Unit1::ocy;
  } else {
    Unit1::lkcx = Unit1::lkcy = -1;
    if (dot_w < 2) {
      Unit1::bm->Canvas->Pixels[mx][my] = colour;
      if (Unit1::OldMode) Unit1::bm256->Canvas->Pixels[mx][my] = index;
    } else {
      draw_line(Unit1::bm, mx, my, mx, my, dot_w, colour);
      if (Unit1::OldMode) draw_line(Unit1::bm256, mx, my, mx, my, dot_w, index);
    }
  }
  UnSetClip();
  // What the step may have touched: the segment's box grown by the pen on every side.
  const int grow = std::max(w, dot_w) + 1;
  // With w and dot_w 3, a segment from (10, 10) to (14, 12) grows by 4 and gives the box (6, 6) to
  // (19, 17), right and bottom exclusive. It is stored before RepaintImg runs.
  const int x1 = stroke ? std::min(ox, mx) : mx, x2 = stroke ? std::max(ox, mx) : mx;
  const int y1 = stroke ? std::min(oy, my) : my, y2 = stroke ? std::max(oy, my) : my;
  m_stroke_dirty = TRect(x1 - grow, y1 - grow, x2 + grow + 1, y2 + grow + 1);
  m_has_stroke_dirty = true;
  Unit1::ocx = Unit1::cx;
  Unit1::ocy = Unit1::cy;
  RepaintImg();
}

void TForm1::Image1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Unit1::lockd) return;
  // A release while ld is set only clears it, unless it is the right button, which still opens the
  // menu.
  if (Unit1::ld && Button != mbRight) {
    Unit1::ld = false;
    return;
  }
  if (Button == mbRight) {
    show_canvas_popup(X, Y);
    return;
  }
  if (Button != mbLeft) return;
  const int z = zoom_factor();
  const long double px = centre_of(X, z), py = centre_of(Y, z);
  const int fx = canvas::pixel_of_centre(px), fy = canvas::pixel_of_centre(py);
  if (Unit1::Instr == 15) {
    Unit1::cx = px;
    Unit1::cy = py;
    if (Unit1::step == 1) {
      Unit1::step = 0;
      Unit1::SelX = Unit1::bpx1;
      Unit1::SelY = Unit1::bpy1;
      // Both corners belong to the selection, hence the + 1: clicks at 3 and 7 give a width of 5.
      Unit1::SelW = fx - Unit1::bpx1 + 1;
      Unit1::SelH = fy - Unit1::bpy1 + 1;
    } else {
      Unit1::step = 1;
      Unit1::bpx1 = fx;
      Unit1::bpy1 = fy;
    }
    RepaintImg();
  } else if (Unit1::Instr >= 0 && Unit1::Instr <= 2) {
    // Dropping the previous point makes the release draw a dot at the cursor instead of a segment.
    Unit1::ocx = Unit1::ocy = -1;
    Image1MM(Sender, Shift << ssLeft, px, py);
    RepaintImg();
  } else if (Unit1::Instr >= 5 && Unit1::Instr <= 13) {
    Unit1::cx = px;
    Unit1::cy = py;
    // Tools 5 to 12 take two clicks. Tool 13 takes three, storing its second point in bpx2 and
    // bpy2 before the shape is completed.
    if (Unit1::step == 0) {
      Unit1::step = 1;
      Unit1::bpx1 = fx;
      Unit1::bpy1 = fy;
      RepaintImg();
    } else if (Unit1::step == 1 && Unit1::Instr == 13) {
      Unit1::step = 2;
      Unit1::bpx2 = fx;
      Unit1::bpy2 = fy;
      RepaintImg();
    } else {
      complete_shape();
    }
  }
}

void TForm1::show_canvas_popup(int X, int Y) {
  // Texts in menu order; a negative number is looked up in Lg2 under its positive value, so -77
  // reads text 77 there.
  static const int ids[12] = {83, 20, 21, -77, 24, 31, 30, 47, 78, 79, 16, 80};
  for (int i = 0; i < 12 && i < PopupMenu4->Items->Count(); ++i) {
    AnsiString s;
    if (ids[i] < 0) Lg2::GR(-ids[i], s);
    else Lg::GR(ids[i], s);
    PopupMenu4->Items->Items[i]->Caption = s;
  }
  // Colour squares: the foreground framed in red, the background framed in blue.
  if (!ImageList4) {
    ImageList4 = new TImageList(this);
    ImageList4->Width = 32;
    ImageList4->Height = 32;
  }
  // The list outlives the menu, so it is emptied and filled again with the current colours and
  // tool. The squares take positions 0 to 2, which the fixed image indexes below count on.
  ImageList4->Clear();
  TBitmap* square = Lg::TBC();
  square->SetSize(32, 32);
  for (int i = 0; i < 3; ++i) {
    const TColor fill = i == 2 ? TColor(Shape3->Brush->Color) : TColor(Shape2->Brush->Color);
    TCanvas* c = square->Canvas;
    c->Brush->Style = bsSolid;
    c->Brush->Color = fill;
    c->FillRect(TRect(0, 0, 32, 32));
    if (i > 0) {
      c->Pen->Width = 2;
      c->Pen->Color = i == 1 ? clRed : clBlue;
      // Without the clear brush, Rectangle would paint over the colour just filled in.
      c->Brush->Style = bsClear;
      c->Rectangle(1, 1, 32, 32);
    }
    ImageList4->Add(square, nullptr);
  }
  // The current tool's icon from the tool picker, its white made transparent.
  if (const int icon = Unit1::Instr == 15 ? 0 : Unit1::Instr; icon >= 0 && icon < ui::kPickerItems) {
    ui::picker_icon(square, Unit1::Instr == 15 ? 2 : 0, icon, clWhite);
    ImageList4->AddMasked(square, clWhite);
  }
  Lg::fo(square);
  PopupMenu4->Images = ImageList4;
  PopupMenu4->Items->Items[1]->ImageIndex = 1;
  PopupMenu4->Items->Items[2]->ImageIndex = 2;
  PopupMenu4->Items->Items[4]->ImageIndex = 3;
  // The minipalette and the commands that the tool strip also offers show their icons.
  const std::pair<int, canvas::ShellIcon> strip_icons[] = {
      {0, canvas::ShellIcon::CursorPanel}, {3, canvas::ShellIcon::Program},  {5, canvas::ShellIcon::Effects},
      {6, canvas::ShellIcon::Selection},   {7, canvas::ShellIcon::Eyedropper}, {8, canvas::ShellIcon::Layout},
      {9, canvas::ShellIcon::Maximize},    {11, canvas::ShellIcon::Preview}};
  for (const auto& [item, icon] : strip_icons) {
    if (item >= PopupMenu4->Items->Count()) continue;
    TBitmap* b = canvas::shell_icon(icon);
    // AddMasked returns the position of the new image, so these items need no fixed numbers; the
    // list keeps its own copy and the bitmap can be freed.
    PopupMenu4->Items->Items[item]->ImageIndex = ImageList4->AddMasked(b, canvas::kIconKey);
    Lg::fo(b);
  }
  Unit1::popx = X;
  Unit1::popy = Y;
  // Opening the menu abandons a shape or selection that was only begun; the repaint follows the
  // reset.
  Unit1::step = 0;
  RepaintImg();
  // Popup expects screen coordinates, while X and Y are relative to Image1.
  const TPoint p = Image1->ClientToScreen(TPoint(X, Y));
  PopupMenu4->Popup(p.x, p.y);
}

