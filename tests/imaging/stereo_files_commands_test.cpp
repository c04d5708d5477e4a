// The 3D menu's Files submenu on the main window: MPO, JPS and L/R pairs saved from the two
// frames and opened back into them, with their refusals and messages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "imaging/picture_files_fixture.h"
#include "formats/codecs/image.h"
#include "formats/codecs/jpeg_codec.h"
#include "formats/codecs/stereo_files.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "support/dialog_answers.h"

namespace {

namespace fs = std::filesystem;

AnsiString gr(int id) { return ui::gr_text(id); }
AnsiString ert(int id) { return ui::ert_text(id); }

// Both colour functions change gently, so JPEG keeps them close, and they stay within a byte for
// the sizes used here. At the far corner (23, 15) the left one gives 155, 150, 139 and the right
// one 128, 68, 165. Larger frames would need new factors.
std::uint32_t left_colour(int x, int y) { return formats::rgb(40 + x * 5, 60 + y * 6, 200 - 2 * x - y); }
std::uint32_t right_colour(int x, int y) { return formats::rgb(220 - x * 4, 30 + x + y, 90 + y * 5); }

// The result is the worst single channel, not a sum: 0x102030 against 0x142035 differs by 5, 0 and
// 4 and gives 5. The top byte is ignored.
int channel_gap(std::uint32_t a, std::uint32_t b) {
  int worst = 0;
  for (int s : {0, 8, 16}) worst = std::max(worst, std::abs(int((a >> s) & 255) - int((b >> s) & 255)));
  return worst;
}

// The tests save from or open into the two frames, the picture in bm and the buffer in cbm. The
// title is preset to a word no command would produce, so a cancelled or failed command can be
// shown to have left it alone.
class StereoFiles : public PictureFilesFixture {
protected:
  void SetUp() override {
    PictureFilesFixture::SetUp();
    Unit1::curopndfile = "before";
  }

