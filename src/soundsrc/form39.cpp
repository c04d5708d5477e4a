// TForm39: the note input window's controls, captions, lifecycle and window commands.
#include "soundsrc/form39.h"

#include "music/form23.h"
#include "platform/com_controls.h"
#include "platform/dialogs.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/menus.h"
#include "platform/rich_edit.h"
#include "platform/std_controls.h"
#include "platform/strings.h"
#include "platform/sysutils.h"
#include "platform/timer.h"
#include "ui/dialog_look.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace Unit39 {
// Builds the note input window in code and keeps its instrument and settings as namespace state,
// so they outlast a showing of the window. The constructor makes the controls, then connects them,
// then clears the keys; the connecting step uses the pointers the first step fills. A panel and
// its hidden menu item mostly lead to the same handler, which changes the Unit39 values and then
// refreshes the drawing or label that shows them. Instrument changes reach the MIDI output through
// send, while silencing goes through TForm23.
platform::LateForm<TForm39> Form39;
noteinput::Instrument inst;
// The references from here to drumpushed are bound to members of inst, so a kernel call that is
// given inst and a handler that writes curpos work on the same data. Assigning to one of them
// writes into inst.
int& instype = inst.instype;
int& maxnote = inst.maxnote;
int& curpos = inst.curpos;
int& startpos = inst.startpos;
int& curstring = inst.curstring;
int& singleguit = inst.singleguit;
noteinput::pushkey& pushed = inst.pushed;
std::array<int, 6>& guitpushed = inst.guitpushed;
std::array<noteinput::uint256, 9>& drumpushed = inst.drumpushed;
// The value before the first drawing; view_keys divides by it, so it starts above zero.
int nw = 30;
bool alp = false;
bool preenter = false;
int dtplay = 0;
std::uint32_t midimsg = 0;
int curinst = 1;
int curstep = 1000;
int curoff = 0;
int curlong = 800;
int curshift = 0;
int recstart = 0;
int size1M = 8;
int size2M = 4;
int otimer = 0;
// 120 beats per minute makes one beat last 500 ms.
int tempoM = 120;
int quant1M = 0;
int curstepM = 1;
int lastbeati = 0, lastbeatp = 0;
int lastbeati2 = 0, lastbeatp2 = 0;
}  // namespace Unit39

namespace {
// A button panel; with a picture, the picture sits at the left and the caption to the right.
TPanel* panel(TForm39* f, int left, int top, int width, int height, TImage** picture = nullptr) {
  auto* p = ui::place<TPanel>(f, left, top, width, height);
  p->Color = Lg::formback;
  // The picture is made only when the caller passes a pointer to fill. It is centred vertically: a
  // 36-pixel panel puts it at (36 - 24) / 2 = 6, a 32-pixel one at 4.
  if (picture) {
    *picture = ui::place<TImage>(p, 3, (height - 24) / 2, 24, 24);
    p->Alignment = taRightJustify;
  }
  return p;
}

// Automatic sizing is off so that the label keeps the width of the panel above it; otherwise it
// would shrink to its text and centring would have no effect.
TLabel* value_label(TForm39* f, int left, int top, int width) {
  auto* l = ui::place<TLabel>(f, left, top, width, 16);
  l->AutoSize = false;
  l->Alignment = taCenter;
  return l;
}

// Each pointer is used unchecked, so the controls must already exist when they are listed here.
void anchor(std::initializer_list<TControl*> cs, TAnchors a) {
  for (TControl* c : cs) c->Anchors = a;
}
}  // namespace

TForm39::TForm39(TComponent* AOwner) : TForm(AOwner) {
  build_controls();
  bind_events();
  ResetK();
}

