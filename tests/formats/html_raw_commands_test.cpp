// File > Save > HTM and File > Open > binary on the main window, driven with queued answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "formats/bitmap_image.h"
#include "formats/codecs/image.h"
#include "imaging/form8.h"
#include "platform/bitmap.h"
#include "platform/edits.h"
#include "platform/image.h"
#include "platform/modal_script.h"
#include "platform/std_controls.h"
#include "support/main_form.h"
#include "support/dialog_answers.h"
#include "support/program_folder_guard.h"
#include "ui/form12.h"
#include "ui/form13.h"
#include "ui/form7.h"
#include "ui/form9.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"
#include "ui/unit9.h"

namespace {

using support::answer_file;
using support::answer_message;
using support::answer_force;
using support::answer_row;
using support::answer_numbers;
using support::answer_window;
using support::answer_picker;

// Runs the real menu handlers of the main window without a user. A test queues the answers first
// and then calls the click method, because the dialogs take their answers while that call is still
// running. Files go to a temporary program folder.
class HtmlRaw : public support::MainWindowFixture {
protected:
  support::TempProgramFolder folder;
  support::ModalAnswersGuard answers;
  TForm1* f = nullptr;

  void SetUp() override {
    support::MainWindowFixture::SetUp();
    f = Unit1::Form1;
    // The forms hang on global pointers and may already exist, so each is created only when its
    // pointer is still null.
    if (!Unit9::Form9) Application->CreateForm(Unit9::Form9);
    if (!Unit7::Form7) Application->CreateForm(Unit7::Form7);
    if (!Unit12::Form12) Unit12::Form12 = new TForm12(Application);
    if (!Unit13::Form13) Application->CreateForm(Unit13::Form13);
    if (!Unit8::Form8) Application->CreateForm(Unit8::Form8);
    // Fixes the language, since some tests compare message texts literally.
    Lg::CurLang = 1;
  }
  // Replaces the main picture with w by h colours given row by row and selects all of it. The list
  // must hold w * h entries.
  void picture(const std::vector<std::uint32_t>& colours, int w, int h) {
    core::Image32 p;
    p.width = w;
    p.height = h;
    p.pixels = colours;
    Lg::fo(Unit1::bm);
    Unit1::bm = Lg::TBC();
    formats::assign_image(*Unit1::bm, p);
    TForm1::ZeroBMpointers();
    Unit1::SelX = Unit1::SelY = 0;
    Unit1::SelW = w;
    Unit1::SelH = h;
  }
  std::vector<std::uint32_t> pixels() const { return formats::image_of(*Unit1::bm).pixels; }
  // Queues a file, a row of the layout list and a byte offset, then runs the import. It expects no
  // message; a refused import needs answer_message queued as well, so those cases are written out
  // in the test.
  void import(const std::string& path, int layout, int offset) {
    answer_file(path);
    answer_row(layout);
    answer_numbers(offset);
    f->Binary1Click(f);
  }
};

TEST_F(HtmlRaw, HtmlPageOfThePictureWithItsPixelSize) {
  const std::uint32_t red = core::rgb(255, 0, 0), blue = core::rgb(0, 0, 255);
  picture({red, red, blue}, 3, 1);
  // The name has no extension; the page is expected as page.htm.
  answer_file(folder.file("page"));
  answer_picker(-1, -1);   // confirmed without a pick: no transparent colour
  // The pixel size, width first and then height. Equal neighbours share one div: the two reds
  // become 2 * 2 = 4 px wide, and blue starts at left 4 with a width of 2 px. The single row is 3
  // px high.
  answer_force(2);
  answer_force(3);
  f->HTM1Click(f);
  EXPECT_EQ(support::read_file(folder.file("page.htm")),
            "<html>\r\n<body>\r\n"
            "<div style=\"position:absolute; left:0px; top:0px; width:4px; height:3px; background-color:#FF0000; "
            "clip:rect(0,4px,3px,0);\"></div>\r\n"
            "<div style=\"position:absolute; left:4px; top:0px; width:2px; height:3px; background-color:#0000FF; "
            "clip:rect(0,2px,3px,0);\"></div>\r\n"
            "</body>\r\n</html>\r\n");
  EXPECT_EQ(Unit1::htmtx, 2);
  EXPECT_EQ(Unit1::htmty, 3);
  EXPECT_EQ(Unit1::curopndfile, AnsiString::FromUtf8(folder.file("page.htm")));

  // The save chooser's HTM rows of both modes lead here.
  for (const bool eight : {false, true}) {
    // The chooser lists different formats in each mode, so HTM sits at row 12 in 8-bit mode and at
    // row 9 in 24-bit mode.
    answer_row(eight ? 12 : 9);
    answer_file(folder.file(eight ? "p8" : "p24"));
    answer_picker(-1, -1);
    answer_force(1);
    answer_force(1);
    Unit1::OldMode = eight;
    if (eight) {
      // 8-bit mode works with an index plane, which must have the size of the 3 by 1 picture.
      Lg::fo(Unit1::bm256);
      Unit1::bm256 = Lg::TBC();
      Unit1::bm256->SetSize(3, 1);
    }
    f->N66Click(f);
    Unit1::OldMode = false;
    // Looking for the closing tag is enough here, as the exact page was compared above.
    EXPECT_NE(support::read_file(folder.file(eight ? "p8.htm" : "p24.htm")).find("</html>"), std::string::npos);
  }
  Lg::fo(Unit1::bm256);

  AnsiString seen;
  // The folder is never created, so opening the file fails and the system's reason ends up in the
  // message.
  answer_file(folder.file("missing/page.htm"));
  answer_picker(-1, -1);
  answer_force(1);
  answer_force(1);
  answer_message(&seen);
  f->HTM1Click(f);
  EXPECT_EQ(seen.str(), "Cannot write the file " + folder.file("missing/page.htm") + ": No such file or directory");
}

TEST_F(HtmlRaw, RawImportReadsTheLayoutAndOneUndoBringsThePictureBack) {
  // Three 16-bit pixels, high byte first, with 5 bits of red, 6 of green and 5 of blue: F800, 07E0
  // and 001F.
  const std::vector<std::uint8_t> bytes = {0xF8, 0x00, 0x07, 0xE0, 0x00, 0x1F};
  ASSERT_TRUE(formats::write_file(folder.file("raw.bin"), bytes));
  const std::vector<std::uint32_t> before = {1, 2, 3, 4, 5, 6};
  picture(before, 3, 2);
  import(folder.file("raw.bin"), 6, 0);
  const std::uint32_t white = 0xFFFFFF;
  // Full 5-bit channels give 31 * 8 = 248 and the full 6-bit green 63 * 4 = 252. Six bytes fill
  // only the first row, and the rest of the 3 by 2 picture stays white.
  EXPECT_EQ(pixels(), (std::vector<std::uint32_t>{core::rgb(248, 0, 0), core::rgb(0, 252, 0), core::rgb(0, 0, 248),
                                                  white, white, white}));
  // The chosen layout row is remembered.
  EXPECT_EQ(Unit1::impbin, 6);
  f->DoUndo();
  EXPECT_EQ(pixels(), before);

  // An offset at the last byte is read; one equal to the size is refused, and Undo restores.
  picture(before, 3, 2);
  import(folder.file("raw.bin"), 4, 5);
  // Layout 4 takes one byte per pixel as grey, so the last byte, 1F, becomes the first pixel.
  EXPECT_EQ(pixels()[0], core::rgb(0x1F, 0x1F, 0x1F));
  picture(before, 3, 2);
  AnsiString seen;
  answer_file(folder.file("raw.bin"));
  answer_row(4);
  answer_numbers(6);
  answer_message(&seen);
  f->Binary1Click(f);
  EXPECT_EQ(seen, ui::gr_text(1098));
  // A refused offset still leaves the picture blanked to white, which is why Undo has to be able
  // to restore it.
  EXPECT_EQ(pixels(), std::vector<std::uint32_t>(6, white));
  f->DoUndo();
  EXPECT_EQ(pixels(), before);

  // 8-bit mode refuses before any dialog.
  Unit1::OldMode = true;
  // Only a message is queued, with no file, row or number, because the handler must stop before
  // asking for them.
  answer_message(&seen);
  f->Binary1Click(f);
  EXPECT_EQ(seen, ui::gr_text(538));
}

}  // namespace
