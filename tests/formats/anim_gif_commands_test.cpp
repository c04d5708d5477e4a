// The animated GIF commands on the real main window, every dialog answered by script: assembling
// with the frame list and the loop count, and the BMP/JPG to GIF conversion with the user's picture
// given back on every way out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "codec_test_support.h"
#include "formats/codecs/gif_codec.h"
#include "formats/form32.h"
#include "imaging/form8.h"
#include "platform/bitmap.h"
#include "platform/edits.h"
#include "platform/menus.h"
#include "platform/modal_script.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "support/giflib_oracle.h"
#include "support/main_form.h"
#include "support/program_folder_guard.h"
#include "ui/form12.h"
#include "ui/form13.h"
#include "ui/form6.h"
#include "ui/form7.h"
#include "ui/form9.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"
#include "ui/lg_menu.h"
#include "ui/unit9.h"

using namespace codec_test;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs the animated GIF menu commands from start to finish without a user. A test writes numbered
// frames such as 1.gif and 2.gif into a temporary folder, queues the answers in the order the
// command will ask, and calls the menu handler. Results are then read from disk through giflib,
// ImageMagick or gifsicle, and from the message texts caught on the way. The order of the queue
// matters: a question too many or too few shifts the later answers onto the wrong dialogs.
// Conversions that open frames use the program's own picture, so those tests compare it before and
// after.
void answer(int result, std::function<void()> act = {}) { platform::queue_modal_answer({result, std::move(act), "", 0}); }
void answer_file(const std::string& name) {
  platform::ModalAnswer a;
  a.result = 1;
  a.file_name = name;
  platform::queue_modal_answer(a);
}
// The extra action runs first, while the list is up, and the row is set last. The chosen row is
// the sum of L.si and L.sp, so with si at 0 the row goes into sp.
void list_row(int row, std::function<void()> also = {}) {
  answer(mrOk, [row, also] {
    if (also) also();
    Unit9::L.si = 0, Unit9::L.sp = row;
  });
}
// Notes the text at the moment the message box is up. Only the pointer is captured, so the vector
// must outlive the command that shows the message.
void message(std::vector<std::string>* seen) {
  answer(1, [seen] { seen->push_back(Form12->Label1->Caption.get().ToUtf8()); });
}

// The seed shifts the pattern, so frames of one size differ in their pixels: pixel 0 has index 1
// for seed 1 and index 2 for seed 2. The palette does not depend on the seed, so the frames share
// their colours.
Bytes frame_gif(int w, int h, int seed) {
  formats::IndexImage img(w, h);
  for (int i = 0; i < w * h; ++i) img.pixels[std::size_t(i)] = std::uint8_t((i + seed) % 7);
  core::Palette768 pal{};
  for (int i = 0; i < 768; ++i) pal[std::size_t(i)] = (i * 37) & 255;
  return formats::write_gif(img, pal, {}).bytes;
}

// Adding x to a TColor raises its red, the lowest byte: 0x102030 over six columns gives reds 0x30
// to 0x35. The rows are alike.
void bmp_frame(const std::string& path, int w, int h, std::uint32_t colour) {
  TBitmap b;
  b.PixelFormat = pf32bit;
  b.SetSize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.row32(y)[x] = platform::pixel_of(TColor(colour + std::uint32_t(x)));
  b.SaveToFile(AnsiString::FromUtf8(path));
}

class AnimGifCommands : public support::MainWindowFixture {
protected:
  void SetUp() override {
    support::MainWindowFixture::SetUp();
    f = Unit1::Form1;
    if (!Unit9::Form9) Application->CreateForm(Unit9::Form9);
    if (!Unit6::Form6) Application->CreateForm(Unit6::Form6);
    if (!Unit13::Form13) Application->CreateForm(Unit13::Form13);
    if (!Unit8::Form8) Application->CreateForm(Unit8::Form8);
    // The language is held in two places, and both are set so that they agree.
    Lg::CurLang = Lg2::CurLang = 1;
    // The user's own picture, to be found again after every conversion.
    Unit1::bm->SetSize(7, 4);
    // The offset 9x + 50y is different for each of the 28 pixels (x 6, y 0 gives 54, x 0, y 1
    // gives 50), so a shifted or mirrored picture would be noticed, as would one left at a frame's
    // size.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 7; ++x) Unit1::bm->row32(y)[x] = std::uint32_t(0x203040 + 9 * x + 50 * y);
    TForm1::ZeroBMpointers();
  }
  // Checked after each test, whichever way the command ended: these globals would otherwise carry
  // over into the next command.
  void TearDown() override {
    EXPECT_FALSE(Unit1::preopn);
    EXPECT_EQ(Unit1::SkipAdapt, 0);
    EXPECT_EQ(Unit1::addst, "");
  }
  std::string frame(int k, const char* ext) const { return dir.file(std::to_string(k) + ext); }

