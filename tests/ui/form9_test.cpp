// The list window: layout, keys (wrapping, pages, the key-up guard), mouse, wheel, slots and
// the frame list, driven by synthetic events under the offscreen platform.
#include "ui/form9.h"

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/modal_script.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "support/program_folder_guard.h"
#include "ui/form13.h"
#include "ui/lg.h"
#include "platform/edits.h"
#include "dialog_driving.h"
#include "ui/lg_menu.h"
#include "ui/unit9.h"
#include "ui/unit9_painters.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

void send_mouse(QWidget* w, QEvent::Type type, QPoint at) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

void send_wheel(QWidget* w, int delta) {
  QWheelEvent e(QPointF(10, 10), w->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta),
                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(w, &e);
}

void tap(WORD vk) {
  platform::keybd_event(vk, platform::kKeyEventDown);
  platform::keybd_event(vk, platform::kKeyEventUp);
}

// A list window of its own, with every list-menu global given back afterwards.
class ListWindow : public testing::Test {
protected:
  void SetUp() override {
    Lg::CurLang = Lg2::CurLang = 1;
    form = std::make_unique<TForm9>(nullptr);
  }
  void TearDown() override {
    form.reset();
    Lg::CurLang = m_lang;
    Lg2::CurLang = m_lang2;
    Unit9::numer = m_numer;
    Unit9::cursub = m_cursub;
    Unit9::pushedlast = m_pushed;
    Unit9::L = m_list;
    Unit9::delays = m_delays;
    Unit9::clers = m_clers;
    Lg::menn = m_menn;
    platform::clear_held_keys();
  }

  // The caller protocol, up to showing the window.
  void open(int menu) {
    Unit9::cursub = 0;
    Unit9::pushedlast = -1;
    Unit9::numer = menu;
    form->Caption = menu >= 0 ? Lg::Menu(0, -2, menu) : Lg2::Menu(0, -2, -menu);
    form->MenuInit();
  }

  // Shows the window modally; keys typed by script; a window they leave open ends with mrAbort.
  int show_with(const std::function<void()>& script) {
    platform::queue_modal_answer({mrAbort, [this, script] {
      // Synthetic keys go to the focus window: wait until it is ours.
      QWindow* ours = form->widget()->window()->windowHandle();
      support::pump_until([ours] { return QGuiApplication::focusWindow() == ours; });
      script();
    }});
    return form->ShowModal();
  }

  int index() const { return Unit9::GetIndex(); }

  support::ModalAnswersGuard answers;
  std::unique_ptr<TForm9> form;

private:
  std::int32_t m_lang = Lg::CurLang, m_lang2 = Lg2::CurLang;
  std::int32_t m_numer = Unit9::numer, m_cursub = Unit9::cursub, m_pushed = Unit9::pushedlast;
  Unit9::List m_list = Unit9::L;
  std::vector<std::int32_t> m_delays = Unit9::delays, m_clers = Unit9::clers;
  std::vector<AnsiString> m_menn = Lg::menn;
};

}  // namespace

