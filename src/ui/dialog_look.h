// src/ui/dialog_look.h: the common look of the small dialogs: the window itself, the two-shape
// strip at the bottom and the white button panels.
#pragma once

#include <cstdint>

#include "platform/types.h"

class AnsiString;
class TFont;
class TForm;
class TImage;
class TMainMenu;
class TMenuItem;
class TLabel;
class TPanel;
class TShape;
class TWinControl;

namespace ui {

// Single border, system menu only, centred on the screen, coloured Lg::formback with black text,
// client area w by h, keys previewed by the form.
void set_dialog_window(TForm* form, int w, int h);
// Two shapes across the window, 29 high, at top1 (light, outlined) and top2 (darker, no pen).
void add_bottom_strip(TForm* form, int top1, int top2);
// A white button panel with a hand cursor, raised inner and lowered outer bevel, captioned with
// text id of Lg::GR.
TPanel* add_button_panel(TForm* form, int left, int top, int w, int h, int text_id);
// A white arrow panel ("<<", ">", "-"...) with a hand cursor and a bold caption.
TPanel* add_arrow_panel(TForm* form, int left, int top, int w, int h, const char* caption);

// A transparent Tahoma label owned by form on parent, font height pixels high.
TLabel* add_text_label(TForm* form, TWinControl* parent, int left, int top, const AnsiString& text, int height,
                       bool bold, TColor colour = 0);

// A new control of type T on parent at the given bounds (the parent owns it).
template <class T>
T* place(TWinControl* parent, int left, int top, int width, int height) {
  T* c = new T(parent);
  c->Parent = parent;
  c->SetBounds(left, top, width, height);
  return c;
}
// A new item of menu under top carrying the shortcut sc (0: none), for a hidden shortcut menu.
TMenuItem* add_shortcut_item(TMenuItem* top, TMainMenu* menu, std::uint16_t sc);

// Pictures of icon buttons drawn into img at its size on Lg::formback: a filled arrow (dir 0 up,
// 1 left, 2 right, 3 down) or a short bold sign.
void draw_pad_arrow(TImage* img, int dir);
void draw_pad_sign(TImage* img, const char* text);

// The pictures the small dialogs show at their top left (32 by 32), drawn at img's size on
// Lg::formback: a number field for the number dialog, a slider for the force dialog, two
// options for the two-way choice.
enum class DialogIcon { number, slider, choice };
void draw_dialog_icon(TImage* img, DialogIcon kind);
// The picture of a Math button: the keys of a small calculator, 16 by 16.
void draw_math_mark(TImage* img);
// The form's window icon becomes the picture of img.
void icon_from_image(TForm* form, TImage* img);

// The font height (negative, in pixels, as TFont::Height) from largest up towards smallest at
// which text drawn in font (its other attributes kept) fits room pixels; smallest when none does.
int fitting_font_height(const TFont* font, const AnsiString& text, int room, int largest, int smallest);

// A right-aligned caption of a button panel whose icon takes icon_room pixels at its left, never
// under the icon (CaptionIndent): at 8 points, the size of every such caption, so the buttons of
// a row share one size and none shrinks on its own; one that does not fit beside the icon on
// one line is broken between words (the panel's WordWrap). The layouts give each such button the
// room for its caption on two lines at most.
void fit_caption_beside_icon(TPanel* p, int icon_room);

}  // namespace ui
