// The key table, virtual-key codes, key dispatch order and menu shortcuts.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>
#include <QKeyEvent>
#include <QWindow>

#include <string>
#include <vector>

#include "platform/edits.h"
#include "platform/forms.h"
#include "platform/keyboard.h"
#include "platform/menus.h"

namespace {
// Delivers a key event the way the window system does: to the form's window first.
void send_key(TForm& form, QEvent::Type type, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
              bool autorepeat = false, const QString& text = QString()) {
  QWindow* win = form.widget()->window()->windowHandle();
  ASSERT_NE(win, nullptr);
  QKeyEvent e(type, key, mods, text, autorepeat);
  QCoreApplication::sendEvent(win, &e);
}

struct ShownForm {
  TForm form{nullptr};
  ShownForm() {
    platform::clear_held_keys();
    form.Show();
  }
  ~ShownForm() { platform::clear_held_keys(); }
};
}  // namespace

TEST(KeyTable, HeldKeysIgnoreAutoRepeatReleasesAndClearOnFocusLoss) {
  ShownForm f;
  send_key(f.form, QEvent::KeyPress, Qt::Key_A);
  EXPECT_TRUE(GetAsyncKeyState('A') & 0x8000);
  send_key(f.form, QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, true);   // X11 repeat
  send_key(f.form, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, true);
  EXPECT_TRUE(GetAsyncKeyState('A') & 0x8000);
  send_key(f.form, QEvent::KeyRelease, Qt::Key_A);
  EXPECT_FALSE(GetAsyncKeyState('A') & 0x8000);

  send_key(f.form, QEvent::KeyPress, Qt::Key_Space);
  send_key(f.form, QEvent::KeyPress, Qt::Key_Left);
  EXPECT_TRUE(platform::key_held(VK_SPACE));
  QEvent deactivate(QEvent::ApplicationDeactivate);
  QCoreApplication::sendEvent(qApp, &deactivate);
  EXPECT_FALSE(platform::key_held(VK_SPACE));
  EXPECT_FALSE(platform::key_held(VK_LEFT));
}

// A modifier whose release never reached us (another window had the keyboard) reads up as soon
// as a key event of ours says it is up; one that is still held stays held.
TEST(KeyTable, AModifierWhoseReleaseWasLostReadsUpWhenTheNextKeySaysSo) {
  ShownForm f;
  send_key(f.form, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
  send_key(f.form, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier | Qt::ControlModifier);
  send_key(f.form, QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(platform::key_held(VK_CONTROL));
  EXPECT_TRUE(platform::key_held(VK_SHIFT));
  send_key(f.form, QEvent::KeyRelease, Qt::Key_A, Qt::ControlModifier);   // Shift went up elsewhere
  EXPECT_TRUE(platform::key_held(VK_CONTROL));
  EXPECT_FALSE(platform::key_held(VK_SHIFT));
  send_key(f.form, QEvent::KeyPress, Qt::Key_Left);   // and Ctrl too
  EXPECT_FALSE(platform::key_held(VK_CONTROL));
  EXPECT_TRUE(platform::key_held(VK_LEFT));
}

TEST(KeyTable, TestsHoldKeysDirectlyAndCapsLockToggles) {
  platform::clear_held_keys();
  platform::set_key_held_for_test(VK_SHIFT, true);
  EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), SHORT(0x8000));
  platform::set_key_held_for_test(VK_SHIFT, false);
  EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);
  const bool was = GetKeyState(VK_CAPITAL) & 1;
  platform::set_key_held_for_test(VK_CAPITAL, true);
  platform::set_key_held_for_test(VK_CAPITAL, false);
  EXPECT_NE(bool(GetKeyState(VK_CAPITAL) & 1), was);
}

TEST(KeyCodes, QtKeysMapToTheProgramsCodes) {
  ShownForm f;
  WORD seen = 0;
  f.form.OnKeyDown = [&](TObject*, WORD& key, TShiftState) { seen = key; };
  struct Row { int key; Qt::KeyboardModifiers mods; WORD vk; };
  const Row rows[] = {
      {Qt::Key_Return, Qt::NoModifier, 13}, {Qt::Key_Enter, Qt::KeypadModifier, 13},
      {Qt::Key_Escape, Qt::NoModifier, 27}, {Qt::Key_Space, Qt::NoModifier, 32},
      {Qt::Key_Left, Qt::NoModifier, 37},   {Qt::Key_Down, Qt::NoModifier, 40},
      {Qt::Key_A, Qt::NoModifier, 'A'},     {Qt::Key_Z, Qt::ShiftModifier, 'Z'},
      {Qt::Key_5, Qt::NoModifier, '5'},     {Qt::Key_Percent, Qt::ShiftModifier, '5'},
      {Qt::Key_F1, Qt::NoModifier, 112},    {Qt::Key_F12, Qt::NoModifier, 123},
      {Qt::Key_3, Qt::KeypadModifier, 99},  {Qt::Key_Plus, Qt::KeypadModifier, 107},
      {Qt::Key_Minus, Qt::NoModifier, 0xBD}, {Qt::Key_Delete, Qt::NoModifier, 46},
      {0x42F, Qt::NoModifier, 'Z'},         {0x439, Qt::NoModifier, 'Q'},   // Я, й: same keys as Z, Q
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "qt key 0x" << std::hex << r.key);
    seen = 0;
    send_key(f.form, QEvent::KeyPress, r.key, r.mods);
    send_key(f.form, QEvent::KeyRelease, r.key, r.mods);
    EXPECT_EQ(seen, r.vk);
  }
}

TEST(KeyDispatch, KeyPreviewRunsTheFormFirstAndZeroStops) {
  ShownForm f;
  auto* edit = new TEdit(&f.form);
  edit->SetFocus();
  std::vector<std::string> log;
  bool swallow = false;
  f.form.KeyPreview = true;
  f.form.OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
    log.push_back("form " + std::to_string(key));
    if (swallow) key = 0;
  };
  f.form.OnKeyPress = [&](TObject*, char& key) { log.push_back(std::string("form press ") + key); };
  edit->OnKeyDown = [&](TObject*, WORD& key, TShiftState) { log.push_back("edit " + std::to_string(key)); };
  edit->OnKeyPress = [&](TObject*, char& key) { log.push_back(std::string("edit press ") + key); };
  send_key(f.form, QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, false, QStringLiteral("b"));
  EXPECT_EQ(log, (std::vector<std::string>{"form 66", "edit 66", "form press b", "edit press b"}));
  EXPECT_EQ(edit->Text, "b");
  log.clear();
  swallow = true;
  send_key(f.form, QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, false, QStringLiteral("c"));
  EXPECT_EQ(log, (std::vector<std::string>{"form 67"}));
  EXPECT_EQ(edit->Text, "b");
}

TEST(KeyDispatch, MenuShortcutsWorkFromHiddenItemsBeforeOnKeyDown) {
  ShownForm f;
  auto* menu = new TMainMenu(&f.form);
  auto* service = new TMenuItem(&f.form);
  service->Caption = "service";
  service->Visible = false;
  auto* item = new TMenuItem(&f.form);
  item->ShortCut = ShortCut('S', TShiftState(ssCtrl));
  int clicks = 0, downs = 0;
  item->OnClick = [&](TObject*) { ++clicks; };
  service->Add(item);
  menu->Items->Add(service);
  f.form.Menu = menu;
  f.form.OnKeyDown = [&](TObject*, WORD&, TShiftState) { ++downs; };
  send_key(f.form, QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(downs, 0);
  item->Enabled = false;
  send_key(f.form, QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(downs, 1);
}