TEST_F(ListWindow, LayoutOfAnOrdinaryMenuAndOfTheFrameList) {
  open(4);
  const int ch = form->ClientHeight;
  EXPECT_EQ(form->Shape1->Top, ch - 60);
  EXPECT_EQ(form->Shape2->Top, ch - 29);
  EXPECT_EQ(form->Panel1->Top, ch - 48);
  EXPECT_EQ(form->Panel2->Top, ch - 48);
  for (TPanel* p : {form->Panel3, form->Panel4, form->Panel5, form->Panel6}) EXPECT_FALSE(p->Visible);
  const Unit9::List& l = Unit9::L;
  const int fh = Unit9::GetFontHeight(form->Image1) + 5;
  EXPECT_GT(l.he, 1);
  EXPECT_EQ(form->Image1->Height, fh * l.he + 2);
  EXPECT_EQ(form->ScrollBar1->Height, form->Image1->Height);
  EXPECT_EQ(l.ic, 16);
  EXPECT_EQ(l.Items[15], "Picture<->Clipboard");
  EXPECT_EQ(std::count(l.enables.begin(), l.enables.end(), true), 16);
  ASSERT_LT(l.he, l.ic);
  EXPECT_TRUE(form->ScrollBar1->Enabled);
  EXPECT_TRUE(form->ScrollBar1->Visible);
  EXPECT_EQ(form->ScrollBar1->Max, l.ic - l.he);
  EXPECT_EQ(form->Image1->Left + form->Image1->Width, form->ScrollBar1->Left + 1);   // the rows end at the bar

  Lg::menn = {"1.gif", "2.gif"};
  Unit9::delays = {100, 100};
  Unit9::clers = {1, 1};
  open(8);
  EXPECT_EQ(form->Shape1->Top, ch - 90);
  EXPECT_EQ(form->Shape1->Height, 46);
  EXPECT_EQ(form->Panel4->Top, ch - 80);
  for (TPanel* p : {form->Panel3, form->Panel4, form->Panel5, form->Panel6}) EXPECT_TRUE(p->Visible);
  // Two items fit: the scroll bar stays in its place, shown and disabled, the rows end at it.
  EXPECT_FALSE(form->ScrollBar1->Enabled);
  EXPECT_TRUE(form->ScrollBar1->Visible);
  EXPECT_EQ(form->ScrollBar1->Max, 0);
  EXPECT_EQ(form->Image1->Left + form->Image1->Width, form->ScrollBar1->Left + 1);
  EXPECT_EQ(form->ScrollBar1->Left + form->ScrollBar1->Width, form->Image2->Left + form->Image2->Width);
  EXPECT_EQ(form->Image1->Picture->Width, form->Image1->Width);
  open(4);   // the rows grow back, and so does the bitmap they are drawn on
  EXPECT_EQ(form->Image1->Picture->Height, form->Image1->Height);
  EXPECT_TRUE(form->ScrollBar1->Visible);
}

TEST_F(ListWindow, KeysWrapAtBothEndsAndPageWithTheScrollBar) {
  open(4);   // 16 items, more than fit
  const int he = Unit9::L.he, ic = Unit9::L.ic;
  EXPECT_EQ(show_with([] { tap(VK_UP); tap(VK_RETURN); }), mrOk);
  EXPECT_EQ(index(), ic - 1);                      // Up from the first wraps to the last
  EXPECT_EQ(Unit9::L.sp, he - 1);                  // shown in the bottom row
  EXPECT_EQ(form->ScrollBar1->Position, ic - he);
  Unit9::pushedlast = -1;
  EXPECT_EQ(show_with([] { tap(VK_DOWN); tap(VK_RETURN); }), mrOk);
  EXPECT_EQ(index(), 0);                           // Down from the last wraps to the first
  EXPECT_EQ(form->ScrollBar1->Position, 0);
  Unit9::pushedlast = -1;
  EXPECT_EQ(show_with([] { tap(VK_DOWN); tap(VK_NEXT); tap(VK_RETURN); }), mrOk);
  EXPECT_EQ(index(), 1 + he);                      // Page Down: he further, in the bottom row
  EXPECT_EQ(Unit9::L.sp, he - 1);
  Unit9::pushedlast = -1;
  EXPECT_EQ(show_with([] { tap(VK_PRIOR); tap(VK_PRIOR); tap(VK_ESCAPE); }), mrCancel);
  EXPECT_EQ(index(), ic - 1);                      // back to 1, then Page Up from 1 wraps
}

TEST_F(ListWindow, KeyThatWentDownBeforeTheWindowOpenedDoesNotAct) {
  open(7);
  platform::set_key_held_for_test(VK_RETURN, true);   // Enter still held from the opener
  EXPECT_EQ(show_with([] { platform::keybd_event(VK_RETURN, platform::kKeyEventUp); }), mrAbort);
  EXPECT_EQ(show_with([] { platform::keybd_event(VK_ESCAPE, platform::kKeyEventUp); }), mrAbort);
  EXPECT_EQ(Unit9::pushedlast, -1);
  // A key that went down in the window, then another key released: still nothing.
  EXPECT_EQ(show_with([] {
              platform::keybd_event(VK_DOWN, platform::kKeyEventDown);
              platform::keybd_event(VK_RETURN, platform::kKeyEventUp);
            }),
            mrAbort);
  EXPECT_EQ(show_with([] { tap(VK_RETURN); }), mrOk);   // a whole press inside the window does
}