  // A w by h picture and a buffer of its size, each a smooth picture of its own.
  void frames(int w, int h) {
    make_picture(w, h, true);
    f->CreateCB(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // The frames get unrelated colours, so a command that swaps them or stores one twice
        // cannot pass the gap checks.
        f->SetPixelz(Unit1::bm, x, y, int(left_colour(x, y)));
        f->SetPixelz(Unit1::cbm, x, y, int(right_colour(x, y)));
      }
    TForm1::ZeroBMpointers();
  }
  // Largest channel difference between a frame and the colours it was made of, away from the
  // side columns (a JPS seam, where chroma subsampling mixes the two frames).
  int gap(TBitmap* b, std::uint32_t (*colour)(int, int)) {
    // Columns 2 to Width - 3 are compared. A frame of four columns or fewer would leave none and
    // give 0, so use this only on wider ones.
    int worst = 0;
    for (int y = 0; y < b->Height; ++y)
      for (int x = 2; x < b->Width - 2; ++x) worst = std::max(worst, channel_gap(std::uint32_t(f->GetPixelz(b, x, y)), colour(x, y)));
    return worst;
  }
};

INSTANTIATE_TEST_SUITE_P(TrueColour, StereoFiles, testing::Values(false));

TEST_P(StereoFiles, MpoAndJpsSaveBothFramesAndOpenThemBack) {
  struct Row {
    void (TForm1::*save)(TObject*);
    void (TForm1::*open)(TObject*);
    const char* typed;
    const char* written;
  };
  // An extension of another format is kept as part of the name and the right one is added, while
  // the right one in any letter case is taken as typed.
  const Row rows[] = {{&TForm1::MPO1Click, &TForm1::MPO2Click, "pair.jpg", "pair.jpg.mpo"},
                      {&TForm1::MPO1Click, &TForm1::MPO2Click, "pair.Mpo", "pair.Mpo"},
                      {&TForm1::JPS2Click, &TForm1::JPS1Click, "pair", "pair.jps"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.typed);
    frames(24, 16);
    support::answer_file(path(r.typed));
    // Answers are used up in the order they are queued: the file name first, then the quality.
    support::answer_force(95);
    (f->*r.save)(nullptr);
    const std::string written = path(r.written);
    ASSERT_TRUE(fs::exists(written));
    EXPECT_EQ(Unit1::curopndfile, AnsiString::FromUtf8(written));
    if (r.open == &TForm1::JPS1Click) {
      std::vector<std::uint8_t> bytes;
      ASSERT_TRUE(formats::read_file(written, bytes));
      // A JPS is one JPEG with both frames side by side, hence 2 * 24 = 48.
      EXPECT_EQ(formats::read_jpeg(bytes).image.width, 48);
    }
    // The small picture and the reset title make sure that the 24 columns and the file name
    // checked below come from opening the file, not from the save before it.
    make_picture(5, 3);   // another picture, no buffer
    Unit1::curopndfile = "before";
    if (r.open == &TForm1::JPS1Click) {
      support::answer_row(6);   // through the open chooser's row
      support::answer_file(written);
      f->N65Click(nullptr);
    } else {
      support::answer_file(written);
      (f->*r.open)(nullptr);
    }
    EXPECT_EQ(answers.remaining(), 0);
    ASSERT_EQ(Unit1::bm->Width, 24);
    ASSERT_TRUE(Unit1::wascb && Unit1::cbm);
    ASSERT_EQ(Unit1::cbm->Width, 24);
    // JPEG loses a little even at quality 95, so the colours are compared within 12 levels instead
    // of exactly.
    EXPECT_LE(gap(Unit1::bm, left_colour), 12);
    EXPECT_LE(gap(Unit1::cbm, right_colour), 12);
    EXPECT_EQ(Unit1::curopndfile, AnsiString::FromUtf8(written));
    EXPECT_EQ(Unit1::SkipAdapt, 0);
    // The system clipboard carried the right frame last.
    TBitmap* clip = Lg::TBC();
    ASSERT_TRUE(Clipboard()->GetBitmap(*clip));
    EXPECT_EQ(f->GetPixelz(clip, 3, 2), f->GetPixelz(Unit1::cbm, 3, 2));
    Lg::fo(clip);
  }
}

TEST_P(StereoFiles, CancelledQualityLeavesTheFileAndTheTitle) {
  struct Row {
    void (TForm1::*save)(TObject*);
    const char* typed;
    const char* kept;
  };
  // An L/R save puts the letter before the extension, so for the typed old.jpg the file at risk is
  // oldL.jpg.
  const Row rows[] = {{&TForm1::MPO1Click, "old.mpo", "old.mpo"},
                      {&TForm1::JPS2Click, "old.jps", "old.jps"},
                      {&TForm1::JPGLR1Click, "old.jpg", "oldL.jpg"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.typed);
    frames(8, 6);
    support::write_file(path(r.kept), {'o', 'l', 'd'});
    support::answer_file(path(r.typed));
    support::answer_window({}, mrCancel);
    (f->*r.save)(nullptr);
    EXPECT_EQ(answers.remaining(), 0);
    // The old bytes must survive, which means that the target may not be opened for writing before
    // the quality has been answered.
    EXPECT_EQ(support::read_file(fs::path(path(r.kept))), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(Unit1::curopndfile, AnsiString("before"));
  }
}

TEST_P(StereoFiles, AFailedWriteNamesTheFileAndKeepsTheTitle) {
  struct Row {
    void (TForm1::*save)(TObject*);
    const char* typed;
    const char* named;
    bool quality;
  };
  // The folder no/such does not exist, so opening the file for writing fails. For L/R pairs the
  // message names the left file, as it is the first one written. BMP has no quality, so queuing an
  // answer for it would leave one over.
  const Row rows[] = {{&TForm1::MPO1Click, "no/such/p.mpo", "no/such/p.mpo", true},
                      {&TForm1::BMP4Click, "no/such/p.bmp", "no/such/pL.bmp", false},
                      {&TForm1::JPGLR1Click, "no/such/p.jpg", "no/such/pL.jpg", true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.typed);
    frames(6, 4);
    support::answer_file(path(r.typed));
    if (r.quality) support::answer_force(90);
    AnsiString text;
    capture_message(text);
    (f->*r.save)(nullptr);
    EXPECT_EQ(answers.remaining(), 0);
    EXPECT_EQ(text, AnsiString("Cannot write the file ") + AnsiString::FromUtf8(path(r.named)) +
                        ": No such file or directory");
    EXPECT_EQ(Unit1::curopndfile, AnsiString("before"));
  }
}

TEST_P(StereoFiles, WritersNeedABufferOfThePicturesSize) {
  void (TForm1::*const writers[])(TObject*) = {&TForm1::MPO1Click, &TForm1::JPS2Click, &TForm1::BMP4Click,
                                               &TForm1::JPGLR1Click};
  for (auto w : writers) {
    for (bool sized : {false, true}) {
      SCOPED_TRACE(sized);
      make_picture(8, 6);
      // The buffer is one row short of the picture, which must give text 387; with no buffer at
      // all the text is 310.
      if (sized) f->CreateCB(8, 5);
      AnsiString text;
      capture_message(text);
      (f->*w)(nullptr);
      EXPECT_EQ(text, gr(sized ? 387 : 310));
      EXPECT_EQ(Unit12::Form12->Caption, gr(309));
      EXPECT_EQ(answers.remaining(), 0);   // no file dialog followed
    }
  }
}

TEST_P(StereoFiles, LrBmpPairIsTwo32BitFilesNamedAfterTheTypedName) {
  frames(6, 4);
  support::answer_file(path("x"));
  f->BMP4Click(nullptr);
  const std::string l = path("xL.bmp"), r = path("xR.bmp");
  ASSERT_TRUE(fs::exists(l) && fs::exists(r));
  EXPECT_EQ(Unit1::curopndfile, AnsiString::FromUtf8(l));
  EXPECT_EQ(f->Label23->Caption, gr(313));
  using Colour = std::uint32_t (*)(int, int);
  for (const auto& [file, colour] : {std::pair<std::string, Colour>{l, left_colour}, std::pair<std::string, Colour>{r, right_colour}}) {
    const std::vector<std::uint8_t> b = support::read_file(fs::path(file));
    ASSERT_GT(b.size(), 30u);
    // The 14-byte file header is followed by the info header, whose bit count sits 14 bytes in, so
    // at offset 28.
    EXPECT_EQ(b[28], 32);   // bits per pixel
    // Dropping alpha leaves three bytes per pixel, 6 * 4 * 3 = 72 in all. BMP is lossless, so the
    // colours must match exactly.
    const std::string rgb = support::run("/usr/bin/convert '" + file + "' -alpha off -depth 8 rgb:-");
    ASSERT_EQ(rgb.size(), 6u * 4u * 3u);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) {
        const std::size_t i = 3 * std::size_t(y * 6 + x);
        EXPECT_EQ(formats::rgb(std::uint8_t(rgb[i]), std::uint8_t(rgb[i + 1]), std::uint8_t(rgb[i + 2])), colour(x, y));
      }
  }
  // The JPEG pair: xL.jpg and xR.jpg, each a frame.
  support::answer_file(path("y.JPG"));
  // The typed JPG keeps its capitals, and the letters L and R go in front of it.
  support::answer_force(100);
  f->JPGLR1Click(nullptr);
  EXPECT_TRUE(fs::exists(path("yL.JPG")) && fs::exists(path("yR.JPG")));
  EXPECT_EQ(Unit1::curopndfile, AnsiString::FromUtf8(path("yL.JPG")));
}

TEST_P(StereoFiles, EitherFileOfAPairOpensBothFoundWithoutLetterCase) {
  magick("-size 4x3 xc:'#FF0000' '" + path("pairL.png") + "'");
  magick("-size 4x3 xc:'#0000FF' '" + path("pairR.png") + "'");
  make_picture(5, 5);
  support::answer_file(path("pairR.png"));
  f->LR3Click(nullptr);
  ASSERT_EQ(Unit1::bm->Width, 4);
  // Red is the low byte, so this is the L file's red although the R file was chosen: the letters
  // in the names decide the sides, not the choice.
  EXPECT_EQ(f->GetPixelz(Unit1::bm, 1, 1), 0x0000FF);
  ASSERT_TRUE(Unit1::wascb);
  EXPECT_EQ(f->GetPixelz(Unit1::cbm, 1, 1), 0xFF0000);
  EXPECT_EQ(Unit1::curopndfile, AnsiString::FromUtf8(path("pairL.png")));

  // The frame batches' form: the name placed in the open dialog, no dialog shown.
  make_picture(5, 5);
  // With notopen set, the command takes the name already in OpenDialog1. It must clear the flag
  // itself, or the next use by hand would show no dialog.
  Unit1::notopen = true;
  f->OpenDialog1->FileName = AnsiString::FromUtf8(path("pairL.png"));
  f->LR3Click(nullptr);
  EXPECT_FALSE(Unit1::notopen);
  EXPECT_EQ(Unit1::bm->Width, 4);
  EXPECT_EQ(f->GetPixelz(Unit1::cbm, 0, 0), 0xFF0000);
}

TEST_P(StereoFiles, AMissingOrBrokenFileOfThePairLoadsNothing) {
  magick("-size 4x3 xc:'#FF0000' '" + path("aL.png") + "'");
  magick("-size 4x3 xc:'#0000FF' '" + path("bR.png") + "'");
  support::write_file(path("aR.png"), {0x89, 'P', 'N', 'G', 1, 2, 3});
  struct Row {
    const char* chosen;
    AnsiString text;
    AnsiString caption;
  };
  // The partner's name is built with an upper-case extension, so a missing file is reported as
  // bL.PNG, while one that exists but cannot be read is reported by its name on disk.
  const Row rows[] = {{"bR.png", gr(418) + AnsiString::FromUtf8(path("bL.PNG")), ert(3)},
                      {"aL.png", ert(6) + " " + AnsiString::FromUtf8(path("aR.png")), ert(5)}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.chosen);
    make_picture(5, 5);
    const TBitmap* before = Unit1::bm;
    support::answer_file(path(r.chosen));
    AnsiString text;
    capture_message(text);
    f->LR3Click(nullptr);
    EXPECT_EQ(text, r.text);
    EXPECT_EQ(Unit12::Form12->Caption, r.caption);
    // In the second row the left file is good and only the right one is broken, so the unchanged
    // pointer shows that nothing is loaded until both have been read.
    EXPECT_EQ(Unit1::bm, before);
    EXPECT_FALSE(Unit1::wascb);
    EXPECT_EQ(Unit1::SkipAdapt, 0);
  }
}

