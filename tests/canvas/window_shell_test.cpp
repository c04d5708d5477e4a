// The main window's frame: layouts, the menu bar and its pop-up copy, the canvas pop-up, the
// status bar, the button painters and the icons, and the program's hooks it is made with.
#include <gtest/gtest.h>

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "canvas/display/form10.h"
#include "canvas/controls/shell_icons.h"
#include "imaging/form3.h"
#include "canvas/palette/unit3_globals.h"
#include "main_window_fixture.h"
#include "platform/com_controls.h"
#include "platform/icon.h"
#include "platform/image_list.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/modal_script.h"
#include "platform/scrolling.h"
#include "platform/timer.h"
#include "shell/main_menu.h"
#include "shell/window_hooks.h"
#include "support/program_folder_guard.h"
#include "ui/lg.h"

namespace {
using ShellTest = MainWindowTest;

// What a layout step must give back: the frame's visible state.
struct FrameState {
  TRect scroll_box;
  TRect bottom_strip;
  TFormBorderStyle border;
  bool status_bar;
  TColor menu_switch;
  std::vector<bool> top_items;
  bool operator==(const FrameState&) const = default;
};

FrameState frame_state(TForm1* f) {
  FrameState s{f->ScrollBox1->BoundsRect(), f->Shape6->BoundsRect(), f->BorderStyle, bool(f->StatusBar1->Visible),
               f->PanelM->Color, {}};
  for (TMenuItem* top : f->MainMenu1->Items->Items) s.top_items.push_back(top->Visible);
  return s;
}

void set_menu_bar(TForm1* f, bool on) {
  f->PanelM->Color = on ? Lg::flagon : Lg::flagoff;
  f->RedrawMenu();
}

// Runs fn where the next pop-up menu would show.
void on_next_popup(std::function<void()> fn) {
  platform::ModalAnswer a;
  a.action = std::move(fn);
  platform::queue_modal_answer(a);
}

TEST_F(ShellTest, ThreeLayoutStepsGiveBackTheNormalFrame) {
  TForm1* f = form();
  f->Show();
  Application->ProcessMessages();
  for (bool menu_on : {false, true}) {
    SCOPED_TRACE(menu_on ? "menu bar on" : "menu bar off");
    set_menu_bar(f, menu_on);
    Application->ProcessMessages();
    const FrameState before = frame_state(f);
    EXPECT_EQ(before.border, bsSizeable);

    f->laypanClick(nullptr);
    EXPECT_EQ(Unit1::layoutnum, 1);
    EXPECT_EQ(f->BorderStyle.get(), bsNone);
    EXPECT_EQ(f->PanelM->Color.get(), Lg::flagon);
    for (int i = 0; i < 14; ++i) EXPECT_TRUE(f->MainMenu1->Items->Items[i]->Visible) << i;
    EXPECT_FALSE(f->MainMenu1->Items->Items[14]->Visible);   // "service" stays hidden
    EXPECT_TRUE(f->StatusBar1->Visible);
    // The canvas takes the whole client area but the status bar.
    EXPECT_EQ(f->ScrollBox1->BoundsRect(), TRect(0, 0, f->ClientWidth, f->ClientHeight - f->StatusBar1->Height));

    f->layout1Click(nullptr);   // F4
    EXPECT_EQ(Unit1::layoutnum, 2);
    EXPECT_FALSE(f->StatusBar1->Visible);
    EXPECT_EQ(f->ScrollBox1->BoundsRect(), TRect(0, 0, f->ClientWidth, f->ClientHeight));

    f->LayotClick(nullptr);   // the canvas pop-up's item
    EXPECT_EQ(Unit1::layoutnum, 0);
    Application->ProcessMessages();
    EXPECT_EQ(frame_state(f), before);
  }
  set_menu_bar(f, false);
  f->Hide();
}

// A shown minipalette stays above the canvas through every layout and back (F4 three times).
TEST_F(ShellTest, AShownMinipaletteStaysAboveTheCanvasInEveryLayout) {
  TForm1* f = form();
  f->Show();
  f->N173->Checked = false;
  f->Panel49->Visible = false;
  f->Shape2MouseDown(f->Shape2, mbRight, TShiftState(), 5, 5);
  ASSERT_TRUE(f->Panel49->Visible);
  QWidget* mini = f->Panel49->widget();
  QWidget* canvas = f->ScrollBox1->widget();
  ASSERT_EQ(mini->parentWidget(), canvas->parentWidget());
  const auto above = [&] {
    const QObjectList order = mini->parentWidget()->children();   // lowest first
    return order.indexOf(mini) > order.indexOf(canvas);
  };
  ASSERT_TRUE(above());
  for (int layout : {1, 2, 0}) {
    f->layout1Click(nullptr);   // F4
    ASSERT_EQ(Unit1::layoutnum, layout);
    EXPECT_TRUE(above()) << "layout " << layout;
  }
  f->Panel49->Visible = false;
  f->Hide();
}

TEST_F(ShellTest, LeavingTheNormalLayoutHidesTheKeypad) {
  TForm1* f = form();
  const TRect normal = f->ScrollBox1->BoundsRect();
  f->Panel35Click(nullptr);
  ASSERT_EQ(f->Panel35->BevelOuter.get(), bvLowered);
  EXPECT_TRUE(f->Shape15->Visible);
  f->laypanClick(nullptr);
  EXPECT_EQ(f->Panel35->BevelOuter.get(), bvRaised);
  EXPECT_FALSE(f->Shape15->Visible);
  f->Panel35Click(nullptr);   // the switch does nothing outside the normal layout
  EXPECT_EQ(f->Panel35->BevelOuter.get(), bvRaised);
  f->laypanClick(nullptr);
  f->laypanClick(nullptr);
  EXPECT_EQ(f->ScrollBox1->BoundsRect(), normal);
}

TEST_F(ShellTest, UnknownLayoutNumberChangesNothing) {
  TForm1* f = form();
  Unit1::layoutnum = 7;
  const FrameState before = frame_state(f);
  f->laypanClick(nullptr);
  EXPECT_EQ(Unit1::layoutnum, 7);
  EXPECT_EQ(frame_state(f), before);
}

TEST_F(ShellTest, StatusBarClickSwapsColoursOnlyInLayoutOne) {
  TForm1* f = form();
  for (int layout : {0, 1, 2}) {
    SCOPED_TRACE(layout);
    Unit1::layoutnum = layout;
    Unit1::FC = 0;
    Unit1::BC = 0xFFFFFF;
    f->StatusBar1Click(f->StatusBar1);
    EXPECT_EQ(Unit1::FC, layout == 1 ? 0xFFFFFF : 0);
    EXPECT_EQ(Unit1::BC, layout == 1 ? 0 : 0xFFFFFF);
  }
}

TEST_F(ShellTest, StatusBarPanelFourTakesWhatTheOthersLeave) {
  TForm1* f = form();
  TStatusPanels* p = f->StatusBar1->Panels;
  for (int width : {1400, 1000}) {
    f->ClientWidth = width;
    ASSERT_EQ(int(f->StatusBar1->Width), width);
    f->StatusBar1Resize(f->StatusBar1);
    EXPECT_EQ(int(p->Items[5]->Width), 140);
    EXPECT_EQ(int(p->Items[4]->Width), width - 100 - 70 - 70 - 200 - 140);
  }
}

TEST_F(ShellTest, MainMenuPopUpIsWholeWhileTheMenuBarIsHidden) {
  TForm1* f = form();
  support::ModalAnswersGuard answers;
  set_menu_bar(f, false);
  f->N147->Checked = false;
  bool shown = false;
  on_next_popup([&] {
    shown = true;
    TMenuItem* root = f->PopupMenu5->Items;
    ASSERT_EQ(root->Count(), 14);   // all but "service"
    for (int i = 0; i < 14; ++i) {
      TMenuItem* copy = root->Items[i];
      TMenuItem* from = f->MainMenu1->Items->Items[i];
      EXPECT_TRUE(copy->Visible) << i;
      EXPECT_EQ(copy->Caption.get(), from->Caption.get());
      EXPECT_EQ(copy->Count(), from->Count());
    }
    // Sub-items keep their state; a copy runs the original's command.
    TMenuItem* options = root->Items[f->N14->MenuIndex()];
    TMenuItem* common = options->Items[f->N112->MenuIndex()];
    TMenuItem* load_session = common->Items[f->N147->MenuIndex()];
    EXPECT_EQ(load_session->Caption.get(), f->N147->Caption.get());
    TMenuItem* exit_copy = root->Items[f->N1->MenuIndex()]->Items[f->N5->MenuIndex()];
    EXPECT_EQ(exit_copy->ShortCut.get(), f->N5->ShortCut.get());
    TMenuItem* gif_copy = root->Items[f->N1->MenuIndex()]->Items[f->N3->MenuIndex()]->Items[f->GIF1->MenuIndex()];
    EXPECT_FALSE(gif_copy->Enabled);
    load_session->Click();
    EXPECT_TRUE(f->N147->Checked);
  });
  f->Image28Click(nullptr);
  EXPECT_TRUE(shown);
  f->N147->Checked = false;
  // A second opening rebuilds rather than adds.
  on_next_popup([&] { EXPECT_EQ(f->PopupMenu5->Items->Count(), 14); });
  f->Image9Click(nullptr);
}

TEST_F(ShellTest, AtItemOpensTheCanvasPopUpAtTheCursor) {
  TForm1* f = form();
  support::ModalAnswersGuard answers;
  f->Label19->Caption = "3";
  Unit1::cx = 10.5L;
  Unit1::cy = 7.5L;
  Unit1::step = 1;
  bool shown = false;
  on_next_popup([&] {
    shown = true;
    // The colour squares, the minipalette, the tool and the tool strip's commands show pictures.
    std::vector<int> seen;
    for (const int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11}) {
      const int index = f->PopupMenu4->Items->Items[i]->ImageIndex;
      EXPECT_TRUE(index >= 0 && index < int(f->ImageList4->Count)) << i;
      EXPECT_EQ(std::count(seen.begin(), seen.end(), index), 0) << i;
      seen.push_back(index);
    }
  });
  f->N52Click(nullptr);
  EXPECT_TRUE(shown);
  EXPECT_EQ(Unit1::popx, 30);
  EXPECT_EQ(Unit1::popy, 21);
  EXPECT_EQ(Unit1::step, 0);
}

