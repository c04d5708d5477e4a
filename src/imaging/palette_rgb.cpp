// The palette window's RGB page: six channel sliders, the two swatches with the colour dialog, and
// the colour edits of its keys and buttons. In 8-bit mode every edit also writes the palette entry
// of FC or BC; in 24-bit mode only the two colours change.
#include "canvas/unit1_globals.h"
#include "core/pascal.h"
#include "imaging/form3.h"
#include "imaging/palette_edits_kernel.h"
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
#include "ui/unit9_painters.h"

namespace {

using imaging::Rgb;

// Edits the two colours RFC and RBC and shows them as swatches, sliders and channel panels. FCsel
// and selpb, shared through Unit3, name the colour and channel that keys and step buttons act on,
// so the mouse handlers set them before changing a value. Edits go through set_colour, which keeps
// the palette in step. The caption buttons send their letter to rgb_key_down, so a click and a key
// press run the same code. RepaintPalette follows each colour edit.
constexpr int kSliderH = 22;

Rgb selected() { return imaging::rgb_of(std::uint32_t(Unit3::FCsel ? Unit3::RFC : Unit3::RBC)); }
Rgb other() { return imaging::rgb_of(std::uint32_t(Unit3::FCsel ? Unit3::RBC : Unit3::RFC)); }

// Sets FC's (fc) or BC's colour and, in 8-bit mode, the palette entry it points at.
void set_colour(bool fc, const Rgb& c) {
  const int colour = int(imaging::colour_of(c));
  (fc ? Unit3::RFC : Unit3::RBC) = colour;
  if (!Unit3::OldMode) return;
  const int n = fc ? Unit3::FC : Unit3::BC;
  // Entry n occupies three bytes from 3 * n, so entry 5 is bytes 15 to 17.
  for (int ch = 0; ch < 3; ++ch) Unit3::Palette[std::size_t(3 * n + ch)] = std::uint8_t(c[std::size_t(ch)]);
}

void set_selected(const Rgb& c) { set_colour(Unit3::FCsel, c); }

// The panel's colour is the switch itself; no separate flag has to be kept in step.
bool toggled(const TPanel* p) { return p->Color == Lg::flagon; }
void toggle(TPanel* p) { p->Color = toggled(p) ? clWhite : Lg::flagon; }

// Left or right by s on channel selpb, or in proportion with "Z" on.
void step_selected(const TForm3* f, int s, bool up) {
  const Rgb c = selected();
  // With Panel3 on, selpb plays no part, as the step applies to the whole colour.
  set_selected(toggled(f->Panel3) ? imaging::step_proportional(c, s, up)
                                  : imaging::step_channel(c, Unit3::selpb, s, up));
}

// Alt is tested first, so Alt with Shift also steps by 255, the full span of a channel.
int step_size(TShiftState shift) { return shift.Contains(ssAlt) ? 255 : shift.Contains(ssShift) ? 10 : 1; }

void exchange_colours() {
  // Both colours are read before either is written; otherwise the second write would put back the
  // value just stored.
  const Rgb f = imaging::rgb_of(std::uint32_t(Unit3::RFC)), b = imaging::rgb_of(std::uint32_t(Unit3::RBC));
  set_colour(true, b);
  set_colour(false, f);
}

TPanel* small_button(TForm3* f, int left, int top, int w, const char* caption) {
  TPanel* p = ui::add_arrow_panel(f, left, top, w, 24, caption);
  p->Parent = f->TabSheet3;
  p->Font->Height = -12;
  return p;
}

}  // namespace

