// src/ui/dialog_look.cpp: the common look of the small dialogs.
#include "ui/dialog_look.h"

#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/forms.h"
#include "platform/icon.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/std_controls.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace ui {
namespace {
// Gives the small dialogs a shared window style, shared panels and labels, and pictures painted at
// run time. The builders create controls owned by the form and set their look. The drawing
// routines size the image's bitmap to the control, fill it with the background, draw the figure
// and end with a repaint; icon_from_image can then copy such a picture into the window icon. Two
// helpers fit text to its room, one by shrinking the font and one by breaking the caption.
constexpr int kButtonCaptionPoints = 8;   // the least size that reads well; smaller ones did not
}  // namespace

void set_dialog_window(TForm* form, int w, int h) {
  form->BorderStyle = bsSingle;
  form->Position = poScreenCenter;
  form->ClientWidth = w;
  form->ClientHeight = h;
  form->Color = Lg::formback;
  form->Font->Color = clBlack;
  form->KeyPreview = true;
}

// Both shapes take the client width as it is at the call, so the form must have its final size
// first, for example from set_dialog_window.
void add_bottom_strip(TForm* form, int top1, int top2) {
  auto* upper = new TShape(form);
  upper->SetBounds(0, top1, form->ClientWidth, 29);
  upper->Brush->Color = RGB(233, 255, 249);
  upper->Pen->Color = RGB(203, 235, 197);
  auto* lower = new TShape(form);
  lower->SetBounds(0, top2, form->ClientWidth, 29);
  lower->Brush->Color = RGB(203, 235, 197);
  lower->Pen->Style = psClear;
}

TPanel* add_button_panel(TForm* form, int left, int top, int w, int h, int text_id) {
  auto* p = new TPanel(form);
  p->SetBounds(left, top, w, h);
  p->Color = clWhite;
  p->Cursor = crHandPoint;
  p->BevelInner = bvRaised;
  p->BevelOuter = bvLowered;
  AnsiString s;
  Lg::GR(text_id, s);
  p->Caption = s;
  return p;
}

TPanel* add_arrow_panel(TForm* form, int left, int top, int w, int h, const char* caption) {
  auto* p = new TPanel(form);
  p->SetBounds(left, top, w, h);
  p->Caption = caption;
  p->Color = clWhite;
  p->Cursor = crHandPoint;
  // A negative height sets the size of the characters in pixels; a positive one would include the
  // leading above them.
  p->Font->Height = -16;
  p->Font->Style = TFontStyles() << fsBold;
  return p;
}

TLabel* add_text_label(TForm* form, TWinControl* parent, int left, int top, const AnsiString& text, int height,
                       bool bold, TColor colour) {
  auto* l = new TLabel(form);
  const platform::HeldUpdates once(l);   // fitted to its text once, in its final font
  l->Parent = parent;
  l->Left = left;
  l->Top = top;
  l->Transparent = true;
  l->Font->Name = "Tahoma";
  l->Font->Height = -height;
  l->Font->Color = colour;
  if (bold) l->Font->Style = TFontStyles() << fsBold;
  l->Caption = text;
  return l;
}

void draw_pad_arrow(TImage* img, int dir) {
  TBitmap* b = img->Picture->Bitmap;
  b->SetSize(img->Width, img->Height);
  TCanvas& c = *b->Canvas;
  c.Brush->Color = Lg::formback;
  c.FillRect(TRect(0, 0, img->Width, img->Height));
  c.Brush->Color = RGB(48, 111, 160);
  c.Pen->Color = RGB(48, 111, 160);
  // m is the margin around the arrow. In a 32 by 32 image the up arrow has its tip at (16, 8) and
  // its base from (8, 24) to (24, 24).
  const int w = img->Width, h = img->Height, m = 8;
  switch (dir) {
    case 0: c.Polygon({TPoint(w / 2, m), TPoint(w - m, h - m), TPoint(m, h - m)}); break;
    case 1: c.Polygon({TPoint(m, h / 2), TPoint(w - m, m), TPoint(w - m, h - m)}); break;
    case 2: c.Polygon({TPoint(w - m, h / 2), TPoint(m, m), TPoint(m, h - m)}); break;
    // Down is the default, so a dir outside 0 to 2 also draws it.
    default: c.Polygon({TPoint(w / 2, h - m), TPoint(m, m), TPoint(w - m, m)}); break;
  }
  img->Repaint();
}

void draw_pad_sign(TImage* img, const char* text) {
  TBitmap* b = img->Picture->Bitmap;
  b->SetSize(img->Width, img->Height);
  TCanvas& c = *b->Canvas;
  c.Brush->Color = Lg::formback;
  c.FillRect(TRect(0, 0, img->Width, img->Height));
  c.Font->Name = "Tahoma";
  c.Font->Size = 10;
  c.Font->Style = TFontStyles() << fsBold;
  c.Font->Color = RGB(48, 111, 160);
  c.Brush->Style = bsClear;
  const AnsiString t(text);
  // Half of the free space goes on each side: a sign 12 pixels wide in a 32 pixel image starts at
  // 10.
  c.TextOut((img->Width - c.TextWidth(t)) / 2, (img->Height - c.TextHeight(t)) / 2, t);
  c.Brush->Style = bsSolid;
  img->Repaint();
}

