// TForm1: the on-screen keypad for pointer and touch, and the commands that put the cursor at
// a typed point, an edge, a corner or a centre, or at random.
#include <algorithm>
#include <cmath>
#include <utility>

#include "canvas/cursor/cursor_step_kernel.h"
#include "canvas/display/draw_support.h"
#include "canvas/form1.h"
#include "canvas/controls/shell_icons.h"
#include "canvas/controls/list_choice.h"
#include "platform/bitmap.h"
#include "platform/edits.h"
#include "platform/forms.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/menus.h"
#include "platform/rich_edit.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "platform/timer.h"
#include "ui/form13.h"
#include "ui/form33.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"


namespace {
// The keypad's design: a phone keypad in a frame, function pads above it. Pads are placed
// relative to the frame, in the frame's own coordinates.
constexpr canvas::Box kFrame{0, 126, 245, 372};   // its top is the canvas's
// An empty hint also turns ShowHint off for the pad. An empty caption belongs to a pad that gets a
// picture instead.
struct PadDesign {
  canvas::Box box;
  const char* caption;
  const char* hint;
};
// Order of Unit1::vkobj after the frame.
constexpr PadDesign kPads[18] = {
    {{8, 10, 64, 40}, "", "Ctrl+,"},           // Panel15: palette
    {{173, 10, 64, 40}, "", "Ctrl+."},         // Panel16: tools
    {{90, 10, 64, 40}, "", "Ctrl+Z"},          // Panel18: undo
    {{8, 56, 64, 40}, "", "Ctrl+Left"},        // Panel19: swap colours
    {{90, 102, 64, 40}, "", "Ctrl+Down"},      // Panel20: eyedropper
    {{173, 56, 64, 40}, "", "Ctrl+Right"},     // Panel21: Commands menu
    {{85, 325, 75, 41}, "0", "0"},             // Panel32
    {{8, 325, 75, 41}, "*", "Alt+,"},          // Panel33: effects
    {{162, 325, 75, 41}, "#", "Alt+."},        // Panel34: selection commands
    {{8, 148, 75, 57}, "1", ""},               // Panel23 .. Panel31: "1" .. "9"
    {{85, 148, 75, 57}, "2", ""},
    {{162, 148, 75, 57}, "3", ""},
    {{8, 207, 75, 57}, "4", ""},
    {{90, 213, 65, 45}, "5", "Space"},
    {{162, 207, 75, 57}, "6", ""},
    {{8, 266, 75, 57}, "7", ""},
    {{85, 266, 75, 57}, "8", ""},
    {{162, 266, 75, 57}, "9", ""},
};
constexpr int kDigitPads = 9;   // the last nine of kPads
constexpr int kKeypadTopGap = 240;

// The bevel of Panel35 is the one record of whether the keypad is switched on. The Visible flags
// of the pads cannot serve, since SetVKSizes clears them for a moment while it moves things.
bool keypad_shown(const TForm1* f) { return f->Panel35->BevelOuter == bvLowered; }

// A function pad shows the icon of its command in a picture inset by the bevel; the picture
// passes the mouse on to its pad, whose handlers act.
void add_pad_picture(TPanel* pad, canvas::ShellIcon icon) {
  // The pad owns the picture and is its parent. As the pad's first child it is what
  // fit_pad_picture finds through Controls(0).
  auto* image = new TImage(pad);
  image->Parent = pad;
  TBitmap* b = canvas::shell_icon(icon);
  image->Picture->Assign(b);
  image->Picture->Bitmap->Transparent = true;
  image->Picture->Bitmap->TransparentColor = canvas::kIconKey;
  image->Transparent = true;
  image->Center = true;
  image->Proportional = true;
  image->Cursor = crHandPoint;
  Lg::fo(b);
  // The pad's handler is looked up when the event comes, not now, because create_keypad_controls
  // assigns the handlers after the pictures are made. The pad is passed as sender so that its own
  // bevel is lowered. Coordinates are shifted to the pad's: with the picture at 2, 2 a press at
  // 10, 5 arrives as 12, 7.
  image->OnMouseDown = [pad, image](TObject*, TMouseButton button, TShiftState shift, int x, int y) {
    if (pad->OnMouseDown) pad->OnMouseDown(pad, button, shift, x + image->Left, y + image->Top);
  };
  image->OnMouseUp = [pad, image](TObject*, TMouseButton button, TShiftState shift, int x, int y) {
    if (pad->OnMouseUp) pad->OnMouseUp(pad, button, shift, x + image->Left, y + image->Top);
  };
}

// Keeps a pad's picture inside its bevel, scaled only when the pad is smaller than the icon.
void fit_pad_picture(TControl* pad) {
  auto* p = dynamic_cast<TPanel*>(pad);
  // SetVKSizes calls this for all the pads; those with a plain caption have no child and leave
  // here.
  if (!p || p->ControlCount() == 0) return;
  auto* image = dynamic_cast<TImage*>(p->Controls(0));
  if (!image) return;
  // A 64 by 40 pad gives a picture of 60 by 36 at 2, 2, so a 32-pixel icon is centred unscaled. A
  // pad shrunk to 30 by 19 gives 26 by 15, and Stretch comes on. The lower limit of 1 keeps the
  // size positive on a tiny pad.
  const int w = std::max(1, p->Width - 4), h = std::max(1, p->Height - 4);
  image->SetBounds(2, 2, w, h);
  image->Stretch = w < 32 || h < 32 || image->Picture->Width < 32;   // the small swap icon grows
}
}  // namespace

