// The frame animation panel on the real main window: stepping the number with animation mode off,
// and with it on saving the frame, loading or clearing the next one, in both picture modes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "codec_test_support.h"
#include "formats/codecs/gif_codec.h"
#include "formats/frame_globals.h"
#include "platform/bitmap.h"
#include "platform/modal_script.h"
#include "platform/std_controls.h"
#include "support/main_form.h"
#include "support/program_folder_guard.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

using namespace codec_test;

namespace {

// The picture's pixels as colour integers, rows from the top.
std::vector<std::uint32_t> pixels_of(const TBitmap* b) {
  // Colours are compared, not raw row data, so pictures of the 32-bit and the 8-bit mode go
  // through the same check.
  std::vector<std::uint32_t> out;
  for (int y = 0; y < b->Height; ++y)
    for (int x = 0; x < b->Width; ++x) out.push_back(std::uint32_t(b->pixel_color(x, y)));
  return out;
}

// The seed sets the colour at the corner, 120 for frame 3 and 160 for frame 4, so a wrongly loaded
// neighbour is noticed. Colours are cut to 24 bits and turned into the row format by pixel_of.
void bmp_frame(const std::string& path, int w, int h, std::uint32_t seed) {
  TBitmap b;
  b.PixelFormat = pf32bit;
  b.SetSize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.row32(y)[x] = platform::pixel_of(TColor((seed * 40 + std::uint32_t(x * 7 + y)) & 0xFFFFFF));
  b.SaveToFile(AnsiString::FromUtf8(path));
}

// The main window keeps its state, so SetUp brings the number to 1 and animation mode to off,
// whatever was there before.
class FramePanel : public support::MainWindowFixture {
protected:
  void SetUp() override {
    support::MainWindowFixture::SetUp();
    f = Unit1::Form1;
    Lg::CurLang = Lg2::CurLang = 1;
    f->Panel41->Caption = "1";
    // The click is a toggle, so it may only be made when the mode is on; without the check it
    // would switch it on.
    if (f->animation_mode()) f->Panel41Click(nullptr);
  }
  void TearDown() override {
    // This flag is up while a step is running. Left up, it would block later steps, so it must be
    // down after every test, also after a failed write.
    EXPECT_FALSE(Unit1::pan40wait);
    if (f->animation_mode()) f->Panel41Click(nullptr);
  }
  std::string frame(int k, const char* ext) const { return dir.file(std::to_string(k) + ext); }
  int number() const { return f->Panel41->Caption.get().ToInt(); }

  support::TempProgramFolder home;
  support::ModalAnswersGuard answers;
  TempDir dir;
  TForm1* f = nullptr;
};

}  // namespace

// From 2 the first step back gives 1 and the second stays there, as numbers end at 1. The image
// button steps forward like the menu item. No step may write a file while the mode is off.
TEST_F(FramePanel, ModeOffOnlyMovesTheNumber) {
  f->nextframe1Click(nullptr);
  EXPECT_EQ(number(), 2);
  f->prevframe1Click(nullptr);
  f->prevframe1Click(nullptr);
  EXPECT_EQ(number(), 1);
  f->Image20Click(nullptr);
  EXPECT_EQ(number(), 2);
  EXPECT_TRUE(f->Label41->Visible);
  EXPECT_TRUE(std::filesystem::is_empty(dir.file("")));
  EXPECT_TRUE(std::filesystem::is_empty(home.path()) || !std::filesystem::exists(home.path() + "/1.bmp"));
}

TEST_F(FramePanel, ToggleFollowsTheFieldColour) {
  EXPECT_EQ(f->Panel41->Color, RGB(128, 128, 128));
  // The menu item and a click on the field switch the same mode, so one can undo the other.
  f->animenab1Click(nullptr);
  EXPECT_TRUE(f->animation_mode());
  EXPECT_EQ(f->Panel41->Color, Lg::flagon);
  EXPECT_EQ(f->Panel41->BevelOuter, bvLowered);
  f->Panel41Click(nullptr);
  EXPECT_FALSE(f->animation_mode());
  EXPECT_EQ(f->Panel41->BevelInner, bvNone);
}

TEST_F(FramePanel, StepSavesTheFrameAndOpensTheNext) {
  for (int k = 1; k <= 5; ++k) bmp_frame(frame(k, ".bmp"), 12, 9, std::uint32_t(k));
  Unit1::preopn = true;
  Unit1::preopnfil = AnsiString::FromUtf8(frame(3, ".bmp"));
  f->N6Click(Unit1::Form1);
  // Set by hand to agree with the open file, as the step saves under the number in the field.
  f->Panel41->Caption = "3";
  // The user draws on frame 3.
  Unit1::bm->row32(2)[4] = platform::pixel_of(RGB(1, 2, 3));
  // Taken before the step, which replaces the picture by frame 4; the file saved for frame 3 must
  // hold the drawn pixel too.
  const std::vector<std::uint32_t> drawn = pixels_of(Unit1::bm);
  f->Panel41Click(nullptr);
  f->nextframe1Click(nullptr);
  EXPECT_EQ(number(), 4);

  TBitmap saved;
  saved.LoadFromFile(AnsiString::FromUtf8(frame(3, ".bmp")));
  EXPECT_EQ(saved.PixelFormat, pf32bit);
  EXPECT_EQ(pixels_of(&saved), drawn);
  TBitmap four;
  four.LoadFromFile(AnsiString::FromUtf8(frame(4, ".bmp")));
  // Compared with the file itself, so the picture must really come from frame 4 and not be the old
  // one under a new number.
  EXPECT_EQ(pixels_of(Unit1::bm), pixels_of(&four));
  EXPECT_EQ(Unit1::curopndfile.ToUtf8(), frame(4, ".bmp"));
  // The comparator holds frame 3 (every other pixel left out to let the picture through).
  ASSERT_TRUE(Unit1::compbm);
  // Another point chosen here must belong to the half of the pixels that the comparator keeps.
  EXPECT_EQ(Unit1::compbm->pixel_color(4, 3), saved.pixel_color(4, 3));

  // Backward at frame 1 saves it and changes nothing else.
  f->Panel41->Caption = "1";
  // The number decides the target, not the open file: 4.bmp is open, the field says 1, and 1.bmp
  // becomes the file saved and open.
  f->prevframe1Click(nullptr);
  EXPECT_EQ(number(), 1);
  EXPECT_EQ(Unit1::curopndfile.ToUtf8(), frame(1, ".bmp"));
}

