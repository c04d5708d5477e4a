// Alpha compositing: the kernel's rules on small pictures, and the Alpha menu on the main window
// with PNG and L/R fixtures made by ImageMagick.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "imaging/picture_files_fixture.h"
#include "core/image.h"
#include "imaging/alpha_kernel.h"
#include "platform/bitmap.h"
#include "support/dialog_answers.h"

namespace {

namespace al = imaging::alpha;

// The width is widened to size_t before the multiplication, so the pixel count is not computed in
// int.
core::Image32 filled(int w, int h, std::uint32_t c) {
  return core::Image32{w, h, std::vector<std::uint32_t>(std::size_t(w) * std::size_t(h), c), {}};
}
// Equal channels make the value independent of channel order; as an alpha picture, 0 is
// transparent and 255 opaque.
constexpr std::uint32_t grey(int v) { return core::rgb(v, v, v); }

// The source is a single pixel placed at (1,1) of a 3 by 2 target, which leaves neighbours to
// prove that nothing else was touched.
TEST(AlphaKernel, PasteBlendsByTheAlphaPictureAndCombinesTheBuffer) {
  struct Row {
    const char* what;
    int alpha, buffer;
    long double strength;
    int red, buf;   // expected picture red over dest 255, source red 0x40; buffer grey after
  };
  // Divisions truncate. For "half", red is (127 * 255 + 128 * 64) / 255 = 159, and the buffer
  // closes half of its remaining gap to 255: 128 + 128 * 127 / 255 = 191. Strength scales the
  // alpha before either step, so 0.29 turns 255 into 73 and strength 0 leaves picture and buffer
  // as they were.
  const Row rows[] = {
      {"half", 128, 128, 1.0L, (127 * 255 + 128 * 0x40) / 255, 191},
      {"transparent", 0, 77, 1.0L, 255, 77},
      {"opaque", 255, 0, 1.0L, 0x40, 255},
      {"transparency 100", 200, 10, 0.0L, 255, 10},
      {"strength floored", 255, 0, 0.29L, ((255 - 73) * 255 + 73 * 0x40) / 255, 73},   // Floor(0.29 x 255)
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    core::Image32 target = filled(3, 2, core::rgb(255, 255, 255)), buffer = filled(3, 2, grey(r.buffer));
    al::paste(target, {}, filled(1, 1, core::rgb(0x40, 0x80, 0xC0)), filled(1, 1, grey(r.alpha)), {1, 1, false},
              r.strength, &buffer, {});
    EXPECT_EQ(core::red_of(target.at(1, 1)), r.red);
    EXPECT_EQ(buffer.at(1, 1), grey(r.buf));
    EXPECT_EQ(target.at(0, 0), core::rgb(255, 255, 255));   // only the landing point changes
    EXPECT_EQ(buffer.at(2, 1), grey(r.buffer));
  }
}

TEST(AlphaKernel, LoopWrapsRoundTheEdgesAndWithoutItThePasteIsCut) {
  const core::Image32 src = filled(4, 1, core::rgb(255, 0, 0)), opaque = filled(4, 1, grey(255));
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop);
    core::Image32 t = filled(6, 3, 0);
    // Passing a null buffer is allowed and pastes on the picture only. The bar starts at column 4
    // of 6, so two of its four pixels fit and the other two either wrap to columns 0 and 1 or are
    // dropped.
    al::paste(t, {}, src, opaque, {4, 2, loop}, 1.0L, nullptr, {});
    for (int x = 0; x < 6; ++x) {
      const bool painted = x >= 4 || (loop && x < 2);
      EXPECT_EQ(t.at(x, 2), painted ? core::rgb(255, 0, 0) : 0u) << x;
    }
    al::paste(t, {}, src, opaque, {-1, -1, loop}, 1.0L, nullptr, {});   // row -1 is row 2 with loop
    // Column 5 is already red from the first paste, so it holds with or without loop. Column 2
    // tells the cases apart: wrapped, the second bar covers columns 5, 0, 1 and 2 of the bottom
    // row; cut, its row -1 lies outside the picture.
    EXPECT_EQ(t.at(5, 2), core::rgb(255, 0, 0));
    EXPECT_EQ(t.at(2, 2), loop ? core::rgb(255, 0, 0) : 0u);
  }
}

