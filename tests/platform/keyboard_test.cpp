// The key table, virtual-key codes, key dispatch order and menu shortcuts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWidget>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextEdit>
#include <QWindow>

#include <functional>
#include <string>
#include <vector>

#include "platform/edits.h"
#include "platform/forms.h"
#include "platform/keyboard.h"
#include "platform/menus.h"
#include "platform/rich_edit.h"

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

// A rich edit's own format keys, after the window's handlers: alignment of the caret's paragraph
// and raised or lowered characters; a plain-text edit and a zeroed key leave the text as it was.
TEST(KeyDispatch, ARichEditTakesItsFormatKeysAfterTheWindowsHandlers) {
  ShownForm f;
  auto* edit = new TRichEdit(&f.form);
  edit->Parent = &f.form;
  edit->SetBounds(0, 0, 300, 100);
  edit->Text = "ab\r\ncd";
  edit->SetFocus();
  edit->SelStart = 1;
  const auto vertical = [edit] { return edit->editor()->textCursor().charFormat().verticalAlignment(); };
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  struct Row {
    int key;
    Qt::KeyboardModifiers mods;
    TAlignment alignment;
  } rows[] = {{Qt::Key_E, ctrl, taCenter}, {Qt::Key_R, ctrl, taRightJustify}, {Qt::Key_L, ctrl, taLeftJustify}};
  for (const Row& r : rows) {
    send_key(f.form, QEvent::KeyPress, r.key, r.mods);
    EXPECT_EQ(edit->Paragraph->Alignment, r.alignment) << r.key;
  }
  edit->SelStart = 3;   // the second paragraph kept its own
  EXPECT_EQ(edit->Paragraph->Alignment, taLeftJustify);

  edit->SelStart = 0;
  edit->SelLength = 1;
  send_key(f.form, QEvent::KeyPress, Qt::Key_Plus, ctrl | Qt::ShiftModifier);   // Shift with "="
  EXPECT_EQ(vertical(), QTextCharFormat::AlignSuperScript);
  send_key(f.form, QEvent::KeyPress, Qt::Key_Equal, ctrl);
  EXPECT_EQ(vertical(), QTextCharFormat::AlignSubScript);
  send_key(f.form, QEvent::KeyPress, Qt::Key_Equal, ctrl);
  EXPECT_EQ(vertical(), QTextCharFormat::AlignNormal);
  EXPECT_EQ(edit->Text, "ab\r\ncd");

  edit->OnKeyDown = [](TObject*, WORD& key, TShiftState) { key = 0; };
  send_key(f.form, QEvent::KeyPress, Qt::Key_E, ctrl);
  EXPECT_EQ(edit->Paragraph->Alignment, taLeftJustify);
  edit->OnKeyDown = nullptr;
  edit->PlainText = true;
  send_key(f.form, QEvent::KeyPress, Qt::Key_R, ctrl);
  EXPECT_EQ(edit->Paragraph->Alignment, taLeftJustify);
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

namespace {
// A shown form with a menu bar: "@" (a title without items), "&File" (Open, Save), "&Правка"
// (its accelerator on the G key of the Russian layout) and a hidden title carrying shortcuts.
struct MenuForm : ShownForm {
  TMainMenu* menu = new TMainMenu(&form);
  TMenuItem* service = nullptr;
  std::vector<std::string> ran;
  MenuForm() {
    add(menu->Items, "@");
    TMenuItem* file = add(menu->Items, "&File");
    add(file, "Open");
    add(file, "Save");
    add(add(menu->Items, "&Правка"_a), "Cut");
    service = add(menu->Items, "service");
    service->Visible = false;
    form.Menu = menu;
  }
  ~MenuForm() { close_menus(); }
  TMenuItem* add(TMenuItem* parent, const AnsiString& caption) {
    auto* item = new TMenuItem(menu);
    item->Caption = caption;
    item->OnClick = [this, caption](TObject*) { ran.push_back(caption.ToUtf8()); };
    parent->Add(item);
    return item;
  }
  QMenuBar* bar() const { return form.widget()->window()->findChild<QMenuBar*>(); }
  // The title whose menu is open and that menu's current item, "" for none.
  std::string opened() const {
    QWidget* popup = QApplication::activePopupWidget();
    auto* m = qobject_cast<QMenu*>(popup);
    if (!m) return "";
    const QAction* current = m->activeAction();
    return (m->menuAction()->text() + " > " + (current ? current->text() : QString())).toStdString();
  }
  static void close_menus() {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }
  void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) { send_key(form, QEvent::KeyPress, key, mods); }
  void release(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) { send_key(form, QEvent::KeyRelease, key, mods); }
};
}  // namespace

