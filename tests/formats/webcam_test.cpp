// The webcam capture window, the main window's webcam commands and the AVI-with-sound recorder,
// on the real forms with the camera and sound doubles; files checked with identify and ffprobe.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "codec_test_support.h"
#include "formats/codecs/jpeg_codec.h"
#include "formats/form17.h"
#include "formats/form42.h"
#include "formats/video/av_capture.h"
#include "platform/bitmap.h"
#include "platform/devices/capture_window.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/menus.h"
#include "platform/modal_script.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "platform/timer.h"
#include "sound/form31.h"
#include "support/dialog_answers.h"
#include "support/fake_audio_in.h"
#include "support/fake_camera.h"
#include "support/list_answers.h"
#include "support/main_form.h"
#include "support/program_folder_guard.h"
#include "ui/form12.h"
#include "ui/form7.h"
#include "ui/form9.h"
#include "ui/lg.h"
#include "ui/own_texts.h"

using namespace codec_test;

namespace {

void make_forms() {
  if (!Unit17::Form17) Application->CreateForm(Unit17::Form17);
  if (!Unit42::Form42) Application->CreateForm(Unit42::Form42);
  if (!Unit31::Form31) Application->CreateForm(Unit31::Form31);
  if (!Unit9::Form9) Application->CreateForm(Unit9::Form9);
  if (!Unit7::Form7) Application->CreateForm(Unit7::Form7);
}

// The next camera settings dialog is confirmed as it stands.
void answer_camera_dialog() { support::answer_window([] {}, mrOk); }

struct Seen {
  AnsiString text, caption;
};
void answer_box(Seen& seen) {
  support::answer_window([&seen] {
    seen.text = Form12->Label1->Caption;
    seen.caption = Form12->Caption;
  }, 1);
}

std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

// Settings of the capture window put back after each test.
class Webcam : public support::MainWindowFixture {
protected:
  void SetUp() override {
    support::MainWindowFixture::SetUp();
    make_forms();
    f = Unit1::Form1;
    Lg::CurLang = Lg2::CurLang = 1;
    Unit17::wascapinited = true;
    Unit17::device1 = 0;
    Unit17::device2 = 1;
    Form17->Panel3->Font->Color = clBlack;
  }
  void TearDown() override {
    Unit17::wascapinited = false;
    Unit17::pa = "";
    Unit17::del = 0;
    Unit17::cam2mode = false;
    Unit17::videomode = false;
    Form17->Panel3->Font->Color = clBlack;
  }
  support::TempProgramFolder home;
  support::ModalAnswersGuard answers;
  support::FakeCameraRig rig;
  TForm1* f = nullptr;
};

TEST(WebcamRate, CaptionFollowsTheRateAndSkipsAnInstant) {
  struct Row {
    int number;
    std::uint32_t elapsed;
    const char* text;
  };
  const Row rows[] = {{8, 0, ""}, {8, 1000, "FPS:8"}, {1, 4000, "SPF:4"}, {0, 500, ""}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.number << " in " << r.elapsed);
    EXPECT_EQ(formats::rate_caption(r.number, r.elapsed), AnsiString(r.text));
  }
}