// Positions are for a client area of 792 by 496. The anchors set further down say which edges each
// control follows when the window is maximised, so a new control needs both a position and an
// entry there.
void TForm39::build_controls() {
  BorderStyle = bsSingle;
  Position = poScreenCenter;
  // The form's key handlers get each key before the focused control does, so the keys still play
  // while the program field has the focus.
  KeyPreview = true;
  ClientWidth = 792;
  ClientHeight = 496;
  Color = Lg::formback;

  // the bottom band: two strips under the pads and panels
  m_band_top = ui::place<TShape>(this, 0, 336, 792, 80);
  m_band_top->Brush->Color = RGB(233, 255, 249);
  m_band_top->Pen->Color = RGB(203, 235, 197);
  // The second strip starts where the first ends (336 + 80 = 416) and reaches the client bottom at
  // 496. Both are made before the value labels that lie over them, because a later control covers
  // an earlier one.
  m_band_bottom = ui::place<TShape>(this, 0, 416, 792, 80);
  m_band_bottom->Brush->Color = RGB(203, 235, 197);
  m_band_bottom->Pen->Color = RGB(203, 235, 197);

  Image2 = ui::place<TImage>(this, 4, 4, 501, 269);
  Label10 = ui::place<TLabel>(this, 4, 275, 240, 16);
  Label11 = ui::place<TLabel>(this, 245, 275, 260, 16);
  // With a fixed width the text can end at 245 + 260 = 505, the right edge of the picture above (4
  // + 501).
  Label11->AutoSize = false;
  Label11->Alignment = taRightJustify;

  Panel29 = panel(this, 512, 4, 133, 32, &Image5);
  Panel30 = panel(this, 648, 4, 141, 32, &Image12);
  Label9 = ui::place<TLabel>(this, 514, 39, 270, 16);
  Label9->Caption = "A-1D";
  // made after the style label, so the bar covers it while a test play runs
  ProgressBar1 = ui::place<TProgressBar>(this, 512, 38, 277, 16);
  ProgressBar1->Max = 1000;
  ProgressBar1->Visible = false;
  RichEdit1 = ui::place<TRichEdit>(this, 512, 56, 277, 169);
  RichEdit1->Font->Name = "Courier New";
  RichEdit1->Font->Height = -13;
  RichEdit1->ReadOnly = true;
  RichEdit1->ScrollBars = ssBoth;
  // Without wrapping a long program line stays on one row, so the rows on screen agree with the
  // count in Label12.
  RichEdit1->WordWrap = false;
  Label12 = ui::place<TLabel>(this, 512, 226, 200, 16);
  Panel2 = panel(this, 512, 241, 133, 36, &Image4);
  Panel5 = panel(this, 648, 241, 141, 36, &Image6);
  Panel23 = panel(this, 510, 282, 90, 36);
  Panel25 = panel(this, 603, 282, 90, 36);
  Panel24 = panel(this, 696, 282, 93, 36);
  Label5 = value_label(this, 510, 321, 90);
  Label7 = value_label(this, 603, 321, 90);
  Label6 = value_label(this, 696, 321, 93);
  Image1 = ui::place<TImage>(this, 4, 292, 317, 39);
  Image1->Visible = false;
  Panel21 = panel(this, 326, 292, 89, 36);
  Panel22 = panel(this, 418, 292, 89, 36);
  // White replaces the background colour that panel() has just set, as it does for four more
  // panels below.
  for (TPanel* p : {Panel21, Panel22}) p->Color = clWhite;

  // the arrow pad and the centre (Space) pad
  Panel11 = panel(this, 59, 341, 48, 48, &Image7);
  Panel8 = panel(this, 7, 391, 48, 48, &Image9);
  Panel7 = panel(this, 59, 392, 48, 48);
  Panel6 = panel(this, 111, 391, 48, 48, &Image8);
  Panel9 = panel(this, 59, 440, 48, 48, &Image10);
  // Replaces the 24-pixel bounds from panel(): 4 + 40 + 4 fills the 48-pixel pad evenly.
  for (TImage* i : {Image7, Image9, Image8, Image10}) i->SetBounds(4, 4, 40, 40);
  // Directions 0 to 3 go to the pads above, left of, right of and below the centre pad, Panel7.
  ui::draw_pad_arrow(Image7, 0);
  ui::draw_pad_arrow(Image9, 1);
  ui::draw_pad_arrow(Image8, 2);
  ui::draw_pad_arrow(Image10, 3);

  Panel4 = panel(this, 173, 340, 93, 36);
  Panel1 = panel(this, 269, 340, 129, 36);
  Panel3 = panel(this, 401, 340, 117, 36);
  Panel10 = panel(this, 521, 340, 89, 36);
  Panel19 = panel(this, 613, 340, 176, 36, &Image16);
  Panel15 = panel(this, 173, 381, 133, 36);
  Panel12 = panel(this, 309, 381, 161, 36);
  Panel18 = panel(this, 473, 381, 113, 36);
  Panel26 = panel(this, 589, 381, 200, 36, &Image3);
  Panel20 = panel(this, 173, 422, 101, 36);
  Panel13 = panel(this, 277, 422, 109, 36);
  Panel14 = panel(this, 389, 422, 101, 36);
  Panel16 = panel(this, 493, 422, 101, 36);
  Panel28 = panel(this, 597, 422, 93, 36);
  Panel27 = panel(this, 693, 422, 96, 36);
  for (TPanel* p : {Panel18, Panel27, Panel19, Panel30}) p->Color = clWhite;
  Label4 = value_label(this, 173, 471, 84);
  Label1 = value_label(this, 277, 471, 95);
  Label2 = value_label(this, 389, 471, 101);
  Label3 = value_label(this, 493, 471, 101);
  Label8 = value_label(this, 597, 471, 93);
  // The two buttons enclose the offset value: minus covers 260 to 276, Label1 runs from 277 to
  // 372, and plus ends at 388, one pixel before Label2. Widening any of them makes neighbours
  // overlap.
  OffsetMinus = panel(this, 260, 460, 16, 20);
  OffsetPlus = panel(this, 372, 460, 16, 20);
  OffsetMinus->Caption = "\x96";   // en dash in code page 1251
  OffsetPlus->Caption = "+";
  OffsetMinus->Hint = "Ctrl+Minus";
  OffsetPlus->Hint = "Ctrl+Plus";
  for (TPanel* p : {OffsetMinus, OffsetPlus}) p->ShowHint = true;
  Panel17 = panel(this, 749, 460, 40, 34, &Image11);
  // Centres the picture, since this panel shows no caption: (40 - 24) / 2 = 8 across and (34 - 24)
  // / 2 = 5 down.
  Image11->SetBounds(8, 5, 24, 24);
  // Each sign names the key of the matching shortcut registered below, so the two must change
  // together: B, for example, stands on the panel that goes with Ctrl+B.
  ui::draw_pad_sign(Image11, "F2");
  ui::draw_pad_sign(Image5, "B");
  ui::draw_pad_sign(Image12, "U");
  ui::draw_pad_sign(Image4, "X");
  ui::draw_pad_sign(Image6, "C");
  ui::draw_pad_sign(Image16, "Q");
  ui::draw_pad_sign(Image3, "G");

  // Only the picture is tied to all four sides and grows both ways. In a client area 208 pixels
  // wider it becomes 501 + 208 = 709 pixels wide, and FormResize then fits the view to it.
  anchor({Image2}, TAnchors(akLeft | akTop | akRight | akBottom));
  anchor({Label10, Image1, Panel21, Panel22}, TAnchors(akLeft | akBottom));
  anchor({Label11}, TAnchors(akRight | akBottom));
  anchor({Panel29, Panel30, ProgressBar1, Label9, RichEdit1, Label12, Panel2, Panel5}, TAnchors(akTop | akRight));
  anchor({Panel23, Panel25, Panel24, Label5, Label7, Label6}, TAnchors(akRight | akBottom));
  anchor({m_band_top, m_band_bottom}, TAnchors(akLeft | akRight | akBottom));
  anchor({Panel11, Panel8, Panel7, Panel6, Panel9, Panel4, Panel1, Panel3, Panel10, Panel19, Panel15, Panel12,
          Panel18, Panel26, Panel20, Panel13, Panel14, Panel16, Panel28, Panel27, Label4, Label1, Label2, Label3,
          Label8, OffsetMinus, OffsetPlus},
         TAnchors(akLeft | akBottom));
  anchor({Panel17}, TAnchors(akRight | akBottom));

  // A new timer is enabled by default, so each one is switched off at once and cannot tick before
  // something starts it. FormShow starts Timer2.
  Timer1 = new TTimer(this);
  Timer1->Enabled = false;
  Timer1->Interval = 500;
  Timer2 = new TTimer(this);
  Timer2->Enabled = false;
  Timer2->Interval = 10;
  Timer3 = new TTimer(this);
  Timer3->Enabled = false;
  Timer3->Interval = 200;
  dtimer = new TTimer(this);
  dtimer->Enabled = false;
  OpenDialog1 = new TOpenDialog(this);
  OpenDialog1->Options = TOpenOptions() << ofHideReadOnly << ofPathMustExist << ofFileMustExist;
  SaveDialog1 = new TSaveDialog(this);
  SaveDialog1->Options = TOpenOptions() << ofOverwritePrompt << ofHideReadOnly << ofPathMustExist;

  MainMenu1 = new TMainMenu(this);
  // The hidden top item keeps the menu bar empty; the items under it serve to turn shortcuts into
  // OnClick calls.
  auto* top = new TMenuItem(MainMenu1);
  top->Visible = false;
  MainMenu1->Items->Add(top);
  const TShiftState none, ctrl(ssCtrl);
  maxim1 = ui::add_shortcut_item(top, MainMenu1, ShortCut(VK_F2, none));
  playwubra1 = ui::add_shortcut_item(top, MainMenu1, ShortCut('Q', ctrl));
  clear1 = ui::add_shortcut_item(top, MainMenu1, ShortCut('X', ctrl));
  copy1 = ui::add_shortcut_item(top, MainMenu1, ShortCut('C', ctrl));
  resetmidi1 = ui::add_shortcut_item(top, MainMenu1, ShortCut('L', ctrl));
  resetkeys1 = ui::add_shortcut_item(top, MainMenu1, ShortCut('K', ctrl));
  resetall1 = ui::add_shortcut_item(top, MainMenu1, ShortCut('N', ctrl));
  setnum1 = ui::add_shortcut_item(top, MainMenu1, ShortCut('I', ctrl));
  setoffs1 = ui::add_shortcut_item(top, MainMenu1, ShortCut('A', ctrl));
  setstep1 = ui::add_shortcut_item(top, MainMenu1, ShortCut('S', ctrl));
  setleng1 = ui::add_shortcut_item(top, MainMenu1, ShortCut('D', ctrl));
  record1 = ui::add_shortcut_item(top, MainMenu1, ShortCut('R', ctrl));
  midimetro1 = ui::add_shortcut_item(top, MainMenu1, ShortCut('M', ctrl));
  videometro1 = ui::add_shortcut_item(top, MainMenu1, ShortCut('V', ctrl));
  metrosize1 = ui::add_shortcut_item(top, MainMenu1, ShortCut('E', ctrl));
  metrotempo1 = ui::add_shortcut_item(top, MainMenu1, ShortCut('T', ctrl));
  metroquant1 = ui::add_shortcut_item(top, MainMenu1, ShortCut('F', ctrl));
  changeinst1 = ui::add_shortcut_item(top, MainMenu1, ShortCut('G', ctrl));
  autoplus1 = ui::add_shortcut_item(top, MainMenu1, ShortCut('P', ctrl));
  setshift1 = ui::add_shortcut_item(top, MainMenu1, ShortCut('H', ctrl));
  boy1 = ui::add_shortcut_item(top, MainMenu1, ShortCut('B', ctrl));
  testplay1 = ui::add_shortcut_item(top, MainMenu1, ShortCut('U', ctrl));
  // A shortcut of 0 means none, so the menu assigns no key to this command. Panel12 starts it with
  // the mouse.
  addCtrlEnter1 = ui::add_shortcut_item(top, MainMenu1, 0);
  Menu = MainMenu1;

  // Must come last: it writes captions and repaints, and so uses the labels, panels and picture
  // made above.
  Recaption();
}