  // The size is asserted first, since the byte comparison says little once it differs. A failed
  // ASSERT leaves only this helper, not the calling test.
  void expect_picture_back(const Bytes& before, int w, int h) {
    EXPECT_FALSE(Unit1::OldMode);
    ASSERT_EQ(Unit1::bm->Width, w);
    ASSERT_EQ(Unit1::bm->Height, h);
    EXPECT_EQ(picture_now(), before);
  }
  // Three bytes per pixel, row by row, red first; the top byte of the 32-bit value is left out of
  // the comparison.
  Bytes picture_now() {
    Bytes now;
    for (int y = 0; y < Unit1::bm->Height; ++y)
      for (int x = 0; x < Unit1::bm->Width; ++x) {
        const std::uint32_t c = Unit1::bm->pixel_color(x, y);
        now.insert(now.end(), {std::uint8_t(c), std::uint8_t(c >> 8), std::uint8_t(c >> 16)});
      }
    return now;
  }

  // Being members, these are in place before SetUp makes the forms, and they go only after
  // TearDown, in reverse order.
  support::TempProgramFolder home;
  support::ModalAnswersGuard answers;
  TempDir dir;
  TForm1* f = nullptr;
};

}  // namespace

// Choosing 2.gif still takes the whole series from 1.gif. Delays are entered in milliseconds and
// stored in hundredths of a second, so 100, 250 and 40 come out as 10, 25 and 4. The loop count is
// a 16-bit field in the file, so 70000 is held at 65535.
TEST_F(AnimGifCommands, AssemblesWithTheEditedDelaysAndClampedLoop) {
  for (int k = 1; k <= 3; ++k) write_bytes(frame(k, ".gif"), frame_gif(9, 7, k));
  answer_file(frame(2, ".gif"));
  // Given without an extension; the command adds ".GIF", which the output name below relies on.
  answer_file(dir.file("out"));
  list_row(0, [] { Unit9::delays = {100, 250, 40}; });
  answer(mrOk, [] { Form13->SpinEdit1->Value = 70000; });
  f->animGIFGIF1Click(nullptr);
  EXPECT_EQ(Lg::menn, (std::vector<AnsiString>{"1.gif", "2.gif", "3.gif"}));
  const std::string out = dir.file("out.GIF");
  EXPECT_EQ(run("identify -format '%T ' '" + out + "'"), "10 25 4 ");
  EXPECT_NE(run("gifsicle --info '" + out + "'").find("loop count 65535"), std::string::npos);
  EXPECT_FALSE(Unit1::ld);
  EXPECT_EQ(Unit32::pa, AnsiString(dir.file("")));   // the tile editor opens on the frames' folder
  // A global, emptied so that a later test does not start with this test's folder.
  Unit32::pa = "";
}

TEST_F(AnimGifCommands, AssemblyRefusesAnotherSizeAndABrokenSignature) {
  struct Row {
    Bytes second;
    int text;
  };
  // The first row's second frame is 8 wide against 9. The second row has the right size, but its
  // signature's second letter becomes X.
  const Row rows[] = {{frame_gif(8, 7, 2), 336}, {patched(frame_gif(9, 7, 2), 1, {'X'}), 337}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    write_bytes(frame(1, ".gif"), frame_gif(9, 7, 1));
    write_bytes(frame(2, ".gif"), row.second);
    answer_file(frame(1, ".gif"));
    answer_file(dir.file("anim.gif"));
    list_row(0);
    answer(mrOk);
    std::vector<std::string> seen;
    message(&seen);
    f->animGIFGIF1Click(nullptr);
    ASSERT_EQ(seen.size(), 1u);
    // The message opens with the number of the frame at fault, here 2.
    EXPECT_EQ(seen[0], "2" + ui::gr_text(row.text).ToUtf8());
    EXPECT_FALSE(std::filesystem::exists(dir.file("anim.gif")));
  }
}

