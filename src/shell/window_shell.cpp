// src/shell/window_shell.cpp: what the main window's frame does: the main menu as a pop-up,
// the canvas pop-up's commands, the three layouts, maximise, the status bar's geometry, hover
// hints and relays from the tool strip.
#include <cmath>

#include "canvas/window_hooks.h"
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "platform/com_controls.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/screen.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

// ---- the main menu as a pop-up

void TForm1::Image9Click(TObject*) {
  TPoint p;
  GetCursorPos(&p);
  popup_main_menu(p);
}

// PopupMenu5 is emptied and rebuilt on each call, so the copies carry the captions, checks and
// enabled states that MainMenu1 has at that moment. The point is in screen coordinates.
void TForm1::popup_main_menu(TPoint at) {
  try {
    PopupMenu5->Items->Clear();
    TMenuItem* root = MainMenu1->Items;
    // The bound leaves out the last top-level item: with six items i runs from 0 to 4. With one
    // item or none nothing is copied.
    for (int i = 0; i <= root->Count() - 2; ++i) CopyMenuItems(root->Items[i], nullptr);
    PopupMenu5->Popup(at.x, at.y);
  } catch (...) {
    // a menu that cannot be rebuilt simply does not open
  }
}

void TForm1::wire_menu_keys() {
  MainMenu1->on_menu_key_without_bar = [this](TObject*) {
    // The pop-up hangs from the lower left corner of Image9. That point is relative to the image,
    // so it is converted to screen coordinates first, the kind GetCursorPos delivers for the mouse
    // route.
    popup_main_menu(Image9->ClientToScreen(TPoint(0, Image9->Height)));
  };
  OnContextPopup = [this](TObject*, TPoint, bool& handled) {
    N52Click(this);
    handled = true;
  };
}

void TForm1::Image28Click(TObject* Sender) { Image9Click(Sender); }

// Copies one item and then, by recursion, everything below it. A null ToItem means the top level
// of PopupMenu5; deeper calls pass the copy just made as the parent. Each copy takes over the
// OnClick of its original, so choosing it runs the same handler.
void TForm1::CopyMenuItems(TMenuItem* FromItem, TMenuItem* ToItem) {
  auto* item = new TMenuItem(PopupMenu5);
  item->Caption = FromItem->Caption.get();
  item->Checked = FromItem->Checked.get();
  item->Default = FromItem->Default.get();
  item->Enabled = FromItem->Enabled.get();
  item->GroupIndex = FromItem->GroupIndex.get();
  item->ImageIndex = FromItem->ImageIndex.get();
  item->RadioItem = FromItem->RadioItem.get();
  item->ShortCut = FromItem->ShortCut.get();
  item->Tag = FromItem->Tag.get();
  item->OnClick = FromItem->OnClick;
  // Top-level copies always show, so the pop-up is whole while the menu bar is hidden.
  item->Visible = ToItem ? FromItem->Visible.get() : true;
  (ToItem ? ToItem : PopupMenu5->Items)->Add(item);
  for (int i = 0; i < FromItem->Count(); ++i) CopyMenuItems(FromItem->Items[i], item);
}

void TForm1::N52Click(TObject*) {
  const int z = StrToIntDef(Label19->Caption.get(), 1);
  const int x = int(std::floor(Unit1::cx)) * z;
  const int y = int(std::floor(Unit1::cy)) * z;
  Image1MouseUp(Unit1::Form1, mbRight, TShiftState(), x, y);
}

// ---- the canvas pop-up's commands (the canvas handler captions the items before it pops up)

void TForm1::InstrumentClick(TObject*) { Image2Click(nullptr); }

void TForm1::SelecttClick(TObject*) { Image3Click(nullptr); }
void TForm1::PickColorClick(TObject*) { N20Click(Unit1::Form1); }
void TForm1::Maximize1Click(TObject* Sender) { maximiz1Click(Sender); }
void TForm1::LayotClick(TObject* Sender) { layout1Click(Sender); }
void TForm1::Prevu1Click(TObject* Sender) { PanelprevClick(Sender); }

// ---- layouts


void TForm1::retouch_windows() {
  // The hook is optional; while none is set the call does nothing.
  if (canvas::hooks::retouch_windows) canvas::hooks::retouch_windows();
}