void TForm1::create_keypad_controls() {
  using platform::method;
  // The grey shadow is created before the frame, so the frame lies over it and only the two-pixel
  // offset at right and bottom shows.
  Shape18 = new TShape(this);
  Shape18->Parent = this;
  Shape18->Brush->Color = clGray;
  Shape18->Pen->Color = clGray;
  Shape15 = new TShape(this);
  Shape15->Parent = this;
  Shape15->Brush->Color = Lg::formback;
  // These bounds, and those of the pads below, are the unscaled design that GetVKSizes records and
  // SetVKSizes later scales from.
  Shape15->SetBounds(kFrame.left, kFrame.top, kFrame.width, kFrame.height);
  Shape18->SetBounds(kFrame.left + 2, kFrame.top + 2, kFrame.width, kFrame.height);
  // This order must match kPads and the slots of vkobj. For example, i = 9 makes Panel23 with the
  // caption "1" and stores it in vkobj[10].
  TPanel** pads[18] = {&Panel15, &Panel16, &Panel18, &Panel19, &Panel20, &Panel21, &Panel32, &Panel33, &Panel34,
                       &Panel23, &Panel24, &Panel25, &Panel26, &Panel27, &Panel28, &Panel29, &Panel30, &Panel31};
  // Slot 0 is the frame, which is why the loops over pads start at 1.
  Unit1::vkobj[0] = Shape15;
  for (int i = 0; i < 18; ++i) {
    const PadDesign& d = kPads[i];
    auto* p = new TPanel(this);
    p->Parent = this;
    // The design is relative to the frame, the bounds to the window: Panel32 at 85, 325 lands at
    // 85, 451.
    p->SetBounds(kFrame.left + d.box.left, kFrame.top + d.box.top, d.box.width, d.box.height);
    p->Caption = AnsiString(d.caption);
    p->Hint = AnsiString(d.hint);
    p->ShowHint = d.hint[0] != 0;
    p->BevelOuter = bvNone;
    // Indices 9 to 17, the pads "1" to "9", are white. The pad "0" at index 6 counts as a function
    // pad and gets the other colour.
    p->Color = i >= 18 - kDigitPads ? clWhite : TColor(Lg::flagmin);
    p->Cursor = crHandPoint;
    *pads[i] = p;
    Unit1::vkobj[i + 1] = p;
  }
  // The array copies the pointers, so it can be filled only after the loop above has created the
  // panels.
  const std::pair<TPanel*, canvas::ShellIcon> pictures[] = {
      {Panel15, canvas::ShellIcon::Program}, {Panel16, canvas::ShellIcon::Tools},
      {Panel18, canvas::ShellIcon::Undo},    {Panel19, canvas::ShellIcon::Swap},
      {Panel20, canvas::ShellIcon::Eyedropper}, {Panel21, canvas::ShellIcon::CommandList}};
  for (const auto& [pad, icon] : pictures) {
    add_pad_picture(pad, icon);
    fit_pad_picture(pad);
  }
  Panel23->OnMouseDown = method(this, &TForm1::Panel23MouseDown);
  Panel24->OnMouseDown = method(this, &TForm1::Panel24MouseDown);
  Panel25->OnMouseDown = method(this, &TForm1::Panel25MouseDown);
  Panel26->OnMouseDown = method(this, &TForm1::Panel26MouseDown);
  Panel27->OnMouseDown = method(this, &TForm1::Panel27MouseDown);
  Panel28->OnMouseDown = method(this, &TForm1::Panel28MouseDown);
  Panel29->OnMouseDown = method(this, &TForm1::Panel29MouseDown);
  Panel30->OnMouseDown = method(this, &TForm1::Panel30MouseDown);
  Panel31->OnMouseDown = method(this, &TForm1::Panel31MouseDown);
  // The eight direction pads share one release handler. "5" has its own, because its release has
  // to arrive as Space.
  for (TPanel* p : {Panel23, Panel24, Panel25, Panel26, Panel28, Panel29, Panel30, Panel31})
    p->OnMouseUp = method(this, &TForm1::Panel24MouseUp);
  Panel27->OnMouseUp = method(this, &TForm1::Panel27MouseUp);
  Panel15->OnMouseDown = method(this, &TForm1::Panel15MouseDown);
  Panel16->OnMouseDown = method(this, &TForm1::Panel16MouseDown);
  Panel18->OnMouseDown = method(this, &TForm1::Panel18MouseDown);
  Panel19->OnMouseDown = method(this, &TForm1::Panel19MouseDown);
  Panel20->OnMouseDown = method(this, &TForm1::Panel20MouseDown);
  Panel21->OnMouseDown = method(this, &TForm1::Panel21MouseDown);
  Panel32->OnMouseDown = method(this, &TForm1::Panel32MouseDown);
  Panel33->OnMouseDown = method(this, &TForm1::Panel33MouseDown);
  Panel34->OnMouseDown = method(this, &TForm1::Panel34MouseDown);
  Panel15->OnMouseUp = method(this, &TForm1::Panel15MouseUp);
  Panel16->OnMouseUp = method(this, &TForm1::Panel16MouseUp);
  Panel18->OnMouseUp = method(this, &TForm1::Panel18MouseUp);
  Panel19->OnMouseUp = method(this, &TForm1::Panel19MouseUp);
  Panel20->OnMouseUp = method(this, &TForm1::Panel20MouseUp);
  Panel21->OnMouseUp = method(this, &TForm1::Panel21MouseUp);
  Panel32->OnMouseUp = method(this, &TForm1::Panel32MouseUp);
  Panel33->OnMouseUp = method(this, &TForm1::Panel33MouseUp);
  Panel34->OnMouseUp = method(this, &TForm1::Panel34MouseUp);
  // The keypad starts hidden. Panel35 does not exist yet at this point, so nothing called before
  // it is created may ask keypad_shown.
  ShowVkeys(false);

  Panel35 = new TPanel(this);
  Panel35->Parent = this;
  Panel35->SetBounds(510, 92, 84, 24);
  Panel35->Caption = "1 2 3";
  Panel35->Hint = "F12";
  Panel35->ShowHint = true;
  Panel35->Cursor = crHandPoint;
  Panel35->OnClick = method(this, &TForm1::Panel35Click);
  // The picture lies on the button and takes the clicks over it, hence the same handler on both.
  Image16 = new TImage(this);
  Image16->Parent = Panel35;
  Image16->SetBounds(4, 4, 16, 16);
  Image16->Transparent = true;
  Image16->OnClick = method(this, &TForm1::Panel35Click);
  // Connected last, because the resize handler relies on the frame, the pads and Panel35.
  OnResize = method(this, &TForm1::FormResize);
  if (PopupMenu4->Items->Count() > 0) PopupMenu4->Items->Items[0]->OnClick = method(this, &TForm1::cursset1Click);
}