// The bar on the first visible row (where most menus open), a middle one and the last one.
TEST_F(ListWindow, CursorBarMarksTheCursorRowOnly) {
  open(4);   // 16 items, more rows than fit
  const int he = Unit9::L.he;
  ASSERT_GE(he, 3);
  const int fh = Unit9::GetFontHeight(form->Image1) + 5, x = form->Image1->Width - 12;
  // The same bar drawn alone is the oracle for the rows of the cursor bar.
  TBitmap bar;
  bar.SetSize(form->Image1->Width, fh + 2);
  Unit9::DrRound2(bar.Canvas, 2, 1, form->Image1->Width - 7, fh, false, 96, 222, 255, false);
  for (const int row : {0, he / 2, he - 1}) {
    SCOPED_TRACE(testing::Message() << "row " << row << " of " << he);
    open(4);
    for (int i = 0; i < row; ++i) ui::list_down(Unit9::L);
    ASSERT_EQ(Unit9::L.si, 0);
    ASSERT_EQ(Unit9::L.sp, row);
    form->MenuRepaint(form->Image1, form->Image2);
    TCanvas* can = form->Image1->Canvas;
    for (int y = 4; y < fh - 2; ++y) {
      SCOPED_TRACE(y);
      EXPECT_EQ(TColor(can->Pixels[x][fh * row + y]), TColor(bar.Canvas->Pixels[x][y]));
    }
    for (const int other : {row - 1, row + 1}) {
      if (other >= 0 && other < he) {
        EXPECT_EQ(TColor(can->Pixels[x][fh * other + fh / 2]), clWhite) << "row " << other;
      }
    }
  }
}

TEST_F(ListWindow, EmptyListAnswersNoChoice) {
  Lg::menn.clear();
  open(8);
  EXPECT_EQ(Unit9::L.ic, 0);
  TCanvas* can = form->Image1->Canvas;   // no rows, no cursor bar
  for (int y = 0; y < form->Image1->Height; y += 3)
    for (int x = 0; x < form->Image1->Width; x += 3) ASSERT_EQ(TColor(can->Pixels[x][y]), clWhite);
  EXPECT_FALSE(form->ScrollBar1->Enabled);
  EXPECT_EQ(show_with([] { tap(VK_UP); tap(VK_RETURN); }), mrCancel);
  EXPECT_EQ(index(), -1);
}

TEST_F(ListWindow, MouseMovesTheCursorAndDoubleClickConfirms) {
  open(7);   // five line types
  const int row = form->Image1->Height / Unit9::L.he;
  QWidget* rows = form->Image1->widget();
  send_mouse(rows, QEvent::MouseButtonPress, {20, row * 2 + row / 2});
  send_mouse(rows, QEvent::MouseButtonRelease, {20, row * 2 + row / 2});
  EXPECT_EQ(index(), 2);
  send_mouse(rows, QEvent::MouseButtonPress, {20, row * 7 + 3});   // below the last item
  EXPECT_EQ(index(), 2);
  EXPECT_EQ(show_with([&] {
              send_mouse(rows, QEvent::MouseButtonPress, {20, row * 3 + 2});
              send_mouse(rows, QEvent::MouseButtonRelease, {20, row * 3 + 2});
              send_mouse(rows, QEvent::MouseButtonDblClick, {20, row * 3 + 2});
              send_mouse(rows, QEvent::MouseButtonRelease, {20, row * 3 + 2});
            }),
            mrOk);
  EXPECT_EQ(index(), 3);
}

TEST_F(ListWindow, WheelScrollsByOneAndStopsWithTheCursorItemAtAnEdge) {
  open(79);   // 23 items
  QWidget* window = form->widget()->window();
  struct Seen { int position, sp, index; };
  std::vector<Seen> seen;
  auto note = [&] { seen.push_back({form->ScrollBar1->Position, Unit9::L.sp, index()}); };
  auto wheel = [&](int times, int delta) { for (int i = 0; i < times; ++i) send_wheel(window, delta); };
  show_with([&] {
    for (WORD down = VK_DOWN; Unit9::L.sp < 3;) form->FormKeyDown(form.get(), down, TShiftState());
    wheel(1, -120);    // toward the user: one row further
    note();
    wheel(5, -120);    // the cursor item reaches the first row and the view stops there
    note();
    wheel(10, 120);    // back to the top, within the range
    note();
  });
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].position, 1);
  EXPECT_EQ(seen[0].sp, 2);
  EXPECT_EQ(seen[1].position, 3);
  EXPECT_EQ(seen[1].sp, 0);
  EXPECT_EQ(seen[2].position, 0);
  EXPECT_EQ(seen[2].sp, 3);
  for (const Seen& s : seen) EXPECT_EQ(s.index, 3);
}

