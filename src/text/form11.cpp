// TForm11: construction of the text tool and paste-position window.
#include "text/form11.h"
#include "text/make_control.h"

#include <algorithm>

#include "platform/dialogs.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/menus.h"
#include "platform/rich_edit.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "text/button_pictures.h"
#include "text/mlfont.h"
#include "text/paste_view.h"
#include "ui/lg_helpers.h"

namespace Unit11 {
// Makes the window's controls, ties their events to the handlers and places them again when the
// window is resized. The constructor makes the positioning controls first, then has
// build_text_entry put the text controls on Panel5, which is placed over them, and fills the
// hidden menu. The menu's items are bound to the handlers the buttons use, so such a command has
// one implementation. Positions given at construction hold until the first resize, when the two
// layout methods derive them from the client size and the view is refreshed.
platform::LateForm<TForm11> Form11;
}

namespace {
using text::make_control;
}  // namespace

TForm11::TForm11(TComponent* AOwner) : TForm(AOwner) {
  ClientWidth = 800;
  ClientHeight = 560;
  Color = Lg::formback;
  KeyPreview = true;

  Panel4 = make_control<TPanel>(this, 8, 8, 600, 480);
  Panel4->BevelOuter = bvLowered;
  Panel4->Color = clGray;
  Image1 = make_control<TImage>(Panel4, 300, 240, 1, 1);
  buf = make_control<TImage>(this, 0, 0, 1, 1);
  buf->Visible = false;
  ScrollBarH = make_control<TScrollBar>(this, 8, 490, 600, 17);
  ScrollBarV = make_control<TScrollBar>(this, 610, 8, 17, 480);
  ScrollBarV->Kind = sbVertical;

  Label20 = make_control<TLabel>(this, 640, 8, 111, 16);
  Image5 = make_control<TImage>(this, 640, 26, text::kLoupeSize, text::kLoupeSize);
  Label4 = make_control<TLabel>(this, 640, 142, 150, 16);
  Label2 = make_control<TLabel>(this, 640, 164, 111, 16);
  static const char* const kAnchorCaptions[9] = {"Q", "W", "E", "A", "S", "D", "Z", "X", "C"};
  // The members' addresses, so that the loop below can fill them. They run row by row from the top
  // left, the order that the captions and anchor_panel use too.
  TPanel** anchors[9] = {&Panel20, &Panel21, &Panel22, &Panel23, &Panel24, &Panel25, &Panel26, &Panel27, &Panel28};
  for (int i = 0; i < 9; ++i) {
    // For i = 5 the column is 2 and the row is 1, so the panel lands at (700, 212) and gets "D".
    TPanel* p = make_control<TPanel>(this, 640 + 30 * (i % 3), 182 + 30 * (i / 3), 28, 28);
    p->Caption = kAnchorCaptions[i];
    p->OnMouseDown = platform::method(this, &TForm11::Panel20MouseDown);
    *anchors[i] = p;
  }

  Panel29 = make_control<TPanel>(this, 640, 276, 20, 20);
  loop_label = make_control<TLabel>(this, 666, 278, 120, 16);
  Panel30 = make_control<TPanel>(this, 640, 300, 20, 20);
  sliding_label = make_control<TLabel>(this, 666, 302, 120, 16);
  Panel31 = make_control<TPanel>(this, 640, 324, 20, 20);
  random_label = make_control<TLabel>(this, 666, 326, 120, 16);
  Panel29->Hint = "Shift+Z";
  Panel30->Hint = "Shift+S";
  Panel31->Hint = "Shift+R";
  Panel36 = make_control<TPanel>(this, 640, 350, 80, 22);
  Panel36->Caption = "Ctrl+G";
  Panel36->Hint = "Ctrl+G";
  Image23 = make_control<TImage>(Panel36, 2, 3, 16, 16);
  for (TPanel* p : {Panel29, Panel30, Panel31, Panel36}) p->ShowHint = true;
  // The colour is the toggle's state, so both start switched on here; recolouring either panel for
  // looks alone would switch it.
  Panel29->Color = Lg::flagon;
  Panel30->Color = Lg::flagon;

  // The bottom buttons start at 520, below the 510 high Panel5, so they stay in reach during text
  // entry.
  Panel2 = make_control<TPanel>(this, 8, 520, 180, 30);
  Panel1 = make_control<TPanel>(this, 196, 520, 180, 30);
  Panel3 = make_control<TPanel>(this, 384, 520, 180, 30);
  Panel3->Visible = false;

  // The hidden menu: its shortcuts act in both modes of the window.
  auto* menu = new TMainMenu(this);
  auto* top = new TMenuItem(menu);
  top->Visible = false;
  menu->Items->Add(top);
  // Stores the new item in the member passed by reference and binds a method that needs only
  // Sender; key_item below takes a ready event instead, for handlers that need wrapping.
  const auto item = [&](TMenuItem*& it, WORD key, TShiftState shift, void (TForm11::*handler)(TObject*)) {
    it = new TMenuItem(menu);
    it->ShortCut = ShortCut(key, shift);
    it->OnClick = platform::method(this, handler);
    top->Add(it);
  };
  const TShiftState ctrl(ssCtrl);
  item(goto1, 'G', ctrl, &TForm11::goto1Click);
  build_text_entry();
  // The style keys act as the buttons' mouse presses do.
  const auto press = [this](void (TForm11::*down)(TObject*, TMouseButton, TShiftState, int, int)) {
    // A menu event carries only Sender, so the mouse arguments are made up: left button, no shift
    // keys, position (0, 0). Sender is then the menu item, not the panel.
    return [this, down](TObject* Sender) { (this->*down)(Sender, mbLeft, TShiftState(), 0, 0); };
  };
  const auto key_item = [&](TMenuItem*& it, WORD key, TNotifyEvent handler) {
    it = new TMenuItem(menu);
    it->ShortCut = ShortCut(key, ctrl);
    it->OnClick = std::move(handler);
    top->Add(it);
  };
  key_item(bold1, 'B', press(&TForm11::Panel6MouseDown));
  key_item(italic1, 'I', press(&TForm11::Panel7MouseDown));
  key_item(underline1, 'U', press(&TForm11::Panel8MouseDown));
  key_item(sout1, 'S', press(&TForm11::Panel9MouseDown));
  item(fontmin, 'Q', ctrl, &TForm11::Panel12Click);
  item(fontplu1, 'W', ctrl, &TForm11::Panel13Click);
  item(sizemin, '1', ctrl, &TForm11::Panel10Click);
  item(sizeplu, '2', ctrl, &TForm11::Panel11Click);
  // The interval keys act only with an MLF font loaded.
  const auto mlf_only = [this](void (TForm11::*handler)(TObject*)) {
    // FontLoaded is read at each key press, not when the menu is built, so the keys come alive
    // once a font is loaded and go quiet when it is gone.
    return [this, handler](TObject* Sender) {
      if (mlfont::FontLoaded) (this->*handler)(Sender);
    };
  };
  key_item(hormin1, '3', mlf_only(&TForm11::Panel32Click));
  key_item(horplu1, '4', mlf_only(&TForm11::Panel33Click));
  key_item(vermin1, '5', mlf_only(&TForm11::Panel34Click));
  key_item(velplu1, '6', mlf_only(&TForm11::Panel35Click));
  item(maximiz1, VK_F2, TShiftState(), &TForm11::Panel17Click);
  item(menu1, '0', ctrl, &TForm11::menu1Click);
  Menu = menu;

  ScrollBarH->OnChange = platform::method(this, &TForm11::ScrollBarHChange);
  ScrollBarV->OnChange = platform::method(this, &TForm11::ScrollBarHChange);
  Image1->OnMouseDown = platform::method(this, &TForm11::Image1MouseDown);
  Panel29->OnClick = platform::method(this, &TForm11::Panel29Click);
  Panel30->OnClick = platform::method(this, &TForm11::Panel30Click);
  Panel31->OnClick = platform::method(this, &TForm11::Panel31Click);
  Panel36->OnClick = platform::method(this, &TForm11::goto1Click);
  Image23->OnClick = platform::method(this, &TForm11::Image23Click);
  Panel1->OnClick = platform::method(this, &TForm11::Panel1Click);
  Panel2->OnClick = platform::method(this, &TForm11::Panel2Click);
  OnShow = platform::method(this, &TForm11::FormShow);
  OnKeyDown = platform::method(this, &TForm11::FormKeyDown);
  OnKeyUp = platform::method(this, &TForm11::FormKeyUp);
  Panel3->OnClick = platform::method(this, &TForm11::Panel3Click);
  // Set last, because both layout methods use controls made above and would meet null pointers if
  // a resize came earlier. ScrollBarHChange follows the layout so that it works with the new
  // sizes.
  OnResize = [this](TObject* Sender) {
    layout_controls();
    layout_text_entry();
    ScrollBarHChange(Sender);
  };
}