TEST_F(AnimGifCommands, NoFramesIsSaidBeforeAnyOtherQuestion) {
  // The series starts at 1, so a lone 5.gif counts as no frames. The message is queued right
  // behind the file answer; a question asked in between would use it up.
  write_bytes(dir.file("5.gif"), frame_gif(4, 4, 0));
  answer_file(dir.file("5.gif"));
  std::vector<std::string> seen;
  message(&seen);
  f->animGIFGIF1Click(nullptr);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], ui::gr_text(365).ToUtf8());
}

TEST_F(AnimGifCommands, BmpFramesBecomeGifsAndThePictureComesBack) {
  const Bytes before = picture_now();
  const int w = Unit1::bm->Width, h = Unit1::bm->Height;
  // The frames have no colour in common: the bases are 0x102030, 0x204060 and 0x306090, and x adds
  // at most 5. A transparent index is still expected in each GIF.
  for (int k = 1; k <= 3; ++k) bmp_frame(frame(k, ".bmp"), 6, 5, 0x102030u * std::uint32_t(k));
  answer_file(frame(1, ".bmp"));
  list_row(0);   // colour matching: the first method
  list_row(1);   // transparency: a colour
  // The script sets the position, column 2 and row 1, and presses the pick itself; the OK result
  // then closes the dialog.
  answer(mrOk, [] {
    Form8->ScrollBarH->Position = 2;
    Form8->ScrollBarV->Position = 1;
    Form8->Panel3Click(Form8);   // the pick
  });
  f->GIF4Click(nullptr);
  for (int k = 1; k <= 3; ++k) {
    const giflib_oracle::Decoded d = giflib_oracle::decode(read_bytes(frame(k, ".gif")));
    ASSERT_TRUE(d.ok) << k;
    EXPECT_EQ(d.width, 6);
    EXPECT_NE(d.control.TransparentColor, NO_TRANSPARENT_COLOR);
  }
  expect_picture_back(before, w, h);

  // The transparency menu opens on its first row, whatever was chosen last.
  int shown_at = -1;
  answer_file(frame(1, ".bmp"));
  list_row(0);
  // Reads the selection without touching it and cancels. The run above chose row 1 in this menu,
  // so a remembered choice would show as 1; the initial -1 would mean the menu never opened.
  answer(mrCancel, [&shown_at] { shown_at = Unit9::L.si + Unit9::L.sp; });
  f->GIF4Click(nullptr);
  EXPECT_EQ(shown_at, 0);
  expect_picture_back(before, w, h);
}

// With "GIF loading: fill transparent pixels with FC" ticked the menu's rewrites read the frames
// as Open does: frames whose colours differ only in their transparent entry are not asked about
// and come out with FC there. Unticked, the differing colours are asked about; No keeps the frames.
TEST_F(AnimGifCommands, FrameRewritesFollowTheTransparentFillOption) {
  for (const bool ticked : {false, true}) {
    for (int k = 1; k <= 2; ++k) {
      formats::IndexImage img(5, 4);
      for (int i = 0; i < 20; ++i) img.pixels[std::size_t(i)] = std::uint8_t(i % 5);
      core::Palette768 pal{};
      for (int i = 0; i < 768; ++i) pal[std::size_t(i)] = (i * 37) & 255;
      // Entry 3 starts at byte 9. Its red is 40 in the first frame and 80 in the second, the only
      // difference between the two palettes.
      pal[9] = std::uint8_t(40 * k);   // the transparent entry's red
      formats::GifWriteOptions o;
      o.transparent = true;
      o.transparent_index = 3;
      write_bytes(frame(k, ".gif"), formats::write_gif(img, pal, o).bytes);
    }
    const Bytes second = read_bytes(frame(2, ".gif"));
    f->GIF5->Checked = ticked;
    // A TColor has red in its lowest byte, so this is red 0x99, green 0x66, blue 0x33, the order
    // giflib's entry is compared in below.
    Unit1::FC = 0x00336699;
    std::vector<std::string> asked;
    answer_file(frame(2, ".gif"));
    answer(1, [&asked] {   // a question, if one comes, is answered No
      asked.push_back(Form12->Label1->Caption.get().ToUtf8());
      Form12->Panel1Click(Form12);
    });
    f->N69Click(nullptr);
    // Unticked again before the checks, because a failing ASSERT would leave the test at once with
    // the option still on.
    f->GIF5->Checked = false;
    // The question's answer is queued in both passes. Ticked, nothing is asked and it stays in the
    // queue, so it has to be cleared before the next command can take it.
    EXPECT_EQ(answers.remaining(), ticked ? 1 : 0);
    platform::clear_modal_answers();
    if (!ticked) {
      EXPECT_EQ(asked, std::vector<std::string>{ui::gr_text(368).ToUtf8()});
      EXPECT_EQ(read_bytes(frame(2, ".gif")), second);
      continue;
    }
    EXPECT_TRUE(asked.empty());
    for (int k = 1; k <= 2; ++k) {
      const giflib_oracle::Decoded d = giflib_oracle::decode(read_bytes(frame(k, ".gif")));
      ASSERT_TRUE(d.ok) << k;
      ASSERT_GT(d.colours.size(), 3u);
      EXPECT_EQ(d.colours[3], (std::array<std::uint8_t, 3>{0x99, 0x66, 0x33})) << k;
    }
  }
}