// The photo is the camera's frame; with the stamp on, red text outlined in white lies in the
// lower left corner and nowhere else.
TEST_F(Webcam, PhotoIsTheCameraFrameWithTheStampInTheLowerLeft) {
  rig.names = {"/dev/video0"};
  rig.colours = {clBlue};
  for (const bool stamp : {false, true}) {
    SCOPED_TRACE(stamp ? "stamp" : "plain");
    support::answer_window([stamp] {
      EXPECT_TRUE(AnsiString(Form17->Panel1->Caption).IsEmpty());   // a camera: nothing said
      if (stamp) Form17->Panel3Click(Form17);
      Form17->PanelprevClick(Form17);   // the live view starts
      Form17->Timer1Timer(Form17->Timer1);
      Form17->Panel4Click(Form17);      // the snapshot closes the window with OK
    }, mrCancel);
    answer_camera_dialog();
    f->Webcam1->Click();
    EXPECT_EQ(answers.remaining(), 0);
    ASSERT_EQ(Unit1::bm->Width, 640);
    ASSERT_EQ(Unit1::bm->Height, 480);
    EXPECT_EQ(rig.open_now, 0);   // disconnected by the snapshot, destroyed by the close
    EXPECT_EQ(Unit17::FCapHandle, nullptr);
    int red = 0, white = 0, stray = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const TColor c = f->GetPica(x, y);
        if (c == clBlue) continue;
        const bool corner = x < 320 && y >= 480 - 30;
        if (!corner) ++stray;
        else if (c == clRed) ++red;
        else if (c == clWhite) ++white;
        else ++stray;
      }
    EXPECT_EQ(stray, 0);
    EXPECT_EQ(red > 20, stamp);
    EXPECT_EQ(white > red, stamp);
  }
}

// Without a camera the window says so, in its black view at once and in a message at the start,
// and stays open without a live view; without the camera service the commands refuse.
TEST_F(Webcam, NoCameraAndNoServiceAreClearMessages) {
  TBitmap before;
  before.Assign(Unit1::bm);
  Seen seen;
  support::answer_window([] {
    EXPECT_EQ(AnsiString(Form17->Panel1->Caption), ui::own_text(ui::OwnText::NoCameraFound));
    Form17->PanelprevClick(Form17);
    EXPECT_EQ(Unit17::FCapHandle, nullptr);
    EXPECT_FALSE(Form17->Timer1->Enabled);
    Form17->Panel2Click(Form17);
  }, mrCancel);
  answer_box(seen);
  f->Webcam1->Click();
  EXPECT_EQ(seen.text, ui::gr_text(172));
  EXPECT_EQ(seen.caption, "Morlinta");
  EXPECT_EQ(Unit1::bm->Width, before.Width);

  Unit17::wascapinited = false;
  for (TMenuItem* item : {f->Webcam1, f->N28}) {
    Seen refused;
    answer_box(refused);
    item->Click();
    EXPECT_EQ(refused.text, ui::gr_text(476));
    EXPECT_EQ(refused.caption, ui::ert_text(3));
  }
  // The camera button on the main window's bottom strip, and its icon, are the photo command.
  for (TControl* button : {static_cast<TControl*>(f->Panel6), static_cast<TControl*>(f->Image15)}) {
    Seen refused;
    answer_box(refused);
    button->Click();
    EXPECT_EQ(refused.text, ui::gr_text(476));
  }
  EXPECT_EQ(answers.remaining(), 0);
}

// Two cameras at frame 7 write 7L.jpg and 7R.jpg (each camera's own frame) and count on to 8.
TEST_F(Webcam, TwoCamerasWriteAnLAndRFrameOfOneNumber) {
  ASSERT_TRUE(support::tool_installed("identify"));
  TempDir dir;
  rig.names = {"/dev/video0", "/dev/video1"};
  Unit17::pa = AnsiString::FromUtf8(dir.path().string() + "/");
  Unit17::del = 100000;   // the timer never fires by itself: the test ticks it
  support::answer_window([] {
    Form17->Label2->Caption = "7";
    Form17->PanelprevClick(Form17);
    EXPECT_TRUE(Form17->Timer1->Enabled);
    EXPECT_TRUE(Form17->Image1->Visible);
    Form17->Timer1Timer(Form17->Timer1);
    EXPECT_EQ(Form17->Label2->Caption, "8");
    EXPECT_EQ(TColor(Form17->Label2->Font->Color), clBlue);
    Form17->Panel2Click(Form17);
  }, mrCancel);
  answer_camera_dialog();
  answer_camera_dialog();
  f->show_recorder(true);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_FALSE(Form17->Timer1->Enabled);   // closing stops the recording
  EXPECT_EQ(rig.open_now, 0);
  for (const char* name : {"7L.jpg", "7R.jpg"})
    EXPECT_EQ(trimmed(support::run("identify -format '%m %w %h' '" + dir.file(name) + "'")), "JPEG 640 480") << name;
  const std::vector<std::uint8_t> right = support::magick_rgba(dir.file("7R.jpg"));
  ASSERT_GE(right.size(), 4u);
  EXPECT_GT(right[2], 200);   // camera 2 is blue
  EXPECT_LT(right[0], 50);
  EXPECT_FALSE(std::filesystem::exists(dir.file("8L.jpg")));
}

