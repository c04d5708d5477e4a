// src/sound/layout.cpp: TForm31's controls, their places, events and captions.
#include <utility>

#include "canvas/controls/shell_icons.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/menus.h"
#include "platform/rich_edit.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "platform/timer.h"
#include "sound/form31.h"
#include "sound/store/unit31.h"
#include "ui/dialog_look.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {
// A button panel with its picture at the left; text buttons show their caption beside it.
TPanel* button(TForm31* f, int left, int top, int width, TImage*& picture, const char* hint = "") {
  // All buttons start 36 px high with a 28 px picture inset by 4; callers that need another size
  // change it afterwards. The picture is a child of the panel and is handed back through the
  // reference, so one call fills both fields of the form.
  auto* p = ui::place<TPanel>(f, left, top, width, 36);
  p->Color = Lg::formback;
  p->Hint = hint;
  // Tests the first character: the default empty hint turns the pop-up off.
  p->ShowHint = *hint != 0;
  picture = ui::place<TImage>(p, 4, 4, 28, 28);
  return p;
}

// A text button's picture: one of the program's own icons, its key colour showing the panel.
void put_icon(TImage* img, canvas::ShellIcon which) {
  // Overrides the size given by button(): 2 + 32 + 2 fills the 36 px height of the panel.
  img->SetBounds(2, 2, 32, 32);
  TBitmap* b = img->Picture->Bitmap;
  b->SetSize(32, 32);
  // The whole bitmap is filled with the key colour before the icon is drawn, so pixels the icon
  // leaves alone become transparent. Without the fill they would keep whatever the new bitmap
  // held.
  b->Canvas->Brush->Color = canvas::kIconKey;
  b->Canvas->FillRect(TRect(0, 0, 32, 32));
  canvas::draw_shell_icon(b->Canvas, 0, 0, which);
  b->TransparentColor = canvas::kIconKey;
  img->Transparent = true;
}

}  // namespace

TForm31::TForm31(TComponent* AOwner) : TForm(AOwner) {
  // The order matters: bind_events dereferences the controls that build_controls creates. It also
  // means that values set while building, such as the scroll bars' Max, reach no handler.
  build_controls();
  bind_events();
}