// The conversion to the UNI palette runs each frame's rows on the bar under "Processing" with
// the frame's place in the batch.
TEST_F(AnimGifCommands, UniConversionShowsEachFramesRowsUnderProcessing) {
  // Heights of 5 and 6 let the bar's maximum, the last row's number, tell the frames apart: 0..4
  // and 0..5.
  for (int k = 1; k <= 2; ++k) write_bytes(frame(k, ".gif"), frame_gif(5, 4 + k, k));
  std::vector<std::string> seen;
  auto old = f->pb->OnChange;
  // Fires repeatedly for one frame, so a caption is kept only when it differs from the last one.
  // The handler refers to locals of this test, which is why the old one is put back right after
  // the call.
  f->pb->OnChange = [&](TObject*) {
    const std::string c = f->Label23->Caption.get().ToUtf8() + " 0.." + std::to_string(int(f->pb->Max));
    if (seen.empty() || seen.back() != c) seen.push_back(c);
  };
  f->RevertFramesToUNI(frame(1, ".gif"));
  f->pb->OnChange = old;
  const std::string processing = ui::gr_text(96).ToUtf8();
  std::vector<std::string> rows;
  // Other steps may move the same bar under their own captions; only those starting with the
  // processing text count, and that text is cut off.
  for (const std::string& c : seen)
    if (c.rfind(processing, 0) == 0) rows.push_back(c.substr(processing.size()));
  EXPECT_EQ(rows, (std::vector<std::string>{" (1/2) 0..4", " (2/2) 0..5"}));
  EXPECT_EQ(giflib_oracle::decode(read_bytes(frame(2, ".gif"))).height, 6);
}

TEST_F(AnimGifCommands, ConversionGivesThePictureBackAfterCancelAndAfterABrokenFrame) {
  const Bytes before = picture_now();
  const int w = Unit1::bm->Width, h = Unit1::bm->Height;
  for (int k = 1; k <= 3; ++k) bmp_frame(frame(k, ".bmp"), 6, 5, 0x405060u);

  answer_file(frame(1, ".bmp"));
  list_row(0);
  // Cancelling here must end the batch before anything is written, so not even 1.gif may exist.
  answer(mrCancel);   // the transparency question
  f->GIF4Click(nullptr);
  EXPECT_FALSE(std::filesystem::exists(frame(1, ".gif")));
  expect_picture_back(before, w, h);

  Bytes cut = read_bytes(frame(2, ".bmp"));
  // A BMP's two headers take 54 bytes, so 40 end inside the second one: the file still starts like
  // a BMP but cannot be read.
  cut.resize(40);
  write_bytes(frame(2, ".bmp"), cut);
  answer_file(frame(1, ".bmp"));
  list_row(0);
  list_row(0);   // no transparency
  std::vector<std::string> seen;
  message(&seen);   // the open routine's own message for 2.bmp
  message(&seen);   // and the frames that were skipped
  // The broken frame is passed over and the batch goes on, so 1.gif and 3.gif appear without
  // 2.gif. The closing message has to name the file skipped.
  f->GIF4Click(nullptr);
  EXPECT_TRUE(std::filesystem::exists(frame(1, ".gif")));
  EXPECT_FALSE(std::filesystem::exists(frame(2, ".gif")));
  EXPECT_TRUE(std::filesystem::exists(frame(3, ".gif")));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[1].find("2.bmp"), std::string::npos);
  expect_picture_back(before, w, h);
}