TEST_P(StereoFiles, DamagedStereoFilesGiveTheOpeningErrorAndChangeNothing) {
  const formats::Encoded one = formats::write_jpeg(formats::Image32{2, 2, {1, 2, 3, 4}, {}}, 90);
  const formats::Encoded two = formats::write_mpo(formats::Image32{2, 2, {1, 2, 3, 4}, {}},
                                                  formats::Image32{2, 2, {5, 6, 7, 8}, {}}, 90);
  // The three files fail in different ways: a plain JPEG has no second frame, the cut file lacks
  // the last 30 bytes of its second frame, and the last one stops right after its first segment
  // header.
  support::write_file(path("plain.mpo"), one.bytes);
  support::write_file(path("cut.mpo"), {two.bytes.begin(), two.bytes.end() - 30});
  support::write_file(path("bad.jps"), {0xFF, 0xD8, 0xFF, 0xE0, 0, 2});
  struct Row {
    void (TForm1::*open)(TObject*);
    const char* file;
  };
  for (const Row& r : {Row{&TForm1::MPO2Click, "plain.mpo"}, Row{&TForm1::MPO2Click, "cut.mpo"},
                       Row{&TForm1::JPS1Click, "bad.jps"}}) {
    SCOPED_TRACE(r.file);
    frames(5, 4);
    const TBitmap *pic = Unit1::bm, *buf = Unit1::cbm;
    support::answer_file(path(r.file));
    AnsiString text;
    capture_message(text);
    (f->*r.open)(nullptr);
    // Unlike the L/R pairs, these commands report the error without the file name.
    EXPECT_EQ(text, ert(6));
    EXPECT_EQ(Unit12::Form12->Caption, ert(5));
    EXPECT_EQ(Unit1::bm, pic);
    EXPECT_EQ(Unit1::cbm, buf);
    EXPECT_EQ(Unit1::curopndfile, AnsiString("before"));
  }
}