TEST_F(ShellTest, CanvasPopUpItemsRunTheirCommands) {
  TForm1* f = form();
  auto item = [&](const char* name) -> TMenuItem* {
    for (TMenuItem* i : f->PopupMenu4->Items->Items)
      if (i->Name == name) return i;
    return nullptr;
  };
  ASSERT_NE(item("Layot"), nullptr);
  item("Layot")->Click();
  EXPECT_EQ(Unit1::layoutnum, 1);
  item("Layot")->Click();
  item("Layot")->Click();
  EXPECT_EQ(Unit1::layoutnum, 0);
  ASSERT_NE(item("Maximize1"), nullptr);
  item("Maximize1")->Click();
  EXPECT_EQ(f->WindowState.get(), wsMaximized);
  f->maximiz1Click(nullptr);
  EXPECT_EQ(f->WindowState.get(), wsNormal);
  if (!Form10) Application->CreateForm(Unit10::Form10);
  support::ModalAnswersGuard answers;
  platform::queue_modal_result(mrCancel);
  ASSERT_NE(item("Prevu1"), nullptr);
  item("Prevu1")->Click();   // the preview window takes the answer
  EXPECT_EQ(answers.remaining(), 0);
  // FC and BC open the palette window with the left button picking that colour.
  if (!Unit3::Form3) Application->CreateForm(Unit3::Form3);
  for (const auto& [name, fc] : {std::pair{"Forecolor", true}, std::pair{"Backcolor", false}}) {
    SCOPED_TRACE(name);
    Unit3::FCsel = !fc;
    platform::queue_modal_result(mrCancel);
    ASSERT_NE(item(name), nullptr);
    item(name)->Click();
    EXPECT_EQ(answers.remaining(), 0) << "the palette window was shown";
    EXPECT_EQ(Unit3::FCsel, fc);
  }
}