// ---- showing and laying out

void TForm1::ShowVkeys(bool vis) {
  // Sets visibility alone and leaves the bevel of Panel35 as it is, so callers can hide and show
  // the pads without losing the user's choice. Empty slots are skipped. The shadow is not in vkobj
  // and is handled separately.
  for (TControl* c : Unit1::vkobj)
    if (c) c->Visible = vis;
  if (Shape18) Shape18->Visible = vis;
}

void TForm1::Panel35Click(TObject*) {
  // With a layoutnum above zero the toggle does nothing: neither the bevel nor the width of the
  // scroll box changes.
  if (Unit1::layoutnum > 0) return;
  if (keypad_shown(this)) {
    Panel35->BevelOuter = bvRaised;
    // Hiding gives the picture area the room back. With a client width of 1000 and the scroll box
    // at 200 it becomes 785 wide.
    ScrollBox1->Width = ClientWidth - ScrollBox1->Left - 15;
    ShowVkeys(false);
  } else {
    Panel35->BevelOuter = bvLowered;
    // Must agree with the width worked out in SetVKSizes, or the area would jump at the next
    // resize. With the same 1000 and 200 and a frame of 245, both give 530.
    ScrollBox1->Width = ClientWidth - ScrollBox1->Left - Shape15->Width - 25;
    ShowVkeys(true);
  }
}