TEST(AlphaKernel, RenderShowsTheBackgroundThroughTheBufferAndTheGridAlternates) {
  // Alpha 0 hides the picture completely, so the pixel read back is the pure background.
  const core::Image32 alpha = filled(21, 11, grey(0));
  for (int bg = 0; bg < 5; ++bg) {
    core::Image32 p = filled(21, 11, core::rgb(1, 2, 3));
    al::render(p, alpha, al::Background(bg), core::rgb(9, 8, 7), core::rgb(6, 5, 4), {});
    // Indexed by the numeric value of al::Background, so the order here must follow that
    // enumeration; the last entry is the grid's colour at the origin.
    const std::uint32_t want[] = {0, core::rgb(255, 255, 255), core::rgb(9, 8, 7), core::rgb(6, 5, 4), grey(200)};
    EXPECT_EQ(p.at(0, 0), want[bg]) << bg;
  }
  // Grid squares are 10 pixels wide and high: an even sum of x / 10 and y / 10 gives 200, an odd
  // one 255. (20, 9) has the sum 2 + 0 and is therefore 200.
  EXPECT_EQ(al::grid_colour(10, 0), grey(255));
  EXPECT_EQ(al::grid_colour(10, 10), grey(200));
  EXPECT_EQ(al::grid_colour(20, 9), grey(200));
  core::Image32 p = filled(2, 1, core::rgb(100, 0, 0));
  al::render(p, filled(2, 1, grey(128)), al::Background::White, 0, 0, {});
  // With white behind, red is (32385 + 12800) / 255 = 177, while the zero channels keep just the
  // white's share, 127.
  EXPECT_EQ(p.at(1, 0), core::rgb((127 * 255 + 128 * 100) / 255, 127, 127));
}

TEST(AlphaKernel, MaskIsBlackOnTheKeyOnly) {
  core::Image32 p = filled(3, 2, core::rgb(1, 2, 3));
  p.at(1, 1) = core::rgb(7, 7, 7);
  // The key becomes 0 and other colours become white, so used as alpha the mask makes the key
  // colour transparent.
  const core::Image32 m = al::mask(p, core::rgb(1, 2, 3), {});
  EXPECT_EQ(m.at(0, 0), 0u);
  EXPECT_EQ(m.at(2, 1), 0u);
  EXPECT_EQ(m.at(1, 1), core::rgb(255, 255, 255));
}

// ---- the Alpha menu on the main window

AnsiString gr(int id) { return ui::gr_text(id); }

// Runs menu commands on the real form with their prompts answered in advance. The split parallax
// and the kept alpha picture are globals that outlive a test, so both are reset here; a leftover
// z3d would shift the next test's pastes.
class AlphaPaste : public PictureFilesFixture {
protected:
  void SetUp() override {
    PictureFilesFixture::SetUp();
    Unit1::z3d = 0;
  }
  void TearDown() override {
    Lg::fo(Unit1::alphacomp);
    Unit1::z3d = 0;
    PictureFilesFixture::TearDown();
  }
  // A 24-bit picture of w by h in one colour (and, with buffer, a buffer of grey level b).
  void plain(int w, int h, int colour, int buffer = -1) {
    make_picture(w, h, true);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) f->SetPica(x, y, colour);
    // Buffer level 0 is a real, fully transparent buffer; only a negative value means that none is
    // created.
    if (buffer >= 0) {
      f->CreateCB(w, h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) f->SetCB(x, y, f->GetUniCol(buffer, buffer, buffer));
    }
  }
  // The answers of one paste: the file, the place, loop or not, the transparency.
  void answer_paste_run(const std::string& file, int x, int y, int loop, int transparency) {
    // Answers are queued in the order the prompts appear and must be in place before the command
    // is clicked.
    support::answer_file(path(file));
    answer_paste(x, y);
    choose(loop);
    // A negative transparency stands for cancelling that prompt, which differs from answering 0.
    if (transparency < 0) support::answer_window({}, mrCancel);
    else support::answer_force(transparency);
  }
};

