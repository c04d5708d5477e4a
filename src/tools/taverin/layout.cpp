// src/tools/taverin/layout.cpp: TForm37's controls, their places, events and fixed captions.
#include <initializer_list>

#include "platform/com_controls.h"
#include "platform/dialogs.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/menus.h"
#include "platform/rich_edit.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "platform/timer.h"
#include "platform/net/web_view.h"
#include "tools/form37.h"
#include "tools/tool_buttons.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

using tools::make;

// Sets up the whole form in two passes: build_controls creates the controls, keys and dialogs,
// then bind_events connects them to their handlers. The order matters, since the second pass
// dereferences panels, icons and menu items that the first must have stored in the form's fields.
// The handlers are not yet connected while properties are being set, so building does not trigger
// them. A button and its key share one routine, and a script in the web view reaches the form
// through the view's alert and title events.
TForm37::TForm37(TComponent* AOwner) : TForm(AOwner) {
  build_controls();
  bind_events();
}

// Stacks the form from top to bottom: the view, a status line at 246, the editor at 260 and two
// rows of buttons at 422 and 462. A change to one height means moving what lies below it.
void TForm37::build_controls() {
  Caption = "Taverin";
  BorderStyle = bsSingle;
  Position = poScreenCenter;
  // The form gets each key before the focused control does, so Escape reaches OnKeyDown while the
  // editor has the focus.
  KeyPreview = true;
  ClientWidth = 792;
  ClientHeight = 504;
  Color = Lg::formback;

  ScrollBox1 = make<TScrollBox>(this, 0, 0, 781, 237);
  ScrollBox1->Anchors = TAnchors(akLeft | akTop | akRight | akBottom);
  ScrollBox1->BorderStyle = bsNone;
  // The view is a child of the scroll box, so it may be larger than the box. Its 100 by 100 is
  // just a start: wb1TitleChange resizes it when a script asks for a size.
  wb1 = make<TWebView>(ScrollBox1, 0, 0, 100, 100);
  wb1->SetSwitches(true, true, false);
  wb1->SetClipboardBridge(true);   // the sound templates hand their text to the sound editor
  wb1->SetScriptTitles(true);      // each command of a script, in order and on time

  Label1 = make<TLabel>(this, 0, 246, 460, 14);
  Label2 = make<TLabel>(this, 470, 246, 80, 14);
  Label3 = make<TLabel>(this, 560, 246, 40, 14);
  Label3->Caption = "0%";
  ProgressBar1 = make<TProgressBar>(this, 600, 247, 181, 12);
  ProgressBar1->Min = 0;
  // wb1TitleChange clamps a script's figure to 0..100 and assigns it as it stands, so this range
  // has to stay in percent.
  ProgressBar1->Max = 100;
  // Fixed boxes keep a longer text from growing over its neighbour: Label3 ends at 560 + 40 = 600,
  // where the bar begins.
  for (TLabel* l : {Label1, Label2, Label3}) l->AutoSize = false;

  RichEdit1 = make<TRichEdit>(this, 0, 260, 781, 155);
  RichEdit1->Font->Name = "Courier New";
  RichEdit1->Font->Size = 10;
  RichEdit1->Font->Charset = 204;
  RichEdit1->ScrollBars = ssBoth;
  RichEdit1->WordWrap = false;
  RichEdit1->PlainText = true;

  // Two rows of buttons; F1 and F2 are bare tiles with a hint.
  Panel13 = tools::icon_button(this, 4, 422, 36, Image13, "", "F1");
  // Each button starts where the last one ends: 44 + 100 = 144, then 144 + 150 = 294, up to 674 +
  // 114 = 788. The second row ends at 788 too, so a changed width moves the buttons to its right.
  Panel2 = tools::icon_button(this, 44, 422, 100, Image2, "", "Esc");
  Panel4 = tools::icon_button(this, 144, 422, 150, Image4, "", "N");
  Panel5 = tools::icon_button(this, 294, 422, 130, Image5, "", "<=");
  Panel6 = tools::icon_button(this, 424, 422, 140, Image6, "", "=>");
  Panel3 = tools::icon_button(this, 564, 422, 110, Image3, "", ">");
  Panel1 = tools::icon_button(this, 674, 422, 114, Image1, "", "F6");
  Panel17 = tools::icon_button(this, 4, 462, 36, Image17, "", "F2");
  Panel7 = tools::icon_button(this, 44, 462, 140, Image7, "", "W");
  Panel8 = tools::icon_button(this, 184, 462, 104, Image8, "", "F3");
  Panel10 = tools::icon_button(this, 288, 462, 150, Image10, "", "F4");
  Panel9 = tools::icon_button(this, 438, 462, 124, Image9, "", "F9");
  Panel11 = tools::icon_button(this, 562, 462, 110, Image11, "", "?");
  Panel12 = tools::icon_button(this, 672, 462, 116, Image12, "", ">>");
  Panel13->Hint = "F1";
  Panel17->Hint = "F2";
  for (TPanel* p : {Panel13, Panel17}) p->ShowHint = true;
  for (TPanel* p : {Panel13, Panel2, Panel4, Panel5, Panel6, Panel3, Panel1, Panel17, Panel7, Panel8, Panel10, Panel9,
                    Panel11, Panel12}) {
    p->Anchors = TAnchors(akLeft | akBottom);
    p->Font->Size = 7;   // the longest captions fit beside the icon
  }

  Timer1 = new TTimer(this);
  Timer1->Enabled = false;
  Timer1->Interval = 2000;

  auto* menu = new TMainMenu(this);
  auto* top = new TMenuItem(menu);
  // The items under this hidden one are there for their shortcuts; the form shows no menu for
  // them.
  top->Visible = false;
  menu->Items->Add(top);
  const TShiftState none, ctrl(ssCtrl), ctrl_shift = TShiftState(ssCtrl) << ssShift;
  help1 = tools::key_item(top, menu, ShortCut(VK_F1, none));
  new1 = tools::key_item(top, menu, ShortCut('N', ctrl));
  open1 = tools::key_item(top, menu, ShortCut('O', ctrl));
  save1 = tools::key_item(top, menu, ShortCut('S', ctrl));
  run1 = tools::key_item(top, menu, ShortCut(VK_F5, none));
  cop1 = tools::key_item(top, menu, ShortCut(VK_F6, none));
  maxim1 = tools::key_item(top, menu, ShortCut(VK_F2, none));
  runindef1 = tools::key_item(top, menu, ShortCut(VK_F5, ctrl));
  hidescrolls1 = tools::key_item(top, menu, ShortCut(VK_F3, none));
  textmaximize1 = tools::key_item(top, menu, ShortCut(VK_F4, none));
  shot1 = tools::key_item(top, menu, ShortCut(VK_F9, none));
  find1 = tools::key_item(top, menu, ShortCut('F', ctrl));
  findnexttext1 = tools::key_item(top, menu, ShortCut('F', ctrl_shift));
  Menu = menu;

  OpenDialog1 = new TOpenDialog(this);
  OpenDialog1->Filter = "HTM|*.htm";
  OpenDialog1->Title = "<= HTM";
  OpenDialog1->Options = TOpenOptions() << ofHideReadOnly << ofPathMustExist << ofFileMustExist << ofEnableSizing;
  SaveDialog1 = new TSaveDialog(this);
  // shot1Click puts BMP values into Filter and Title of this same dialog, so code that saves a
  // script after that has to set both again.
  SaveDialog1->Filter = "HTM|*.htm";
  SaveDialog1->Title = "HTM =>";
  SaveDialog1->Options = TOpenOptions() << ofOverwritePrompt << ofHideReadOnly << ofPathMustExist << ofEnableSizing;
}