// The order inside matters: the panels come first, then the table that copies their pointers, then
// their handlers, and last the loop that copies hints and handlers to the pictures. A button added
// to the table has to keep that order.
void TForm11::build_text_entry() {
  Panel5 = make_control<TPanel>(this, 0, 0, 800, 510);
  Panel5->BevelOuter = bvNone;
  Panel5->Color = Lg::formback;
  Label1 = make_control<TLabel>(Panel5, 8, 6, 500, 16);
  RichEdit1 = make_control<TRichEdit>(Panel5, 8, 26, 768, 330);
  RichEdit1->WordWrap = false;
  RichEdit1->ScrollBars = ssBoth;
  // A rich edit's default limit is far smaller and would stop long texts.
  RichEdit1->MaxLength = 2147483645;
  // The selection stays visible when the focus leaves the edit, so it can still be seen while
  // other controls are used.
  RichEdit1->HideSelection = false;
  RichEdit1->Color = clWhite;
  Image22 = make_control<TImage>(Panel5, 785, 26, 1, 1);

  const auto button = [this](TWinControl* parent, int left, int top, int width, const char* caption) {
    TPanel* p = make_control<TPanel>(parent, left, top, width, 24);
    p->Caption = caption;
    return p;
  };
  const auto label = [this](TWinControl* parent, int left, int top, int width, const char* caption) {
    TLabel* l = make_control<TLabel>(parent, left, top, width, 16);
    l->Caption = caption;
    return l;
  };
  font_group = make_control<TGroupBox>(Panel5, 8, 362, 330, 92);
  Panel12 = button(font_group, 8, 20, 56, "Ctrl+Q");
  Label5 = label(font_group, 70, 24, 190, "Tahoma");
  Panel13 = button(font_group, 266, 20, 56, "Ctrl+W");
  Label10 = label(font_group, 70, 56, 190, "DEFAULT_CHARSET");
  Panel38 = button(font_group, 266, 52, 56, "...");
  // A child of Panel5 and not of the font group, which is only 92 high and would clip it; 120 +
  // 240 puts its lower edge at 360, just above the group's first top of 362.
  ListBox1 = make_control<TListBox>(Panel5, 70, 120, 260, 240);
  ListBox1->Visible = false;

  // The style, alignment, script and window buttons: a picture of what they do beside their key.
  const int col[4] = {346, 434, 522, 610};
  Panel6 = button(Panel5, col[0], 368, 84, "Ctrl+B");
  Panel7 = button(Panel5, col[1], 368, 84, "Ctrl+I");
  Panel8 = button(Panel5, col[2], 368, 84, "Ctrl+U");
  Panel9 = button(Panel5, col[3], 368, 84, "Ctrl+S");
  Panel14 = button(Panel5, col[0], 398, 84, "Ctrl+L");
  Panel15 = button(Panel5, col[1], 398, 84, "Ctrl+E");
  Panel16 = button(Panel5, col[2], 398, 84, "Ctrl+R");
  Panel18 = button(Panel5, col[0], 428, 84, "x^2");
  Panel19 = button(Panel5, col[1], 428, 84, "x_2");
  Panel17 = button(Panel5, col[3], 398, 84, "F2");
  // The captions of these two show no key, so their hints are written out; the loop below copies
  // the others' hints from their captions.
  Panel18->Hint = "Ctrl+Shift+=";
  Panel19->Hint = "Ctrl+=";
  for (TPanel* p : {Panel6, Panel7, Panel8, Panel9, Panel14, Panel15, Panel16, Panel17}) p->Hint = p->Caption;
  const std::pair<TPanel*, text::ButtonPicture> pictures[10] = {
      {Panel6, text::ButtonPicture::bold},        {Panel7, text::ButtonPicture::italic},
      {Panel8, text::ButtonPicture::underline},   {Panel9, text::ButtonPicture::strike_out},
      {Panel14, text::ButtonPicture::align_left}, {Panel15, text::ButtonPicture::align_centre},
      {Panel16, text::ButtonPicture::align_right}, {Panel18, text::ButtonPicture::superscript},
      {Panel19, text::ButtonPicture::subscript},  {Panel17, text::ButtonPicture::maximise}};

  size_group = make_control<TGroupBox>(Panel5, 8, 458, 200, 50);
  Panel10 = button(size_group, 8, 20, 56, "Ctrl+1");
  // Label3, Label8 and Label9 are read back as numbers, so each needs a number as its caption from
  // the start.
  Label3 = label(size_group, 70, 24, 60, "8");
  Panel11 = button(size_group, 136, 20, 56, "Ctrl+2");
  hor_group = make_control<TGroupBox>(Panel5, 214, 458, 200, 50);
  Panel32 = button(hor_group, 8, 20, 56, "Ctrl+3");
  Label8 = label(hor_group, 70, 24, 60, "0");
  Panel33 = button(hor_group, 136, 20, 56, "Ctrl+4");
  vert_group = make_control<TGroupBox>(Panel5, 420, 458, 200, 50);
  Panel34 = button(vert_group, 8, 20, 56, "Ctrl+5");
  Label9 = label(vert_group, 70, 24, 60, "0");
  Panel35 = button(vert_group, 136, 20, 56, "Ctrl+6");
  for (TLabel* l : {Label3, Label8, Label9}) l->Alignment = taCenter;
  menu_group = make_control<TGroupBox>(Panel5, 626, 458, 100, 50);
  menu_button = button(menu_group, 8, 20, 84, "Ctrl+0");

  ComboBox1 = make_control<TComboBox>(this, 0, 0, 10, 10);
  ComboBox1->Visible = false;
  ComboBox2 = make_control<TComboBox>(this, 0, 0, 10, 10);
  ComboBox2->Visible = false;
  FontDialog1 = new TFontDialog(this);

  Panel6->OnMouseDown = platform::method(this, &TForm11::Panel6MouseDown);
  Panel7->OnMouseDown = platform::method(this, &TForm11::Panel7MouseDown);
  Panel8->OnMouseDown = platform::method(this, &TForm11::Panel8MouseDown);
  Panel9->OnMouseDown = platform::method(this, &TForm11::Panel9MouseDown);
  Panel10->OnClick = platform::method(this, &TForm11::Panel10Click);
  Panel11->OnClick = platform::method(this, &TForm11::Panel11Click);
  Panel12->OnClick = platform::method(this, &TForm11::Panel12Click);
  Panel13->OnClick = platform::method(this, &TForm11::Panel13Click);
  Label5->OnClick = platform::method(this, &TForm11::Label5Click);
  ListBox1->OnClick = platform::method(this, &TForm11::ListBox1Click);
  Panel38->OnClick = platform::method(this, &TForm11::Panel38Click);
  Panel32->OnClick = platform::method(this, &TForm11::Panel32Click);
  Panel33->OnClick = platform::method(this, &TForm11::Panel33Click);
  Panel34->OnClick = platform::method(this, &TForm11::Panel34Click);
  Panel35->OnClick = platform::method(this, &TForm11::Panel35Click);
  Label10->OnMouseUp = platform::method(this, &TForm11::Label10MouseUp);
  Panel14->OnMouseDown = platform::method(this, &TForm11::Panel14MouseDown);
  Panel15->OnMouseDown = platform::method(this, &TForm11::Panel15MouseDown);
  Panel16->OnMouseDown = platform::method(this, &TForm11::Panel16MouseDown);
  Panel18->OnMouseDown = platform::method(this, &TForm11::Panel18MouseDown);
  Panel19->OnMouseDown = platform::method(this, &TForm11::Panel19MouseDown);
  Panel17->OnClick = platform::method(this, &TForm11::Panel17Click);
  menu_button->OnClick = platform::method(this, &TForm11::menu1Click);
  // Needs the hints and handlers set above, since it copies them as they are now; a handler given
  // to a panel later would not reach its picture. Panel17 has only OnClick and Panel6 only
  // OnMouseDown, and copying the empty one changes nothing.
  for (const auto& [panel, picture] : pictures) {
    panel->ShowHint = true;
    TImage* image = make_control<TImage>(panel, 4, 4, 16, 16);
    text::draw_button_picture(image->Canvas, picture);
    image->Hint = panel->Hint;
    image->ShowHint = true;
    // The picture is part of the button: a press on it is a press on the button.
    image->OnMouseDown = panel->OnMouseDown;
    image->OnClick = panel->OnClick;
  }
  RichEdit1->OnKeyPress = platform::method(this, &TForm11::RichEdit1KeyPress);
  RichEdit1->OnKeyUp = platform::method(this, &TForm11::RichEdit1KeyUp);
  RichEdit1->OnMouseDown = platform::method(this, &TForm11::RichEdit1MouseDown);
  RichEdit1->OnResizeRequest = platform::method(this, &TForm11::RichEdit1ResizeRequest);
}

