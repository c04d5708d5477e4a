// The frame sequence window on the real forms, driven by keys posted to it while it is shown,
// with the key table and the tick count under the test's control.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "canvas/controls/progress_strip_kernel.h"
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "codec_test_support.h"
#include "formats/avi_globals.h"
#include "formats/bitmap_image.h"
#include "formats/form22.h"
#include "formats/frame_globals.h"
#include "platform/bitmap.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/menus.h"
#include "platform/modal_script.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "platform/timer.h"
#include "support/dialog_answers.h"
#include "support/main_form.h"
#include "support/program_folder_guard.h"
#include "support/test_clock.h"
#include "ui/form13.h"
#include "ui/form6.h"
#include "ui/form7.h"
#include "ui/form9.h"
#include "ui/lg.h"

using namespace codec_test;
namespace fs = std::filesystem;

namespace {

std::uint32_t test_clock = 1000;

// A press of vk on the frame window once it has the focus again: down, handled, then up (the
// window reads the held state of most keys).
void press(WORD vk) {
  QWidget* window = Unit22::Form22->widget()->window();
  QWindow* ours = window->windowHandle();
  if (QGuiApplication::focusWindow() != ours) window->activateWindow();   // back from a nested window
  support::pump_until([ours] { return QGuiApplication::focusWindow() == ours; });
  test_clock += 100;
  platform::keybd_event(vk, platform::kKeyEventDown);
  Application->ProcessMessages();
  platform::keybd_event(vk, platform::kKeyEventUp);
  Application->ProcessMessages();
}

// The row under the cursor of the list menu that key opens, which is then cancelled.
int row_shown_next(WORD key) {
  int shown = -1;
  support::answer_window([&shown] { shown = Unit9::L.si + Unit9::L.sp; }, mrCancel);
  press(key);
  return shown;
}

// A small BMP frame whose colour tells its number.
void bmp_frame(const std::string& path, int k) {
  TBitmap b;
  b.PixelFormat = pf24bit;
  b.SetSize(8 + k, 6);
  b.Canvas->Brush->Color = RGB(20 * k, 255 - 20 * k, 7 * k);
  b.Canvas->FillRect(Rect(0, 0, b.Width, b.Height));
  b.SaveToFile(AnsiString::FromUtf8(path));
}

class FrameWindow : public support::MainWindowFixture {
protected:
  void SetUp() override {
    support::MainWindowFixture::SetUp();
    f = Unit1::Form1;
    for (auto make : {+[] { if (!Unit22::Form22) Application->CreateForm(Unit22::Form22); },
                      +[] { if (!Unit6::Form6) Application->CreateForm(Unit6::Form6); },
                      +[] { if (!Unit7::Form7) Application->CreateForm(Unit7::Form7); },
                      +[] { if (!Unit9::Form9) Application->CreateForm(Unit9::Form9); },
                      +[] { if (!Unit13::Form13) Application->CreateForm(Unit13::Form13); }})
      make();
    Lg::CurLang = Lg2::CurLang = 1;
    platform::set_tick_count_for_test([] { return test_clock; });
    platform::clear_held_keys();
    Unit22::curpath = "";
    Unit22::selstep = -1;
    Unit22::copstart = Unit22::copfinish = -1;
    Unit1::fsfps = "10";
    Unit1::fscfps = 0.1;
  }
  void TearDown() override {
    platform::set_tick_count_for_test({});
    platform::clear_held_keys();
    f->CloseAVI();
    Unit22::curpath = "";
    Unit22::avishow = false;
  }
  std::string frame(int k) const { return dir.file(std::to_string(k) + ".bmp"); }
  void frames(std::initializer_list<int> ks) const {
    for (int k : ks) bmp_frame(frame(k), k);
  }
  // Opens the window by "Sequence view" on frame `start`; `drive` runs inside it, then Escape.
  void view(int start, const std::function<void()>& drive) {
    support::answer_file(frame(start));
    support::answer_window([&drive] {
      drive();
      press(VK_ESCAPE);
    });
    f->N130Click(f->N130);
  }

  support::TempProgramFolder home;
  support::ModalAnswersGuard answers;
  TempDir dir;
  TForm1* f = nullptr;
};

}  // namespace