// Copies the control pointers as they are now, so it has to run after build_controls. A control
// replaced later would need its handlers set again.
void TForm39::bind_events() {
  using platform::method;
  OnShow = method(this, &TForm39::FormShow);
  OnClose = method(this, &TForm39::FormClose);
  OnResize = method(this, &TForm39::FormResize);
  OnKeyDown = method(this, &TForm39::FormKeyDown);
  OnKeyUp = method(this, &TForm39::FormKeyUp);
  OnKeyPress = method(this, &TForm39::FormKeyPress);
  Timer1->OnTimer = method(this, &TForm39::Timer1Timer);
  dtimer->OnTimer = method(this, &TForm39::dtimerTimer);
  Timer2->OnTimer = method(this, &TForm39::Timer2Timer);
  Timer3->OnTimer = method(this, &TForm39::Timer3Timer);
  // the arrow pads: each picture carries its panel's handlers
  for (TControl* c : std::initializer_list<TControl*>{Panel11, Image7, Panel9, Image10, Panel8, Image9, Panel6, Image8}) {
    // The picture covers 40 of the pad's 48 pixels each way and receives the mouse there itself.
    // With the panel alone connected, only the rim would respond.
    c->OnMouseDown = method(this, &TForm39::Image8MouseDown);
    c->OnMouseUp = method(this, &TForm39::Image8MouseUp);
  }
  Panel7->OnMouseDown = method(this, &TForm39::Panel7MouseDown);
  Panel10->OnMouseDown = method(this, &TForm39::Panel10MouseDown);
  Panel10->OnMouseUp = method(this, &TForm39::Panel10MouseUp);
  // Adapts a handler that takes only a sender to the mouse-down event. The command then runs at
  // the press instead of the release, and for whichever button was pressed, since the button is
  // dropped. The lambda keeps its own copy of the handler because it is called long after this
  // method has returned.
  const auto on_down = [](TNotifyEvent e) {
    return [e](TObject* s, TMouseButton, TShiftState, int, int) { e(s); };
  };
  Panel4->OnMouseDown = on_down(method(this, &TForm39::resetall1Click));
  Panel1->OnMouseDown = on_down(method(this, &TForm39::resetkeys1Click));
  Panel3->OnMouseDown = on_down(method(this, &TForm39::resetmidi1Click));
  for (TControl* c : std::initializer_list<TControl*>{Panel26, Image3}) {
    c->OnMouseDown = on_down(method(this, &TForm39::changeinst1Click));
  }
  for (TControl* c : std::initializer_list<TControl*>{Panel17, Image11}) c->OnClick = method(this, &TForm39::maxim1Click);
  maxim1->OnClick = method(this, &TForm39::maxim1Click);
  resetmidi1->OnClick = method(this, &TForm39::resetmidi1Click);
  resetkeys1->OnClick = method(this, &TForm39::resetkeys1Click);
  resetall1->OnClick = method(this, &TForm39::resetall1Click);
  changeinst1->OnClick = method(this, &TForm39::changeinst1Click);
  Panel12->OnMouseDown = on_down(method(this, &TForm39::addCtrlEnter1Click));
  addCtrlEnter1->OnClick = method(this, &TForm39::addCtrlEnter1Click);
  // The record panel only shows whether recording is on: Ctrl+R switches it.
  record1->OnClick = method(this, &TForm39::record1Click);
  // A setting answers a click on its panel and on its value below it; Clear and Copy on their
  // panels and their pictures; Auto+ at the press.
  const struct {
    TPanel* panel;
    TControl* also;
    TMenuItem* item;
    TNotifyEvent handler;
  } settings[] = {
      {Panel20, Label4, setnum1, method(this, &TForm39::setnum1Click)},
      {Panel13, Label1, setoffs1, method(this, &TForm39::setoffs1Click)},
      {Panel14, Label2, setstep1, method(this, &TForm39::setstep1Click)},
      {Panel16, Label3, setleng1, method(this, &TForm39::setleng1Click)},
      {Panel28, Label8, setshift1, method(this, &TForm39::setshift1Click)},
      {Panel2, Image4, clear1, method(this, &TForm39::clear1Click)},
      {Panel5, Image6, copy1, method(this, &TForm39::copy1Click)},
  };
  // One row connects a panel, its companion control and its menu item to the same handler, so the
  // mouse and the shortcut cannot drift apart. These use OnClick, which completes on release,
  // unlike the on_down panels.
  for (const auto& s : settings) {
    s.panel->OnClick = s.handler;
    s.also->OnClick = s.handler;
    s.item->OnClick = s.handler;
  }
  Panel27->OnMouseDown = on_down(method(this, &TForm39::autoplus1Click));
  autoplus1->OnClick = method(this, &TForm39::autoplus1Click);
  OffsetPlus->OnMouseDown = on_down(method(this, &TForm39::OffsetPlusMouseDown));
  OffsetMinus->OnMouseDown = on_down(method(this, &TForm39::OffsetMinusMouseDown));
  RichEdit1->OnChange = method(this, &TForm39::RichEdit1Change);
  Panel21->OnMouseDown = on_down(method(this, &TForm39::Panel21MouseDown));
  Panel22->OnMouseDown = on_down(method(this, &TForm39::Panel22MouseDown));
  // Despite the MouseDown in their names these handlers take only a sender, so a menu item can
  // hold them directly while the panels go through on_down.
  midimetro1->OnClick = method(this, &TForm39::Panel21MouseDown);
  videometro1->OnClick = method(this, &TForm39::Panel22MouseDown);
  for (TControl* c : std::initializer_list<TControl*>{Panel23, Label5}) c->OnClick = method(this, &TForm39::Panel23Click);
  metrotempo1->OnClick = method(this, &TForm39::Panel23Click);
  for (TControl* c : std::initializer_list<TControl*>{Panel25, Label7}) c->OnClick = method(this, &TForm39::Panel25Click);
  metrosize1->OnClick = method(this, &TForm39::Panel25Click);
  for (TControl* c : std::initializer_list<TControl*>{Panel24, Label6}) c->OnClick = method(this, &TForm39::Panel24Click);
  metroquant1->OnClick = method(this, &TForm39::Panel24Click);
  for (TControl* c : std::initializer_list<TControl*>{Panel29, Image5}) c->OnClick = method(this, &TForm39::Panel29Click);
  boy1->OnClick = method(this, &TForm39::boy1Click);
  for (TControl* c : std::initializer_list<TControl*>{Panel30, Image12}) c->OnClick = method(this, &TForm39::testplay1Click);
  testplay1->OnClick = method(this, &TForm39::testplay1Click);
  for (TControl* c : std::initializer_list<TControl*>{Panel19, Image16}) c->OnMouseDown = on_down(method(this, &TForm39::playwubra1Click));
  playwubra1->OnClick = method(this, &TForm39::playwubra1Click);
}