TEST_F(AnimGifCommands, TransparentPositionOutsideASmallerFrameStopsWithMessage) {
  const Bytes before = picture_now();
  const int w = Unit1::bm->Width, h = Unit1::bm->Height;
  // Position 6, 6 lies within the 8 by 8 frame but outside the 3 by 3 one, so the fault shows up
  // only at the second frame.
  bmp_frame(frame(1, ".bmp"), 8, 8, 0x112233u);
  bmp_frame(frame(2, ".bmp"), 3, 3, 0x112233u);
  answer_file(frame(1, ".bmp"));
  list_row(0);
  list_row(2);   // transparency by position
  answer(mrOk, [] {
    Form8->ScrollBarH->Position = 6;
    Form8->ScrollBarV->Position = 6;
    Form8->Panel3Click(Form8);   // the pick
  });
  std::vector<std::string> seen;
  message(&seen);
  f->GIF4Click(nullptr);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], ui::gr_text(823).ToUtf8() + "2.bmp");
  // Frames converted before the stop stay on disk; nothing is rolled back but the user's picture.
  EXPECT_TRUE(std::filesystem::exists(frame(1, ".gif")));
  EXPECT_FALSE(std::filesystem::exists(frame(2, ".gif")));
  expect_picture_back(before, w, h);
}

TEST_F(AnimGifCommands, SplitThenReassembleGivesFullFrames) {
  run("convert -delay 10 -size 20x10 xc:white \\( xc:white -fill red -draw 'rectangle 3,3,6,6' \\) -loop 0 '" +
      dir.file("plain.gif") + "'");
  // Optimising reduces the second frame to the area that changed, placed at an offset. Splitting
  // must draw it over the first frame again, hence the 20x10 size with offset +0+0 expected of
  // both files.
  run("gifsicle -O2 '" + dir.file("plain.gif") + "' > '" + dir.file("anim.gif") + "'");
  answer_file(dir.file("anim.gif"));
  answer(mrOk, [] { Unit6::sela = 1; });
  f->GIF3Click(nullptr);
  ASSERT_TRUE(std::filesystem::exists(frame(2, ".gif")));
  EXPECT_FALSE(std::filesystem::exists(frame(3, ".gif")));
  for (int k = 1; k <= 2; ++k)
    EXPECT_EQ(run("identify -format '%wx%h%X%Y' '" + frame(k, ".gif") + "'"), "20x10+0+0") << k;
}

TEST_F(AnimGifCommands, GifFramesBecomeBmpOrJpgAndABrokenFrameIsSkipped) {
  if (!Unit7::Form7) Application->CreateForm(Unit7::Form7);
  const Bytes before = picture_now();
  const int w = Unit1::bm->Width, h = Unit1::bm->Height;
  write_bytes(frame(1, ".gif"), frame_gif(9, 7, 1));
  // The signature is whole, but the file ends one byte into the 7-byte screen descriptor, so the
  // fault comes after the signature check.
  write_bytes(frame(2, ".gif"), {'G', 'I', 'F', '8', '9', 'a', 0});
  write_bytes(frame(3, ".gif"), frame_gif(9, 7, 3));
  answer_file(frame(1, ".gif"));
  std::vector<std::string> seen;
  message(&seen);
  f->GIFBMP1Click(nullptr);
  for (int k : {1, 3}) {
    SCOPED_TRACE(k);
    TBitmap b;
    b.LoadFromFile(AnsiString::FromUtf8(frame(k, ".bmp")));
    EXPECT_EQ(b.PixelFormat, pf32bit);
    // The BMP must match its GIF pixel for pixel, both decoded by ImageMagick.
    EXPECT_EQ(magick_rgba(frame(k, ".bmp")), magick_rgba(frame(k, ".gif")));
  }
  EXPECT_FALSE(std::filesystem::exists(frame(2, ".bmp")));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].find("2.gif"), std::string::npos);
  expect_picture_back(before, w, h);

  answer_file(frame(1, ".gif"));
  // The quality dialog returns its value in Unit7::cur. This question comes before the frames are
  // read, so the skip message is queued after it.
  answer(mrOk, [] { Unit7::cur = 90; });   // JPEG quality
  message(&seen);
  f->GIFJPG1Click(nullptr);
  EXPECT_TRUE(std::filesystem::exists(frame(1, ".jpg")));
  EXPECT_TRUE(std::filesystem::exists(frame(3, ".jpg")));
  expect_picture_back(before, w, h);
}