TEST_F(ShellTest, ButtonFaceHasItsFrameFillAndHighlight) {
  TForm1* f = form();
  TBitmap* b = Lg::TBC();
  b->SetSize(40, 40);
  f->DrawBut(b);
  EXPECT_EQ(b->pixel_color(0, 0), Lg::formback);
  EXPECT_EQ(b->pixel_color(20, 1), TColor(0xCACBBA));   // outline
  EXPECT_EQ(b->pixel_color(20, 30), TColor(0xCBEBC5));  // lower half
  EXPECT_EQ(b->pixel_color(20, 5), TColor(0xE9FFF9));   // highlight
  Lg::fo(b);
}

TEST_F(ShellTest, StripedEmblemInBothBluesOrders) {
  struct Row { bool nback, stp; int x, y; TColor want; };
  const TColor light = TColor(0xFF8282), dark = TColor(0xFF0000);
  const Row rows[] = {
      {false, true, 0, 10, Lg::formback}, {false, true, 5, 46, light}, {false, true, 5, 47, dark},
      {false, true, 5, 49, light},        {false, true, 5, 51, dark},  {false, true, 5, 66, Lg::formback},
      {false, false, 5, 46, dark},        {false, false, 5, 47, light},
      {true, true, 8, 40, TColor(0xAA9191)}, {true, true, 40, 30, TColor(0xC4C4C4)},
      {true, true, 40, 58, light},        {true, true, 40, 59, dark},  {true, true, 40, 61, light},
      {true, true, 40, 77, dark},         {true, false, 40, 58, dark},
  };
  TBitmap* b = Lg::TBC();
  b->SetSize(120, 100);
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.nback << r.stp << " at " << r.x << "," << r.y);
    form()->DrawButWB(b, r.nback, r.stp);
    EXPECT_EQ(b->pixel_color(r.x, r.y), r.want);
  }
  Lg::fo(b);
}

