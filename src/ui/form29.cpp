// TForm29: the quick-course sheet, laid out as boxes of key pictures.
#include "ui/form29.h"

#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/std_controls.h"
#include "ui/dialog_look.h"
#include "ui/lg.h"

namespace Unit29 {
platform::LateForm<TForm29> Form29;
}

namespace {
constexpr int kKey = 57;   // key pictures are kKey by kKey

// Passes no colour, so these labels take the default of add_text_label.
TLabel* add_label(TForm* f, TWinControl* parent, int left, int top, const AnsiString& text, int height, bool bold) {
  return ui::add_text_label(f, parent, left, top, text, height, bold);
}

// The box is filled, so it must be created before the labels and icons that are to appear on it.
void add_box(TForm* f, int left, int top, int w, int h) {
  auto* s = new TShape(f);
  s->SetBounds(left, top, w, h);
  s->Shape = stRoundRect;
  s->Brush->Color = RGB(246, 250, 252);
  s->Pen->Color = RGB(150, 170, 190);
}

// Returns the panel so that a caller can place labels or a picture on it; such a key gets an empty
// legend.
TPanel* add_key(TForm* f, int left, int top, int w, const AnsiString& legend) {
  auto* p = new TPanel(f);
  p->SetBounds(left, top, w, kKey);
  p->BevelWidth = 5;
  p->BevelOuter = bvRaised;
  p->Color = RGB(236, 236, 236);
  p->Font->Height = -16;
  p->Font->Style = TFontStyles() << fsBold;
  p->Caption = legend;
  return p;
}

void add_plus(TForm* f, int left, int top) { add_label(f, f, left, top + 16, "+", 20, true); }

enum class Arrow { Up, Down, Left, Right };

void add_arrow_key(TForm* f, int left, int top, Arrow a) {
  TPanel* key = add_key(f, left, top, kKey, AnsiString());
  auto* im = new TImage(f);
  im->Parent = key;
  // A margin of 10 on each side fills the key exactly: 10 + 37 + 10 = 57. It also keeps the
  // picture off the 5-pixel bevel.
  im->SetBounds(10, 10, 37, 37);
  TCanvas* c = im->Canvas;
  // The same grey as the key, so the picture's square does not show around the arrow.
  c->Brush->Color = RGB(236, 236, 236);
  c->FillRect(TRect(0, 0, 37, 37));
  c->Brush->Color = clBlack;
  c->Pen->Color = clBlack;
  const int m = 18;
  switch (a) {
    // The points run from the tip around the head and shaft. Down is this shape mirrored by y = 37
    // - y, so the tip at 6 moves to 31 and the head's base at 20 to 17; Right mirrors Left in x
    // the same way.
    case Arrow::Up: c->Polygon({TPoint(m, 6), TPoint(30, 20), TPoint(22, 20), TPoint(22, 31), TPoint(14, 31), TPoint(14, 20), TPoint(6, 20)}); break;
    case Arrow::Down: c->Polygon({TPoint(m, 31), TPoint(30, 17), TPoint(22, 17), TPoint(22, 6), TPoint(14, 6), TPoint(14, 17), TPoint(6, 17)}); break;
    case Arrow::Left: c->Polygon({TPoint(6, m), TPoint(20, 6), TPoint(20, 14), TPoint(31, 14), TPoint(31, 22), TPoint(20, 22), TPoint(20, 30)}); break;
    case Arrow::Right: c->Polygon({TPoint(31, m), TPoint(17, 6), TPoint(17, 14), TPoint(6, 14), TPoint(6, 22), TPoint(17, 22), TPoint(17, 30)}); break;
  }
}

// The key with "<" over "," (or ">" over "."), and its Cyrillic letter at the right.
TLabel* add_angle_key(TForm* f, int left, int top, const char* upper, const char* lower, const AnsiString& cyrillic) {
  TPanel* key = add_key(f, left, top, kKey, AnsiString());
  add_label(f, key, 10, 6, upper, 16, true);
  add_label(f, key, 12, 26, lower, 16, true);
  // Only the Cyrillic label is returned, because it alone has to be shown or hidden with the
  // language.
  return add_label(f, key, 32, 16, cyrillic, 16, true);
}

void add_icon(TForm* f, int left, int top, TColor colour) {
  auto* im = new TImage(f);
  im->SetBounds(left, top, 14, 14);
  TCanvas* c = im->Canvas;
  // Matches the fill of add_box, so the corners outside the rounded icon blend into the box.
  c->Brush->Color = RGB(246, 250, 252);
  c->FillRect(TRect(0, 0, 14, 14));
  c->Brush->Color = colour;
  c->Pen->Color = colour;
  c->RoundRect(0, 0, 14, 14, 5, 5);
  c->Brush->Color = clWhite;
  c->Pen->Color = clWhite;
  c->Ellipse(4, 4, 10, 10);
}

// One function of the large box: icon and name, then modifier + key below them.
TLabel* add_function(TForm* f, int left, int top, TColor colour, const char* modifier) {
  add_icon(f, left + 8, top + 1, colour);
  // The name starts empty and the label is returned, so that the form can keep it and its text can
  // be set later.
  TLabel* name = add_label(f, f, left + 26, top, AnsiString(), 12, true);
  add_key(f, left + 8, top + 18, kKey, modifier);
  // The modifier key covers left + 8 to left + 65 and the plus stands at 70, which leaves the
  // second key to the caller at left + 88, top + 18.
  add_plus(f, left + 70, top + 18);
  return name;
}
}  // namespace