TEST_F(FrameWindow, SpaceRightSpaceSelectsAndDeleteAndShiftClosesTheGap) {
  frames({1, 2, 3, 4, 5, 6});
  const auto five = read_bytes(frame(5)), six = read_bytes(frame(6));
  AnsiString caption;
  view(3, [&] {
    EXPECT_EQ(Unit22::curfram, 3);
    EXPECT_EQ(Unit22::curw, 11);   // the preview read frame 3
    press(VK_SPACE);
    press(VK_RIGHT);
    press(VK_SPACE);
    EXPECT_EQ(Unit22::selstep, 0);
    EXPECT_EQ(Unit22::selstart, 3);
    EXPECT_EQ(Unit22::selfinish, 4);
    support::answer_window([&caption] {
      caption = Form9->Caption;
      Unit9::L.si = 0, Unit9::L.sp = 1;   // "Delete and shift frames backward"
    });
    press(VK_DELETE);
  });
  EXPECT_EQ(caption, "Delete selected frames 3-4?");
  EXPECT_EQ(read_bytes(frame(3)), five);
  EXPECT_EQ(read_bytes(frame(4)), six);
  EXPECT_FALSE(fs::exists(frame(5)));
  EXPECT_FALSE(fs::exists(frame(6)));
  EXPECT_EQ(platform::queued_modal_answers(), 0);
}

TEST_F(FrameWindow, GoToLastAndForwardUntilEmpty) {
  frames({1, 2, 3, 4, 5, 9});
  std::vector<int> seen;
  view(2, [&] {
    support::answer_row(2);   // forward until empty frame
    press('G');
    seen.push_back(Unit22::curfram);
    support::answer_row(4);   // to animation last frame
    press('G');
    seen.push_back(Unit22::curfram);
    support::answer_row(1);   // backward until empty frame (9 stands alone)
    press('G');
    seen.push_back(Unit22::curfram);
    support::answer_row(3);   // to animation first frame
    press('G');
    seen.push_back(Unit22::curfram);
    seen.push_back(row_shown_next('G'));   // the menu opens on its first row, not the one chosen last
    support::answer_row(0);
    support::answer_numbers(42);
    press('G');
    seen.push_back(Unit22::curfram);
  });
  EXPECT_EQ(seen, (std::vector<int>{5, 9, 9, 1, 0, 42}));
}

TEST_F(FrameWindow, SteppingByHeldLettersAndAtMostOncePer50Milliseconds) {
  frames({1});
  std::vector<int> seen;
  view(1, [&] {
    platform::set_key_held_for_test('Q', true);
    press(VK_RIGHT);
    seen.push_back(Unit22::curfram);   // 11
    platform::set_key_held_for_test('Q', false);
    platform::set_key_held_for_test('W', true);
    press(VK_RIGHT);
    seen.push_back(Unit22::curfram);   // 10011
    platform::set_key_held_for_test('W', false);
    // A repeat within 50 ms of the last step is dropped.
    test_clock += 100;
    platform::keybd_event(VK_LEFT, platform::kKeyEventDown);
    Application->ProcessMessages();
    test_clock += 30;
    platform::keybd_event(VK_LEFT, platform::kKeyEventDown);
    Application->ProcessMessages();
    platform::keybd_event(VK_LEFT, platform::kKeyEventUp);
    Application->ProcessMessages();
    seen.push_back(Unit22::curfram);   // 10010
    Unit22::curfram = 2;
    platform::set_key_held_for_test('A', true);
    press(VK_LEFT);
    seen.push_back(Unit22::curfram);   // never below 1
    platform::set_key_held_for_test('A', false);
  });
  EXPECT_EQ(seen, (std::vector<int>{11, 10011, 10010, 1}));
}