// A suite of its own keeps the 24-bit tests above out of 8-bit mode, where palette matching would
// ask a question they do not answer.
class StereoFilesEightBit : public StereoFiles {};
INSTANTIATE_TEST_SUITE_P(EightBit, StereoFilesEightBit, testing::Values(true));

TEST_P(StereoFilesEightBit, APairAsksTheMatchingQuestionOnce) {
  make_picture(5, 5, true);
  formats::Image32 l, r;
  ASSERT_EQ(formats::allocate(l, 6, 4), formats::CodecError::None);
  ASSERT_EQ(formats::allocate(r, 6, 4), formats::CodecError::None);
  std::fill(l.pixels.begin(), l.pixels.end(), 0x0000FF);
  std::fill(r.pixels.begin(), r.pixels.end(), 0xFF0000);
  support::write_file(path("p.mpo"), formats::write_mpo(l, r, 100).bytes);
  support::answer_file(path("p.mpo"));
  // One answer is queued for two frames, so the choice made for the left one has to serve the
  // right one too.
  support::answer_row(0);   // the UNI-only matching menu, once
  f->MPO2Click(nullptr);
  EXPECT_EQ(answers.remaining(), 0);
  ASSERT_EQ(Unit1::bm->Width, 6);
  ASSERT_TRUE(Unit1::cbm256 && Unit1::bm256);
  EXPECT_EQ(Unit1::cbm256->Width, 6);
  // The palette holds only the nearest entry, so the tolerance is wider than in 24-bit mode, yet
  // far too small for red and blue to be confused.
  EXPECT_LE(channel_gap(std::uint32_t(f->GetPixelz(Unit1::bm, 2, 2)), 0x0000FF), 40);
  EXPECT_LE(channel_gap(std::uint32_t(f->GetPixelz(Unit1::cbm, 2, 2)), 0xFF0000), 40);
  EXPECT_EQ(Unit1::SkipAdapt, 0);
}

}  // namespace