void TForm1::virtkey1Click(TObject* Sender) { Panel35Click(Sender); }

void TForm1::GetVKSizes() {
  // Call this while the controls still stand at their design bounds. After SetVKSizes has scaled
  // them it would record the scaled sizes as the design, and the next scaling would be applied on
  // top. All 19 slots must be filled.
  for (int i = 0; i < 19; ++i) {
    Unit1::vkl[i] = Unit1::vkobj[i]->Left;
    Unit1::vkt[i] = Unit1::vkobj[i]->Top;
    Unit1::vkw[i] = Unit1::vkobj[i]->Width;
    Unit1::vkh[i] = Unit1::vkobj[i]->Height;
  }
}

void TForm1::SetVKSizes() {
  if (Unit1::vkw[0] <= 0 || Unit1::vkh[0] <= 0) return;   // the design has not been captured yet
  // Remembered before hiding, so that the pads are moved out of sight and shown again at the end
  // only if they were on.
  const bool shown = keypad_shown(this);
  if (shown) ShowVkeys(false);
  // Bottom is tested first, then Centre; anything else, including menu items that do not exist
  // yet, means Top.
  const canvas::KeypadAnchor anchor = N168 && N168->Checked   ? canvas::KeypadAnchor::Bottom
                                      : N167 && N167->Checked ? canvas::KeypadAnchor::Centre
                                                              : canvas::KeypadAnchor::Top;
  // The scaling starts from the recorded design rather than the present bounds, so rounding does
  // not build up over many resizes.
  const canvas::Box design{Unit1::vkl[0], Unit1::vkt[0], Unit1::vkw[0], Unit1::vkh[0]};
  const canvas::KeypadFit fit = canvas::fit_keypad(ClientWidth, ClientHeight, ScrollBox1->Left, design, Unit1::kforce, anchor);
  Shape15->SetBounds(fit.frame.left, fit.frame.top, fit.frame.width, fit.frame.height);
  Shape18->SetBounds(fit.frame.left + 2, fit.frame.top + 2, fit.frame.width, fit.frame.height);
  // The width is set here only while layoutnum is not positive. A shown keypad takes its scaled
  // frame width and a margin of 10 from the scroll box.
  if (Unit1::layoutnum <= 0) {
    int w = ClientWidth - ScrollBox1->Left - 15;
    if (shown) w -= fit.frame.width + 10;
    ScrollBox1->Width = w;
  }
  // The scroll box reaches down to two pixels above Shape6.
  if (Shape6) ScrollBox1->Height = Shape6->Top - ScrollBox1->Top - 2;
  for (int i = 1; i < 19; ++i) {
    // Frame and pads were recorded in the same window coordinates, so place_pad can work out each
    // pad from its design place within the design frame.
    const canvas::Box b = canvas::place_pad(fit, design, {Unit1::vkl[i], Unit1::vkt[i], Unit1::vkw[i], Unit1::vkh[i]});
    Unit1::vkobj[i]->SetBounds(b.left, b.top, b.width, b.height);
    Unit1::vkobj[i]->Font->Size = canvas::pad_font_size(fit.k);
    // A picture does not follow its pad by itself; it has to be refitted after each change of the
    // pad's bounds.
    fit_pad_picture(Unit1::vkobj[i]);
  }
  if (shown) ShowVkeys(true);
}

void TForm1::FormResize(TObject*) {
  Unit1::ld = true;
  // Returns at once as long as GetVKSizes has recorded nothing, so early resizes leave the keypad
  // alone.
  SetVKSizes();
}

// ---- the pads

void TForm1::Unclick() {
  // Raises all the pads, not just the last one pressed, so at most one can look pressed after the
  // next press.
  for (int i = 1; i < 19; ++i)
    if (auto* p = dynamic_cast<TPanel*>(Unit1::vkobj[i])) p->BevelOuter = bvNone;
}