// The parameter false selects true colour; the 8-bit cases have their own suite below.
INSTANTIATE_TEST_SUITE_P(TrueColour, AlphaPaste, testing::Values(false));

TEST_P(AlphaPaste, PngAlphaOverWhiteAndTheBufferCombined) {
  magick("-size 3x2 xc:'#4080C080' '" + path("half.png") + "'");   // alpha 128
  plain(8, 6, 0xFFFFFF, 128);
  answer_paste_run("half.png", 2, 1, 0, 0);
  f->PNG2Click(nullptr);
  EXPECT_EQ(answers.remaining(), 0);
  // Worked out, the colour is 159, 191, 223. The 3 by 2 paste at (2,1) covers columns 2 to 4 and
  // rows 1 to 2, so (5,2) and (1,1) are the points just outside it.
  const int r = (127 * 255 + 128 * 0x40) / 255, g = (127 * 255 + 128 * 0x80) / 255, b = (127 * 255 + 128 * 0xC0) / 255;
  EXPECT_EQ(f->GetPica(2, 1), int(core::rgb(r, g, b)));
  EXPECT_EQ(f->GetPica(4, 2), int(core::rgb(r, g, b)));
  EXPECT_EQ(f->GetPica(5, 2), 0xFFFFFF);
  EXPECT_EQ(f->GetPica(1, 1), 0xFFFFFF);
  EXPECT_EQ(f->GetCB(3, 2), int(grey(191)));
  EXPECT_EQ(f->GetCB(6, 2), int(grey(128)));
  // Undo gives both back.
  f->DoUndo();
  EXPECT_EQ(f->GetPica(2, 1), 0xFFFFFF);
}

TEST_P(AlphaPaste, PngWithoutAlphaPastesOpaqueAndACancelledTransparencyPastesFully) {
  magick("-size 2x2 xc:'#102030' '" + path("solid.png") + "'");
  plain(6, 4, 0xFFFFFF);
  answer_paste_run("solid.png", 1, 1, 0, -1);
  f->PNG3Click(nullptr);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(f->GetPica(1, 1), int(core::rgb(0x10, 0x20, 0x30)));
  EXPECT_EQ(f->GetPica(2, 2), int(core::rgb(0x10, 0x20, 0x30)));
  EXPECT_EQ(f->GetPica(3, 3), 0xFFFFFF);
  EXPECT_FALSE(Unit1::wascb);   // the picture only: no buffer needed
}

TEST_P(AlphaPaste, TwoEyesLandByTheSplitParallaxAndLoopWraps) {
  magick("-size 1x1 xc:'#FF0000' '" + path("dotL.bmp") + "'");
  magick("-size 1x1 xc:'#FFFFFF' '" + path("dotR.bmp") + "'");
  plain(16, 4, 0, 0);
  // An odd parallax cannot be halved evenly: of 5, the picture takes 2 to the right (8 to 10) and
  // the buffer 3 to the left (8 to 5). The clicked column 8 itself stays unpainted.
  Unit1::z3d = 5;
  // Either file of the pair may be chosen: the R file here, the L file below. L supplies the
  // colour and R the alpha.
  answer_paste_run("dotR.bmp", 8, 2, 0, 0);
  f->LR6Click(nullptr);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(f->GetPica(10, 2), 0x0000FF);   // 2 right
  EXPECT_EQ(f->GetCB(5, 2), 0x0000FF);      // 3 left
  EXPECT_EQ(f->GetPica(8, 2), 0);
  EXPECT_EQ(f->GetCB(8, 2), 0);
  // Half outside the right edge with Loop: it goes on at the left edge.
  magick("-size 4x1 xc:'#00FF00' '" + path("barL.bmp") + "'");
  magick("-size 4x1 xc:'#FFFFFF' '" + path("barR.bmp") + "'");
  Unit1::z3d = 0;
  answer_paste_run("barL.bmp", 14, 0, 1, 0);
  f->LR5Click(nullptr);
  for (int x : {14, 15, 0, 1}) EXPECT_EQ(f->GetPica(x, 0), 0x00FF00) << x;
  EXPECT_EQ(f->GetPica(2, 0), 0);
}