// Fetches every text by its number on each call, so calling it again after a language change is
// enough to update the window.
void TForm39::Recaption() {
  auto G = [](int id) { return ui::gr_text(id); };
  Caption = G(932);
  const std::pair<TPanel*, int> captions[] = {
      {Panel29, 980}, {Panel30, 1024}, {Panel2, 953},  {Panel5, 954},  {Panel22, 949}, {Panel23, 950},
      {Panel25, 951}, {Panel24, 952},  {Panel4, 955},  {Panel1, 956},  {Panel3, 957},  {Panel10, 958},
      {Panel19, 959}, {Panel15, 960},  {Panel12, 961}, {Panel18, 962}, {Panel26, 963}, {Panel20, 964},
      {Panel13, 965}, {Panel14, 966},  {Panel16, 967}, {Panel28, 1025}, {Panel27, 968}};
  for (const auto& [p, id] : captions) p->Caption = G(id);
  Panel21->Caption = "MIDI (Ctrl+M)";
  Panel17->Caption = "";
  // The line count label joins a translated text with a number, so it has to be composed again
  // along with the plain captions. The drawings and the offset follow for the same refresh.
  RefreshLineCount();
  RepaintKeyboard();
  RepaintInfo();
  RefreshOffs();
}

void TForm39::RefreshLineCount() { Label12->Caption = ui::gr_text(1064) + IntToStr(int(RichEdit1->Lines->Count)); }