// Ends whatever the pads were holding. Keybused reads the four direction flags, so once they are
// clear RepaintImg may use its quick stroke path again.
void TForm1::CancelPre() { Lg::prespace = Lg::preup = Lg::predown = Lg::preleft = Lg::preright = false; }

// Nothing moves here: the press records the held directions and starts Timer1. All four flags are
// written, so a new pad replaces the directions of the one before instead of adding to them.
void TForm1::direction_pad_down(TObject* Sender, bool up, bool down, bool left, bool right) {
  Unclick();
  if (auto* p = dynamic_cast<TPanel*>(Sender)) p->BevelOuter = bvLowered;
  Lg::preup = up;
  Lg::predown = down;
  Lg::preleft = left;
  Lg::preright = right;
  // Asks RepaintImg for a full display, since its quick stroke path leaves out the cursor and the
  // other overlays.
  Unit1::repfull = true;
  Timer1->Enabled = true;
}

// Lowers the pad and no more. For the pads with a command, the command itself runs in the release
// handler.
void TForm1::function_pad_down(TObject* Sender) {
  Unclick();
  if (auto* p = dynamic_cast<TPanel*>(Sender)) p->BevelOuter = bvLowered;
}

// The rows follow a phone keypad, so "1", "2" and "3" go up and "7", "8" and "9" go down. "1" sets
// up and left together, and "9" sets down and right.
void TForm1::Panel23MouseDown(TObject* S, TMouseButton, TShiftState, int, int) { direction_pad_down(S, true, false, true, false); }
void TForm1::Panel24MouseDown(TObject* S, TMouseButton, TShiftState, int, int) { direction_pad_down(S, true, false, false, false); }
void TForm1::Panel25MouseDown(TObject* S, TMouseButton, TShiftState, int, int) { direction_pad_down(S, true, false, false, true); }
void TForm1::Panel26MouseDown(TObject* S, TMouseButton, TShiftState, int, int) { direction_pad_down(S, false, false, true, false); }
void TForm1::Panel28MouseDown(TObject* S, TMouseButton, TShiftState, int, int) { direction_pad_down(S, false, false, false, true); }
void TForm1::Panel29MouseDown(TObject* S, TMouseButton, TShiftState, int, int) { direction_pad_down(S, false, true, true, false); }
void TForm1::Panel30MouseDown(TObject* S, TMouseButton, TShiftState, int, int) { direction_pad_down(S, false, true, false, false); }
void TForm1::Panel31MouseDown(TObject* S, TMouseButton, TShiftState, int, int) { direction_pad_down(S, false, true, false, true); }

void TForm1::Panel24MouseUp(TObject* Sender, TMouseButton, TShiftState Shift, int, int) {
  Unclick();
  // Cleared before FormKeyUp is called, so that handler already finds no direction held.
  CancelPre();
  // The same key is reported whichever pad was released. It needs a variable because FormKeyUp
  // takes the key by reference.
  WORD key = VK_UP;
  FormKeyUp(Sender, key, Shift);   // resets the held count
}

// "5" is Space: the brush, the invertor and the text tool react to it as to the key.
void TForm1::Panel27MouseDown(TObject* Sender, TMouseButton, TShiftState Shift, int, int) {
  function_pad_down(Sender);
  // Set before FormKeyDown, so that the handler already sees Space as held. Unlike the other
  // function pads, this one acts on the press.
  Lg::prespace = true;
  WORD key = VK_SPACE;
  FormKeyDown(Sender, key, Shift);
}

void TForm1::Panel27MouseUp(TObject* Sender, TMouseButton, TShiftState Shift, int, int) {
  Unclick();
  // The held flag goes first, then the release of Space is reported, mirroring the order of the
  // press.
  CancelPre();
  WORD key = VK_SPACE;
  FormKeyUp(Sender, key, Shift);
}