// The AVI menu opens on its first row, whatever was chosen last (its save dialog is cancelled
// here).
TEST_F(Webcam, AviMenuOpensOnItsFirstRow) {
  int shown_at = -1;
  support::answer_row(1);
  platform::queue_modal_result(0);   // the AVI save dialog
  f->AVI4->Click();
  support::answer_window([&] { shown_at = Unit9::L.si + Unit9::L.sp; }, mrCancel);
  f->AVI4->Click();
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(shown_at, 0);
}

// A frame that cannot be written (here a folder stands where frame 2 would go) stops the
// recording with one message; frame 1 stays and the number stays at 2.
TEST_F(Webcam, UnwritableFrameStopsTheRecordingWithAMessage) {
  TempDir dir;
  rig.names = {"/dev/video0"};
  std::filesystem::create_directory(dir.file("2.jpg"));
  Unit17::pa = AnsiString::FromUtf8(dir.path().string() + "/");
  Unit17::del = 100000;   // the test ticks the timer
  Seen seen;
  support::answer_window([] {
    Form17->Label2->Caption = "1";
    Form17->PanelprevClick(Form17);
    Form17->Timer1Timer(Form17->Timer1);
    EXPECT_EQ(Form17->Label2->Caption, "2");
    Form17->Timer1Timer(Form17->Timer1);
    EXPECT_FALSE(Form17->Timer1->Enabled);
    EXPECT_EQ(Form17->Label2->Caption, "2");
    Form17->Panel2Click(Form17);
  }, mrCancel);
  answer_camera_dialog();
  answer_box(seen);
  f->show_recorder(false);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_NE(seen.text.Pos(AnsiString(dir.file("2.jpg"))), 0);
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.file("1.jpg")));
}

// The recorder from the menu: an existing 1.jpg shows a red number and is replaced; manual
// browsing stays at 1 going back and shows the live view past the last file.
TEST_F(Webcam, RecorderReplacesFramesAndBrowsesThem) {
  TempDir dir;
  rig.names = {"/dev/video0"};
  core::Image32 small;
  small.width = 8;
  small.height = 8;
  small.pixels.assign(64, core::rgb(0, 255, 0));
  write_bytes(dir.file("1.jpg"), formats::write_jpeg(small, 90).bytes);
  support::answer_file(dir.file("any.jpg"));
  support::answer_force(25);
  support::answer_window([] {
    EXPECT_EQ(Form17->Caption, ui::gr_text(159));
    EXPECT_EQ(Form17->Label2->Caption, "1");
    EXPECT_EQ(TColor(Form17->Label2->Font->Color), clRed);
    Form17->PanelprevClick(Form17);
    EXPECT_EQ(Form17->Timer1->Interval, 2500);
    Form17->Timer1Timer(Form17->Timer1);
    Form17->PanelprevClick(Form17);          // stop
    EXPECT_FALSE(Form17->Timer1->Enabled);
    EXPECT_EQ(Form17->Label2->Caption, "2");
    // Manual mode: back to 1 shows the recorded frame, back again stays, forward past it is live.
    Form17->Panel5Click(Form17);
    EXPECT_TRUE(Form17->Image6->Visible);
    EXPECT_TRUE(Form17->PanPlusRot->Visible);
    Form17->PanMinusRotClick(Form17);
    EXPECT_EQ(Form17->Label2->Caption, "1");
    EXPECT_TRUE(Form17->Panel6->Visible);
    EXPECT_EQ(Form17->Image3->Picture->Bitmap->Width, 640);
    Form17->PanMinusRotClick(Form17);
    EXPECT_EQ(Form17->Label2->Caption, "1");
    Form17->PanPlusRotClick(Form17);
    EXPECT_EQ(Form17->Label2->Caption, "2");
    EXPECT_EQ(TColor(Form17->Label2->Font->Color), clBlue);
    EXPECT_TRUE(Form17->Panel1->Visible);
    EXPECT_FALSE(Form17->Panel6->Visible);
    // Manual saving: one frame per press, at the number shown.
    Form17->PanelprevClick(Form17);
    EXPECT_FALSE(Form17->Timer1->Enabled);
    EXPECT_EQ(Form17->Label2->Caption, "3");
    Form17->Panel2Click(Form17);
  }, mrCancel);
  answer_camera_dialog();
  f->N28->Click();
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(Unit17::del, 25);
  EXPECT_EQ(Unit17::pa, AnsiString::FromUtf8(dir.path().string() + "/"));
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(formats::read_file(dir.file("1.jpg"), bytes));
  const auto first = formats::read_jpeg(bytes);
  ASSERT_TRUE(first.ok());
  EXPECT_EQ(first.image.width, 640);
  EXPECT_TRUE(std::filesystem::exists(dir.file("2.jpg")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("3.jpg")));
}

