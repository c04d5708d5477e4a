// Scroll and track bars, shapes, menus, the screen cursor and synthetic mouse input.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/com_controls.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/forms.h"
#include "platform/image_list.h"
#include "platform/keyboard.h"
#include "platform/menus.h"
#include "platform/modal_script.h"
#include "platform/screen.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "support/program_folder_guard.h"

TEST(Bars, PositionIsClampedAndEveryChangeFiresOnChange) {
  TForm form(nullptr);
  auto* bar = new TScrollBar(&form);
  auto* track = new TTrackBar(&form);
  bar->Max = 50;
  track->Max = 50;
  int bar_changes = 0, track_changes = 0;
  bar->OnChange = [&](TObject*) { ++bar_changes; };
  track->OnChange = [&](TObject*) { ++track_changes; };
  struct Row { int set, expected; int changes; };
  // The changes column is a running total. From 0, setting 10 counts 1; 10 again changes nothing
  // and stays at 1; 80 is cut to Max 50 and counts 2; -3 is raised to 0 and counts 3.
  const Row rows[] = {{10, 10, 1}, {10, 10, 1}, {80, 50, 2}, {-3, 0, 3}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.set);
    bar->Position = r.set;
    track->Position = r.set;
    EXPECT_EQ(bar->Position, r.expected);
    EXPECT_EQ(track->Position, r.expected);
    EXPECT_EQ(bar_changes, r.changes);
    EXPECT_EQ(track_changes, r.changes);
  }
}

TEST(Shape, BrushAndPenChangesShowAtOnce) {
  TForm form(nullptr);
  auto* shape = new TShape(&form);
  shape->SetBounds(0, 0, 20, 20);
  shape->Brush->Color = clRed;
  shape->Pen->Color = clBlue;
  // grab() paints the widget afresh, so the pixels come from the current brush and pen although
  // the form is never shown. In a 20 by 20 shape, (10, 10) lies in the filled inside and (0, 10)
  // on the pen's left edge.
  QImage img = shape->widget()->grab().toImage();
  EXPECT_EQ(img.pixelColor(10, 10), QColor(255, 0, 0));
  EXPECT_EQ(img.pixelColor(0, 10), QColor(0, 0, 255));
  shape->Brush->Color = clLime;
  EXPECT_EQ(shape->Brush->Color, clLime);
  img = shape->widget()->grab().toImage();
  EXPECT_EQ(img.pixelColor(10, 10), QColor(0, 255, 0));
}

TEST(PopupMenu, ScriptedChoiceClicksARadioItemOfItsGroup) {
  support::ModalAnswersGuard answers;
  TForm form(nullptr);
  TPopupMenu menu(&form);
  std::vector<TMenuItem*> items;
  for (int i = 0; i < 3; ++i) {
    auto* item = new TMenuItem(&menu);
    item->Caption = IntToStr(i);
    item->RadioItem = true;
    item->GroupIndex = 1;
    menu.Items->Add(item);
    items.push_back(item);
  }
  // Item 0 starts with the mark so that choosing item 2 has one to take away; the shared
  // GroupIndex ties them together.
  items[0]->Checked = true;
  int clicked = -1;
  items[2]->OnClick = [&](TObject* s) { clicked = static_cast<TMenuItem*>(s)->MenuIndex(); };
  // Queued before Popup, because the action stands in for the user while the pop-up runs and its
  // effects are checked as soon as Popup returns.
  platform::queue_modal_answer({0, [&] { items[2]->Click(); }});
  menu.Popup(10, 10);
  EXPECT_EQ(clicked, 2);
  EXPECT_FALSE(items[0]->Checked);
  EXPECT_TRUE(items[2]->Checked);
  EXPECT_EQ(menu.Items->Count(), 3);
  EXPECT_EQ(menu.Items->Items[1]->Caption, "1");
}

namespace {
// An item of menu with caption, added under parent.
TMenuItem* add_item(TMainMenu* menu, TMenuItem* parent, const char* caption) {
  // The constructor takes the main menu even for a nested item; its place in the tree comes from
  // parent->Add.
  auto* item = new TMenuItem(menu);
  item->Caption = caption;
  parent->Add(item);
  return item;
}

// The form's first menu of the bar, filled as when the user opens it; null without one.
QMenu* opened_first_menu(TForm& form) {
  QMenuBar* bar = form.widget()->window()->findChild<QMenuBar*>();
  // The emptiness test must come first, since at(0) is out of range on a bar without titles.
  QMenu* menu = bar && !bar->actions().isEmpty() ? bar->actions().at(0)->menu() : nullptr;
  // Sending the signal fills the menu without popping it up, so no open popup has to be closed
  // afterwards.
  if (menu) Q_EMIT menu->aboutToShow();
  return menu;
}
}  // namespace