TEST_F(FrameWindow, SelectionStatesCopyAndTheRangeWhileSelecting) {
  frames({1, 2, 3});
  view(7, [&] {
    // An Enter whose release the table missed (it went to the file dialog) does not end the
    // window at the next key.
    platform::set_key_held_for_test(VK_RETURN, true);
    press(VK_SPACE);
    platform::set_key_held_for_test(VK_RETURN, false);
    EXPECT_EQ(Unit22::selstep, 1);
    press(VK_SPACE);   // both ends on 7: no selection
    EXPECT_EQ(Unit22::selstep, -1);
    press('C');         // no Ctrl: nothing
    Unit22::Form22->Panel11Click(nullptr);
    EXPECT_EQ(Unit22::copstart, 7);
    EXPECT_EQ(Unit22::copfinish, 7);
    // A complete selection 1..2, then a new one started at 5 and walked to 6: the commands act
    // on 5..6, the range shown.
    Unit22::selstart = 1, Unit22::selfinish = 2, Unit22::selstep = 0;
    Unit22::curfram = 5;
    press(VK_SPACE);
    press(VK_RIGHT);
    Unit22::Form22->Panel11Click(nullptr);
    EXPECT_EQ(Unit22::copstart, 5);
    EXPECT_EQ(Unit22::copfinish, 6);
    // Walking back below the start orders the ends.
    press(VK_LEFT);
    press(VK_LEFT);
    press(VK_SPACE);
    EXPECT_EQ(Unit22::selstart, 4);
    EXPECT_EQ(Unit22::selfinish, 5);
    EXPECT_EQ(Unit22::selstep, 0);
  });
}

TEST_F(FrameWindow, PasteAndMoveThroughTheShiftPresets) {
  frames({1, 2});
  const auto one = read_bytes(frame(1)), two = read_bytes(frame(2));
  view(1, [&] {
    Unit22::Form22->Panel12Click(nullptr);   // empty clipboard: nothing
    press(VK_SPACE);
    press(VK_RIGHT);
    press(VK_SPACE);
    Unit22::Form22->Panel11Click(nullptr);   // 1..2
    Unit22::curfram = 5;
    Unit22::Form22->Panel12Click(nullptr);   // copies to 5, 6
    Unit22::curfram = 8;
    Unit22::Form22->Panel14Click(nullptr);   // moves 1, 2 to 8, 9
  });
  EXPECT_EQ(read_bytes(frame(5)), one);
  EXPECT_EQ(read_bytes(frame(6)), two);
  EXPECT_EQ(read_bytes(frame(8)), one);
  EXPECT_EQ(read_bytes(frame(9)), two);
  EXPECT_FALSE(fs::exists(frame(1)));
  EXPECT_FALSE(Unit1::sh_prefile);
  EXPECT_FALSE(Unit1::sh_prevals);
}

TEST_F(FrameWindow, PlayLoopsOverACompleteSelection) {
  frames({1, 2, 3, 4, 5});
  Unit1::fscfps = 10;   // the real timer stays out of the way: ticks are given by hand
  std::vector<int> seen;
  view(5, [&] {
    Unit22::selstart = 3, Unit22::selfinish = 5, Unit22::selstep = 0;
    press('P');
    EXPECT_TRUE(Unit22::Form22->Timer1->Enabled);
    EXPECT_EQ(Unit22::Form22->Timer1->Interval, 10000);
    for (int i = 0; i < 4; ++i) {
      Unit22::Form22->Timer1Timer(nullptr);
      seen.push_back(Unit22::curfram);
    }
    press('P');
    EXPECT_FALSE(Unit22::Form22->Timer1->Enabled);
    Unit22::selstep = -1;
    Unit22::Form22->Timer1Timer(nullptr);
    Unit22::Form22->Timer1Timer(nullptr);
    seen.push_back(Unit22::curfram);   // runs on past the last frame
  });
  EXPECT_EQ(seen, (std::vector<int>{3, 4, 5, 3, 5}));
}

TEST_F(FrameWindow, TimeLabels) {
  struct Row {
    long long ms;
    const char* text;
  } rows[] = {{-1, "--:--:--:---"}, {0, "00:00:00:000"}, {1000, "00:00:01:000"}, {3723004, "01:02:03:004"},
              {360000000, "100:00:00:000"}};
  for (const Row& r : rows) EXPECT_EQ(TForm22::GetTim(r.ms), r.text) << r.ms;
  // Frame 11 at 10 frames per second.
  EXPECT_EQ(TForm22::GetTim(static_cast<long long>(std::floor(0.1 * 1000 * 10))), "00:00:01:000");
}