// The text panel covers all but the OK and cancel buttons; the edit keeps the width the text tool
// gave it and grows downwards with the window.
void TForm11::layout_text_entry() {
  // A client height of 560 gives h = 514, which ends 8 above the OK and cancel buttons at 522. The
  // floor of 200 keeps the panel's height positive in a very low window.
  const int h = std::max(200, int(ClientHeight) - 46);
  Panel5->SetBounds(0, 0, ClientWidth, h);
  // The 148 hold three button rows at offsets 6, 36 and 66 and the 50 high groups at 96, which end
  // at 146. With h = 514 this area starts at 366.
  const int bottom = h - 148;   // top of the button rows
  // With bottom = 366 and the edit's top at 26 this gives 332, which leaves a gap of 8.
  RichEdit1->Height = std::max(40, bottom - 8 - int(RichEdit1->Top));
  Image22->Top = RichEdit1->Top;
  font_group->Top = bottom;
  for (TControl* c : {static_cast<TControl*>(Panel6), static_cast<TControl*>(Panel7),
                      static_cast<TControl*>(Panel8), static_cast<TControl*>(Panel9)})
    c->Top = bottom + 6;
  for (TControl* c : {static_cast<TControl*>(Panel14), static_cast<TControl*>(Panel15),
                      static_cast<TControl*>(Panel16), static_cast<TControl*>(Panel17)})
    c->Top = bottom + 36;
  Panel18->Top = bottom + 66;
  Panel19->Top = bottom + 66;
  for (TControl* c : {static_cast<TControl*>(size_group), static_cast<TControl*>(hor_group),
                      static_cast<TControl*>(vert_group), static_cast<TControl*>(menu_group)})
    c->Top = bottom + 96;
}