// A check mark set by code after the menu bar was built shows at the menu's next opening.
TEST(MainMenuBar, OpeningShowsMarksSetSinceTheBarWasBuilt) {
  TForm form(nullptr);
  auto* menu = new TMainMenu(&form);
  TMenuItem* top = add_item(menu, menu->Items, "3D");
  TMenuItem* sub = add_item(menu, top, "Drawing");
  TMenuItem* active = add_item(menu, sub, "Active");
  form.Menu = menu;
  QMenuBar* bar = form.widget()->window()->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  QMenu* shown = bar->actions().at(0)->menu();
  ASSERT_NE(shown, nullptr);
  // Set after form.Menu, so the mark cannot have been there when the bar was built.
  active->Checked = true;
  Q_EMIT shown->aboutToShow();
  // The signal went to the outer menu alone, yet the mark sits one level down: opening a title has
  // to bring its submenus up to date too.
  QMenu* drawing = shown->actions().at(0)->menu();
  ASSERT_NE(drawing, nullptr);
  ASSERT_EQ(drawing->actions().size(), 1);
  EXPECT_TRUE(drawing->actions().at(0)->isChecked());
}

// The keys of a menu stand in a column of their own, apart from the captions: also where the
// longest caption carries the only key, the column begins a clear gap after it.
TEST(MainMenuBar, TheKeysStandInAColumnApartFromTheCaptions) {
  TForm form(nullptr);
  auto* menu = new TMainMenu(&form);
  TMenuItem* special = add_item(menu, menu->Items, "Special");
  for (const char* c : {"Raw-log site analyzer", "Download file", "Synchronize time"}) add_item(menu, special, c);
  TMenuItem* open = add_item(menu, special, "Open file in Oxa browser");
  open->ShortCut = ShortCut('B', TShiftState() << ssCtrl << ssShift);
  form.Menu = menu;
  QMenu* shown = opened_first_menu(form);
  ASSERT_NE(shown, nullptr);
  // The menu was never popped up, so it is sized to its contents before the grab and the row
  // geometry are taken.
  shown->adjustSize();
  const QImage image = shown->grab().toImage();
  // Three items without keys were added first, at 0 to 2, so the one with the shortcut is at 3.
  QAction* row = shown->actions().at(3);
  ASSERT_TRUE(row->text().endsWith(QStringLiteral("Ctrl+Shift+B")));
  const QRect r = shown->actionGeometry(row);
  // The dark ink of the row's text, column by column: the widest blank run inside it parts the
  // caption from the key.
  int first = -1, last = -1, gap = 0, blank = 0;
  for (int x = r.left(); x <= r.right(); ++x) {
    bool ink = false;
    for (int y = r.top(); y <= r.bottom() && !ink; ++y) {
      ink = image.pixelColor(x, y).lightness() < 128;
    }
    if (!ink) {
      ++blank;
      continue;
    }
    // Blank columns before the first ink are not counted, and those after the last never reach
    // this point. With 4 blank, 2 inked, 9 blank, 3 inked and 5 blank columns, first is 4 and last
    // 17 from the row's left, and gap is 9.
    if (first < 0) first = x;
    else gap = std::max(gap, blank);
    last = x;
    blank = 0;
  }
  // A row without ink leaves both at -1 and stops here, before its gap of 0 is judged.
  ASSERT_GT(last, first);
  // The limit follows the font, and is wide enough that an ordinary space between two words of the
  // caption does not pass for the column gap.
  EXPECT_GE(gap, 2 * shown->fontMetrics().averageCharWidth()) << "the key stands " << gap << " pixels after the caption";
}