TEST_F(FrameWindow, EffectsReverseAndInsertThroughTheMenu) {
  frames({1, 2, 3, 4, 5, 6});
  const auto one = read_bytes(frame(1)), three = read_bytes(frame(3)), six = read_bytes(frame(6));
  view(1, [&] {
    press(VK_SPACE);
    Unit22::curfram = 3;
    press(VK_SPACE);
    support::answer_row(3);   // reverse 1..3
    press('E');
    Unit22::selstep = -1;
    Unit22::curfram = 4;
    support::answer_row(7);   // insert 2 at frame 4
    support::answer_numbers(2);
    press('E');
    EXPECT_EQ(row_shown_next('E'), 0);   // the menu opens on its first row, not the one chosen last
  });
  EXPECT_EQ(read_bytes(frame(1)), three);
  EXPECT_EQ(read_bytes(frame(3)), one);
  EXPECT_FALSE(fs::exists(frame(4)));
  EXPECT_FALSE(fs::exists(frame(5)));
  EXPECT_EQ(read_bytes(frame(8)), six);
}

// Keys that come while an operation renames the frames (a step, a selection, Escape) act on
// nothing: the window stays on its frame and open, and the frames come out reversed.
TEST_F(FrameWindow, KeysDuringAnOperationActOnNothing) {
  frames({1, 2, 3});
  const auto one = read_bytes(frame(1)), three = read_bytes(frame(3));
  view(1, [&] {
    press(VK_SPACE);
    Unit22::curfram = 3;
    press(VK_SPACE);   // frames 1 to 3 selected
    Unit22::spbtext = "";
    TPicture* info = Unit22::Form22->finfo->Picture;
    const auto shown = info->OnChange;
    bool typed = false;
    info->OnChange = [&](TObject* sender) {
      shown(sender);
      if (typed || Unit22::spbtext.IsEmpty()) return;   // the operation's bar has come up
      typed = true;
      QWindow* w = Unit22::Form22->widget()->window()->windowHandle();
      for (int key : {Qt::Key_Right, Qt::Key_Space, Qt::Key_Escape}) {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
          QKeyEvent e(type, key, Qt::NoModifier);
          QCoreApplication::sendEvent(w, &e);
        }
      }
    };
    support::answer_row(3);   // reverse
    press('E');
    info->OnChange = shown;
    EXPECT_TRUE(typed);
    EXPECT_EQ(Unit22::curfram, 3);
    EXPECT_EQ(Unit22::selstep, 0);
    EXPECT_EQ(int(Unit22::Form22->ModalResult), mrNone);
  });
  EXPECT_EQ(read_bytes(frame(1)), three);
  EXPECT_EQ(read_bytes(frame(3)), one);
}

TEST_F(FrameWindow, ProgressOfTheMainWindowShowsInTheInfoPanel) {
  frames({1});
  view(1, [&] {
    const TBitmap* before = Unit22::Form22->finfo->Picture->Bitmap;
    const std::vector<std::uint32_t> plain = formats::image_of(*before).pixels;
    support::TestClock clock(1000);
    f->PrepareProgressBar("Busy", 0, 10, 0);
    clock.now += canvas::kStripIntervalMs;   // a move that shows
    f->SetProgressBar(5);
    EXPECT_FALSE(Unit22::spb);   // cleared by the drawing
    EXPECT_EQ(Unit22::spbtext, "Busy");
    EXPECT_EQ(Unit22::spbcur, 5);
    EXPECT_NE(formats::image_of(*Unit22::Form22->finfo->Picture->Bitmap).pixels, plain);
  });
}

// ---- video mode

class FrameWindowVideo : public FrameWindow {
protected:
  void SetUp() override {
    FrameWindow::SetUp();
    ASSERT_TRUE(support::tool_installed("ffmpeg"));
    video = dir.file("clip.avi");
    run("ffmpeg -v error -y -f lavfi -i testsrc=duration=2:size=64x48:rate=10 -c:v rawvideo -pix_fmt bgr24 '" + video + "'");
    ASSERT_TRUE(fs::exists(video));
  }
  // FFmpeg's own decoding of frame index k as 0x00BBGGRR pixels, top row first.
  std::vector<std::uint32_t> ffmpeg_frame(int k) const {
    const std::string raw = dir.file("ref.rgb");
    run("ffmpeg -v error -y -i '" + video + "' -vf 'select=eq(n\\," + std::to_string(k) +
        ")' -vframes 1 -f rawvideo -pix_fmt rgb24 '" + raw + "'");
    const std::vector<std::uint8_t> b = read_bytes(raw);
    std::vector<std::uint32_t> px;
    for (std::size_t i = 0; i + 2 < b.size(); i += 3) px.push_back(b[i] | b[i + 1] << 8 | b[i + 2] << 16);
    return px;
  }
  std::string video;
};