// Places everything for a client area of 792 by 504. The size is set first because anchors keep a
// control's distance to the window's edges, and those distances are meant for this size. Later
// steps overwrite defaults set by button(), so a control's final look may come from several places
// below.
void TForm31::build_controls() {
  BorderStyle = bsSingle;
  Position = poScreenCenter;
  KeyPreview = true;
  ClientWidth = 792;
  ClientHeight = 504;
  Color = Lg::formback;

  // Spans y 64 to 361, just above the buttons that start at 372, and is anchored on all four sides
  // so that it takes up the space when the window grows.
  Image2 = ui::place<TImage>(this, 0, 64, 789, 297);
  Image2->Anchors = TAnchors(akLeft | akTop | akRight | akBottom);

  Label1 = ui::place<TLabel>(this, 4, 2, 613, 16);
  Label1->AutoSize = false;
  Label1->Alignment = taCenter;
  Label7 = ui::place<TLabel>(this, 4, 18, 120, 16);
  Label7->Font->Style = TFontStyles() << fsBold;
  Label2 = ui::place<TLabel>(this, 4, 34, 300, 16);
  Label4 = ui::place<TLabel>(this, 4, 50, 340, 16);
  // Right-aligned labels: their right edge stays at 780.
  Label8 = ui::place<TLabel>(this, 480, 18, 300, 16);
  Label8->Font->Style = TFontStyles() << fsBold;
  Label5 = ui::place<TLabel>(this, 380, 34, 400, 16);
  Label6 = ui::place<TLabel>(this, 380, 50, 400, 16);
  for (TLabel* l : {Label8, Label5, Label6}) {
    // Must come before the width is set below, or the label would fit itself to its text again and
    // lose its right edge.
    l->AutoSize = false;
    l->Alignment = taRightJustify;
    l->Anchors = TAnchors(akTop | akRight);
    // For Label8 this gives 780 - 480 = 300, for Label5 and Label6 780 - 380 = 400.
    l->Width = 780 - l->Left;   // the font change above fitted the bold one to its empty text
  }
  Label3 = ui::place<TLabel>(this, 624, 2, 157, 16);
  Label3->AutoSize = false;
  Label3->Alignment = taCenter;
  Label3->Anchors = TAnchors(akTop | akRight);
  Label9 = ui::place<TLabel>(this, 680, 68, 100, 16);
  Label9->AutoSize = false;
  Label9->Alignment = taRightJustify;
  // Label11 and Label10 lie over the bottom of Image2: the lower one ends at 345 + 16 = 361,
  // exactly where the image ends.
  Label11 = ui::place<TLabel>(this, 364, 329, 417, 16);
  Label10 = ui::place<TLabel>(this, 364, 345, 417, 16);
  for (TLabel* l : {Label9, Label10, Label11}) l->Visible = false;

  // arrow pad
  Panel11 = button(this, 67, 373, 48, Image7);
  Panel8 = button(this, 15, 413, 48, Image9);
  Panel1 = button(this, 119, 413, 48, Image8);
  Panel9 = button(this, 67, 453, 48, Image10);
  // button() makes panels 36 px high with a 28 px picture; the pad needs 48 px squares, so both
  // are enlarged here, and a 40 px picture leaves a 4 px border.
  for (TPanel* p : {Panel11, Panel8, Panel1, Panel9}) p->Height = 48;
  for (TImage* i : {Image7, Image9, Image8, Image10}) i->SetBounds(4, 4, 40, 40);
  // The number picks the arrow and follows the place in the cross: 0 top, 1 left, 2 right, 3
  // bottom.
  ui::draw_pad_arrow(Image7, 0);
  ui::draw_pad_arrow(Image9, 1);
  ui::draw_pad_arrow(Image8, 2);
  ui::draw_pad_arrow(Image10, 3);

  // text buttons
  // Four to a row between the arrow pad and the icon buttons, Play and Player as wide as the
  // rest, so that their captions show beside their signs.
  Panel4 = button(this, 189, 372, 100, Image3);
  Panel5 = button(this, 292, 372, 100, Image4);
  Panel6 = button(this, 395, 372, 100, Image5);
  // The hint only shows the key as text. The key itself is set on toplayer1 below, so a change
  // must be made in both places; the same holds for Panel3 and play1.
  Panel7 = button(this, 498, 372, 110, Image6, "Ctrl+F5");
  Panel21 = button(this, 189, 417, 100, Image21);
  Panel22 = button(this, 292, 417, 100, Image22);
  Panel15 = button(this, 395, 417, 100, Image16);
  Panel3 = button(this, 498, 417, 110, Image1, "F5");
  // Three wider buttons fill this row with the same 3 px gaps: 189 + 134 + 3 = 326, then 326 + 134
  // + 3 = 463.
  Panel14 = button(this, 189, 462, 134, Image15);
  Panel27 = button(this, 326, 462, 134, Image27);
  Panel29 = button(this, 463, 462, 134, Image29);
  using canvas::ShellIcon;
  // Only the first pair names its type; the compiler takes the type of the whole list from it.
  // Panel3 and Panel7 are not here, because their pictures are drawn as signs further down.
  for (const auto& [img, which] : {std::pair{Image3, ShellIcon::NewFile}, {Image4, ShellIcon::OpenFile},
                                   {Image5, ShellIcon::SaveFile}, {Image21, ShellIcon::Find},
                                   {Image22, ShellIcon::Record}, {Image16, ShellIcon::Script},
                                   {Image15, ShellIcon::Selection}, {Image27, ShellIcon::Effects},
                                   {Image29, ShellIcon::CommandList}})
    put_icon(img, which);
  // The picture takes the left side, so the caption is pushed to the right edge to stay clear of
  // it.
  for (TPanel* p : {Panel4, Panel5, Panel6, Panel21, Panel22, Panel15, Panel14, Panel27, Panel29, Panel3, Panel7}) {
    p->Alignment = taRightJustify;
  }
  // The colour doubles as state: Recaption picks text 806 for Label8 while this panel is white and
  // 807 otherwise. It therefore has to be set before the Recaption call at the end.
  Panel14->Color = clWhite;

  // icon buttons
  Panel12 = button(this, 611, 382, 36, Image14, "Ctrl+Minus");
  Panel10 = button(this, 647, 382, 36, Image12, "Ctrl+Plus");
  Panel23 = button(this, 611, 422, 36, Image23, "Ctrl+C");
  Panel26 = button(this, 647, 422, 36, Image26, "Ctrl+X");
  Panel24 = button(this, 683, 422, 36, Image24, "Ctrl+V");
  Panel25 = button(this, 719, 422, 36, Image25, "Del");
  Panel2 = button(this, 611, 462, 36, Image30, "Ctrl+Z");
  Panel28 = button(this, 647, 462, 36, Image28, "Ctrl+I");
  Panel13 = button(this, 683, 462, 36, Image13);
  Panel17 = button(this, 750, 462, 36, Image11);
  Panel28->Color = clWhite;
  // Signs are drawn as text into the pictures, so they need no icon and do not change with the
  // language. Image13 and Image11 show the keys of help1 and maxim1, whose panels have no hint.
  // The last two entries belong to the text buttons Panel3 and Panel7.
  const std::pair<TImage*, const char*> signs[] = {
      {Image14, "-"}, {Image12, "+"}, {Image23, "C"}, {Image26, "X"}, {Image24, "V"}, {Image25, "Del"},
      {Image30, "Z"}, {Image28, "i"}, {Image13, "F1"}, {Image11, "F2"}, {Image1, ">"}, {Image6, ">>"}};
  for (const auto& [img, text] : signs) ui::draw_pad_sign(img, text);
  for (TPanel* p : {Panel12, Panel10, Panel23, Panel26, Panel24, Panel25, Panel2, Panel28, Panel13, Panel17}) {
    p->Anchors = TAnchors(akRight | akBottom);
  }

  // program pane: hidden until F3
  RichEdit1 = ui::place<TRichEdit>(this, 364, 84, 273, 241);
  RichEdit1->Anchors = TAnchors(akTop | akRight | akBottom);
  RichEdit2 = ui::place<TRichEdit>(this, 0, 0, 10, 10);
  RichEdit2->Visible = false;
  for (TRichEdit* r : {RichEdit1, RichEdit2}) {
    r->Font->Name = "Courier New";
    // By the Windows convention a negative height measures the characters themselves, without the
    // internal leading.
    r->Font->Height = -13;
    r->Font->Charset = 204;
    r->ScrollBars = ssBoth;
    // Without wrapping, one line of text stays one line on screen, hence the horizontal scroll bar
    // as well.
    r->WordWrap = false;
  }
  // The pane's five buttons are stacked 40 px apart, from 86 to 246, which leaves 4 px between
  // them.
  Panel18 = button(this, 640, 86, 141, Image18);
  Panel19 = button(this, 641, 126, 140, Image19);
  Panel16 = button(this, 640, 166, 141, Image17);
  Panel20 = button(this, 641, 206, 140, Image20);
  Panel30 = button(this, 641, 246, 140, Image31);
  // The list type is spelled out because a rich edit and panels share no type the compiler could
  // deduce. These six controls make up the pane, and all start hidden.
  for (TControl* c : std::initializer_list<TControl*>{RichEdit1, Panel18, Panel19, Panel16, Panel20, Panel30}) {
    c->Visible = false;
    c->Anchors = TAnchors(akTop | akRight);
  }
  for (TPanel* p : {Panel18, Panel19, Panel16, Panel20, Panel30}) p->Alignment = taRightJustify;

  // progress strips over the caption and over the program pane
  pb1 = ui::place<TImage>(this, 4, 2, 613, 14);
  // Has the left edge and width of RichEdit1 and ends 2 px above it.
  pb2 = ui::place<TImage>(this, 364, 68, 273, 14);
  pb1->Visible = false;
  pb2->Visible = false;
  // Hidden scroll bars that serve as progress values: a change of position raises OnChange, which
  // bind_events ties to progressBar1Change and progressBar2Change. With a maximum of 1000, one
  // step is a tenth of a percent and 500 is half way.
  progressBar1 = ui::place<TScrollBar>(this, 0, 0, 10, 10);
  progressBar2 = ui::place<TScrollBar>(this, 0, 0, 10, 10);
  for (TScrollBar* s : {progressBar1, progressBar2}) {
    s->Visible = false;
    s->Max = 1000;
  }

  Timer1 = new TTimer(this);
  // Both timers are created stopped, so no tick can come before its handler is bound. Timer1 gets
  // no interval here and keeps the default of its class.
  Timer1->Enabled = false;
  Timer2 = new TTimer(this);
  Timer2->Enabled = false;
  Timer2->Interval = 2000;

  // The menu exists for its shortcut keys: its single top item is invisible, and the commands hang
  // below it.
  auto* menu = new TMainMenu(this);
  auto* top = new TMenuItem(menu);
  top->Visible = false;
  menu->Items->Add(top);
  const TShiftState none, ctrl(ssCtrl), shift(ssShift);
  maxim1 = ui::add_shortcut_item(top, menu, ShortCut(VK_F2, none));
  opn1 = ui::add_shortcut_item(top, menu, ShortCut('O', ctrl));
  program1 = ui::add_shortcut_item(top, menu, ShortCut(VK_F3, none));
  goto1 = ui::add_shortcut_item(top, menu, ShortCut('G', ctrl));
  nfile1 = ui::add_shortcut_item(top, menu, ShortCut('N', ctrl));
  addinfo1 = ui::add_shortcut_item(top, menu, ShortCut('I', ctrl));
  // A shortcut of 0 means no key. The menu therefore does not claim Ctrl+Z here, nor the copy,
  // cut, delete and paste keys below, and those keystrokes go on to the form's key events and the
  // focused editor.
  dound1 = ui::add_shortcut_item(top, menu, 0);
  noteinput1 = ui::add_shortcut_item(top, menu, ShortCut(VK_F7, shift));
  help1 = ui::add_shortcut_item(top, menu, ShortCut(VK_F1, none));
  copysnd1 = ui::add_shortcut_item(top, menu, 0);
  cutsnd1 = ui::add_shortcut_item(top, menu, 0);
  delsnd1 = ui::add_shortcut_item(top, menu, 0);
  pastesnd1 = ui::add_shortcut_item(top, menu, 0);
  newprogram1 = ui::add_shortcut_item(top, menu, ShortCut(VK_F3, shift));
  openprogram1 = ui::add_shortcut_item(top, menu, ShortCut(VK_F4, shift));
  // F5 has three meanings, told apart by the modifier: Shift runs the program, Ctrl goes to
  // toplayer1, and F5 alone plays.
  runprogram1 = ui::add_shortcut_item(top, menu, ShortCut(VK_F5, shift));
  saveprogram1 = ui::add_shortcut_item(top, menu, ShortCut(VK_F6, shift));
  toplayer1 = ui::add_shortcut_item(top, menu, ShortCut(VK_F5, ctrl));
  recor1 = ui::add_shortcut_item(top, menu, ShortCut('R', ctrl));
  play1 = ui::add_shortcut_item(top, menu, ShortCut(VK_F5, none));
  effects1 = ui::add_shortcut_item(top, menu, ShortCut('E', ctrl));
  commands1 = ui::add_shortcut_item(top, menu, ShortCut('K', ctrl));
  sav1 = ui::add_shortcut_item(top, menu, ShortCut('S', ctrl));
  // The form looks for shortcuts in the menu attached here; without this line none of the keys
  // above would work.
  Menu = menu;

  OpenDialog1 = new TOpenDialog(this);
  SaveDialog1 = new TSaveDialog(this);
  // Assigns a whole new set, so options the dialog had by default are dropped and only the
  // overwrite question remains.
  SaveDialog1->Options = TOpenOptions() << ofOverwritePrompt;

  // Comes last because it writes to labels and panels made above and reads the colour of Panel14.
  Recaption();
}