// A menu of the bar is filled when the user opens it.
TEST(MainMenuBar, AClickOnATitleOpensTheMenuWithItsItems) {
  TForm form(nullptr);
  auto* menu = new TMainMenu(&form);
  TMenuItem* top = add_item(menu, menu->Items, "File");
  for (const char* c : {"Open", "Save"}) add_item(menu, top, c);
  form.Menu = menu;
  form.Show();
  QMenuBar* bar = form.widget()->window()->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  QAction* title = bar->actions().at(0);
  // The title's centre is in the bar's own coordinates; the event needs the same point on the
  // screen as well, hence mapToGlobal.
  const QPointF at = bar->actionGeometry(title).center();
  QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(bar, &press);
  QMenu* opened = title->menu();
  ASSERT_NE(opened, nullptr);
  EXPECT_TRUE(opened->isVisible());
  // No aboutToShow is sent by hand here: the press itself must have filled the menu.
  ASSERT_EQ(opened->actions().size(), 2);
  EXPECT_EQ(opened->actions().at(1)->text(), QString("Save"));
  opened->hide();
}

TEST(ScreenCursor, HiddenPointerAndBusyCursorShareOneOverride) {
  ASSERT_NE(Screen, nullptr);
  EXPECT_GT(int(Screen->Width), 0);
  Screen->Cursor = crHourGlass;
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // ShowCursor returns the display count: hiding takes it from 0 to -1, showing brings it back to
  // 0.
  EXPECT_EQ(ShowCursor(false), -1);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
  EXPECT_EQ(ShowCursor(true), 0);
  Screen->Cursor = crDefault;
  // Qt keeps override cursors on a stack. Had hiding the pointer pushed a second one that stayed,
  // a cursor would still be left after crDefault.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(SyntheticMouse, ClicksTheControlUnderThePointer) {
  TForm form(nullptr);
  form.Left = 100;
  form.Top = 100;
  form.ClientWidth = 200;
  form.ClientHeight = 100;
  auto* panel = new TPanel(&form);
  panel->SetBounds(20, 20, 60, 30);
  std::vector<std::string> log;
  panel->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
    log.push_back("down " + std::to_string(x) + "," + std::to_string(y));
  };
  panel->OnClick = [&](TObject*) { log.push_back("click"); };
  form.Show();
  const TPoint at = panel->ClientToScreen(TPoint(5, 7));
  // The mouse_event calls below pass 0, 0, so the pointer's position decides which control is hit.
  SetCursorPos(at.x, at.y);
  TPoint p;
  GetCursorPos(&p);
  EXPECT_EQ(p, at);
  platform::mouse_event(platform::kMouseLeftDown, 0, 0);
  // Delivers the events waiting in the queue, so that the button state and the log are up to date
  // when read.
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(GetAsyncKeyState(VK_LBUTTON) & 0x8000);
  platform::mouse_event(platform::kMouseLeftUp, 0, 0);
  QCoreApplication::sendPostedEvents();
  EXPECT_FALSE(GetAsyncKeyState(VK_LBUTTON) & 0x8000);
  // The handler gets the point in the panel's own coordinates, so 5,7 survives the trip to the
  // screen and back.
  EXPECT_EQ(log, (std::vector<std::string>{"down 5,7", "click"}));
}

// The items of a menu of the bar show the image list's 32 by 32 pictures at their size, and rows
// with and without a picture are as tall.
TEST(MainMenuBar, ItemsShowTheirPicturesAtThirtyTwoPixelsInRowsOfOneHeight) {
  TForm form(nullptr);
  auto* menu = new TMainMenu(&form);
  auto* images = new TImageList(&form);
  images->Width = 32;
  images->Height = 32;
  TBitmap picture;
  picture.SetSize(32, 32);
  picture.Canvas->Brush->Color = clRed;
  picture.Canvas->FillRect(TRect(0, 0, 32, 32));
  // White is the mask colour and the picture is all red, so no pixel of it becomes transparent.
  const int index = images->AddMasked(&picture, clWhite);
  menu->Images = images;
  TMenuItem* top = add_item(menu, menu->Items, "File");
  add_item(menu, top, "Open")->ImageIndex = index;
  add_item(menu, top, "Save");
  form.Menu = menu;
  QMenu* shown = opened_first_menu(form);
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(shown->actions().size(), 2);
  EXPECT_EQ(shown->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, shown), 32);
  const int with = shown->actionGeometry(shown->actions().at(0)).height();
  // 34 is the 32 pixel picture with at least 2 pixels to spare.
  EXPECT_GE(with, 34);
  EXPECT_EQ(shown->actionGeometry(shown->actions().at(1)).height(), with);
}