void TForm1::Panel15MouseDown(TObject* S, TMouseButton, TShiftState, int, int) { function_pad_down(S); }
void TForm1::Panel16MouseDown(TObject* S, TMouseButton, TShiftState, int, int) { function_pad_down(S); }
void TForm1::Panel18MouseDown(TObject* S, TMouseButton, TShiftState, int, int) { function_pad_down(S); }
void TForm1::Panel19MouseDown(TObject* S, TMouseButton, TShiftState, int, int) { function_pad_down(S); }
void TForm1::Panel20MouseDown(TObject* S, TMouseButton, TShiftState, int, int) { function_pad_down(S); }
void TForm1::Panel21MouseDown(TObject* S, TMouseButton, TShiftState, int, int) { function_pad_down(S); }
void TForm1::Panel32MouseDown(TObject* S, TMouseButton, TShiftState, int, int) { function_pad_down(S); }
void TForm1::Panel33MouseDown(TObject* S, TMouseButton, TShiftState, int, int) { function_pad_down(S); }
void TForm1::Panel34MouseDown(TObject* S, TMouseButton, TShiftState, int, int) { function_pad_down(S); }

// Commands of other windows go through their menu items, which carry their handlers.
void TForm1::Panel15MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  // The pad is raised before the command starts, here and in the handlers below, so it does not
  // stay pressed in while the command runs. The position of the release is not looked at.
  Unclick();
  N9->Click();
}
void TForm1::Panel16MouseUp(TObject* Sender, TMouseButton, TShiftState, int, int) {
  Unclick();
  N13Click(Sender);
}
void TForm1::Panel18MouseUp(TObject* Sender, TMouseButton, TShiftState, int, int) {
  Unclick();
  N19Click(Sender);
}
void TForm1::Panel19MouseUp(TObject* Sender, TMouseButton, TShiftState, int, int) {
  Unclick();
  PanColExchangeClick(Sender);
}
void TForm1::Panel20MouseUp(TObject* Sender, TMouseButton, TShiftState, int, int) {
  Unclick();
  N20Click(Sender);
}
void TForm1::Panel21MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  Unclick();
  N48->Click();
}
void TForm1::Panel32MouseUp(TObject* Sender, TMouseButton, TShiftState, int, int) {
  Unclick();
  PanelMClick(Sender);
}
void TForm1::Panel33MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  Unclick();
  N16->Click();
}
void TForm1::Panel34MouseUp(TObject* Sender, TMouseButton, TShiftState, int, int) {
  Unclick();
  N15Click(Sender);
}

// ---- keypad settings

void TForm1::N163Click(TObject*) {
  AnsiString title, prompt;
  Lg2::GR(44, title);
  Lg2::GR(45, prompt);
  // A cancelled prompt leaves both the stored text and the scale as they were.
  if (!InputText(title, prompt, Unit1::lastkforce, true)) return;
  AnsiString answer = Form33->RichEdit1->Text;
  // A decimal comma is accepted: "1,5" becomes "1.5" before the conversion. AnsiString counts its
  // characters from 1.
  for (int i = 1; i <= answer.Length(); ++i)
    if (answer[i] == ',') answer[i] = '.';
  // Stored before the conversion, so text that turns out not to be a number is still offered at
  // the next prompt.
  Unit1::lastkforce = answer;
  try {
    // Negative input is raised to zero, so "-2" gives 0. The assignment comes after the
    // conversion, and an exception leaves kforce untouched.
    Unit1::kforce = std::max(0.0L, StrToFloat(answer.Trim()));
  } catch (const EConvertError&) {
    return;   // not a number: the scale stays as it was
  }
  SetVKSizes();
}

namespace {
void anchor_keypad(TForm1* f, TMenuItem* item) {
  // The three items act as a radio group: all are cleared, then the chosen one is checked.
  // SetVKSizes reads these marks, so it has to come last.
  for (TMenuItem* m : {f->N166, f->N167, f->N168}) m->Checked = false;
  item->Checked = true;
  f->SetVKSizes();
}
}  // namespace

void TForm1::N166Click(TObject*) { anchor_keypad(this, N166); }
void TForm1::N167Click(TObject*) { anchor_keypad(this, N167); }
void TForm1::N168Click(TObject*) { anchor_keypad(this, N168); }

// ---- cursor position