// Connects events to methods. A picture covers part of its panel and receives the mouse itself, so
// a handler on the panel alone would miss clicks on the picture; that is why most loops bind the
// two together. Where a menu item gets the same method, key and button take one path.
void TForm31::bind_events() {
  using platform::method;
  OnShow = method(this, &TForm31::FormShow);
  OnClose = method(this, &TForm31::FormClose);
  OnResize = method(this, &TForm31::FormResize);
  OnKeyDown = method(this, &TForm31::FormKeyDown);
  OnKeyUp = method(this, &TForm31::FormKeyUp);
  OnKeyPress = method(this, &TForm31::FormKeyPress);
  Timer1->OnTimer = method(this, &TForm31::Timer1Timer);
  Timer2->OnTimer = method(this, &TForm31::Timer2Timer);
  // Both editors share these methods, so RichEdit1Change also runs for RichEdit2, with Sender
  // telling them apart.
  for (TRichEdit* r : {RichEdit1, RichEdit2}) {
    r->OnChange = method(this, &TForm31::RichEdit1Change);
    r->OnSelectionChange = method(this, &TForm31::RichEdit1SelectionChange);
  }
  // Bound to the mouse press, so it acts as soon as the button goes down, where OnClick waits for
  // the release.
  for (TControl* c : std::initializer_list<TControl*>{Panel15, Image16})
    c->OnMouseDown = method(this, &TForm31::Panel15MouseDown);
  for (TControl* c : std::initializer_list<TControl*>{Panel16, Image17}) c->OnClick = method(this, &TForm31::Panel16Click);
  program1->OnClick = method(this, &TForm31::program1Click);
  runprogram1->OnClick = method(this, &TForm31::Panel16Click);
  progressBar1->OnChange = method(this, &TForm31::progressBar1Change);
  progressBar2->OnChange = method(this, &TForm31::progressBar2Change);

  // Panel and picture numbers often differ, as with Panel14 and Image15; the pairs are those made
  // by the button() calls in build_controls.
  for (TControl* c : std::initializer_list<TControl*>{Panel14, Image15}) c->OnClick = method(this, &TForm31::Panel14Click);
  for (TControl* c : std::initializer_list<TControl*>{Panel17, Image11}) c->OnClick = method(this, &TForm31::Panel17Click);
  for (TControl* c : std::initializer_list<TControl*>{Panel12, Image14}) c->OnMouseDown = method(this, &TForm31::Panel12MouseDown);
  for (TControl* c : std::initializer_list<TControl*>{Panel10, Image12}) c->OnMouseDown = method(this, &TForm31::Panel10MouseDown);
  // left and right pad: the images carry the handlers of both buttons
  for (TControl* c : std::initializer_list<TControl*>{Panel8, Image9, Panel1, Image8}) {
    // One method serves both directions, and Sender may be a panel or its picture, so a test for
    // left or right has to accept either. Only these two buttons also get a release handler; the
    // up and down ones act on the press alone.
    c->OnMouseDown = method(this, &TForm31::Image9MouseDown);
    c->OnMouseUp = method(this, &TForm31::Image9MouseUp);
  }
  for (TControl* c : std::initializer_list<TControl*>{Panel11, Image7}) c->OnMouseDown = method(this, &TForm31::Image7MouseDown);
  for (TControl* c : std::initializer_list<TControl*>{Panel9, Image10}) c->OnMouseDown = method(this, &TForm31::Image10MouseDown);
  // Wraps a method that takes only Sender as a mouse-press handler, so dound1Click and
  // addinfo1Click serve both the buttons and the menu items. The mouse button is dropped, so a
  // right press works like a left one. Both captures are copies, as the inner lambda outlives this
  // call.
  auto mouse_to = [this](void (TForm31::*fn)(TObject*)) {
    return [this, fn](TObject* s, TMouseButton, TShiftState, int, int) { (this->*fn)(s); };
  };
  for (TControl* c : std::initializer_list<TControl*>{Panel2, Image30}) c->OnMouseDown = mouse_to(&TForm31::dound1Click);
  for (TControl* c : std::initializer_list<TControl*>{Panel28, Image28}) c->OnMouseDown = mouse_to(&TForm31::addinfo1Click);
  for (TControl* c : std::initializer_list<TControl*>{Panel13, Image13}) c->OnClick = method(this, &TForm31::help1Click);
  // Open and save have separate entry points: the buttons call Panel5Click and Panel6Click, the
  // menu keys opn1Click and sav1Click. Panel17 and maxim1 are split in the same way.
  for (TControl* c : std::initializer_list<TControl*>{Panel5, Image4}) c->OnClick = method(this, &TForm31::Panel5Click);
  for (TControl* c : std::initializer_list<TControl*>{Panel6, Image5}) c->OnClick = method(this, &TForm31::Panel6Click);
  sav1->OnClick = method(this, &TForm31::sav1Click);
  for (TControl* c : std::initializer_list<TControl*>{Panel21, Image21}) c->OnClick = method(this, &TForm31::goto1Click);
  for (TControl* c : std::initializer_list<TControl*>{Panel30, Image31}) c->OnClick = method(this, &TForm31::noteinput1Click);
  for (TControl* c : std::initializer_list<TControl*>{Panel23, Image23}) c->OnClick = method(this, &TForm31::copysnd1Click);
  for (TControl* c : std::initializer_list<TControl*>{Panel26, Image26}) c->OnClick = method(this, &TForm31::cutsnd1Click);
  for (TControl* c : std::initializer_list<TControl*>{Panel25, Image25}) c->OnClick = method(this, &TForm31::delsnd1Click);
  for (TControl* c : std::initializer_list<TControl*>{Panel24, Image24}) c->OnClick = method(this, &TForm31::pastesnd1Click);
  for (TControl* c : std::initializer_list<TControl*>{Panel27, Image27}) c->OnClick = method(this, &TForm31::effects1Click);
  effects1->OnClick = method(this, &TForm31::effects1Click);
  for (TControl* c : std::initializer_list<TControl*>{Panel29, Image29}) c->OnClick = method(this, &TForm31::commands1Click);
  commands1->OnClick = method(this, &TForm31::commands1Click);
  goto1->OnClick = method(this, &TForm31::goto1Click);
  for (TControl* c : std::initializer_list<TControl*>{Panel22, Image22}) c->OnClick = method(this, &TForm31::recor1Click);
  recor1->OnClick = method(this, &TForm31::recor1Click);
  for (TControl* c : std::initializer_list<TControl*>{Panel4, Image3}) c->OnClick = method(this, &TForm31::nfile1Click);
  nfile1->OnClick = method(this, &TForm31::nfile1Click);
  noteinput1->OnClick = method(this, &TForm31::noteinput1Click);
  // These four items have no shortcut of their own, but a click raised on them from code runs the
  // same method as the matching button.
  copysnd1->OnClick = method(this, &TForm31::copysnd1Click);
  cutsnd1->OnClick = method(this, &TForm31::cutsnd1Click);
  delsnd1->OnClick = method(this, &TForm31::delsnd1Click);
  pastesnd1->OnClick = method(this, &TForm31::pastesnd1Click);
  maxim1->OnClick = method(this, &TForm31::maxim1Click);
  opn1->OnClick = method(this, &TForm31::opn1Click);
  addinfo1->OnClick = method(this, &TForm31::addinfo1Click);
  dound1->OnClick = method(this, &TForm31::dound1Click);
  help1->OnClick = method(this, &TForm31::help1Click);
  for (TControl* c : std::initializer_list<TControl*>{Panel3, Image1}) c->OnClick = method(this, &TForm31::play1Click);
  play1->OnClick = method(this, &TForm31::play1Click);
  for (TControl* c : std::initializer_list<TControl*>{Panel7, Image6}) c->OnClick = method(this, &TForm31::toplayer1Click);
  toplayer1->OnClick = method(this, &TForm31::toplayer1Click);
  for (TControl* c : std::initializer_list<TControl*>{Panel18, Image18}) c->OnClick = method(this, &TForm31::Panel18Click);
  // The pane's commands live in methods named after its buttons, so the menu items with Shift+F3
  // to Shift+F6 point to those.
  newprogram1->OnClick = method(this, &TForm31::Panel18Click);
  for (TControl* c : std::initializer_list<TControl*>{Panel19, Image19}) c->OnClick = method(this, &TForm31::Panel19Click);
  openprogram1->OnClick = method(this, &TForm31::Panel19Click);
  for (TControl* c : std::initializer_list<TControl*>{Panel20, Image20}) c->OnClick = method(this, &TForm31::Panel20Click);
  saveprogram1->OnClick = method(this, &TForm31::Panel20Click);
}