// Counts whole keys only: 501 pixels at 30 per key give 16, and the remaining 21 pixels do not
// count. The result rests on the key width of the last drawing, so after a resize it is right only
// once the keyboard has been redrawn. A width of zero or less gives 1 instead of a division by
// zero.
int TForm39::view_keys() const { return Unit39::nw > 0 ? Image2->Width / Unit39::nw : 1; }

// A short MIDI message carries its status byte in the lowest byte and its data bytes above it. The
// message is noted in midimsg before it goes out, so that value tells what was handed over last,
// not that it sounded.
void TForm39::send(std::uint32_t m) {
  Unit39::midimsg = m;
  Unit23::midiOutShortMsg(Unit23::hmidi, m);
}

// Both messages go to the channel that belongs to the instrument type. Notes are released before
// the program changes, so none started with the old sound is left hanging. Afterwards midimsg
// holds the program change.
void TForm39::select_program() {
  const int chan = noteinput::channel_of(Unit39::instype);
  send(noteinput::all_notes_off(chan));
  send(noteinput::program_change(chan, noteinput::program_of(Unit39::instype)));
}

void TForm39::FormShow(TObject*) {
  DoubleBuffered = true;
  RefreshLineCount();
  select_program();
  TForm23::MIDIshutup();
  // Clears a chord flag left from an earlier showing, for instance when the release of Enter never
  // reached this window. If it stayed set, the next Enter would be taken for a key repeat and send
  // nothing.
  Unit39::alp = false;
  // Runs until FormClose switches it off, so the two handlers must stay paired.
  Timer2->Enabled = true;
  RepaintKeyboard();
  ClearVideoMetro();
  RepaintInfo();
  RefreshOffs();
}

