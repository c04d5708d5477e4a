// The roads from the window system to the picture: real Qt events, no handler called by hand.
// If the canvas loses its mouse hookup or the main window its key wiring, these fail.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include "main_window_fixture.h"
#include "platform/image.h"
#include "platform/std_controls.h"
#include "platform/timer.h"
#include "platform/zoom_view.h"
#include "support/program_folder_guard.h"

namespace {
class EventRoads : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    TForm1* f = form();
    f->Show();
    f->BringToFront();
    ASSERT_TRUE(support::pump_until([f] { return f->Active(); })) << "the main window must have the keyboard";
    f->CancelPre();
    Unit1::Pushwait = 0;
    Unit1::oldspace = Unit1::brka = Unit1::kist = Unit1::kist2 = false;
  }
  void TearDown() override {
    form()->CancelPre();
    form()->Timer1->Enabled = false;
    MainWindowTest::TearDown();
  }
  static void mouse(QEvent::Type type, int x, int y, Qt::MouseButtons held) {
    QWidget* canvas = form()->Image1->widget();
    const QPointF at(x + 0.5, y + 0.5);
    QMouseEvent e(type, at, canvas->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  held, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &e);
  }
  static void key(QEvent::Type type, int qt_key) {
    QKeyEvent e(type, qt_key, Qt::NoModifier);
    QCoreApplication::sendEvent(form()->widget()->window()->windowHandle(), &e);
  }
  static bool black(int x, int y) { return px(Unit1::bm, x, y) == clBlack; }
};

// Press, moves and release on the canvas draw a pen stroke, and the canvas shows it.
TEST_F(EventRoads, MouseStrokeOnTheCanvasDrawsAndIsShown) {
  make_picture(40, 40);
  form()->RepaintImg();
  mouse(QEvent::MouseButtonPress, 5, 5, Qt::LeftButton);
  for (int x = 6; x <= 15; ++x) mouse(QEvent::MouseMove, x, 5, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, 15, 5, Qt::NoButton);
  for (int x = 5; x <= 15; ++x) EXPECT_TRUE(black(x, 5)) << x;
  EXPECT_FALSE(black(10, 6));
  EXPECT_FALSE(black(16, 5));
  auto* view = dynamic_cast<platform::ZoomView*>(form()->Image1);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->colour_at(10, 5), clBlack) << "the canvas shows the stroke";
  EXPECT_NE(view->colour_at(10, 7), clBlack);
}

// Space and an arrow key pressed on the main window lower the pen and run the keyboard cursor,
// whose own timer draws; releasing them stops it.
TEST_F(EventRoads, KeysOnTheMainWindowMoveTheCursorAndDraw) {
  make_picture(40, 5);
  Unit1::cx = Unit1::cy = 0.5L;
  key(QEvent::KeyPress, Qt::Key_Space);
  key(QEvent::KeyPress, Qt::Key_Right);
  EXPECT_TRUE(support::pump_until([] { return black(3, 0); }, 10000)) << "the cursor's timer did not draw";
  key(QEvent::KeyRelease, Qt::Key_Right);
  key(QEvent::KeyRelease, Qt::Key_Space);
  EXPECT_TRUE(black(0, 0));
  EXPECT_GT(Unit1::cx, 3.0L);
  const long double stopped = Unit1::cx;
  for (int i = 0; i < 5; ++i) form()->Timer1Timer(form());   // a held key would move it on
  EXPECT_EQ(Unit1::cx, stopped);
}
// A click on a function pad of the keypad lands on the pad's picture and acts as the pad.
TEST_F(EventRoads, ClickOnAKeypadPadPictureActsAsThePad) {
  TForm1* f = form();
  make_picture(40, 40);
  f->Panel35Click(f);
  for (TPanel* pad : {f->Panel15, f->Panel16, f->Panel18, f->Panel19, f->Panel20, f->Panel21}) {
    ASSERT_EQ(pad->ControlCount(), 1);
    auto* picture = dynamic_cast<TImage*>(pad->Controls(0));
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->Picture->Empty());
    EXPECT_TRUE(picture->Left >= 0 && picture->Left + picture->Width <= pad->Width);
  }
  Unit1::FC = 11;
  Unit1::BC = 22;
  QWidget* swap = f->Panel19->Controls(0)->widget();
  const QPointF at(3.5, 3.5);
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent e(type, at, swap->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(swap, &e);
  }
  EXPECT_EQ(Unit1::FC, 22);
  EXPECT_EQ(Unit1::BC, 11);
  EXPECT_EQ(f->Panel19->BevelOuter, bvNone) << "the release raises the pad again";
  f->Panel35Click(f);
}

}  // namespace