// Can be run again at any time: each text is looked up anew by its number, so a second call after
// a language change replaces them all.
void TForm31::Recaption() {
  auto G = [](int id) { return ui::gr_text(id); };
  Caption = G(473);
  Label7->Caption = G(805);
  // Follows the state held in the colour of Panel14, so a repeated call keeps the text that fits
  // the current state.
  Label8->Caption = Panel14->Color == clWhite ? G(806) : G(807);
  const std::pair<TPanel*, int> captions[] = {
      {Panel4, 913}, {Panel5, 914}, {Panel6, 915}, {Panel15, 918}, {Panel21, 919}, {Panel22, 920},
      {Panel14, 921}, {Panel27, 922}, {Panel29, 923}, {Panel18, 924}, {Panel19, 925}, {Panel16, 926},
      {Panel20, 927}, {Panel30, 931}, {Panel3, 916}, {Panel7, 917}};
  // All captions are set before the fitting below, because the fit depends on the length of the
  // new text.
  for (const auto& [panel, id] : captions) panel->Caption = G(id);
  // Text buttons carry their 32 px picture at the left: the caption is fitted beside it.
  for (TPanel* p : {Panel4, Panel5, Panel6, Panel21, Panel22, Panel15, Panel14, Panel27, Panel29, Panel3, Panel7})
    ui::fit_caption_beside_icon(p, 36);
  // These two show only a picture, so their captions are kept empty.
  Panel13->Caption = "";
  Panel17->Caption = "";
  // A sound shown before the switch keeps its format line, zoom, sample counts and time grid
  // in the old language until the next redraw: redraw them now.
  if (Unit31::wasloaded) {
    // Skipped while nothing is loaded, so building the window without a sound asks for neither a
    // format line nor a drawing.
    Label1->Caption = SoundCaption();
    LoadAndShowTempWAV();
  }
}