// The timers stop first, so their handlers do not run on for a closed window. The Unit39 values
// are not reset here, and the next showing goes on from the same cursor and settings.
void TForm39::FormClose(TObject*, TCloseAction&) {
  Timer1->Enabled = false;
  Timer2->Enabled = false;
  TForm23::MIDIshutup();
}

void TForm39::FormResize(TObject*) {
  // The first drawing is needed for its side effect: it sets the key width for the new picture
  // size, from which view_keys works. The clamp then uses that count, and the second drawing shows
  // the corrected view. Clamping first would use the old key width.
  RepaintKeyboard();
  noteinput::clamp_after_resize(Unit39::inst, view_keys());
  RepaintKeyboard();
}

// Any state other than maximised, so a minimised window too, becomes maximised.
void TForm39::maxim1Click(TObject*) { WindowState = WindowState == wsMaximized ? wsNormal : wsMaximized; }

// Changes the data only. A caller that wants the result on screen must repaint, as resetkeys1Click
// does.
void TForm39::ResetK() { noteinput::reset_keys(Unit39::inst); }

void TForm39::resetkeys1Click(TObject*) {
  ResetK();
  RepaintKeyboard();
}

void TForm39::resetmidi1Click(TObject*) { TForm23::MIDIshutup(); }

void TForm39::resetall1Click(TObject*) {
  // 6 is the Windows code for the Yes button; any other answer leaves everything untouched.
  if (Unit1::MsgBoxYesNo(ui::gr_text(933), ui::gr_text(932)) != 6) return;
  if (Unit39::instype == noteinput::kPiano) {
    // The piano cursor returns to its start-up note, ten above the left edge of the view, so both
    // values are set together.
    Unit39::curpos = 60;
    Unit39::startpos = 50;
  } else {
    // For the guitar and the drums the cursor is a fret or grid cell on a string or row, so both
    // go to the first one. The left edge belongs to the piano and is left alone.
    Unit39::curpos = 0;
    Unit39::curstring = 0;
  }
  RichEdit1->Clear();
  RefreshLineCount();
  resetmidi1Click(this);
  // Also repaints, so it has to follow the cursor assignments above for the new position to show.
  resetkeys1Click(this);
  // The offset label does not follow the variable by itself, hence the refresh right after. Step,
  // length, tempo and instrument number are not written here.
  Unit39::curoff = 0;
  RefreshOffs();
}