TEST_F(ListWindow, TitleBarAndSidewaysKeysDoNothingOnASinglePage) {
  open(7);
  WORD down = VK_DOWN;
  form->FormKeyDown(form.get(), down, TShiftState());
  send_mouse(form->Image2->widget(), QEvent::MouseButtonPress, {3, 10});
  send_mouse(form->Image2->widget(), QEvent::MouseButtonRelease, {3, 10});
  EXPECT_EQ(Unit9::pushedlast, VK_LEFT);   // handled as the Left key going down
  EXPECT_EQ(Unit9::cursub, 0);
  EXPECT_EQ(index(), 1);                   // no new page, the cursor stays
}

TEST_F(ListWindow, SlotsKeepAPositionPerFeature) {
  open(79);
  Unit9::L.si = 4;
  Unit9::L.sp = 2;
  form->SaveSlot(3);
  open(79);
  EXPECT_EQ(index(), 0);
  form->LoadSlot(3);
  EXPECT_EQ(index(), 6);
  EXPECT_EQ(Unit9::L.si, 4);
}

TEST_F(ListWindow, FrameListCyclesEffectsOneOrAll) {
  Lg::menn = {"1.gif", "2.gif", "3.gif"};
  Unit9::delays = {100, 40, 0};
  Unit9::clers = {1, 1, 3};
  open(8);
  EXPECT_EQ(form->Caption, "Frames 3 pcs");
  EXPECT_EQ(show_with([] { tap(VK_BACK); tap(VK_BACK); tap(VK_DOWN); tap(VK_DOWN); tap(VK_BACK); }),
            mrAbort);
  EXPECT_EQ(Unit9::clers, (std::vector<std::int32_t>{3, 1, 1}));   // 1 to 2 to 3; 3 back to 1
  Unit9::pushedlast = -1;
  EXPECT_EQ(show_with([] {
              platform::set_key_held_for_test(VK_CONTROL, true);   // held until the test ends
              tap(VK_UP);
              tap(VK_BACK);   // Ctrl+Backspace on item 1 (effect 1): all become 2
            }),
            mrAbort);
  EXPECT_EQ(Unit9::clers, (std::vector<std::int32_t>{2, 2, 2}));
  EXPECT_EQ(Unit9::delays, (std::vector<std::int32_t>{100, 40, 0}));
}

TEST_F(ListWindow, FrameListAsksTheDelayOfOneItemOrOfAll) {
  dialogs_test::made(Unit13::Form13);
  Lg::menn = {"1.gif", "2.gif", "3.gif"};
  Unit9::delays = {100, 40, 0};
  Unit9::clers = {1, 1, 1};
  open(8);
  bool every = true;
  auto type_delay = [&every](int value, int result) {
    platform::queue_modal_answer({mrAbort, [&every, value, result] {
      every = Unit13::forall;
      Form13->SpinEdit1->Value = value;
      Form13->ModalResult = result;
    }});
  };
  // The list window's own key handlers, called as the key events would call them: the number
  // dialog that Space opens is modal over it.
  auto press = [this](WORD key) {
    WORD k = key;
    form->FormKeyDown(form.get(), k, TShiftState());
    k = key;
    form->FormKeyUp(form.get(), k, TShiftState());
  };
  press(VK_DOWN);
  type_delay(250, mrOk);
  press(VK_SPACE);   // Space: the cursor item's delay
  EXPECT_FALSE(every);
  EXPECT_EQ(Unit9::delays, (std::vector<std::int32_t>{100, 250, 0}));
  type_delay(70, mrCancel);
  press(VK_SPACE);   // cancelled: nothing changes
  EXPECT_EQ(Unit9::delays, (std::vector<std::int32_t>{100, 250, 0}));
  platform::set_key_held_for_test(VK_CONTROL, true);
  type_delay(30, mrOk);
  press(VK_SPACE);   // Ctrl+Space: one delay for every item
  EXPECT_TRUE(every);
  EXPECT_EQ(Unit9::delays, (std::vector<std::int32_t>{30, 30, 30}));
  EXPECT_EQ(Unit13::curpos, 1);
  EXPECT_EQ(platform::queued_modal_answers(), 0);
}