void TForm3::create_rgb_page() {
  // Both slot arrays run red, green, blue for FC and then for BC. draw_rgb and fcriMouseDown list
  // the sliders in the same order, so index k means the same everywhere.
  TImage** const slider_slots[6] = {&fcri, &fcgi, &fcbi, &bcri, &bcgi, &bcbi};
  TPanel** const part_slots[6] = {&fcr, &fcg, &fcb, &bcr, &bcg, &bcb};
  for (int k = 0; k < 6; ++k) {
    // The first three rows start at 12 and the others at 142, each 32 apart: k = 4 gives 142 + 32
    // = 174.
    const int top = (k < 3 ? 12 : 142) + k % 3 * 32;
    step_down_buttons[std::size_t(k)] = small_button(this, 112, top - 1, 24, "<");
    TImage* slider = add_page_image(TabSheet3, 140, top, imaging::kSliderWidth, kSliderH);
    // All six sliders share these handlers, which find the slider by its Sender.
    slider->OnMouseDown = platform::method(this, &TForm3::fcriMouseDown);
    slider->OnMouseMove = platform::method(this, &TForm3::fcriMouseMove);
    *slider_slots[k] = slider;
    step_up_buttons[std::size_t(k)] = small_button(this, 398, top - 1, 24, ">");
    auto* part = new TPanel(this);
    part->Parent = TabSheet3;
    part->SetBounds(428, top, 40, kSliderH);
    part->BevelOuter = bvLowered;
    *part_slots[k] = part;
    const int channel = k % 3;
    const bool fc = k < 3;
    // Builds the handler for one direction. Channel and colour are captured by value because the
    // handler outlives this loop pass.
    const auto press = [this, channel, fc](bool up) {
      return [this, channel, fc, up](TObject*, TMouseButton, TShiftState Shift, int, int) {
        // Colour and channel are selected first, since step_selected reads both from Unit3.
        Unit3::FCsel = fc;
        Unit3::selpb = channel;
        step_selected(this, step_size(Shift), up);
        RepaintPalette();
      };
    };
    step_down_buttons[std::size_t(k)]->OnMouseDown = press(false);
    step_up_buttons[std::size_t(k)]->OnMouseDown = press(true);
  }
  Image2 = add_page_image(TabSheet3, 6, 8, 100, 100);
  Image2->OnClick = platform::method(this, &TForm3::Image2Click);
  Image3 = add_page_image(TabSheet3, 6, 138, 100, 100);
  Image3->OnClick = platform::method(this, &TForm3::Image3Click);
  Label3 = ui::add_text_label(this, TabSheet3, 140, 112, AnsiString(), 13, true, clRed);
  Label4 = ui::add_text_label(this, TabSheet3, 140, 242, AnsiString(), 13, true, clBlue);

  Panel6 = ui::add_button_panel(this, 6, 272, 200, 26, 174);
  Panel6->Parent = TabSheet3;
  Panel6->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
    WORD key = 'M';
    rgb_key_down(key, TShiftState());
  };
  struct Simple {
    TPanel** slot;
    const char* caption;
    WORD key;
    bool ctrl;
  };
  const Simple simple[] = {{&grey_button, "G ", 'G', false},         {&other_colour_button, "C ", 'C', false},
                           {&inverse_button, "I ", 'I', false},      {&exchange_button, "E ", 'E', false},
                           {&copy_colour_button, "Ctrl+C ", 'C', true}, {&paste_colour_button, "Ctrl+V ", 'V', true}};
  int left = 214;
  for (const Simple& s : simple) {
    const int w = s.ctrl ? 66 : 34;
    TPanel* p = small_button(this, left, 273, w, s.caption);
    // The next button starts 6 pixels after this one, giving left edges 214, 254, 294, 334, 374
    // and 446.
    left += w + 6;
    *s.slot = p;
    // Copied out of s because the handler runs long after the local array is gone.
    const WORD key = s.key;
    const bool ctrl = s.ctrl;
    p->OnMouseDown = [this, key, ctrl](TObject*, TMouseButton, TShiftState, int, int) {
      TShiftState shift;
      if (ctrl) shift << ssCtrl;
      rgb_key_down(key, shift);
    };
  }
  Panel3 = small_button(this, 6, 310, 34, "Z ");
  Panel3->Color = clWhite;
  // No repaint is needed, as this switch only affects later steps; Panel18 below changes how the
  // sliders are drawn and so repaints.
  Panel3->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { toggle(Panel3); };
  Panel18 = small_button(this, 46, 310, 34, "H ");
  Panel18->Color = clWhite;
  Panel18->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
    toggle(Panel18);
    RepaintPalette();
  };
  Label7 = ui::add_text_label(this, TabSheet3, 8, 384, AnsiString(), 13, true);
}

void TForm3::draw_rgb() {
  const auto swatch = [](TImage* img, TColor colour) {
    const int w = img->Width, h = img->Height;
    TCanvas* c = cleared_canvas(img);
    c->Pen->Color = RGB(202, 203, 186);
    c->Brush->Color = colour;
    c->RoundRect(5, 5, w - 5, h - 5, 25, 25);
    // Moves a channel halfway to white, for the highlight: 100 becomes 100 + 155 / 2 = 177.
    const auto light = [](int v) { return v + (255 - v) / 2; };
    c->Pen->Color = RGB(light(GetRValue(colour)), light(GetGValue(colour)), light(GetBValue(colour)));
    c->Brush->Color = c->Pen->Color;
    c->RoundRect(12, 9, w - 12, 9 + (h - 18) / 3, 16, 16);
    c->Pen->Color = clWhite;
    c->Brush->Color = clWhite;
    c->Ellipse(14, 11, 24, 17);
    img->Repaint();
  };
  swatch(Image2, Unit3::RFC);
  swatch(Image3, Unit3::RBC);
  // The entry number only has a meaning in 8-bit mode, so the caption is empty otherwise.
  Label3->Caption = Unit3::OldMode ? ui::gr_text(55) + IntToStr(Unit3::FC) : AnsiString();
  Label4->Caption = Unit3::OldMode ? ui::gr_text(56) + IntToStr(Unit3::BC) : AnsiString();
  const Rgb f = imaging::rgb_of(std::uint32_t(Unit3::RFC)), b = imaging::rgb_of(std::uint32_t(Unit3::RBC));
  TPanel* const parts[6] = {fcr, fcg, fcb, bcr, bcg, bcb};
  TImage* const sliders[6] = {fcri, fcgi, fcbi, bcri, bcgi, bcbi};
  const bool hex = toggled(Panel18);
  for (int k = 0; k < 6; ++k) {
    const Rgb& c = k < 3 ? f : b;
    const int ch = k % 3, v = c[std::size_t(ch)];
    // Each panel shows its own channel alone, with the other two at zero.
    parts[k]->Color = RGB(ch == 0 ? v : 0, ch == 1 ? v : 0, ch == 2 ? v : 0);
    TImage* s = sliders[k];
    s->Picture->Bitmap->SetSize(s->Width, s->Height);
    // True for exactly one of the six sliders, the one that the arrow keys will change.
    const bool sel = ch == Unit3::selpb && (k < 3) == Unit3::FCsel;
    if (hex) Unit9::DrProgressBarHex(s, 0, 0, s->Width, s->Height, 0, v, 255, false, sel);
    else Unit9::DrProgressBar(s, 0, 0, s->Width, s->Height, 0, v, 255, false, sel);
    s->Repaint();
  }
}