// Steps the layout round the cycle 0, 1, 2, 0. Leaving 0 saves the geometry and the menu flag, and
// only the step from 2 back to 0 restores them, so the saved values must survive both steps
// between. Any other layoutnum returns without touching the window.
void TForm1::laypanClick(TObject*) {
  switch (Unit1::layoutnum) {
    case 0:
      if (Panel35->BevelOuter == bvLowered) {   // the keypad shows: it goes first
        Application->ProcessMessages();
        Panel35Click(this);
      }
      Unit1::layoutnum = 1;
      // The flag lives in the panel's colour. It is saved here because layouts 1 and 2 force it
      // on.
      Unit1::lastmenushow = PanelM->Color == Lg::flagon;
      // The bounds and client size must be read before the border goes and alClient stretches the
      // box, or the restore would bring back the stretched values.
      Unit1::l0left = ScrollBox1->Left;
      Unit1::l0top = ScrollBox1->Top;
      Unit1::l0wid = ScrollBox1->Width;
      Unit1::l0hei = ScrollBox1->Height;
      m_l0_client_w = ClientWidth;
      m_l0_client_h = ClientHeight;
      BorderStyle = bsNone;
      ScrollBox1->BorderStyle = bsNone;
      ScrollBox1->Anchors = akLeft | akTop | akRight | akBottom;
      ScrollBox1->Align = alClient;
      // The order of the BringToFront calls sets the stacking: the canvas box first, the status
      // bar above it, Panel49 on top.
      ScrollBox1->BringToFront();
      StatusBar1->Visible = true;
      StatusBar1->Align = alBottom;
      StatusBar1->BringToFront();
      Panel49->BringToFront();   // the minipalette floats over the canvas in every layout
      PanelM->Color = Lg::flagon;
      RedrawMenu();
      break;
    case 1:
      Unit1::layoutnum = 2;
      PanelM->Color = Lg::flagon;
      RedrawMenu();
      Application->ProcessMessages();
      ScrollBox1->BorderStyle = bsNone;
      ScrollBox1->Anchors = akLeft | akTop | akRight | akBottom;
      // The box is still aligned to the client area from layout 1, so hiding the bar is what gives
      // it the remaining height.
      StatusBar1->Visible = false;
      break;
    case 2:
      Unit1::layoutnum = 0;
      PanelM->Color = Unit1::lastmenushow ? Lg::flagon : Lg::flagoff;
      RedrawMenu();
      // The border and client size come back before the box gets its bounds. Done later, the
      // resize would stretch the box again through its right and bottom anchors. Align is cleared
      // first too, as an aligned control does not keep bounds of its own.
      BorderStyle = bsSizeable;
      ClientWidth = m_l0_client_w;
      ClientHeight = m_l0_client_h;
      ScrollBox1->Align = alNone;
      ScrollBox1->SetBounds(Unit1::l0left, Unit1::l0top, Unit1::l0wid, Unit1::l0hei);
      ScrollBox1->BorderStyle = bsSingle;
      ScrollBox1->Anchors = akLeft | akTop | akRight | akBottom;
      StatusBar1->Visible = true;
      StatusBar1->Align = alBottom;
      break;
    default:
      return;
  }
  StatusBar1Resize(StatusBar1);
  Application->ProcessMessages();
  retouch_windows();
}

void TForm1::Image12Click(TObject* Sender) { laypanClick(Sender); }
void TForm1::layout1Click(TObject* Sender) { laypanClick(Sender); }

// ---- maximise and the frame

void TForm1::Panel17Click(TObject*) {
  // Any state other than maximised, minimised included, goes to maximised.
  WindowState = WindowState == wsMaximized ? wsNormal : wsMaximized;
  Application->ProcessMessages();
  retouch_windows();
}

void TForm1::Image11Click(TObject* Sender) { Panel17Click(Sender); }
void TForm1::maximiz1Click(TObject* Sender) { Panel17Click(Sender); }

void TForm1::PanelprevClick(TObject* Sender) { N23Click(Sender); }
void TForm1::Image13Click(TObject* Sender) { PanelprevClick(Sender); }
void TForm1::Panel6Click(TObject* Sender) { Webcam1Click(Sender); }
void TForm1::Image15Click(TObject* Sender) { Panel6Click(Sender); }

void TForm1::WMNCACTIVATE(bool active) { Unit1::frmactive = active; }

// ---- status bar

void TForm1::StatusBar1Click(TObject* Sender) {
  if (Unit1::layoutnum == 1) PanColExchangeClick(Sender);
}

// Panel 5 has a fixed width and panel 4 takes what the others leave. With a bar of 1000 and panels
// 0 to 3 at 100 each, panel 4 gets 1000 - 400 - 140 = 460. A bar with fewer than six panels is
// left alone.
void TForm1::StatusBar1Resize(TObject*) {
  TStatusPanels* p = StatusBar1->Panels;
  if (p->Count() < 6) return;
  p->Items[5]->Width = 140;
  int rest = StatusBar1->Width;
  for (int i : {0, 1, 2, 3, 5}) rest -= p->Items[i]->Width;
  p->Items[4]->Width = rest;
  StatusBar1->panels_changed();
}

// ---- hover hints and relays from the tool strip

void TForm1::Image7MouseMove(TObject*, TShiftState, int, int) { Label22->Caption = ui::gr_text(46); }
void TForm1::Image8MouseMove(TObject*, TShiftState, int, int) { Label22->Caption = ui::gr_text(47); }

void TForm1::Image27MouseDown(TObject* Sender, TMouseButton, TShiftState, int, int) {
  PanColExchangeClick(Sender);
}

void TForm1::Image30Click(TObject* Sender) { Image3Click(Sender); }