TEST_P(AlphaPaste, RefusalsChangeNothing) {
  plain(6, 4, 0xFFFFFF);
  struct Row {
    void (TForm1::*command)(TObject*);
    int text, caption;
  };
  // The picture has no buffer, which these commands need; the pastes and the other buffer commands
  // differ only in the caption of the refusal. LR5 and PNG3 are not listed because they work on
  // the picture alone.
  const Row rows[] = {{&TForm1::LR4Click, 310, 309}, {&TForm1::PNG2Click, 310, 309}, {&TForm1::LR6Click, 310, 309},
                      {&TForm1::N120Click, 310, 311}, {&TForm1::N136Click, 310, 311}, {&TForm1::N123Click, 310, 311}};
  for (const Row& r : rows) {
    AnsiString text;
    capture_message(text);
    (f->*r.command)(nullptr);
    EXPECT_EQ(text, gr(r.text));
    EXPECT_EQ(Unit12::Form12->Caption, gr(r.caption));
    EXPECT_EQ(answers.remaining(), 0);
  }
  // A missing left file of the pair.
  magick("-size 1x1 xc:'#FFFFFF' '" + path("onlyR.bmp") + "'");
  // Only the file is answered, since the command stops before it asks for a place.
  support::answer_file(path("onlyR.bmp"));
  AnsiString text;
  capture_message(text);
  f->LR5Click(nullptr);
  EXPECT_EQ(text, gr(418) + AnsiString::FromUtf8(path("onlyL.BMP")));
  EXPECT_EQ(f->GetPica(0, 0), 0xFFFFFF);
}

TEST_P(AlphaPaste, RenderOverTheGridAndTheMask) {
  plain(24, 12, 0, 0);   // black picture, fully transparent buffer
  // The row number equals the value of al::Background, so 4 is the grid.
  support::answer_row(4);   // Grid
  f->N120Click(nullptr);
  EXPECT_EQ(f->GetPica(0, 0), int(grey(200)));
  EXPECT_EQ(f->GetPica(10, 0), int(grey(255)));
  EXPECT_EQ(f->GetPica(10, 10), int(grey(200)));
  int shown_at = -1;   // the background menu opens on its first row, whatever was chosen last
  support::answer_window([&shown_at] { shown_at = Unit9::L.si + Unit9::L.sp; }, mrCancel);
  f->N120Click(nullptr);
  EXPECT_EQ(shown_at, 0);

  plain(6, 4, 0x112233);
  f->SetPica(4, 3, 0x445566);
  Unit1::cx = 4.5L, Unit1::cy = 3.5L;
  select(1, 1, 2, 2);
  // The picked pixel lies outside the selection, and so does (0,0): the mask covers the whole
  // picture, and the selection is still there afterwards.
  support::answer_picker(4, 3);
  f->N140Click(nullptr);
  ASSERT_TRUE(Unit1::wascb);
  ASSERT_EQ(Unit1::cbm->Width, 6);
  EXPECT_EQ(f->GetCB(4, 3), 0);
  EXPECT_EQ(f->GetCB(0, 0), 0xFFFFFF);
  EXPECT_EQ(Unit1::SelX, 1);
  EXPECT_EQ(Unit1::SelW, 2);
}