void TForm37::bind_events() {
  using platform::method;
  OnShow = method(this, &TForm37::FormShow);
  OnResize = method(this, &TForm37::FormResize);
  OnHide = [this](TObject*) { end_run(); };   // a closed window runs no script
  // Escape has no menu item, so it is caught here and takes the same path as a click on Panel2.
  OnKeyDown = [this](TObject*, WORD& Key, TShiftState) {
    if (Key == VK_ESCAPE) Panel2Click(this);
  };
  Timer1->OnTimer = method(this, &TForm37::Timer1Timer);
  RichEdit1->OnChange = method(this, &TForm37::RichEdit1Change);
  wb1->OnDocumentComplete = method(this, &TForm37::wb1DocumentComplete);
  wb1->OnTitleChange = method(this, &TForm37::wb1TitleChange);
  wb1->OnAlert = [](TObject*, const AnsiString& text) { Unit1::MsgBox(text, "Taverin"); };
  RichEdit1->OnSelectionChange = method(this, &TForm37::RichEdit1SelectionChange);
  // A click on a panel's icon acts like a click on the panel; each key's menu item calls the
  // same routine.
  const struct {
    TPanel* panel;
    TImage* icon;
    // Null where no menu item serves the button, as with Panel2.
    TMenuItem* key;
    void (TForm37::*act)(TObject*);
  } rows[] = {
      {Panel13, Image13, help1, &TForm37::Panel13Click},
      {Panel2, Image2, nullptr, &TForm37::Panel2Click},
      {Panel4, Image4, new1, &TForm37::Panel4Click},
      {Panel5, Image5, open1, &TForm37::Panel5Click},
      {Panel6, Image6, save1, &TForm37::Panel6Click},
      {Panel17, Image17, maxim1, &TForm37::Panel17Click},
      {Panel10, Image10, textmaximize1, &TForm37::textmaximize1Click},
      {Panel11, Image11, find1, &TForm37::find1Click},
      {Panel3, Image3, run1, &TForm37::run1Click},
      {Panel1, Image1, cop1, &TForm37::cop1Click},
      {Panel7, Image7, runindef1, &TForm37::runindef1Click},
      {Panel8, Image8, hidescrolls1, &TForm37::hidescrolls1Click},
      {Panel9, Image9, shot1, &TForm37::shot1Click},
      {Panel12, Image12, findnexttext1, &TForm37::findnexttext1Click},
  };
  for (const auto& r : rows) {
    r.panel->OnClick = method(this, r.act);
    r.icon->OnClick = method(this, r.act);
    if (r.key) r.key->OnClick = method(this, r.act);
  }
}
