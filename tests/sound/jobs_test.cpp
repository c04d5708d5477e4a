// Keys, clicks and menu shortcuts that come to the sound editor while its work runs: nothing but
// Escape acts until the work has ended, and the sound comes out as if nobody had typed. The
// program's exit meanwhile waits for the work (stopping a playback or a program run) to end.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <filesystem>
#include <functional>
#include <random>
#include <utility>

#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/scrolling.h"
#include "sound_fixture.h"
#include "support/fake_wave_out.h"
#include "support/own_process.h"
#include "ui/form7.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class SoundJobs : public sound_test::SoundWindow {
protected:
  void SetUp() override {
    SoundWindow::SetUp();
    Form31->widget()->window()->winId();   // a window the keys can come to
    Unit1::Form1->WubraHDDRAM1->Checked = true;   // file mode: the effect writes through the work stream
    out = support::install_fake_wave_out();
    strip_change = Form31->progressBar1->OnChange;
  }
  void TearDown() override {
    platform::set_wave_out_for_test(nullptr);
    Unit1::Form1->WubraHDDRAM1->Checked = false;
    Form31->progressBar1->OnChange = strip_change;
    if (Form31->RichEdit1->Visible) Form31->program1Click(Form31);
    SoundWindow::TearDown();
  }

  // As the window system sends them: to the window, down and up.
  static void key(int qt_key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWindow* w = Form31->widget()->window()->windowHandle();
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent e(type, qt_key, mods, qt_key == Qt::Key_Escape ? QString(QChar(27)) : QString());
      QCoreApplication::sendEvent(w, &e);
    }
  }
  static void click(TControl* c) {
    QWidget* top = Form31->widget()->window();
    const QPointF at(c->widget()->mapTo(top, c->widget()->rect().center()));
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
      QMouseEvent e(type, at, top->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
      QCoreApplication::sendEvent(top->windowHandle(), &e);
    }
  }

  // Filter, low frequencies, window 40, full force, two passes, over the whole sound.
  void filter_twice() {
    Unit31::selstart = 0;
    Unit31::selfinish = Unit31::datamlen - 1;
    answer_row(1);
    answer_row(0);
    for (int value : {40, 100, 2}) platform::queue_modal_answer({mrOk, [value] { Unit7::cur = value; }, {}, 0});
    Form31->effects1Click(Form31);
    EXPECT_EQ(answers.remaining(), 0);
  }
  // Runs during once the first pass of filter_twice has ended, inside the effect (the strip
  // moves there, and messages run after it).
  void during_the_filter(std::function<void()> during) {
    Form31->progressBar1->Position = 0;
    Form31->progressBar1->OnChange = [during = std::move(during)](TObject* sender) mutable {
      Form31->progressBar1Change(sender);
      if (!during || Form31->progressBar1->Position == 0) return;
      ASSERT_TRUE(sound::OperationGuard::busy());
      std::exchange(during, nullptr)();
    };
  }
  // The exit as a desktop logging out asks it, without the question.
  static void exit_program() { Unit1::Form1->N5Click(Unit1::Form1->Image1); }

  support::FakeWaveOut* out = nullptr;
  TNotifyEvent strip_change;
};

Bytes noise(std::size_t n) {
  std::mt19937 rng(7);
  Bytes b(n);
  for (auto& x : b) x = std::uint8_t(rng());
  return b;
}

