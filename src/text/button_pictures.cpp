/*
 * Paints 16 by 16 pictures with plain canvas calls. draw_button_picture fills the square with the
 * form's background colour, then one case draws a letter, a set of lines or a small window over
 * it. Each case sets the pen, font and brush values it uses, and these stay changed on the canvas
 * afterwards.
 */
#include "text/button_pictures.h"

#include "platform/canvas.h"
#include "ui/lg_helpers.h"

namespace text {
namespace {
constexpr TColor kInk = RGB(40, 40, 40), kMark = RGB(48, 111, 160);

// A letter in a style of its own, centred in the picture.
void letter(TCanvas* c, const char* text, int height, TFontStyles style, int x, int y) {
  c->Brush->Style = bsClear;
  c->Font->Name = "Times New Roman";
  // A negative height sets the size of the characters themselves, without the internal leading
  // that a positive height includes.
  c->Font->Height = height;
  c->Font->Style = style;
  c->Font->Color = kInk;
  c->TextOut(x, y, text);
  c->Brush->Style = bsSolid;
}

// Four lines of text of changing length, set to the left, centre or right.
void lines(TCanvas* c, int align) {
  c->Pen->Color = kInk;
  c->Pen->Width = 1;
  for (int k = 0; k < 4; ++k) {
    // The lines lie at y 3, 6, 9 and 12, with lengths 13, 8, 13 and 8. Centred, they start at x 1
    // and 4; set right, at 2 and 7. LineTo leaves out its end point, so those set right end at
    // pixel 14.
    const int len = k % 2 ? 8 : 13, y = 3 + 3 * k;
    const int left = align == 0 ? 1 : align == 1 ? (16 - len) / 2 : 15 - len;
    c->MoveTo(left, y);
    c->LineTo(left + len, y);
  }
}
}  // namespace

void draw_button_picture(TCanvas* c, ButtonPicture picture) {
  c->Brush->Color = Lg::formback;
  c->Brush->Style = bsSolid;
  c->FillRect(TRect(0, 0, 16, 16));
  switch (picture) {
    case ButtonPicture::bold: letter(c, "B", -15, TFontStyles() << fsBold, 3, 0); break;
    case ButtonPicture::italic: letter(c, "I", -15, TFontStyles() << fsItalic, 5, 0); break;
    case ButtonPicture::underline: letter(c, "U", -15, TFontStyles() << fsUnderline, 2, -1); break;
    case ButtonPicture::strike_out: letter(c, "S", -15, TFontStyles() << fsStrikeOut, 3, 0); break;
    case ButtonPicture::align_left: lines(c, 0); break;
    case ButtonPicture::align_centre: lines(c, 1); break;
    case ButtonPicture::align_right: lines(c, 2); break;
    case ButtonPicture::superscript:
    case ButtonPicture::subscript: {
      const bool up = picture == ButtonPicture::superscript;
      letter(c, "x", -13, TFontStyles(), 1, 1);
      // letter made the brush solid again, and a solid brush would paint a box behind the "2" over
      // part of the "x".
      c->Brush->Style = bsClear;
      c->Font->Height = -9;
      c->Font->Color = kMark;
      c->TextOut(9, up ? 0 : 7, "2");
      c->Brush->Style = bsSolid;
      break;
    }
    case ButtonPicture::maximise:
      c->Pen->Color = kInk;
      c->Pen->Width = 1;
      c->Brush->Color = clWhite;
      c->Rectangle(1, 2, 15, 14);
      c->Brush->Color = kMark;
      // Stays inside the one-pixel frame: columns 2 to 13, rows 3 to 5.
      c->FillRect(TRect(2, 3, 14, 6));
      break;
  }
}
}  // namespace text