// Pictures of the capture window for looking at: run by hand with MORLINTA_SHOTS=<folder> and
// --gtest_also_run_disabled_tests under Xvfb (QT_QPA_PLATFORM=xcb), with MORLINTA_SHOTS_LANG=en
// or ru.
TEST_F(Webcam, DISABLED_Shots) {
  const char* folder = std::getenv("MORLINTA_SHOTS");
  if (!folder) GTEST_SKIP() << "MORLINTA_SHOTS names no folder";
  const char* lang = std::getenv("MORLINTA_SHOTS_LANG");
  Lg::CurLang = Lg2::CurLang = lang && std::string(lang) == "ru" ? 0 : 1;
  const std::string suffix = Lg::CurLang == 0 ? "_ru" : "_en";
  const auto grab = [&](TForm* form, const std::string& name) {
    for (int i = 0; i < 20; ++i) Application->ProcessMessages();
    form->widget()->grab().save(QString::fromStdString(std::string(folder) + "/" + name + suffix + ".png"));
  };
  TempDir dir;
  rig.names = {"/dev/video0", "/dev/video1"};
  rig.size = {320, 240};
  Unit17::pa = AnsiString::FromUtf8(dir.path().string() + "/");
  Unit17::del = 100000;
  for (const bool two : {false, true}) {
    const std::string cams = two ? "two" : "one";
    // Snapshot mode with the live view running and the stamp on.
    support::answer_window([&] {
      Form17->Panel3Click(Form17);
      Form17->PanelprevClick(Form17);
      Form17->Timer1Timer(Form17->Timer1);
      Form17->Panel4Click(Form17);
      Form17->ModalResult = mrNone;
      Form17->Panel6->Visible = true;
      Form17->Panel1->Visible = false;
      grab(Form17, "webcam_snapshot_" + cams);
      Form17->Panel3Click(Form17);
      Form17->ModalResult = mrCancel;
    }, mrCancel);
    for (int i = 0; i < (two ? 2 : 1); ++i) answer_camera_dialog();
    Unit17::FCapHandle = Unit17::FCapHandle2 = nullptr;
    Unit17::videomode = false;
    Unit17::cam2mode = two;
    Unit17::seqmode = false;
    Unit17::editcapt = true;
    Form17->FormResize(Form17);
    Form17->ShowModal();
    // The recorder: automatic after a frame, then manual.
    support::answer_window([&] {
      Form17->Label2->Caption = "1";
      Form17->PanelprevClick(Form17);
      Form17->Timer1Timer(Form17->Timer1);
      grab(Form17, "webcam_recorder_auto_" + cams);
      Form17->PanelprevClick(Form17);
      Form17->Panel5Click(Form17);
      Form17->PanMinusRotClick(Form17);
      grab(Form17, "webcam_recorder_manual_" + cams);
      Form17->Panel2Click(Form17);
    }, mrCancel);
    for (int i = 0; i < (two ? 2 : 1); ++i) answer_camera_dialog();
    f->show_recorder(two);
  }
  // The camera settings dialog and the preview window.
  support::answer_window([&] {
    for (int i = 0; i < 20; ++i) Application->ProcessMessages();
    if (QWidget* w = QApplication::activeModalWidget())
      w->grab().save(QString::fromStdString(std::string(folder) + "/webcam_settings" + suffix + ".png"));
  }, mrCancel);
  Form17->camera_settings(1);
  support::answer_window([&] { grab(Form42, "webcam_preview"); }, mrCancel);
  Form42->ShowModal();
}