TEST_F(ShellTest, EveryIconIsDrawnOnItsKey) {
  using canvas::ShellIcon;
  for (int i = 0; i <= int(ShellIcon::NextClear); ++i) {
    const auto which = ShellIcon(i);
    SCOPED_TRACE(i);
    TBitmap* icon = canvas::shell_icon(which);
    int drawn = 0;
    for (int y = 0; y < icon->Height; ++y)
      for (int x = 0; x < icon->Width; ++x) drawn += icon->pixel_color(x, y) != canvas::kIconKey;
    EXPECT_GT(drawn, icon->Width * icon->Height / 8);
    EXPECT_LT(drawn, icon->Width * icon->Height);
    Lg::fo(icon);
  }
  // The window shows the program's icon, transparent round the palette.
  const TIcon* icon = form()->Icon;
  ASSERT_FALSE(icon->Empty());
  EXPECT_EQ(icon->Width(), 32);
  EXPECT_EQ(icon->pixels()[0] >> 24, 0u);
  EXPECT_EQ(icon->pixels()[16 * 32 + 16] >> 24, 0xFFu);
}
// The main commands of the menus show pictures of the image list, each its own.
TEST_F(ShellTest, MainCommandsShowTheirPictures) {
  TForm1* f = form();
  std::vector<int> seen;
  for (const char* name : {"N2", "N3", "N7", "N5", "N43", "N44", "N45", "N19", "N9", "N13", "N37", "Morlinta1"}) {
    SCOPED_TRACE(name);
    TMenuItem* item = f->FindMenuItem(name);
    ASSERT_NE(item, nullptr);
    const int index = item->ImageIndex;
    EXPECT_GE(index, 0);
    EXPECT_LT(index, int(f->ImageList1->Count));
    EXPECT_EQ(std::count(seen.begin(), seen.end(), index), 0);
    seen.push_back(index);
  }
  EXPECT_EQ(f->PopupMenu5->Images, f->ImageList1);
  EXPECT_EQ(f->MainMenu1->Images, f->ImageList1);
}

// The window's show and closing are the program's (bound through its hooks): a show after the
// first arms the command line's tool keys; closing asks the exit question, and No keeps it open.
TEST_F(ShellTest, ShowArmsTheToolKeysAndClosingAsksTheExitQuestion) {
  TForm1* f = form();
  support::ModalAnswersGuard answers;
  f->Timer5->Enabled = false;
  f->Show();
  EXPECT_TRUE(f->Timer5->Enabled);
  f->Timer5->Enabled = false;
  platform::queue_modal_result(mrCancel);   // the exit question: No
  f->Close();
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_TRUE(f->Visible);
  EXPECT_FALSE(Unit1::quitting);
  EXPECT_FALSE(Application->Terminated());
}

// Every handler the menu table names resolves once the program's hooks are in (every test program
// installs them at its start, as the program does), and its item is bound; a name that resolves
// to nothing is an error, not a dead item.
TEST_F(ShellTest, EveryMenuHandlerNameResolves) {
  TForm1* f = form();
  const std::vector<shell::main_menu::HandledItem> items = shell::main_menu::handled_items();
  EXPECT_GT(items.size(), 200u);
  for (const auto& [item, handler] : items) {
    SCOPED_TRACE(handler);
    EXPECT_NO_THROW(shell::main_menu::handler(handler));
    TMenuItem* bound = f->FindMenuItem(AnsiString(item));
    ASSERT_NE(bound, nullptr);
    EXPECT_TRUE(bool(bound->OnClick));
  }
  EXPECT_THROW(shell::main_menu::handler("NoSuchItemClick"), std::logic_error);
}

// Without one of the program's hooks the main window is not made, and the error names the hook.
TEST_F(ShellTest, MainWindowWithoutAProgramHookIsNotMade) {
  for (shell::hooks::FormHook* hook : {&shell::hooks::bind_program_events, &shell::hooks::create_crash_controls}) {
    SCOPED_TRACE(hook->name);
    const auto installed = std::exchange(hook->run, nullptr);
    try {
      std::unique_ptr<TForm1> made(new TForm1(nullptr));
      ADD_FAILURE() << "made without the hook";
    } catch (const std::logic_error& e) {
      EXPECT_NE(std::string(e.what()).find(hook->name), std::string::npos) << e.what();
    }
    hook->run = installed;
  }
}
}  // namespace