// F10, Alt pressed and released alone, and Alt with a title's accelerator open the bar's menus;
// Alt that went with another key or a click opens nothing.
TEST(MenuKeys, F10AltAndAcceleratorsOpenTheBar) {
  MenuForm f;
  ASSERT_NE(f.bar(), nullptr);
  f.press(Qt::Key_F10);
  EXPECT_EQ(f.opened(), "&File > Open");
  f.close_menus();
  f.press(Qt::Key_Alt);
  f.release(Qt::Key_Alt, Qt::AltModifier);
  EXPECT_EQ(f.opened(), "&File > Open");
  f.close_menus();
  f.press(Qt::Key_Alt);
  f.press(Qt::Key_Left, Qt::AltModifier);
  f.release(Qt::Key_Left, Qt::AltModifier);
  f.release(Qt::Key_Alt, Qt::AltModifier);
  EXPECT_EQ(f.opened(), "");
  f.press(Qt::Key_Alt);
  QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 40), QPointF(5, 40), Qt::LeftButton, Qt::LeftButton, Qt::AltModifier);
  QCoreApplication::sendEvent(f.form.widget()->window()->windowHandle(), &click);
  f.release(Qt::Key_Alt, Qt::AltModifier);
  EXPECT_EQ(f.opened(), "");
  f.press(Qt::Key_G, Qt::AltModifier);   // П of "&Правка" lies on G
  EXPECT_EQ(f.opened(), QString::fromUtf8("&Правка > Cut").toStdString());
  f.close_menus();
  f.press(Qt::Key_F, Qt::AltModifier);
  EXPECT_EQ(f.opened(), "&File > Open");
  f.close_menus();
  f.press(Qt::Key_Q, Qt::AltModifier);   // no title has it
  EXPECT_EQ(f.opened(), "");
  EXPECT_TRUE(f.ran.empty());
}

// A menu whose first items are disabled opens on its first enabled one, whichever key opened it,
// and Down goes on from there.
TEST(MenuKeys, AMenuOpensOnItsFirstEnabledItem) {
  MenuForm f;
  TMenuItem* file = f.menu->Items->Items[1];
  for (const char* caption : {"-", "Redo", "Undo"}) {   // before Open, Save
    auto* item = new TMenuItem(f.menu);
    item->Caption = caption;
    item->Enabled = std::string(caption) == "-";
    file->Insert(0, item);
  }
  const struct {
    const char* keys;
    std::function<void()> open;
  } rows[] = {
      {"F10", [&] { f.press(Qt::Key_F10); }},
      {"Alt alone",
       [&] {
         f.press(Qt::Key_Alt);
         f.release(Qt::Key_Alt, Qt::AltModifier);
       }},
      {"Alt+F", [&] { f.press(Qt::Key_F, Qt::AltModifier); }},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.keys);
    r.open();
    EXPECT_EQ(f.opened(), "&File > Open");
    QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(menu->windowHandle(), &down);
    EXPECT_EQ(f.opened(), "&File > Save");
    f.close_menus();
  }
  EXPECT_TRUE(f.ran.empty());
}