// The player (F5, Ctrl+F5) would close the stream the effect writes through, Ctrl+R open another
// sound under it, F1 and F3 a message and the program pane inside it, Shift+F7 a window whose
// programs rewrite the sound; a click on the help icon likewise.
TEST_F(SoundJobs, ShortcutsKeysAndClicksDuringAnEffectActOnNothing) {
  const Bytes original = noise(40000);
  make_sound(original, 2, 16, 22050);
  filter_twice();
  const Bytes undisturbed = current_bytes();
  ASSERT_NE(undisturbed, original);

  make_sound(original, 2, 16, 22050);
  ASSERT_TRUE(Form31->Panel13->Visible);
  bool typed = false;
  during_the_filter([&typed] {
    typed = true;
    key(Qt::Key_F5);
    key(Qt::Key_F5, Qt::ControlModifier);
    key(Qt::Key_R, Qt::ControlModifier);
    key(Qt::Key_F1);
    key(Qt::Key_F3);
    key(Qt::Key_F7, Qt::ShiftModifier);
    click(Form31->Panel13);
  });
  filter_twice();
  EXPECT_TRUE(typed);
  EXPECT_EQ(current_bytes(), undisturbed);
  EXPECT_FALSE(Form31->RichEdit1->Visible);
  EXPECT_TRUE(out->played.empty());
  Form31->dound1Click(Form31);
  EXPECT_EQ(current_bytes(), original);

  // Once the effect has ended the keys act again.
  key(Qt::Key_F3);
  EXPECT_TRUE(Form31->RichEdit1->Visible);
}

// Escape still reaches a running program and stops it; the player's F5 that comes with it does
// nothing.
TEST_F(SoundJobs, EscapeStopsARunningProgramAndF5DoesNothing) {
  make_sound(Bytes{1, 2, 3}, 1, 8, 11025);
  Form31->program1Click(Form31);
  ASSERT_TRUE(Form31->RichEdit1->Visible);
  Form31->RichEdit1->Text = "// one\r\n// two\r\nAA:\r\nCALL AA";
  QTimer::singleShot(0, [] {
    key(Qt::Key_F5);
    key(Qt::Key_Escape);
  });
  AnsiString box;
  answer_message(&box);
  Form31->ModalResult = mrNone;
  Form31->Panel16Click(Form31);
  EXPECT_EQ(box.str(), "Error at line 1: stopped by the user");
  EXPECT_EQ(Form31->ModalResult, 0);   // Escape stopped the program, not the window
  EXPECT_TRUE(out->played.empty());
  EXPECT_EQ(current_bytes(), (Bytes{1, 2, 3}));
}

// An effect cannot stop: the exit waits for its end, then saves and deletes as ever.
TEST_F(SoundJobs, ExitDuringAnEffectComesAfterItsEnd) {
  support::in_own_process([this] {
    const Bytes original = noise(40000);
    make_sound(original, 2, 16, 22050);
    filter_twice();
    const Bytes undisturbed = current_bytes();
    make_sound(original, 2, 16, 22050);
    during_the_filter(exit_program);
    filter_twice();
    EXPECT_FALSE(Unit1::quitting);
    EXPECT_EQ(current_bytes(), undisturbed);
    ASSERT_TRUE(support::pump_until([] { return Application->Terminated(); }));
    EXPECT_FALSE(std::filesystem::exists(folder.file("wavedata.tmp")));
  });
}

// A playback and a program run stop at the exit (a run without its "stopped" message), then the
// program exits.
TEST_F(SoundJobs, ExitStopsAPlaybackOrAProgramRunFirst) {
  support::in_own_process([this] {
    make_sound(Bytes(100000, 128), 1, 8, 8000);
    out->waits_before_end = 1000000;   // a playback that never ends by itself
    out->during = [] {
      exit_program();
      EXPECT_FALSE(Unit1::quitting);
    };
    Form31->play1Click(Form31);
    EXPECT_EQ(out->played.size(), 1u);
    ASSERT_TRUE(support::pump_until([] { return Application->Terminated(); }));
  });
  support::in_own_process([this] {
    make_sound(Bytes{1, 2, 3}, 1, 8, 11025);
    Form31->program1Click(Form31);
    Form31->RichEdit1->Text = "// one\r\nAA:\r\nCALL AA";
    QTimer::singleShot(0, [] { exit_program(); });
    Form31->Panel16Click(Form31);   // no message: none is answered
    EXPECT_FALSE(Unit1::quitting);
    EXPECT_EQ(current_bytes(), (Bytes{1, 2, 3}));
    ASSERT_TRUE(support::pump_until([] { return Application->Terminated(); }));
  });
}

}  // namespace