TEST_P(AlphaPaste, SwapTwiceRestoresBothAndCaptureKeepsTheAlpha) {
  plain(5, 3, 0x123456, 40);
  f->SetPica(1, 1, 0x654321);
  // The running sum depends on pixel order, so a moved pixel changes it as well as a recoloured
  // one; unsigned overflow simply wraps.
  const auto sum = [](TBitmap* b) {
    std::uint64_t s = 0;
    for (int y = 0; y < b->Height; ++y)
      for (int x = 0; x < b->Width; ++x) s = s * 31 + std::uint32_t(b->row32(y)[x]);
    return s;
  };
  const std::uint64_t pic = sum(Unit1::bm), buf = sum(Unit1::cbm);
  f->N123Click(nullptr);
  EXPECT_EQ(sum(Unit1::bm), buf);
  f->N123Click(nullptr);
  EXPECT_EQ(sum(Unit1::bm), pic);
  EXPECT_EQ(sum(Unit1::cbm), buf);

  // Two swaps have restored the starting state, so buf and pic still describe the buffer and the
  // picture.
  f->N136Click(nullptr);
  ASSERT_TRUE(Unit1::alphacomp);
  EXPECT_EQ(sum(Unit1::alphacomp), buf);
  EXPECT_EQ(sum(Unit1::cbm), pic);   // the picture is the clipboard now
  EXPECT_EQ(f->Label23->Caption, gr(670));
  f->N137Click(nullptr);
  EXPECT_EQ(Unit1::alphacomp, nullptr);
  EXPECT_EQ(f->Label23->Caption, gr(671));
}

TEST_P(AlphaPaste, TheChooserRunsTheRowsPasteAndRemembersIt) {
  magick("-size 2x2 xc:'#102030' '" + path("solid.png") + "'");
  plain(6, 4, 0xFFFFFF);
  // Started from another row, so the 2 expected below can only come from this choice.
  Unit1::curapaste = 0;
  support::answer_row(2);   // From PNG to picture
  answer_paste_run("solid.png", 0, 0, 0, 0);
  f->comapaste1Click(nullptr);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(Unit1::curapaste, 2);
  EXPECT_EQ(f->GetPica(1, 1), int(core::rgb(0x10, 0x20, 0x30)));
  EXPECT_EQ(Unit9::Form9->Caption, ui::gr2_text(27));
}

// A separate fixture name gives a separate suite, so the true-colour tests above are not repeated
// in 8 bits.
class AlphaPasteEightBit : public AlphaPaste {};
INSTANTIATE_TEST_SUITE_P(EightBit, AlphaPasteEightBit, testing::Values(true));

TEST_P(AlphaPasteEightBit, PastesOnTheUniPaletteAndRefusesWithoutIt) {
  magick("-size 1x1 xc:'#FF0000' '" + path("redL.bmp") + "'");
  magick("-size 1x1 xc:'#FFFFFF' '" + path("redR.bmp") + "'");
  make_picture(4, 4, true);
  answer_paste_run("redL.bmp", 1, 1, 0, 0);
  f->LR5Click(nullptr);
  EXPECT_EQ(f->GetPica(1, 1), f->GetUniCol(255, 0, 0));
  // An 8-bit bitmap stores palette indices: GetPixelz reads the index, whereas GetPica gives the
  // colour.
  EXPECT_EQ(f->GetPixelz(Unit1::bm, 1, 1), f->GetPalCol(f->GetUniCol(255, 0, 0)));

  make_picture(4, 4, false);
  // The palette is global and is put back at the end; the checks in between are EXPECTs, so a
  // failed one does not skip the restore.
  const core::Palette768 kept = Unit1::Palette;
  Unit1::Palette[0] = 17;   // no longer a UNI palette
  AnsiString text;
  capture_message(text);
  f->LR5Click(nullptr);
  EXPECT_EQ(text, ui::ert_text(0));
  capture_message(text);
  // Rendering refuses the same palette with a text of its own, not the one the paste shows.
  f->N120Click(nullptr);
  EXPECT_EQ(text, gr(538));
  Unit1::Palette = kept;
}

}  // namespace
