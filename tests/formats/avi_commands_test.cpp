// The main window's video commands on the real forms: dialogs answered by script, files checked
// with ffprobe and ffmpeg.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <filesystem>

#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "codec_test_support.h"
#include "formats/avi_globals.h"
#include "formats/compressor_chooser.h"
#include "formats/form22.h"
#include "formats/codecs/jpeg_codec.h"
#include "formats/video/video_reader.h"
#include "platform/bitmap.h"
#include "platform/edits.h"
#include "platform/menus.h"
#include "platform/modal_script.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "sound/files/sound_formats.h"
#include "support/main_form.h"
#include "support/program_folder_guard.h"
#include "ui/form12.h"
#include "ui/form7.h"
#include "ui/lg.h"

using namespace codec_test;

namespace {

struct Shown {
  std::string text, caption;
};

void answer_file(const std::string& name) {
  platform::ModalAnswer a;
  a.result = 1;
  a.file_name = name;
  platform::queue_modal_answer(a);
}
void answer_rate(int fps) {
  platform::ModalAnswer a;
  a.result = mrOk;
  a.action = [fps] {
    Unit7::cur = fps;
    Form7->ModalResult = mrOk;
  };
  platform::queue_modal_answer(a);
}
// The next message box is closed; what it said lands in shown.
void answer_box(Shown& shown) {
  platform::ModalAnswer a;
  a.action = [&shown] {
    shown.text = AnsiString(Form12->Label1->Caption).ToUtf8();
    shown.caption = AnsiString(Form12->Caption).ToUtf8();
    Form12->ModalResult = mrOk;
  };
  platform::queue_modal_answer(a);
}

void jpeg_frame(const std::string& path, int seed) {
  core::Image32 img;
  img.width = 64;
  img.height = 48;
  for (int i = 0; i < 64 * 48; ++i) img.pixels.push_back(core::rgb(i * 3 + seed * 50, i / 64 * 5, seed * 30));
  write_bytes(path, formats::write_jpeg(img, 90).bytes);
}

std::string probe_v(const std::string& f, const std::string& entry, const std::string& extra = "") {
  std::string s = run("ffprobe -v error " + extra + " -select_streams v:0 -show_entries stream=" + entry +
                      " -of default=nw=1:nk=1 '" + f + "' 2>/dev/null");
  while (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

std::vector<std::uint8_t> tone_wav(const std::string& path) {
  std::vector<std::uint8_t> data;
  for (int i = 0; i < 8000; ++i) {
    const auto v = std::int16_t(std::lround(5000 * std::sin(i * 0.1)));
    data.push_back(std::uint8_t(v));
    data.push_back(std::uint8_t(std::uint16_t(v) >> 8));
  }
  const auto head = sound::pcm_wav_header(1, 8000, 16, std::uint32_t(data.size()));
  std::vector<std::uint8_t> file(head.begin(), head.end());
  file.insert(file.end(), data.begin(), data.end());
  write_bytes(path, file);
  return data;
}

class AviCommands : public support::MainWindowFixture {
protected:
  void SetUp() override {
    ASSERT_TRUE(support::tool_installed("ffprobe")); ASSERT_TRUE(support::tool_installed("ffmpeg"));
    support::MainWindowFixture::SetUp();
    f = Unit1::Form1;
    if (!Unit22::Form22) Application->CreateForm(Unit22::Form22);
    if (!Unit7::Form7) Application->CreateForm(Unit7::Form7);
    Lg::CurLang = Lg2::CurLang = 1;
  }
  void TearDown() override {
    f->CloseAVI();
    Unit1::av_prefile = false;
    f->avi_riff_limit = std::uint64_t{1} << 30;
  }
  // Frames 1, 2 and 4 in the folder; the builder is run from the menu on frame 7's name.
  void build(const std::string& chosen, int fps, std::function<void()> chooser) {
    answer_file(chosen);
    answer_rate(fps);
    platform::ModalAnswer a;
    a.result = mrCancel;
    a.action = std::move(chooser);
    platform::queue_modal_answer(a);
    f->AVIJPG1Click(f->AVIJPG1);
  }
  support::TempProgramFolder home;
  support::ModalAnswersGuard answers;
  TempDir dir;
  TForm1* f = nullptr;
};

}  // namespace

TEST_F(AviCommands, BuildFromTheMenu) {
  for (int k : {1, 2, 4}) jpeg_frame(dir.file(std::to_string(k) + ".jpg"), k);
  build(dir.file("7.JPG"), 12, [] {});   // chooser cancelled: full frames
  const std::string out = dir.file("result.avi");
  EXPECT_EQ(AnsiString(Unit1::lastaviname).ToUtf8(), out);
  EXPECT_EQ(AnsiString(Unit1::fsfps), "12");
  EXPECT_EQ(probe_v(out, "codec_name,r_frame_rate"), "rawvideo\n12/1");
  EXPECT_EQ(probe_v(out, "nb_read_frames", "-count_frames"), "2");
  EXPECT_EQ(int(f->pb->Max), 3);
  EXPECT_EQ(answers.remaining(), 0);

  // The next build proposes 12 and Motion JPEG can be chosen.
  int proposed = 0;
  answer_file(dir.file("1.jpg"));
  platform::ModalAnswer rate;
  rate.action = [&proposed] {
    proposed = Unit7::cur;
    Form7->ModalResult = mrOk;
  };
  platform::queue_modal_answer(rate);
  platform::ModalAnswer mj;
  mj.action = [this] {
    f->AviCompressor->MotionJpeg->Checked = true;
    f->AviCompressor->Quality->Value = 80;
    f->AviCompressor->ModalResult = mrOk;
  };
  platform::queue_modal_answer(mj);
  f->AVIJPG1Click(f->AVIJPG1);
  EXPECT_EQ(proposed, 12);
  EXPECT_EQ(probe_v(out, "codec_name"), "mjpeg");
}

// A keyboard user gets through the compression choice: Enter takes it and Escape cancels it,
// wherever the focus is in the window.
TEST_F(AviCommands, CompressionChoiceAnswersEnterAndEscape) {
  TCompressorChooser chooser(f);
  int row = 0;
  for (TWinControl* focus : std::initializer_list<TWinControl*>{chooser.FullFrames, chooser.MotionJpeg, chooser.Quality})
    for (const auto& [qt_key, want] : {std::pair{Qt::Key_Return, mrOk}, std::pair{Qt::Key_Escape, mrCancel}}) {
      const Qt::Key key = qt_key;
      chooser.Reset();
      platform::ModalAnswer a;
      a.result = mrAbort;   // what ShowModal gives when the key did nothing
      a.action = [&chooser, focus, key] {
        focus->SetFocus();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(chooser.widget()->window()->windowHandle(), &press);
      };
      platform::queue_modal_answer(a);
      EXPECT_EQ(chooser.ShowModal(), want) << "row " << row++;
    }
}

TEST_F(AviCommands, BuildStopsOrReports) {
  // No frame 1: nothing asked after the file, nothing written.
  answer_file(dir.file("3.jpg"));
  f->AVIJPG1Click(f->AVIJPG1);
  EXPECT_FALSE(std::filesystem::exists(dir.file("result.avi")));
  // A cancelled rate stops.
  jpeg_frame(dir.file("1.jpg"), 1);
  answer_file(dir.file("1.jpg"));
  platform::queue_modal_result(mrCancel);
  f->AVIJPG1Click(f->AVIJPG1);
  EXPECT_FALSE(std::filesystem::exists(dir.file("result.avi")));
  // A video that cannot be created is reported with its name.
  std::filesystem::create_directory(dir.file("result.avi"));
  Shown shown;
  answer_file(dir.file("1.jpg"));
  answer_rate(5);
  platform::queue_modal_result(mrCancel);
  answer_box(shown);
  f->AVIJPG1Click(f->AVIJPG1);
  EXPECT_EQ(shown.text, "Error: " + dir.file("result.avi"));
  EXPECT_EQ(answers.remaining(), 0);
}

TEST_F(AviCommands, PresetFileSkipsTheDialog) {
  jpeg_frame(dir.file("1.jpg"), 1);
  Unit1::av_prefile = true;
  Unit1::av_prefilename = AnsiString::FromUtf8(dir.file("5.jpg"));
  answer_rate(3);
  platform::queue_modal_result(mrCancel);
  f->AVIJPG1Click(f);   // another sender keeps the preset
  EXPECT_EQ(probe_v(dir.file("result.avi"), "r_frame_rate"), "3/1");
  EXPECT_EQ(answers.remaining(), 0);
}

TEST_F(AviCommands, OpenReadAndClose) {
  const std::string v = dir.file("clip.avi");
  int rc = 0;
  run("ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=10 -t 2 -c:v rawvideo -pix_fmt bgr24 '" + v + "'", &rc);
  ASSERT_EQ(rc, 0);
  f->OpenAVI(AnsiString::FromUtf8(v));
  ASSERT_TRUE(Unit1::isaviopened);
  EXPECT_EQ(Unit1::fr1, 0);
  EXPECT_EQ(Unit1::fr2, 20);
  EXPECT_EQ(AnsiString(Unit1::openedavifps), "10.0");
  EXPECT_DOUBLE_EQ(Unit1::openedavicfps, 0.1);
  std::unique_ptr<TBitmap> b(f->GetFrame(3));
  ASSERT_TRUE(b);
  EXPECT_EQ(int(b->Width), 64);
  EXPECT_EQ(int(b->Height), 48);
  EXPECT_EQ(b->PixelFormat, pf32bit);
  EXPECT_FALSE(std::unique_ptr<TBitmap>(f->GetFrame(20)));
  f->CloseAVI();
  EXPECT_FALSE(Unit1::isaviopened);
  EXPECT_FALSE(std::unique_ptr<TBitmap>(f->GetFrame(3)));

  // A file that is no video: the open message, nothing open.
  write_bytes(dir.file("no.avi"), std::vector<std::uint8_t>(100, 'z'));
  Shown shown;
  answer_box(shown);
  f->OpenAVI(AnsiString::FromUtf8(dir.file("no.avi")));
  EXPECT_FALSE(Unit1::isaviopened);
  EXPECT_EQ(shown.text, "I cannot open this: bad format =(");
  EXPECT_EQ(shown.caption, "I am so sad");
  EXPECT_FALSE(std::unique_ptr<TBitmap>(f->GetFrame(0)));
  Lg::CurLang = Lg2::CurLang = 0;
  answer_box(shown);
  f->OpenAVI(AnsiString::FromUtf8(dir.file("absent.avi")));
  EXPECT_EQ(shown.text.rfind("Не удается открыть AVI", 0), 0u) << shown.text;

  // The viewer shows the frame window in video mode and closes the video after it.
  answer_file(v);
  platform::ModalAnswer look;
  bool open_inside = false;
  look.action = [&open_inside] {
    open_inside = Unit1::isaviopened && Unit22::avishow && Unit22::curfram == 1;
    Unit22::Form22->ModalResult = mrOk;
  };
  platform::queue_modal_answer(look);
  f->AVIBMPJPG1Click(f);
  EXPECT_TRUE(open_inside);
  EXPECT_FALSE(Unit1::isaviopened);
}

TEST_F(AviCommands, AttachAndExtractAudio) {
  for (int k = 1; k <= 3; ++k) jpeg_frame(dir.file(std::to_string(k) + ".jpg"), k);
  build(dir.file("1.jpg"), 3, [] {});
  std::filesystem::rename(dir.file("result.avi"), dir.file("clip.avi"));
  const std::vector<std::uint8_t> tone = tone_wav(dir.file("tone.wav"));
  write_bytes(dir.file("sclip.avi"), {1, 2, 3});   // an older result is replaced

  Shown shown;
  answer_file(dir.file("tone.wav"));
  answer_file(dir.file("clip.avi"));
  answer_box(shown);
  f->AVI1Click(f);
  EXPECT_EQ(shown.text, "AVI with sound was saved to " + dir.file("sclip.avi"));
  EXPECT_EQ(shown.caption, "Done");
  EXPECT_EQ(run("ffprobe -v error -show_entries stream=codec_type -of csv=p=0 '" + dir.file("sclip.avi") + "'"),
            "video\naudio\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("~tmp.avi")));

  // Extract to a target in another folder, replacing it.
  TempDir other;
  write_bytes(other.file("x.wav"), {7, 7});
  answer_file(dir.file("sclip.avi"));
  answer_file(other.file("x"));   // ".wav" is appended
  answer_box(shown);
  f->AVI2Click(f);
  EXPECT_EQ(shown.text, "Extracted WAV was saved to " + other.file("x.wav"));
  const std::vector<std::uint8_t> wav = read_bytes(other.file("x.wav"));
  ASSERT_EQ(wav.size(), 44 + tone.size());
  EXPECT_TRUE(std::equal(tone.begin(), tone.end(), wav.begin() + 44));

  // A video without audio: the lookup's code, no WAV, the old target kept.
  answer_file(dir.file("clip.avi"));
  answer_file(other.file("x.wav"));
  answer_box(shown);
  f->AVI2Click(f);
  EXPECT_EQ(shown.text, "Error during WAV extracting (AVIERR_NODATA)");
  EXPECT_EQ(shown.caption, "Crashed");
  EXPECT_EQ(read_bytes(other.file("x.wav")), wav);
  EXPECT_FALSE(std::filesystem::exists(dir.file("~tmp.wav")));

  // A target that cannot be made (its folder is a file) is said, not passed over in silence.
  answer_file(dir.file("sclip.avi"));
  answer_file(dir.file("tone.wav/x.wav"));
  answer_box(shown);
  f->AVI2Click(f);
  EXPECT_EQ(shown.text, "Cannot write the file " + dir.file("tone.wav/x.wav"));
  EXPECT_FALSE(std::filesystem::exists(dir.file("~tmp.wav")));

  // A sound file that cannot be opened: its open error, then the WAV stage.
  answer_file(dir.file("absent.wav"));
  answer_file(dir.file("clip.avi"));
  answer_box(shown);
  f->AVI1Click(f);
  EXPECT_EQ(shown.text, "Error during WAV attaching (AVIERR_FILEOPEN during WAV loading)");
  EXPECT_EQ(answers.remaining(), 0);
}

TEST_F(AviCommands, WithoutTheVideoLibrariesNothingOpensAndNothingIsWritten) {
  for (int k = 1; k <= 3; ++k) jpeg_frame(dir.file(std::to_string(k) + ".jpg"), k);
  build(dir.file("1.jpg"), 3, [] {});   // our own writer needs no library
  const std::string clip = dir.file("result.avi");
  ASSERT_TRUE(std::filesystem::exists(clip));
  tone_wav(dir.file("tone.wav"));
  struct Restore {
    ~Restore() { formats::avi::use_ffmpeg_module_for_test("ffmpeg"); }
  } restore;
  formats::avi::use_ffmpeg_module_for_test("no_such_ffmpeg");

  // Each path answers as for a stream no decoder takes.
  Shown shown;
  answer_box(shown);
  f->OpenAVI(AnsiString::FromUtf8(clip));
  EXPECT_FALSE(Unit1::isaviopened);
  EXPECT_EQ(shown.text, "I cannot open this: unknown video codec =(");
  answer_file(dir.file("tone.wav"));
  answer_file(clip);
  answer_box(shown);
  f->AVI1Click(f);
  EXPECT_EQ(shown.text, "Error during WAV attaching (AVIERR_NOCOMPRESSOR during AVI loading)");
  answer_file(clip);
  answer_file(dir.file("x.wav"));
  answer_box(shown);
  f->AVI2Click(f);
  EXPECT_EQ(shown.text, "Error during WAV extracting (AVIERR_NOCOMPRESSOR)");
  EXPECT_FALSE(std::filesystem::exists(dir.file("sresult.avi")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("x.wav")));
  EXPECT_EQ(answers.remaining(), 0);

  // With the libraries back the same file opens.
  formats::avi::use_ffmpeg_module_for_test("ffmpeg");
  f->OpenAVI(AnsiString::FromUtf8(clip));
  EXPECT_TRUE(Unit1::isaviopened);
}