void TForm3::fcriMouseDown(TObject* Sender, TMouseButton, TShiftState, int X, int) {
  TImage* const sliders[6] = {fcri, fcgi, fcbi, bcri, bcgi, bcbi};
  int k = 0;
  while (k < 6 && sliders[k] != Sender) ++k;
  // A Sender that is none of the sliders changes nothing.
  if (k == 6) return;
  Unit3::FCsel = k < 3;
  Unit3::selpb = k % 3;
  // Must follow the FCsel assignment, because selected() uses it to choose between the two
  // colours.
  Rgb c = selected();
  c[std::size_t(k % 3)] = imaging::slider_value(X);
  set_selected(c);
  RepaintPalette();
}

void TForm3::fcriMouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
  // Dragging with the left button repeats the press at each new position, so the colour follows
  // the mouse.
  if (Shift.Contains(ssLeft)) fcriMouseDown(Sender, mbLeft, Shift, X, Y);
}

void TForm3::pick_with_dialog(bool fc) {
  ColorDialog1->Color = fc ? Unit3::RFC : Unit3::RBC;
  // Cancelling keeps the colour and the current selection; accepting also selects this colour and
  // returns to channel 0.
  if (ColorDialog1->Execute()) {
    Unit3::FCsel = fc;
    Unit3::selpb = 0;
    set_colour(fc, imaging::rgb_of(std::uint32_t(ColorDialog1->Color)));
  }
  RepaintPalette();
}

void TForm3::Image2Click(TObject*) { pick_with_dialog(true); }
void TForm3::Image3Click(TObject*) { pick_with_dialog(false); }

// Returns true when the key was used and false when it has no meaning here. Ctrl is handled apart,
// so Ctrl+C copies the selected colour while plain C takes over the other one.
bool TForm3::rgb_key_down(WORD key, TShiftState Shift) {
  const bool ctrl = Shift.Contains(ssCtrl);
  if (ctrl) {
    if (key == 'C') {
      const Rgb c = selected();
      for (int ch = 0; ch < 3; ++ch) Unit3::PalCB[std::size_t(ch)] = std::uint8_t(c[std::size_t(ch)]);
      // The colour is stored as a 1 by 1 block in the grid page's clipboard, so it can be pasted
      // there as well.
      Unit3::PalCBW = Unit3::PalCBH = 1;
    } else if (key == 'V') {
      if (Unit3::PalCBW == 0 || Unit3::PalCBH == 0) {
        Unit1::MsgBoxStop(ui::gr_text(310), ui::gr_text(311));
        // The key counts as used even though the clipboard was empty, and nothing is repainted.
        return true;
      }
      // A larger block copied on the grid page gives only its first entry here.
      set_selected({Unit3::PalCB[0], Unit3::PalCB[1], Unit3::PalCB[2]});
    } else {
      return false;
    }
    RepaintPalette();
    return true;
  }
  switch (key) {
    // Floored modulo wraps upwards from channel 0: -1 becomes 2, where the plain % operator would
    // leave -1.
    case VK_UP: Unit3::selpb = core::floored_mod(Unit3::selpb - 1, 3); break;
    case VK_DOWN: Unit3::selpb = core::floored_mod(Unit3::selpb + 1, 3); break;
    case VK_LEFT: step_selected(this, step_size(Shift), false); break;
    case VK_RIGHT: step_selected(this, step_size(Shift), true); break;
    case 'M':
      // The mix of both colours replaces the selected one only; the other stays.
      set_selected(
          imaging::mix(imaging::rgb_of(std::uint32_t(Unit3::RFC)), imaging::rgb_of(std::uint32_t(Unit3::RBC))));
      break;
    case 'G': set_selected(imaging::grey_of(selected())); break;
    case 'I': set_selected(imaging::inverse(selected())); break;
    case 'E': exchange_colours(); break;
    case 'C': set_selected(other()); break;
    default: return false;
  }
  RepaintPalette();
  return true;
}

void TForm3::rgb_key_up(WORD key) {
  // These switches flip on release, so a held key that repeats its key-down still toggles once.
  if (key == 'Z') toggle(Panel3);
  else if (key == 'H') toggle(Panel18);
  else return;
  RepaintPalette();
}
