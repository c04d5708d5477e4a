// src/tools/rondu/layout.cpp: TForm41's controls, their places, events and fixed captions.
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/gl_view.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/menus.h"
#include "platform/rich_edit.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "platform/timer.h"
#include "tools/form41.h"
#include "tools/tool_buttons.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {
using tools::make;

// icon is an output: the image made for the panel is stored in the caller's member.
TPanel* button(TForm41* f, int left, int top, int width, TImage*& icon, const char* caption, const char* mark) {
  return tools::icon_button(f, left, top, width, icon, caption, mark);
}

TMenuItem* item(TMenuItem* top, TMainMenu* menu, TShortCut sc) { return tools::key_item(top, menu, sc); }
}  // namespace

// The order is fixed: bind_events and Recaption dereference controls that are null until
// build_controls has made them.
TForm41::TForm41(TComponent* AOwner) : TForm(AOwner) {
  build_controls();
  bind_events();
  Recaption();
}

// The panels' Russian captions are the window's own; the text tables give the same captions in
// English, so an English interface shows those. The program pane's button has no row of its own:
// in English it takes the sound editor's, which does the same.
void TForm41::Recaption() {
  // Each row ties a panel to its own caption and to the text id used for every language other than
  // 0. The constructor applies these rows after build_controls, so a caption changed only there
  // does not last.
  const struct {
    TPanel* panel;
    const char* russian;
    int id;
  } captions[] = {{Panel18, "Команда (Shift+F3) ", 924}, {Panel19, "Открыть (Shift+F4) ", 925},
                  {Panel16, "Запуск (Shift+F5) ", 926},  {Panel20, "Сохранить (Shift+F6) ", 927},
                  {Panel30, "Ввод нот (Shift+F7) ", 931}, {Panel4, "Создать (Ctrl+N) ", 913},
                  {Panel15, "Программа (F3) ", 918}};
  for (const auto& c : captions) c.panel->Caption = Lg::CurLang == 0 ? AnsiString::FromUtf8(c.russian) : ui::gr_text(c.id);
}

void TForm41::build_controls() {
  Caption = "Rondu";
  BorderStyle = bsSingle;
  Position = poScreenCenter;
  // Lets the form see keys in FormKeyDown before the focused control, such as the program editor,
  // gets them.
  KeyPreview = true;
  // The positions below are laid out for this 792 x 504 client area, and the anchors keep their
  // distances to its edges: Panel17 ends at 740 + 44 = 784, so it stays 8 pixels from the right.
  // Set the size before placing anchored controls.
  ClientWidth = 792;
  ClientHeight = 504;
  Color = Lg::formback;

  Image2 = make<TGLView>(this, 0, 0, 789, 297);
  Image2->Anchors = TAnchors(akLeft | akTop | akRight | akBottom);

  // program pane: hidden until F3
  pb2 = make<TImage>(this, 364, 2, 273, 14);
  pb2->Visible = false;
  // Its place and size do not matter while it is hidden; a change of its value reaches the form
  // through progressBar2Change.
  progressBar2 = make<TScrollBar>(this, 0, 0, 10, 10);
  progressBar2->Visible = false;
  // Shares the top strip with pb2: both end at 637 (537 + 100 and 364 + 273). With AutoSize off,
  // the right-aligned text grows leftwards from that edge.
  Label9 = make<TLabel>(this, 537, 2, 100, 16);
  Label9->AutoSize = false;
  Label9->Alignment = taRightJustify;
  Label9->Caption = "1:1";
  RichEdit1 = make<TRichEdit>(this, 364, 20, 268, 400);
  RichEdit1->Anchors = TAnchors(akTop | akRight | akBottom);
  RichEdit1->Font->Name = "Courier New";
  RichEdit1->Font->Size = 10;
  RichEdit1->Font->Charset = 204;
  RichEdit1->ScrollBars = ssBoth;
  // Without wrapping, one program line stays one screen line, and long ones are reached with the
  // horizontal scroll bar.
  RichEdit1->WordWrap = false;
  Label11 = make<TLabel>(this, 364, 424, 417, 16);
  Label10 = make<TLabel>(this, 364, 440, 417, 16);
  Label9->Anchors = TAnchors(akTop | akRight);
  for (TLabel* l : {Label11, Label10}) {
    l->AutoSize = false;
    l->Anchors = TAnchors(akRight | akBottom);
  }
  // Panel and image numbers do not pair up: Panel16 has Image17, Panel30 has Image31, and Panel15
  // below has Image16. Go by these calls when binding events.
  Panel18 = button(this, 636, 20, 152, Image18, "Команда (Shift+F3) ", "+");
  Panel19 = button(this, 636, 60, 152, Image19, "Открыть (Shift+F4) ", "<=");
  Panel16 = button(this, 636, 100, 152, Image17, "Запуск (Shift+F5) ", ">");
  Panel20 = button(this, 636, 140, 152, Image20, "Сохранить (Shift+F6) ", "=>");
  Panel30 = button(this, 636, 180, 152, Image31, "Ввод нот (Shift+F7) ", "#");
  for (TPanel* p : {Panel18, Panel19, Panel16, Panel20, Panel30}) p->Anchors = TAnchors(akTop | akRight);
  // The pane's controls start hidden as one group; pb2 is not listed because it was hidden when
  // made.
  for (TControl* c : std::initializer_list<TControl*>{RichEdit1, Panel18, Panel19, Panel16, Panel20, Panel30, Label9,
                                                      Label10, Label11})
    c->Visible = false;

  // the bottom row
  Panel4 = button(this, 8, 462, 150, Image3, "Создать (Ctrl+N) ", "N");
  Panel15 = button(this, 164, 462, 150, Image16, "Программа (F3) ", "F3");
  Panel17 = button(this, 740, 462, 44, Image11, "F2", "F2");
  // F2 moves from the caption to the hint, which appears only with ShowHint on. Recaption has no
  // row for this panel, so its caption stays empty.
  Panel17->Caption = "";
  Panel17->Hint = "F2";
  Panel17->ShowHint = true;
  for (TPanel* p : {Panel4, Panel15}) p->Anchors = TAnchors(akLeft | akBottom);
  Panel17->Anchors = TAnchors(akRight | akBottom);

  Timer2 = new TTimer(this);
  // Off at first, so no tick comes before the timer is enabled.
  Timer2->Enabled = false;
  Timer2->Interval = 2000;

  auto* menu = new TMainMenu(this);
  auto* top = new TMenuItem(menu);
  // The invisible top item keeps the menu out of sight while its children carry the shortcuts;
  // assigning Menu below attaches them to the form.
  top->Visible = false;
  menu->Items->Add(top);
  const TShiftState none, ctrl(ssCtrl), shift(ssShift);
  maxim1 = item(top, menu, ShortCut(VK_F2, none));
  create1 = item(top, menu, ShortCut('N', ctrl));
  program1 = item(top, menu, ShortCut(VK_F3, none));
  newcommand1 = item(top, menu, ShortCut(VK_F3, shift));
  openprogram1 = item(top, menu, ShortCut(VK_F4, shift));
  runprogram1 = item(top, menu, ShortCut(VK_F5, shift));
  saveprogram1 = item(top, menu, ShortCut(VK_F6, shift));
  Menu = menu;

  OpenDialog2 = new TOpenDialog(this);
  OpenDialog2->Filter = "RDU|*.rdu";
  OpenDialog2->Title = "<= RDU";
  // Opening insists on an existing file, while the save dialog below asks before overwriting one.
  OpenDialog2->Options = TOpenOptions() << ofHideReadOnly << ofPathMustExist << ofFileMustExist << ofEnableSizing;
  SaveDialog2 = new TSaveDialog(this);
  SaveDialog2->Filter = "RDU|*.rdu";
  SaveDialog2->Title = "RDU =>";
  SaveDialog2->Options = TOpenOptions() << ofOverwritePrompt << ofHideReadOnly << ofPathMustExist << ofEnableSizing;
}