TEST_F(FrameWindowVideo, SaveFramesImportAndTheImageCommandsGone) {
  std::vector<bool> shown;
  support::answer_file(video);
  support::answer_window([&] {
    TForm22* w = Unit22::Form22;
    for (TPanel* p : {w->Panel11, w->Panel12, w->Panel13, w->Panel14, w->Panel6, w->Panel9, w->Panel16, w->Panel8})
      shown.push_back(p->Visible);
    EXPECT_EQ(w->Panel7->Caption, "Save frames (S)");
    EXPECT_EQ(w->Panel4->Caption, "Import (ENTER)");
    // The image commands' keys do nothing: no window opens.
    for (WORD k : {WORD(VK_DELETE), WORD('E'), WORD('L'), WORD('F'), WORD('R')}) press(k);
    Unit22::Form22->Panel11Click(nullptr);
    EXPECT_EQ(Unit22::copstart, -1);
    EXPECT_EQ(platform::queued_modal_answers(), 0);
    // Frames 10..12 as 1.bmp .. 3.bmp.
    Unit22::curfram = 10;
    press(VK_SPACE);
    Unit22::curfram = 12;
    press(VK_SPACE);
    support::answer_window([] { Unit6::sela = 0; });   // BMP
    support::answer_numbers(1);
    press('S');
    Unit22::curfram = 5;
    press(VK_RETURN);   // import ends the window
  });
  f->AVIBMPJPG1Click(f);
  EXPECT_EQ(shown, std::vector<bool>(8, false));
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    TBitmap b;
    b.LoadFromFile(AnsiString::FromUtf8(dir.file(std::to_string(k) + ".bmp")));
    EXPECT_EQ(formats::image_of(b).pixels, ffmpeg_frame(k + 8));
  }
  EXPECT_FALSE(fs::exists(dir.file("4.bmp")));
  ASSERT_TRUE(Unit1::bm);
  EXPECT_EQ(formats::image_of(*Unit1::bm).pixels, ffmpeg_frame(4));
}

TEST_F(FrameWindow, FrameRateLoadRenderShowLastAviAndEdit) {
  frames({1, 2});
  support::TempDir other;
  const std::string jpg = other.file("4.jpg");
  bmp_frame(frame(9), 9);
  fs::rename(frame(9), jpg);   // any bytes: only its name is taken
  std::vector<AnsiString> opened;
  platform::set_shell_open_for_test([&opened](const AnsiString& t) {
    opened.push_back(t);
    return true;
  });
  Unit1::lastaviname = "";
  view(2, [&] {
    support::answer_force(25);
    press('F');
    EXPECT_EQ(Unit1::fsfps, "25");
    EXPECT_EQ(Unit22::Form22->Timer1->Interval, 40);
    support::answer_force(5);   // the builder asks no file: only its rate and compressor
    support::answer_window([] {}, mrCancel);   // compressor: full frames
    press('R');
    press('S');
    support::answer_file(jpg);
    press('L');
    EXPECT_EQ(AnsiString(Unit22::curpath).ToUtf8(), other.path().string() + "/");
    EXPECT_EQ(Unit22::curext, ".jpg");
    EXPECT_EQ(Unit22::curfram, 4);
    Unit22::curpath = AnsiString::FromUtf8(dir.path().string() + "/");
    Unit22::curext = ".bmp";
    Unit22::curfram = 2;
    press(VK_RETURN);   // the frame into the editor; the window closes
  });
  platform::set_shell_open_for_test({});
  Unit1::fsfps = "10";
  Unit1::fscfps = 0.1;
  EXPECT_TRUE(fs::exists(dir.file("result.avi")));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].ToUtf8(), "file://" + dir.file("result.avi"));
  ASSERT_TRUE(Unit1::bm);
  EXPECT_EQ(Unit1::bm->Width, 10);
  EXPECT_FALSE(Unit1::av_prefile && Unit1::preopn);
}