void TForm1::put_cursor(int item) {
  // Coordinates name pixel centres, hence the halves. A width of 100 gives 0.5, 50.5 and 99.5; a
  // width of 101 gives 50.5 as its centre, since the halving is done in integers.
  const int W = Unit1::bm->Width, H = Unit1::bm->Height;
  const long double left = 0.5L, hcentre = W / 2 + 0.5L, right = W - 0.5L;
  const long double top = 0.5L, vcentre = H / 2 + 0.5L, bottom = H - 0.5L;
  // The same for the selection, offset by its corner: SelX 10 and SelW 5 give 10.5, 12.5 and 14.5.
  // These values are not limited to the picture.
  const long double sleft = Unit1::SelX + 0.5L, shcentre = Unit1::SelX + Unit1::SelW / 2 + 0.5L, sright = Unit1::SelX + Unit1::SelW - 0.5L;
  const long double stop = Unit1::SelY + 0.5L, svcentre = Unit1::SelY + Unit1::SelH / 2 + 0.5L, sbottom = Unit1::SelY + Unit1::SelH - 0.5L;
  // The numbers are positions in the list that N25Click offers, so a change to that list must be
  // matched here. Items 1 to 6 and 12 to 17 set one coordinate and keep the other; 7 to 11 and 18
  // to 22 set both. An unknown number leaves the cursor where it is.
  switch (item) {
    case 1: Unit1::cx = left; break;
    case 2: Unit1::cx = hcentre; break;
    case 3: Unit1::cx = right; break;
    case 4: Unit1::cy = top; break;
    case 5: Unit1::cy = vcentre; break;
    case 6: Unit1::cy = bottom; break;
    case 7: Unit1::cx = left, Unit1::cy = top; break;
    case 8: Unit1::cx = right, Unit1::cy = top; break;
    case 9: Unit1::cx = left, Unit1::cy = bottom; break;
    case 10: Unit1::cx = right, Unit1::cy = bottom; break;
    case 11: Unit1::cx = hcentre, Unit1::cy = vcentre; break;
    case 12: Unit1::cx = sleft; break;
    case 13: Unit1::cx = shcentre; break;
    case 14: Unit1::cx = sright; break;
    case 15: Unit1::cy = stop; break;
    case 16: Unit1::cy = svcentre; break;
    case 17: Unit1::cy = sbottom; break;
    case 18: Unit1::cx = sleft, Unit1::cy = stop; break;
    case 19: Unit1::cx = sright, Unit1::cy = stop; break;
    case 20: Unit1::cx = sleft, Unit1::cy = sbottom; break;
    case 21: Unit1::cx = sright, Unit1::cy = sbottom; break;
    case 22: Unit1::cx = shcentre, Unit1::cy = svcentre; break;
    default: break;
  }
}

void TForm1::N25Click(TObject* Sender) {
  const int item = canvas::choose_from_list(79, Unit1::lastgosi, Unit1::lastgosp);
  // A negative result means that nothing was chosen. Zero asks for a typed point, and the rest go
  // to put_cursor.
  if (item < 0) return;
  if (item == 0) {
    Unit13::curpos = 0;
    // The dialog opens with the present pixel, in whole numbers; the half is added back when the
    // answer is read.
    Form13->SpinEdit1->Value = canvas::pixel_of_centre(Unit1::cx);
    Form13->SpinEdit2->Value = canvas::pixel_of_centre(Unit1::cy);
    if (Form13->ShowModal() != mrOk) return;
    const long double W = Unit1::bm->Width, H = Unit1::bm->Height;
    // On a picture 100 wide, 12 gives 12.5, 250 gives 99.5 and -3 gives 0.5. The inner maximum
    // keeps the upper limit from falling below the lower one, which std::clamp requires.
    Unit1::cx = std::clamp(Form13->SpinEdit1->Value + 0.5L, 0.5L, std::max(0.5L, W - 0.5L));
    Unit1::cy = std::clamp(Form13->SpinEdit2->Value + 0.5L, 0.5L, std::max(0.5L, H - 0.5L));
  } else {
    put_cursor(item);
  }
  // Centres the view on the new cursor before the repaint, because RepaintImg composes the part of
  // the display that is in view.
  N100Click(Sender);
  RepaintImg();
}

void TForm1::cursset1Click(TObject* Sender) { N25Click(Sender); }

void TForm1::Cke1Click(TObject*) {
  CheckSelBorders();
  // Random(n) yields 0 to n - 1, so a width of 100 gives centres from 0.5 to 99.5, all inside the
  // picture.
  Unit1::cx = Random(Unit1::bm->Width) + 0.5L;
  Unit1::cy = Random(Unit1::bm->Height) + 0.5L;
  // No centring here: follow_cursor, called from the repaint, scrolls just far enough to bring the
  // cursor into view.
  RepaintImg();
}
