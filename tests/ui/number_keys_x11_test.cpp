// The number dialog's keys act only when they went down in it: the release of the shortcut that
// opened it (Ctrl+E in note input, a menu shortcut acting at key-down) opens no Math menu. Real
// key events through an X server (Xvfb), pressed and released by xdotool.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include "platform/forms.h"
#include "platform/keyboard.h"
#include "platform/menus.h"
#include "platform/modal_script.h"
#include "support/program_folder_guard.h"
#include "support/x11_child.h"
#include "ui/dialog_driving.h"
#include "ui/dialog_look.h"
#include "ui/form13.h"
#include "ui/form33.h"
#include "ui/form9.h"

namespace {
using namespace dialogs_test;

bool focused(TForm* f) {
  QWindow* w = f->widget()->window()->windowHandle();
  return support::pump_until([w] { return QGuiApplication::focusWindow() == w; }, 20000);
}

// Runs only inside the child started below.
TEST(NumberDialogKeysX11, DISABLED_ChildOnXvfbReleasesTheShortcutThatOpenedIt) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  Scope scope;
  support::ModalAnswersGuard answers;
  made(Unit13::Form13);
  made(Unit9::Form9);
  made(Unit33::Form33);

  // A window whose hidden menu asks for two numbers on Ctrl+E, at key-down, as note input does.
  TForm opener(nullptr);
  auto* menu = new TMainMenu(&opener);
  auto* top = new TMenuItem(menu);
  top->Visible = false;
  menu->Items->Add(top);
  TMenuItem* ask = ui::add_shortcut_item(top, menu, ShortCut('E', TShiftState() << ssCtrl));
  opener.Menu = menu;

  int result = -1;
  bool dialog_focused = false, menu_on_release = true, menu_on_tap = false;
  ask->OnClick = [&](TObject*) {
    Unit13::curpos = 8;   // two values: E is the Math key of the second
    platform::ModalAnswer a;
    a.result = mrAbort;
    a.action = [&] {
      dialog_focused = focused(Form13);
      if (!dialog_focused) return;
      // The list menu's answers, should it open: each opening takes one.
      platform::queue_modal_result(mrCancel);
      platform::queue_modal_result(mrCancel);
      support::xdotool({"keyup", "e", "ctrl"});
      support::pump_until([] { return !platform::key_held('E') && !platform::key_held(VK_CONTROL); }, 20000);
      support::pump_until([] { return false; }, 200);   // anything the release would start
      const int left = platform::queued_modal_answers();
      menu_on_release = left < 2;
      support::xdotool({"key", "e"});
      menu_on_tap = support::pump_until([left] { return platform::queued_modal_answers() < left; }, 20000);
      platform::clear_modal_answers();
      if (focused(Form13)) support::xdotool({"key", "Escape"});
      support::pump_until([] { return Form13->ModalResult != mrNone; }, 20000);
    };
    platform::queue_modal_answer(std::move(a));
    result = Form13->ShowModal();
  };
  opener.Show();
  ASSERT_TRUE(focused(&opener)) << "the opening window never got the X focus";
  ASSERT_TRUE(support::xdotool({"keydown", "ctrl+e"}));
  support::pump_until([&] { return result != -1; }, 60000);
  EXPECT_TRUE(dialog_focused) << "the number dialog never got the X focus";
  EXPECT_FALSE(menu_on_release) << "the release of Ctrl+E opened the Math menu";
  EXPECT_TRUE(menu_on_tap) << "E pressed and released in the dialog did not open the Math menu";
  EXPECT_EQ(result, mrCancel) << "Escape pressed in the dialog did not cancel it";
  opener.Hide();
}

TEST(NumberDialogKeysX11, OnlyKeysPressedInTheDialogAct) {
  const support::ChildResult r =
      support::run_under_xvfb("NumberDialogKeysX11.DISABLED_ChildOnXvfbReleasesTheShortcutThatOpenedIt");
  EXPECT_TRUE(r.passed) << r.output;
}

}  // namespace