TEST_F(FramePanel, NextClearToAMissingFrameWhitensTheSelectionOnly) {
  bmp_frame(frame(1, ".bmp"), 10, 8, 3);
  Unit1::preopn = true;
  Unit1::preopnfil = AnsiString::FromUtf8(frame(1, ".bmp"));
  f->N6Click(Unit1::Form1);
  Unit1::SelX = 2, Unit1::SelY = 1, Unit1::SelW = 4, Unit1::SelH = 3;
  const std::vector<std::uint32_t> before = pixels_of(Unit1::bm);
  f->Panel41Click(nullptr);
  // Frame 2 does not exist, so there is nothing to load and the picture on screen is cleared
  // instead, after it was saved as frame 1.
  f->nextclearframe1Click(nullptr);
  EXPECT_EQ(number(), 2);
  const std::vector<std::uint32_t> now = pixels_of(Unit1::bm);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) {
      // The selection starts at (2, 1) and is 4 by 3, so columns 2 to 5 and rows 1 to 3 turn
      // white.
      const bool inside = x >= 2 && x < 6 && y >= 1 && y < 4;
      EXPECT_EQ(now[std::size_t(y * 10 + x)], inside ? 0xFFFFFFu : before[std::size_t(y * 10 + x)]) << x << "," << y;
    }
  // F8 to a missing number keeps the picture, to be saved under that number next time.
  f->nextframe1Click(nullptr);
  EXPECT_EQ(pixels_of(Unit1::bm), now);
  // A frame is written when it is left: the step from 2 to 3 creates 2.bmp, while 3.bmp has to
  // wait for the next step.
  EXPECT_TRUE(std::filesystem::exists(frame(2, ".bmp")));
  EXPECT_FALSE(std::filesystem::exists(frame(3, ".bmp")));
}

TEST_F(FramePanel, FailedWriteKeepsNumberAndPicture) {
  // The folder for the frames is taken from the open file's path. This one does not exist, so the
  // save must fail.
  Unit1::curopndfile = AnsiString::FromUtf8(dir.file("no such folder/3.bmp"));
  f->Panel41->Caption = "3";
  const std::vector<std::uint32_t> before = pixels_of(Unit1::bm);
  f->Panel41Click(nullptr);
  std::string seen;
  platform::queue_modal_answer({1, [&seen] { seen = Form12->Label1->Caption.get().ToUtf8(); }, "", 0});
  f->nextframe1Click(nullptr);
  EXPECT_NE(seen.find("3.bmp"), std::string::npos) << seen;
  // Saving comes first, and a failure ends the step there. Moving on would replace a picture that
  // is stored nowhere.
  EXPECT_EQ(number(), 3);
  EXPECT_EQ(pixels_of(Unit1::bm), before);
  // Emptied so that the check below can only be met by a second message, not by the text of the
  // first.
  seen.clear();
  platform::queue_modal_answer({1, [&seen] { seen = Form12->Label1->Caption.get().ToUtf8(); }, "", 0});
  f->nextframe1Click(nullptr);   // the guard was cleared: the next step runs (and fails the same way)
  EXPECT_NE(seen.find("3.bmp"), std::string::npos);
}

TEST_F(FramePanel, EightBitStepWritesGifAndABrokenNextLeavesPictureAndPalette) {
  f->change_mode_clearing();   // to 8-bit mode, a white picture
  ASSERT_TRUE(Unit1::OldMode);
  Unit1::curopndfile = AnsiString::FromUtf8(frame(1, ".gif"));
  // Right signature, but the file ends inside the fields after it: it is found as a GIF and then
  // fails to load.
  write_bytes(frame(2, ".gif"), {'G', 'I', 'F', '8', '9', 'a', 1});
  const std::vector<std::uint32_t> before = pixels_of(Unit1::bm);
  const core::Palette768 palette = Unit1::Palette;
  f->Panel41Click(nullptr);
  std::string seen;
  platform::queue_modal_answer({1, [&seen] { seen = Form12->Label1->Caption.get().ToUtf8(); }, "", 0});
  f->nextframe1Click(nullptr);
  EXPECT_NE(seen.find("2.gif"), std::string::npos);
  // Unlike a failed save, a failed load does move the number, as frame 1 is already on disk.
  // Picture and palette must both survive, since a reader may have changed either before it
  // failed.
  EXPECT_EQ(number(), 2);
  formats::IndexImage img;
  core::Palette768 pal{};
  EXPECT_TRUE(formats::read_gif(read_bytes(frame(1, ".gif")), {}, img, pal).image_read);
  EXPECT_EQ(pixels_of(Unit1::bm), before);
  EXPECT_EQ(Unit1::Palette, palette);
  // The call switches between the two modes, so a second one returns to the mode the test began
  // in.
  f->change_mode_clearing();
}
