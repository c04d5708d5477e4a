// The pictures of the text window's style, alignment, script and window buttons, drawn by code.
#pragma once

class TCanvas;

namespace text {
enum class ButtonPicture {
  bold, italic, underline, strike_out, align_left, align_centre, align_right, superscript, subscript, maximise
};
// Draws the picture on a 16 by 16 canvas, background included.
void draw_button_picture(TCanvas* c, ButtonPicture picture);
}  // namespace text
