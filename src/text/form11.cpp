// TForm11: construction of the text tool and paste-position window.
#include "text/form11.h"

#include <algorithm>

#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/menus.h"
#include "platform/rich_edit.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "text/paste_view.h"
#include "ui/lg_helpers.h"

namespace Unit11 {
TForm11* Form11 = nullptr;
}

namespace {
template <class T>
T* make(TComponent* owner, int left, int top, int width, int height) {
  T* c = new T(owner);
  c->SetBounds(left, top, width, height);
  return c;
}
}  // namespace

TForm11::TForm11(TComponent* AOwner) : TForm(AOwner) {
  ClientWidth = 800;
  ClientHeight = 560;
  Color = Lg::formback;
  KeyPreview = true;

  Panel4 = make<TPanel>(this, 8, 8, 600, 480);
  Panel4->BevelOuter = bvLowered;
  Panel4->Color = clGray;
  Image1 = make<TImage>(Panel4, 300, 240, 1, 1);
  buf = make<TImage>(this, 0, 0, 1, 1);
  buf->Visible = false;
  ScrollBarH = make<TScrollBar>(this, 8, 490, 600, 17);
  ScrollBarV = make<TScrollBar>(this, 610, 8, 17, 480);
  ScrollBarV->Kind = sbVertical;

  RichEdit1 = make<TRichEdit>(this, 8, 8, 600, 200);
  RichEdit1->Visible = false;
  Image22 = make<TImage>(this, 617, 8, 282, 200);
  Image22->Visible = false;

  Label20 = make<TLabel>(this, 640, 8, 111, 16);
  Image5 = make<TImage>(this, 640, 26, text::kLoupeSize, text::kLoupeSize);
  Label4 = make<TLabel>(this, 640, 142, 150, 16);
  Label2 = make<TLabel>(this, 640, 164, 111, 16);
  static const char* const kAnchorCaptions[9] = {"Q", "W", "E", "A", "S", "D", "Z", "X", "C"};
  TPanel** anchors[9] = {&Panel20, &Panel21, &Panel22, &Panel23, &Panel24, &Panel25, &Panel26, &Panel27, &Panel28};
  for (int i = 0; i < 9; ++i) {
    TPanel* p = make<TPanel>(this, 640 + 30 * (i % 3), 182 + 30 * (i / 3), 28, 28);
    p->Caption = kAnchorCaptions[i];
    p->OnMouseDown = platform::method(this, &TForm11::Panel20MouseDown);
    *anchors[i] = p;
  }

  Panel29 = make<TPanel>(this, 640, 276, 20, 20);
  loop_label = make<TLabel>(this, 666, 278, 120, 16);
  Panel30 = make<TPanel>(this, 640, 300, 20, 20);
  sliding_label = make<TLabel>(this, 666, 302, 120, 16);
  Panel31 = make<TPanel>(this, 640, 324, 20, 20);
  random_label = make<TLabel>(this, 666, 326, 120, 16);
  Panel29->Hint = "Shift+Z";
  Panel30->Hint = "Shift+S";
  Panel31->Hint = "Shift+R";
  Panel36 = make<TPanel>(this, 640, 350, 80, 22);
  Panel36->Caption = "Ctrl+G";
  Panel36->Hint = "Ctrl+G";
  Image23 = make<TImage>(Panel36, 2, 3, 16, 16);
  for (TPanel* p : {Panel29, Panel30, Panel31, Panel36}) p->ShowHint = true;
  Panel29->Color = Lg::flagon;
  Panel30->Color = Lg::flagon;

  Panel2 = make<TPanel>(this, 8, 520, 180, 30);
  Panel1 = make<TPanel>(this, 196, 520, 180, 30);

  // The hidden menu: its shortcuts act in both modes of the window.
  auto* menu = new TMainMenu(this);
  auto* top = new TMenuItem(menu);
  top->Visible = false;
  menu->Items->Add(top);
  goto1 = new TMenuItem(menu);
  goto1->ShortCut = ShortCut('G', TShiftState(ssCtrl));
  top->Add(goto1);
  Menu = menu;

  ScrollBarH->OnChange = platform::method(this, &TForm11::ScrollBarHChange);
  ScrollBarV->OnChange = platform::method(this, &TForm11::ScrollBarHChange);
  Image1->OnMouseDown = platform::method(this, &TForm11::Image1MouseDown);
  Panel29->OnClick = platform::method(this, &TForm11::Panel29Click);
  Panel30->OnClick = platform::method(this, &TForm11::Panel30Click);
  Panel31->OnClick = platform::method(this, &TForm11::Panel31Click);
  Panel36->OnClick = platform::method(this, &TForm11::goto1Click);
  Image23->OnClick = platform::method(this, &TForm11::Image23Click);
  goto1->OnClick = platform::method(this, &TForm11::goto1Click);
  Panel1->OnClick = platform::method(this, &TForm11::Panel1Click);
  Panel2->OnClick = platform::method(this, &TForm11::Panel2Click);
  OnShow = platform::method(this, &TForm11::FormShow);
  OnKeyDown = platform::method(this, &TForm11::FormKeyDown);
  OnKeyUp = platform::method(this, &TForm11::FormKeyUp);
  OnResize = [this](TObject* Sender) {
    layout_controls();
    ScrollBarHChange(Sender);
  };
}

// The view area takes what the right-hand column and the buttons leave.
void TForm11::layout_controls() {
  const int right = 150;
  const int w = std::max(50, int(ClientWidth) - right - 8 - 8 - 17);
  const int h = std::max(50, int(ClientHeight) - 8 - 17 - 44);
  Panel4->SetBounds(8, 8, w, h);
  ScrollBarH->SetBounds(8, 8 + h + 2, w, 17);
  ScrollBarV->SetBounds(8 + w + 2, 8, 17, h);
  Panel2->SetBounds(8, int(ClientHeight) - 38, 180, 30);
  Panel1->SetBounds(196, int(ClientHeight) - 38, 180, 30);
  const int x = int(ClientWidth) - right;
  Label20->Left = x;
  Image5->Left = x;
  Label4->Left = x;
  Label2->Left = x;
  for (int i = 0; i < 9; ++i) anchor_panel(i)->Left = x + 30 * (i % 3);
  for (TControl* c : {static_cast<TControl*>(Panel29), static_cast<TControl*>(Panel30),
                      static_cast<TControl*>(Panel31), static_cast<TControl*>(Panel36)})
    c->Left = x;
  for (TLabel* l : {loop_label, sliding_label, random_label}) l->Left = x + 26;
}

TPanel* TForm11::anchor_panel(int index) const {
  TPanel* const panels[9] = {Panel20, Panel21, Panel22, Panel23, Panel24, Panel25, Panel26, Panel27, Panel28};
  return panels[index];
}