void TForm41::bind_events() {
  using platform::method;
  OnKeyDown = method(this, &TForm41::FormKeyDown);
  Image2->OnResize = method(this, &TForm41::Image2Resize);
  Timer2->OnTimer = method(this, &TForm41::Timer2Timer);
  RichEdit1->OnChange = method(this, &TForm41::RichEdit1Change);
  RichEdit1->OnSelectionChange = method(this, &TForm41::RichEdit1SelectionChange);
  progressBar2->OnChange = method(this, &TForm41::progressBar2Change);
  // The program and note-input icons have no action of their own; the other icons act like
  // their panels. The create and note-input panels are inert.
  Panel15->OnClick = method(this, &TForm41::Panel15Click);
  program1->OnClick = method(this, &TForm41::Panel15Click);
  // The icon lies on its panel and takes the clicks that hit it, so both get the handler. The
  // shortcut item gets it too, so Sender can be any of the three; the same holds for the groups
  // below.
  for (TControl* c : std::initializer_list<TControl*>{Panel18, Image18}) c->OnClick = method(this, &TForm41::Panel18Click);
  newcommand1->OnClick = method(this, &TForm41::Panel18Click);
  for (TControl* c : std::initializer_list<TControl*>{Panel19, Image19}) c->OnClick = method(this, &TForm41::Panel19Click);
  openprogram1->OnClick = method(this, &TForm41::Panel19Click);
  for (TControl* c : std::initializer_list<TControl*>{Panel16, Image17}) c->OnClick = method(this, &TForm41::Panel16Click);
  runprogram1->OnClick = method(this, &TForm41::Panel16Click);
  for (TControl* c : std::initializer_list<TControl*>{Panel20, Image20}) c->OnClick = method(this, &TForm41::Panel20Click);
  saveprogram1->OnClick = method(this, &TForm41::Panel20Click);
  for (TControl* c : std::initializer_list<TControl*>{Panel17, Image11}) c->OnClick = method(this, &TForm41::Panel17Click);
  maxim1->OnClick = method(this, &TForm41::Panel17Click);
}