namespace {
constexpr TColor kIconInk = RGB(40, 40, 40), kIconBlue = RGB(48, 111, 160);

// Common start of the dialog icons. The brush and pen are set anew because the canvas may keep the
// settings of an earlier drawing. The returned canvas belongs to the image's bitmap, so it must
// not outlive it.
TCanvas& fresh_picture(TImage* img) {
  TBitmap* b = img->Picture->Bitmap;
  b->SetSize(img->Width, img->Height);
  TCanvas& c = *b->Canvas;
  c.Brush->Style = bsSolid;
  c.Brush->Color = Lg::formback;
  c.FillRect(TRect(0, 0, img->Width, img->Height));
  c.Pen->Color = kIconInk;
  c.Pen->Width = 1;
  return c;
}
}  // namespace

// The coordinates are fixed for a 32 by 32 image and are not scaled, so another size would crop
// the figure or leave it off centre.
void draw_dialog_icon(TImage* img, DialogIcon kind) {
  TCanvas& c = fresh_picture(img);
  switch (kind) {
    case DialogIcon::number:   // a field holding digits, with its spin arrows
      c.Brush->Color = clWhite;
      c.Rectangle(2, 7, 30, 25);
      c.Font->Name = "Tahoma";
      c.Font->Height = -12;
      c.Font->Style = TFontStyles() << fsBold;
      c.Font->Color = kIconBlue;
      c.Brush->Style = bsClear;
      c.TextOut(4, 9, "12");
      // The digits needed a clear brush; the arrows below need a solid one to be filled.
      c.Brush->Style = bsSolid;
      c.Brush->Color = kIconInk;
      c.Pen->Color = kIconInk;
      c.Polygon({TPoint(26, 10), TPoint(29, 14), TPoint(23, 14)});
      c.Polygon({TPoint(23, 18), TPoint(29, 18), TPoint(26, 22)});
      break;
    case DialogIcon::slider:   // a bar filled to its knob
      c.Brush->Color = clWhite;
      c.Rectangle(2, 11, 30, 21);
      c.Brush->Color = kIconBlue;
      // The fill ends at 19 while the knob, drawn afterwards, starts at 17, so no gap shows
      // between them.
      c.FillRect(TRect(3, 12, 19, 20));
      c.Brush->Color = RGB(200, 80, 40);
      c.Rectangle(17, 6, 23, 26);
      break;
    case DialogIcon::choice:   // two options, the upper one chosen
      for (int k = 0; k < 2; ++k) {
        // The two rows start at 5 and 18.
        const int top = 5 + 13 * k;
        c.Brush->Color = clWhite;
        c.Ellipse(2, top, 12, top + 10);
        if (k == 0) {
          c.Brush->Color = kIconBlue;
          c.Ellipse(5, top + 3, 9, top + 7);
        }
        c.Brush->Color = k == 0 ? kIconBlue : RGB(160, 160, 160);
        c.FillRect(TRect(15, top + 3, 30, top + 7));
      }
      break;
  }
  img->Repaint();
}

void draw_math_mark(TImage* img) {
  TCanvas& c = fresh_picture(img);
  c.Brush->Color = kIconBlue;
  c.FillRect(TRect(2, 1, 14, 5));   // the display over three rows of keys
  // The keys are 3 by 2 pixels with one pixel between them: columns start at 2, 6 and 10, rows at
  // 7, 10 and 13.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) c.FillRect(TRect(2 + 4 * col, 7 + 3 * row, 5 + 4 * col, 9 + 3 * row));
  img->Repaint();
}

// The picture must have been drawn before this call, since its pixels are copied at once and later
// drawing does not reach the icon.
void icon_from_image(TForm* form, TImage* img) {
  TBitmap* b = img->Picture->Bitmap;
  const int w = b->Width, h = b->Height;
  std::vector<std::uint32_t> argb(std::size_t(w) * std::size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t px = b->row32(y)[x];   // blue, green, red bytes: 0x00RRGGBB
      // The top byte is replaced by full opacity, so the background colour becomes part of the
      // icon: 0x00306FA0 is stored as 0xFF306FA0.
      argb[std::size_t(y) * std::size_t(w) + std::size_t(x)] = 0xFF000000u | (px & 0x00FFFFFFu);
    }
  form->Icon->SetPixels(w, h, std::move(argb));
}

TMenuItem* add_shortcut_item(TMenuItem* top, TMainMenu* menu, std::uint16_t sc) {
  auto* i = new TMenuItem(menu);
  i->ShortCut = sc;
  top->Add(i);
  return i;
}

// Heights are negative, so adding one makes the font smaller. From -16 towards -11 the loop
// measures -16 to -12 and accepts -11 unmeasured, so at smallest the text may still be too wide.
int fitting_font_height(const TFont* font, const AnsiString& text, int room, int largest, int smallest) {
  TBitmap* probe = Lg::TBC();
  TCanvas* c = probe->Canvas;
  // The measuring works on a copy of the font, which leaves the caller's font as it was.
  c->Font->Assign(font);
  int height = largest;
  c->Font->Height = height;
  while (height < smallest && c->TextWidth(text) > room) c->Font->Height = ++height;
  Lg::fo(probe);
  return height;
}

// The indent and the font size come first, because the comparison below needs the caption's final
// size and room.
void fit_caption_beside_icon(TPanel* p, int icon_room) {
  p->CaptionIndent = icon_room;
  p->Font->Size = kButtonCaptionPoints;
  // Assigned both ways, so another call after a caption change can also turn wrapping off.
  p->WordWrap = platform::caption_text_width(p, p->Caption) > p->caption_rect().Width();
}

}  // namespace ui
