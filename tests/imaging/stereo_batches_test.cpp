// The 3D photo commands with the camera double and the stereo frame batches over frame folders
// made in the test; results read back with ImageMagick.
#include <gtest/gtest.h>

#include <filesystem>

#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "core/image.h"
#include "formats/codecs/image.h"
#include "formats/codecs/jpeg_codec.h"
#include "formats/codecs/png_codec.h"
#include "formats/form17.h"
#include "platform/bitmap.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/modal_script.h"
#include "platform/std_controls.h"
#include "platform/timer.h"
#include "support/dialog_answers.h"
#include "support/fake_camera.h"
#include "support/main_form.h"
#include "support/program_folder_guard.h"
#include "support/temp_files.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "ui/own_texts.h"

namespace {

// A frame of w x h: a gradient so that a stereo result is not flat.
core::Image32 frame(int w, int h, int seed) {
  core::Image32 img;
  img.width = w;
  img.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.pixels.push_back(core::rgb(x * 4 + seed * 20, y * 5, 100 + seed * 10));
  return img;
}

void write_jpeg_frame(const std::string& path, int seed) {
  ASSERT_TRUE(formats::write_file(path, formats::write_jpeg(frame(40, 30, seed), 95).bytes));
}

std::string size_of(const std::string& path) {
  std::string s = support::run("identify -format '%w %h' '" + path + "' 2>/dev/null");
  while (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

std::vector<std::string> files_in(const support::TempDir& dir, const char* ext) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path().extension() == ext) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

class StereoBatches : public support::MainWindowFixture {
protected:
  void SetUp() override {
    ASSERT_TRUE(support::tool_installed("identify"));
    support::MainWindowFixture::SetUp();
    f = Unit1::Form1;
    if (!Unit17::Form17) Application->CreateForm(Unit17::Form17);
    Lg::CurLang = Lg2::CurLang = 1;
    f->N3D8->Checked = false;
  }
  support::TempProgramFolder home;
  support::ModalAnswersGuard answers;
  support::TempDir dir;
  TForm1* f = nullptr;
};

// Pairs 1 and 3 with a lone 2L: only pair 1 counts, so exactly one result of the right size.
TEST_F(StereoBatches, LrBatchStopsAtTheFirstIncompletePair) {
  struct Row {
    TMenuItem* TForm1::*item;
    const char* result;
    const char* size;
  };
  const Row rows[] = {{&TForm1::LR2, "1.bmp", "80 60"}, {&TForm1::JPGLR2, "1.jpg", "40 30"}};
  for (const char* name : {"1L.jpg", "1R.jpg", "2L.jpg", "3L.jpg", "3R.jpg"})
    write_jpeg_frame(dir.file(name), name[1] == 'L' ? 0 : 1);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.result);
    support::answer_file(dir.file("3R.jpg"));
    (f->*r.item)->Click();
    EXPECT_EQ(answers.remaining(), 0);
    EXPECT_EQ(size_of(dir.file(r.result)), r.size);   // pair: 2W wide, H + 30 high
  }
  EXPECT_EQ(files_in(dir, ".bmp"), std::vector<std::string>{"1.bmp"});
  EXPECT_EQ(files_in(dir, ".jpg").size(), 6u);
}

// Choosing 2R.png still starts at 1L.png (the names are built upper-cased).
TEST_F(StereoBatches, AnyChosenFileStartsAtTheFirstPair) {
  for (const char* name : {"1L.png", "1R.png", "2L.png", "2R.png"}) {
    const formats::Encoded e = formats::write_png(frame(20, 10, name[0] - '0'));
    ASSERT_TRUE(formats::write_file(dir.file(name), e.bytes));
  }
  support::answer_file(dir.file("2R.png"));
  f->LR1->Click();
  EXPECT_EQ(files_in(dir, ".bmp"), (std::vector<std::string>{"1.bmp", "2.bmp"}));
  EXPECT_EQ(size_of(dir.file("2.bmp")), "20 10");
}