// The view area takes what the right-hand column and the buttons leave.
void TForm11::layout_controls() {
  const int right = 150;
  // From 800 come off the 150 wide column, two margins of 8 and the bar's 17, so w = 617.
  const int w = std::max(50, int(ClientWidth) - right - 8 - 8 - 17);
  // A height of 560 gives 491. The 44 leave room for the buttons, whose top is at 522, under a
  // horizontal bar that ends at 518.
  const int h = std::max(50, int(ClientHeight) - 8 - 17 - 44);
  Panel4->SetBounds(8, 8, w, h);
  ScrollBarH->SetBounds(8, 8 + h + 2, w, 17);
  ScrollBarV->SetBounds(8 + w + 2, 8, 17, h);
  Panel2->SetBounds(8, int(ClientHeight) - 38, 180, 30);
  Panel1->SetBounds(196, int(ClientHeight) - 38, 180, 30);
  // Only the left edges in this column follow the window; the tops stay as the constructor set
  // them. At 800 wide x = 650, which is 6 to the right of the vertical bar.
  const int x = int(ClientWidth) - right;
  Label20->Left = x;
  Image5->Left = x;
  Label4->Left = x;
  Label2->Left = x;
  for (int i = 0; i < 9; ++i) anchor_panel(i)->Left = x + 30 * (i % 3);
  for (TControl* c : {static_cast<TControl*>(Panel29), static_cast<TControl*>(Panel30),
                      static_cast<TControl*>(Panel31), static_cast<TControl*>(Panel36)})
    c->Left = x;
  // 26 is the constructor's distance, 666 - 640, which keeps the captions beside the 20 wide
  // panels.
  for (TLabel* l : {loop_label, sliding_label, random_label}) l->Left = x + 26;
}

// Expects an index from 0 to 8, counted row by row, so column c and row r give 3 * r + c. The
// result is usable only after the constructor's loop has filled the members, which are null before
// it.
TPanel* TForm11::anchor_panel(int index) const {
  TPanel* const panels[9] = {Panel20, Panel21, Panel22, Panel23, Panel24, Panel25, Panel26, Panel27, Panel28};
  return panels[index];
}
