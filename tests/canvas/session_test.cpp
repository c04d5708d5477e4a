// Session files: which files are written, the palette strip's slots, and failures that lose one file.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <memory>

#include "canvas/form1.h"
#include "platform/image.h"
#include "canvas/unit1_globals.h"
#include "platform/bitmap.h"
#include "platform/std_controls.h"
#include "support/dialog_answers.h"
#include "support/main_form.h"
#include "support/program_folder_guard.h"
#include "support/temp_files.h"
#include "ui/lg_helpers.h"

namespace fs = std::filesystem;

namespace {

// The form, the clipboard bitmaps and the flags are globals shared between tests, so the state is
// built afresh here. The mode is switched before the pixels are set; index 5 in the 4 x 3
// clipboard and index 200 at (7, 9) are the values the tests look for in the saved files.
TForm1* eight_bit_picture_with_clipboard() {
  TForm1* f = Unit1::Form1;
  Lg::fo(Unit1::cbm);
  Lg::fo(Unit1::cbm256);
  Unit1::wascb = false;
  Unit1::OldMode = true;
  f->N2Click(f->Image5);
  f->CreateCB(4, 3);
  f->SetCB(0, 0, 5);
  f->SetPica(7, 9, 200);
  return f;
}

std::unique_ptr<TBitmap> load(const support::TempProgramFolder& home, const char* name) {
  auto b = std::make_unique<TBitmap>();
  b->LoadFromFile(AnsiString::FromUtf8(home.file(name)));
  return b;
}

}  // namespace

class Session : public support::MainWindowFixture {};

TEST_F(Session, WritesFiveFilesInEightBitModeWithTheStripLayout) {
  support::TempProgramFolder home;
  TForm1* f = eight_bit_picture_with_clipboard();
  Unit1::Palette[5] = 0x1234;   // a component above a byte keeps its low 24 bits
  Unit1::FC = 16777217;         // above 24 bits: stored as 1
  Unit1::BC = 9;
  Unit1::SelX = 1, Unit1::SelY = 2, Unit1::SelW = 30, Unit1::SelH = 40;
  f->Label5->Caption = "0";     // weight 0 is stored as 1
  Unit1::cx = 12.5L, Unit1::cy = 7.5L;
  f->SaveSession();

  for (const char* name : {"bm.bmp", "bm256.bmp", "cbm.bmp", "cbm256.bmp", "pal256.bmp"})
    EXPECT_TRUE(fs::is_regular_file(home.file(name))) << name;
  const auto strip = load(home, "pal256.bmp");
  // 768 palette components and 9 further slots make 777 pixels in a single row.
  ASSERT_EQ(strip->Width, 777);
  ASSERT_EQ(strip->Height, 1);
  EXPECT_EQ(strip->pixel_color(0, 0), Unit1::Palette[0]);
  EXPECT_EQ(strip->pixel_color(5, 0), 0x1234);
  // In order: FC, BC, the selection's x, y, width and height, the weight, and the cursor's x and y
  // with their fractions cut.
  const int slots[9] = {1, 9, 1, 2, 30, 40, 1, 12, 7};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(strip->pixel_color(768 + i, 0), slots[i]) << 768 + i;

  const auto index = load(home, "bm256.bmp");
  EXPECT_EQ(index->pixel_color(7, 9), 200);   // the index in the red byte
  const auto clip = load(home, "cbm256.bmp");
  EXPECT_EQ(clip->Width, 4);
  EXPECT_EQ(clip->pixel_color(0, 0), 5);
}

TEST_F(Session, TwentyFourBitModeWithoutClipboardRemovesStaleFiles) {
  support::TempProgramFolder home;
  // The first save writes all five files, so their absence later proves removal and not just that
  // they were never written.
  eight_bit_picture_with_clipboard()->SaveSession();
  TForm1* f = Unit1::Form1;
  Lg::fo(Unit1::cbm);
  Lg::fo(Unit1::cbm256);
  Unit1::wascb = false;
  f->N2Click(f->Image4);
  f->SetPica(3, 3, 0x00ABCDEF);
  f->SaveSession();
  EXPECT_TRUE(fs::exists(home.file("bm.bmp")));
  EXPECT_TRUE(fs::exists(home.file("pal256.bmp")));
  for (const char* name : {"bm256.bmp", "cbm.bmp", "cbm256.bmp"}) EXPECT_FALSE(fs::exists(home.file(name))) << name;
  const auto pic = load(home, "bm.bmp");
  EXPECT_EQ(pic->Width, 640);
  EXPECT_EQ(pic->pixel_color(3, 3), 0x00ABCDEF);
}

// A save that fails half-way (here: the disk fills up) keeps the last session's files whole.
TEST_F(Session, AFailedSaveKeepsTheOldFilesWholeAndSaysSo) {
  support::TempProgramFolder home;
  TForm1* f = eight_bit_picture_with_clipboard();
  f->SaveSession();
  std::map<std::string, std::string> old;
  for (const char* name : {"bm.bmp", "bm256.bmp", "cbm.bmp", "cbm256.bmp", "pal256.bmp"})
    old[name] = support::read_file(home.file(name));
  // Changes the picture after the old bytes were read, so a bm256.bmp that was overwritten after
  // all would differ from its copy.
  f->SetPica(1, 1, 17);
  const support::ModalAnswersGuard answers;
  AnsiString said;
  // The answer must be waiting before SaveSession runs, because the failure is reported in a
  // message box during the call.
  support::answer_message(&said);
  {
    // The block ends the limit right after the save, so the rest of the test runs without it.
    const support::FileSizeLimit limit(1024);   // the picture planes are far larger
    f->SaveSession();
  }
  // The two clipboard files are not named: at 4 x 3 pixels they fit into 1024 bytes. The strip
  // does not, since 777 pixels of 24 bits need at least 2331 bytes.
  EXPECT_TRUE(said.str().ends_with(" bm.bmp, pal256.bmp, bm256.bmp: File too large")) << said.str();
  for (const auto& [name, bytes] : old) EXPECT_EQ(support::read_file(home.file(name)), bytes) << name;
  // Exactly five entries means that the failed save left no partial or temporary file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(home.path()), fs::directory_iterator()), 5);
}

TEST_F(Session, AFolderInTheWayLosesOnlyThatFile) {
  support::TempProgramFolder home;
  fs::create_directory(home.file("cbm.bmp"));
  fs::create_directory(home.file("bm256.bmp"));
  // One folder is empty and one is not: a plain remove would delete the empty one, so cbm.bmp
  // still being a folder shows that the save does not clear its way like that.
  fs::create_directory(home.file("bm256.bmp") + "/keep");
  const support::ModalAnswersGuard answers;
  AnsiString said;
  support::answer_message(&said);
  eight_bit_picture_with_clipboard()->SaveSession();
  // Pos counts from 1 and gives 0 when the text is absent, so a positive result means it was
  // found.
  EXPECT_GT(said.Pos("cbm.bmp, bm256.bmp"), 0) << said.str();   // one message names both
  EXPECT_TRUE(fs::is_directory(home.file("cbm.bmp")));
  EXPECT_TRUE(fs::is_directory(home.file("bm256.bmp") + "/keep"));
  for (const char* name : {"bm.bmp", "cbm256.bmp", "pal256.bmp"}) EXPECT_TRUE(fs::is_regular_file(home.file(name))) << name;
}