// A corrupt left frame shows the pair reader's message naming it and gets no result; the others do.
TEST_F(StereoBatches, UnreadableFrameIsSkippedNotSavedFromThePreviousOne) {
  for (const char* name : {"1L.jpg", "1R.jpg", "2R.jpg", "3L.jpg", "3R.jpg"}) write_jpeg_frame(dir.file(name), 2);
  support::write_file(dir.file("2L.jpg"), {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3});
  AnsiString seen, status;
  support::answer_file(dir.file("1L.jpg"));
  support::answer_window([&] {
    seen = Form12->Label1->Caption;
    status = Unit1::Form1->Label23->Caption;   // the status line while pair 2 opens
  }, 1);
  f->LR2->Click();
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(seen, ui::ert_text(6) + " " + AnsiString(dir.file("2L.jpg")));
  EXPECT_EQ(status, ui::gr_text(420) + "(2/3)");
  EXPECT_EQ(Unit1::curopndfile, AnsiString(dir.file("3L.jpg")));   // the last pair's L file
  EXPECT_FALSE(Unit1::notopen);
  EXPECT_EQ(files_in(dir, ".bmp"), (std::vector<std::string>{"1.bmp", "3.bmp"}));
}

// A result that cannot be written ends the batch with the program's message.
TEST_F(StereoBatches, FailedSaveEndsTheBatchWithAMessage) {
  for (const char* name : {"1.jpg", "2.jpg", "3.jpg"}) write_jpeg_frame(dir.file(name), 3);
  std::filesystem::create_directory(dir.file("2.bmp"));   // a folder where result 2 would go
  AnsiString seen;
  support::answer_file(dir.file("1.jpg"));
  support::answer_message(&seen);
  f->BMP2DBMP2->Click();
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_FALSE(seen.IsEmpty());
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.file("1.bmp")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("3.bmp")));
  EXPECT_EQ(size_of(dir.file("1.bmp")), "80 60");
}

// Two shots with one camera: the first is the left frame, the second (its view started at
// once) the right one; the capture window's caption tells which eye.
TEST_F(StereoBatches, OneCameraPhotoTakesLeftThenRight) {
  support::FakeCameraRig rig;
  rig.names = {"/dev/video0"};
  rig.size = {32, 24};
  Unit17::wascapinited = true;
  AnsiString first, second;
  support::answer_window([&] {
    first = Form17->Caption;
    Form17->PanelprevClick(Form17);
    Form17->Timer1Timer(Form17->Timer1);
    Form17->Panel4Click(Form17);
  }, mrCancel);
  support::answer_window([] {}, mrOk);   // the camera's settings, asked for the first shot only
  support::answer_window([&] {
    second = Form17->Caption;
    EXPECT_NE(Unit17::FCapHandle, nullptr);   // the view started with the show
    rig.colours = {clGreen};
    Form17->Timer1Timer(Form17->Timer1);
    Form17->Panel4Click(Form17);
  }, mrCancel);
  f->N3D7->Click();
  Unit17::wascapinited = false;
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(first, ui::gr_text(422));
  EXPECT_EQ(second, ui::gr_text(423));
  EXPECT_EQ(f->GetPica(3, 3), clRed);
  ASSERT_TRUE(Unit1::wascb);
  EXPECT_EQ(TColor(platform::color_of(Unit1::cbm->row32(3)[3])), clGreen);
  EXPECT_TRUE(Unit17::editcapt);
  EXPECT_FALSE(Unit17::seqmode);
  EXPECT_TRUE(Unit1::curopndfile.IsEmpty());
}

TEST_F(StereoBatches, MissingFirstFramesSayHowFramesAreNamed) {
  struct Row {
    TMenuItem* TForm1::*item;
    int text;
  };
  for (const Row r : {Row{&TForm1::LR1, 419}, Row{&TForm1::BMP2DBMP1, 462}}) {
    AnsiString seen;
    support::answer_file(dir.file("5.jpg"));
    support::answer_message(&seen);
    (f->*r.item)->Click();
    EXPECT_EQ(seen, ui::gr_text(r.text));
  }
  EXPECT_EQ(answers.remaining(), 0);
}