// A title without items that the keys made current (Left from an open menu) runs its command on
// Enter, Space or Down, as a click does; Left and Right go on along the bar, Escape leaves it.
TEST(MenuKeys, ATitleWithoutItemsRunsFromTheKeys) {
  MenuForm f;
  f.form.SetBounds(300, 300, 400, 200);
  QCursor::setPos(5, 5);   // nowhere near the bar
  const auto to_at = [&] {
    f.press(Qt::Key_F10);
    QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(menu->windowHandle(), &left);
    ASSERT_EQ(f.opened(), "");
    ASSERT_NE(f.bar()->activeAction(), nullptr);
    ASSERT_EQ(f.bar()->activeAction()->text(), "@");
  };
  const struct {
    int key;
    const char* name;
  } runs[] = {{Qt::Key_Return, "Enter"}, {Qt::Key_Space, "Space"}, {Qt::Key_Down, "Down"}};
  for (const auto& r : runs) {
    SCOPED_TRACE(r.name);
    f.ran.clear();
    to_at();
    f.press(r.key);
    f.release(r.key);
    EXPECT_EQ(f.ran, std::vector<std::string>{"@"});
    EXPECT_EQ(f.bar()->activeAction(), nullptr);
  }
  f.ran.clear();
  const struct {
    int key;
    std::string opened;
  } moves[] = {{Qt::Key_Left, QString::fromUtf8("&Правка > Cut").toStdString()}, {Qt::Key_Right, "&File > Open"}};
  for (const auto& m : moves) {
    to_at();
    f.press(m.key);
    EXPECT_EQ(f.opened(), m.opened);
    f.close_menus();
  }
  to_at();
  f.press(Qt::Key_Escape);
  EXPECT_EQ(f.bar()->activeAction(), nullptr);
  f.release(Qt::Key_Escape);   // the bar took the press: its release is the bar's too, and no dialog's after
  f.press(Qt::Key_Return);
  EXPECT_TRUE(f.ran.empty());
}

// The program's own shortcuts and key handlers come first: F10 or Alt+F that a menu item
// carries runs the item, and a handler that takes the key keeps it.
TEST(MenuKeys, TheProgramsShortcutsWin) {
  MenuForm f;
  f.add(f.service, "wider")->ShortCut = VK_F10;
  f.add(f.service, "fine")->ShortCut = ShortCut('F', TShiftState(ssAlt));
  f.press(Qt::Key_F10);
  f.press(Qt::Key_F, Qt::AltModifier);
  EXPECT_EQ(f.opened(), "");
  EXPECT_EQ(f.ran, (std::vector<std::string>{"wider", "fine"}));
  f.form.OnKeyDown = [](TObject*, WORD& key, TShiftState) {
    if (key == VK_MENU) key = 0;
  };
  f.form.OnKeyUp = f.form.OnKeyDown;
  f.press(Qt::Key_Alt);
  f.release(Qt::Key_Alt, Qt::AltModifier);
  EXPECT_EQ(f.opened(), "");
}

// With the bar hidden, F10 and Alt ask the program for its other way to the menu; Shift+F10 and
// the Menu key ask the form for its context pop-up, from the keyboard (-1, -1).
TEST(MenuKeys, HiddenBarAndContextPopup) {
  MenuForm f;
  int other_way = 0;
  std::vector<std::pair<int, int>> popups;
  f.menu->on_menu_key_without_bar = [&](TObject*) { ++other_way; };
  f.form.OnContextPopup = [&](TObject*, TPoint at, bool& handled) {
    popups.emplace_back(at.x, at.y);
    handled = true;
  };
  f.press(Qt::Key_F10, Qt::ShiftModifier);
  f.press(Qt::Key_Menu);
  EXPECT_EQ(popups, (std::vector<std::pair<int, int>>{{-1, -1}, {-1, -1}}));
  EXPECT_EQ(other_way, 0);   // the bar is shown: F10 opens it
  f.press(Qt::Key_F10);
  EXPECT_EQ(f.opened(), "&File > Open");
  f.close_menus();
  for (TMenuItem* title : f.menu->Items->Items) title->Visible = false;
  f.menu->Rebuild();
  f.press(Qt::Key_F10);
  f.press(Qt::Key_Alt);
  f.release(Qt::Key_Alt, Qt::AltModifier);
  EXPECT_EQ(other_way, 2);
  EXPECT_EQ(f.opened(), "");
}

// The keys that move through an open menu are the menu's: their presses are not held for the
// program's polling ticks, and a release there still lets go a key held before the menu opened.
TEST(KeyTable, KeysPressedInAnOpenMenuAreNotHeld) {
  MenuForm f;
  f.press(Qt::Key_Down);   // held when the menu opens
  f.press(Qt::Key_F10);
  QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  QWindow* popup = menu->windowHandle();
  ASSERT_NE(popup, nullptr);
  QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
  QCoreApplication::sendEvent(popup, &right);
  EXPECT_FALSE(platform::key_held(VK_RIGHT));
  EXPECT_TRUE(platform::key_held(VK_DOWN));
  QKeyEvent down_up(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
  QCoreApplication::sendEvent(popup, &down_up);
  EXPECT_FALSE(platform::key_held(VK_DOWN));
}