TForm29::TForm29(TComponent* AOwner) : TForm(AOwner) {
  ui::set_dialog_window(this, 778, 492);
  BorderIcons = TBorderIcons() << biSystemMenu;
  Caption = "Training";

  // This title is not kept in a member, unlike the labels below whose text may be replaced.
  add_label(this, this, 16, 8, "Morlinta Vestrel", 26, true);
  Label28 = add_label(this, this, 18, 44, "Short training", 16, false);

  // Controls: the action key and the arrows.
  add_box(this, 378, 6, 392, 146);
  Label26 = add_label(this, this, 386, 10, "Controls", 14, true);
  Label51 = add_label(this, this, 386, 30, "Hold Q for speedup", 12, false);
  // The wide key has no legend of its own, since its two lines are separate labels placed on the
  // panel.
  TPanel* space = add_key(this, 386, 70, 150, AnsiString());
  Label52 = add_label(this, space, 10, 8, "Spacebar", 14, true);
  Label53 = add_label(this, space, 10, 30, "- action", 13, false);
  add_plus(this, 548, 72);
  // The four keys form an inverted T: lefts 576, 636 and 696 leave gaps of 3 between 57-pixel
  // keys, and tops 30 and 89 leave a gap of 2.
  add_arrow_key(this, 636, 30, Arrow::Up);
  add_arrow_key(this, 576, 89, Arrow::Left);
  add_arrow_key(this, 636, 89, Arrow::Down);
  add_arrow_key(this, 696, 89, Arrow::Right);

  // Keys and combinations: three small boxes in a row.
  Label25 = add_label(this, this, 16, 156, "Keys and combinations", 15, true);
  // The three boxes are 12 pixels apart: this one ends at 260 and the next starts at 272. Each is
  // created before its contents so that it lies beneath them.
  add_box(this, 16, 178, 244, 82);
  Label42 = add_label(this, this, 24, 182, "Menu", 12, true);
  add_key(this, 24, 200, kKey, "0");
  add_box(this, 272, 178, 244, 82);
  Label47 = add_label(this, this, 280, 182, "New", 12, true);
  add_key(this, 280, 200, kKey, "Ctrl");
  add_plus(this, 342, 200);
  add_key(this, 360, 200, kKey, "N");
  add_box(this, 528, 178, 242, 82);
  Label46 = add_label(this, this, 536, 182, "Open file/ Save file", 12, true);
  add_key(this, 536, 200, kKey, "Ctrl");
  add_plus(this, 598, 200);
  add_key(this, 616, 200, kKey, "O/S");

  // The large box: palette, tools, effects and selection on the left; undo, commands menu,
  // eyedropper and colour exchange on the right.
  add_box(this, 16, 268, 754, 168);
  // A function takes 18 pixels for its name and 57 for its keys, so row 1 ends at 349, above row 2
  // at 354, and row 2 ends at 429, inside the box that reaches 436.
  const int row1 = 274, row2 = 354;
  Label6 = add_function(this, 16, row1, RGB(200, 60, 160), "Ctrl");
  // The second key goes at the offset of 88 that add_function leaves free. On the Russian layout Б
  // shares the comma key and Ю the full stop key, hence the extra letter.
  Label4 = add_angle_key(this, 16 + 88, row1 + 18, "<", ",", "Б"_a);
  Label18 = add_function(this, 204, row1, RGB(60, 140, 200), "Ctrl");
  Label10 = add_angle_key(this, 204 + 88, row1 + 18, ">", ".", "Ю"_a);
  Label12 = add_function(this, 16, row2, RGB(230, 150, 30), "Alt");
  Label16 = add_angle_key(this, 16 + 88, row2 + 18, "<", ",", "Б"_a);
  Label24 = add_function(this, 204, row2, RGB(70, 170, 90), "Alt");
  Label22 = add_angle_key(this, 204 + 88, row2 + 18, ">", ".", "Ю"_a);
  // The table holds the addresses of the label members, so the loop can store each new label in
  // its own. These four functions differ only in place, colour and arrow; all use Ctrl.
  const struct {
    TLabel** name;
    int left, top;
    TColor colour;
    Arrow arrow;
  } right[] = {{&Label37, 400, row1, RGB(120, 90, 200), Arrow::Up},
               {&Label38, 588, row1, RGB(49, 109, 165), Arrow::Right},
               {&Label39, 400, row2, RGB(150, 100, 60), Arrow::Down},
               {&Label40, 588, row2, RGB(210, 70, 70), Arrow::Left}};
  for (const auto& r : right) {
    *r.name = add_function(this, r.left, r.top, r.colour, "Ctrl");
    add_arrow_key(this, r.left + 88, r.top + 18, r.arrow);
  }

  ui::add_bottom_strip(this, 444, 463);
  Panel2 = ui::add_button_panel(this, 640, 449, 126, 36, -1);
  Panel2->Caption = "Okaaay (ENTER)";

  OnKeyPress = platform::method(this, &TForm29::FormKeyPress);
  // The window closes on release of the button, not on the press.
  Panel2->OnMouseUp = platform::method(this, &TForm29::Panel2MouseUp);
}

void TForm29::FormKeyPress(TObject*, char& Key) {
  // Enter arrives as character 13; other keys leave the sheet open.
  if (Key == 13) ModalResult = mrOk;
}

void TForm29::Panel2MouseUp(TObject*, TMouseButton, TShiftState, int, int) { ModalResult = mrOk; }