// 2D frames by brightness over five JPEGs: BMP results go beside the frames unasked. Results
// that would replace files (the frames themselves for JPG results, or a picture named 3.bmp
// already there) are asked about once, naming them, before anything is written; a No writes
// nothing.
TEST_F(StereoBatches, DepthBatchNeverReplacesAFileUnasked) {
  struct Row {
    TMenuItem* TForm1::*item;
    const char* present;   // a file of a result's name there before, or none
    int answer;            // 0 no question expected, else the Yes/No box's answer
    const char* named;     // what the question names
  };
  const Row rows[] = {{&TForm1::BMP2DBMP1, nullptr, 0, ""},
                      {&TForm1::JPG2DJPG1, nullptr, 7, "1.jpg ... 5.jpg"},
                      {&TForm1::JPG2DJPG1, nullptr, 6, "1.jpg ... 5.jpg"},
                      {&TForm1::BMP2DBMP1, "3.bmp", 7, "3.bmp"},
                      {&TForm1::BMP2DBMP1, "3.BMP", 6, "3.BMP"}};
  for (const Row& r : rows) {
    const bool jpeg = r.item == &TForm1::JPG2DJPG1;
    SCOPED_TRACE(testing::Message() << (jpeg ? "JPG " : "BMP ") << (r.present ? r.present : "-") << " " << r.answer);
    support::TempDir d;
    for (int i = 1; i <= 5; ++i) write_jpeg_frame(d.file(std::to_string(i) + ".jpg"), i);
    if (r.present) support::write_file(d.file(r.present), std::vector<std::uint8_t>{'B', 'M', 0});
    std::vector<std::string> before;
    for (int i = 1; i <= 5; ++i) before.push_back(support::read_file(d.file(std::to_string(i) + ".jpg")));
    support::answer_file(d.file("3.jpg"));
    AnsiString asked;
    if (r.answer != 0)
      support::answer_window([&] {
        asked = Form12->Label1->Caption;
        if (r.answer == 6) Form12->Panel2Click(Form12->Panel2);
        else Form12->Panel1Click(Form12->Panel1);
      });
    (f->*r.item)->Click();
    EXPECT_EQ(answers.remaining(), 0);
    EXPECT_EQ(asked.IsEmpty(), r.answer == 0);
    if (r.answer != 0) { EXPECT_EQ(asked, ui::own_text(ui::OwnText::ReplaceExistingFiles, r.named)); }
    const bool written = r.answer != 7;
    for (int i = 1; i <= 5; ++i) {
      const std::string frame_name = d.file(std::to_string(i) + ".jpg");
      std::string result = d.file(std::to_string(i) + (jpeg ? ".jpg" : ".bmp"));
      if (r.present && i == 3) result = d.file(r.present);
      EXPECT_EQ(support::read_file(frame_name) == before[std::size_t(i - 1)], !(written && jpeg)) << frame_name;
      if (written) {
        EXPECT_EQ(size_of(result), "40 30") << result;
      } else if (!jpeg) {
        EXPECT_NE(size_of(result), "40 30") << result;   // none, or the file that was there
      }
    }
    if (r.present && !written) { EXPECT_TRUE(support::read_file(d.file(r.present)) == std::string("BM\0", 3)); }
    EXPECT_EQ(files_in(d, ".bmp").size() + files_in(d, ".BMP").size(), jpeg ? 0u : written ? 5u : r.present ? 1u : 0u);
    EXPECT_EQ(files_in(d, ".jpg").size(), 5u);
  }
}

// One shot with two cameras: camera 1's frame is the picture, camera 2's the buffer.
TEST_F(StereoBatches, TwoCameraPhotoGivesBothFrames) {
  support::FakeCameraRig rig;
  rig.names = {"/dev/video0", "/dev/video1"};
  rig.size = {64, 48};
  Unit17::wascapinited = true;
  support::answer_window([] {
    Form17->PanelprevClick(Form17);
    Form17->Timer1Timer(Form17->Timer1);
    Form17->Panel4Click(Form17);
  }, mrCancel);
  support::answer_window([] {}, mrOk);   // camera 1's settings
  support::answer_window([] {}, mrOk);   // camera 2's
  f->N3D4->Click();
  Unit17::wascapinited = false;
  EXPECT_EQ(answers.remaining(), 0);
  ASSERT_EQ(Unit1::bm->Width, 64);
  EXPECT_EQ(f->GetPica(5, 5), clRed);
  ASSERT_TRUE(Unit1::wascb);
  EXPECT_EQ(Unit1::cbm->Width, 64);
  EXPECT_EQ(TColor(platform::color_of(Unit1::cbm->row32(5)[5])), clBlue);
  EXPECT_EQ(rig.open_now, 0);
  EXPECT_EQ(Unit17::FCapHandle2, nullptr);
}

}  // namespace