// A key acts at key-up only when it went down in the window.
TEST_F(Webcam, KeysActOnlyWhenPressedInTheWindow) {
  Unit17::lk = 0;
  WORD key = 'T';
  Form17->FormKeyUp(Form17, key, TShiftState());
  EXPECT_EQ(TColor(Form17->Panel3->Font->Color), clBlack);
  Form17->FormKeyDown(Form17, key, TShiftState());
  Form17->FormKeyUp(Form17, key, TShiftState());
  EXPECT_EQ(TColor(Form17->Panel3->Font->Color), clRed);
  WORD other = VK_SPACE;
  Form17->FormKeyDown(Form17, other, TShiftState());
  Form17->FormKeyUp(Form17, key, TShiftState());
  EXPECT_EQ(TColor(Form17->Panel3->Font->Color), clRed);
}

// AVI video with sound, without and with the preview window: Motion JPEG near 24 fps and PCM,
// both about 3 s of the sound double's time, at the interval Floor(1000000 / 24).
TEST_F(Webcam, AviWithSoundFollowsTheSoundClock) {
  ASSERT_TRUE(support::tool_installed("ffprobe"));
  rig.names = {"/dev/video0"};
  rig.size = {320, 240};
  for (const int row : {0, 1}) {
    SCOPED_TRACE(row ? "with preview" : "without preview");
    TempDir dir;
    support::FakeAudioRig sound;
    const auto wait_for_end = [&sound] {
      for (int i = 0; i < 2000 && !sound.ended; ++i) {
        Application->ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    };
    Seen done;
    support::answer_list_row(row);
    support::answer_file(dir.file("movie"));
    support::answer_force(24);
    answer_camera_dialog();
    if (row == 0) {
      support::answer_window([&] {
        EXPECT_EQ(AnsiString(Form12->Label1->Caption), ui::gr_text(1067));
        wait_for_end();
      }, 1);
    } else {
      support::answer_window([&] {
        Application->ProcessMessages();
        EXPECT_EQ(Form42->Caption, ui::gr_text(1066));
        EXPECT_NE(Unit31::hWndC, nullptr);
        wait_for_end();
        WORD enter = VK_RETURN;
        Form42->FormKeyDown(Form42, enter, TShiftState());
        Form42->FormKeyUp(Form42, enter, TShiftState());
      }, mrCancel);
    }
    answer_box(done);
    f->AVI4->Click();
    EXPECT_EQ(answers.remaining(), 0);
    EXPECT_EQ(Unit31::hWndC, nullptr);
    EXPECT_EQ(rig.open_now, 0);
    const std::string file = dir.file("movie.avi");
    EXPECT_EQ(done.text, ui::gr_text(814) + AnsiString::FromUtf8(file));
    EXPECT_EQ(done.caption, ui::gr_text(815));
    const std::string v = support::run("ffprobe -v error -select_streams v:0 -show_entries "
                                       "stream=codec_name,r_frame_rate,nb_frames -of default=nw=1 '" + file + "'");
    EXPECT_NE(v.find("codec_name=mjpeg"), std::string::npos) << v;
    EXPECT_NE(v.find("r_frame_rate=500000/20833"), std::string::npos) << v;   // 1000000 / 41666
    EXPECT_NE(v.find("nb_frames=72"), std::string::npos) << v;
    const std::string a = support::run("ffprobe -v error -select_streams a:0 -show_entries "
                                       "stream=codec_name -of default=nw=1 '" + file + "'");
    EXPECT_NE(a.find("codec_name=pcm_s16le"), std::string::npos) << a;
    // The sound's length: its packets' durations added up.
    std::istringstream packets(support::run("ffprobe -v error -select_streams a:0 -show_entries "
                                            "packet=duration_time -of csv=p=0 '" + file + "'"));
    double seconds = 0, d = 0;
    while (packets >> d) seconds += d;
    EXPECT_NEAR(seconds, 3.0, 0.01);
  }
}

// A recorder that cannot start ends with its message and leaves no camera connected.
TEST_F(Webcam, AviRecorderFailuresEndWithTheirMessage) {
  struct Row {
    bool camera, sound;
    int text;
    const char* caption;
  };
  for (const Row r : {Row{false, true, 172, "Morlinta"}, Row{true, false, 870, "Morlinta"}}) {
    SCOPED_TRACE(r.text);
    TempDir dir;
    support::FakeAudioRig sound;
    sound.refuse_open = !r.sound;
    rig.names.clear();
    if (r.camera) rig.names = {"/dev/video0"};
    Seen seen;
    support::answer_file(dir.file("x.avi"));
    support::answer_force(24);
    if (r.camera) answer_camera_dialog();
    answer_box(seen);
    Form31->RecordAVIFromWebcam(false);
    EXPECT_EQ(answers.remaining(), 0);
    EXPECT_EQ(seen.text, ui::gr_text(r.text));
    EXPECT_EQ(seen.caption, r.caption);
    EXPECT_EQ(Unit31::hWndC, nullptr);
    EXPECT_EQ(rig.open_now, 0);
  }
  // Without the camera service the recorder reports the camera error.
  Unit17::wascapinited = false;
  Seen seen;
  support::answer_file(home.file("y.avi"));
  support::answer_force(24);
  answer_box(seen);
  Form31->RecordAVIFromWebcam(false);
  EXPECT_EQ(seen.text, ui::gr_text(870));
}

// The recorder on ALSA's "null" capture device, which delivers silence as fast as it is read.
TEST(AvCapture, RecordsFromTheAlsaNullDevice) {
  ASSERT_TRUE(support::tool_installed("ffprobe"));
  support::FakeCameraRig rig;
  rig.names = {"/dev/video0"};
  rig.size = {160, 120};
  TempDir dir;
  const std::unique_ptr<platform::Camera> cam = platform::make_camera();
  ASSERT_TRUE(cam->open(0, rig.size));
  const std::unique_ptr<platform::AudioIn> audio = platform::make_audio_in();
  formats::AvCapture capture(*cam, *audio);
  formats::AvCaptureSettings s;
  s.path = dir.file("null.avi");
  s.audio_device = "null";
  if (!capture.start(s)) GTEST_SKIP() << "ALSA's null device is not there: " << capture.error();
  for (int i = 0; i < 4000 && capture.audio_frames() < 3 * 44100; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(capture.stop()) << capture.error();
  const double seconds = double(capture.audio_frames()) / 44100;
  EXPECT_GE(seconds, 3.0);
  EXPECT_EQ(capture.frames_written(), std::uint32_t(capture.audio_frames() * 1000000 / 44100 / 41666));
  const std::string out = support::run("ffprobe -v error -show_entries stream=codec_type,codec_name -of csv=p=0 '" +
                                       s.path + "'");
  EXPECT_NE(out.find("mjpeg,video"), std::string::npos) << out;
  EXPECT_NE(out.find("pcm_s16le,audio"), std::string::npos) << out;
}

}  // namespace
