// The palette window with the main window: the round trip of a colour edit, PAL files from the
// window and the File menu, and the effects menu on the picture and the system clipboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <fstream>

#include "canvas/form1.h"
#include "canvas/picture/index_planes.h"
#include "canvas/unit1_globals.h"
#include "core/uni_palette.h"
#include "formats/bitmap_image.h"
#include "formats/codec_test_support.h"
#include "imaging/form3.h"
#include "imaging/rainbow_tables.h"
#include "canvas/palette/unit3_globals.h"
#include "platform/bitmap.h"
#include "platform/clipboard.h"
#include "platform/com_controls.h"
#include "platform/image.h"
#include "platform/modal_script.h"
#include "platform/std_controls.h"
#include "support/list_answers.h"
#include "support/main_form.h"
#include "support/program_folder_guard.h"
#include "ui/form7.h"
#include "ui/form9.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"
#include "ui/unit9.h"

namespace {

// Drives the main window and the palette window through their event handlers. Answers to dialogs
// are queued before the click that opens them and used up in order; a test that ends with
// answers.remaining() at 0 has seen each dialog it expected.
class PaletteExchange : public support::MainWindowFixture {
protected:
  support::TempProgramFolder folder;
  support::ModalAnswersGuard answers;
  TForm1* f = nullptr;

  // The base SetUp runs first because Form1 is read after it. The Unit3 and Unit1 globals outlive
  // a test, so the range (-1 is none), the palette clipboard (0 by 0 is empty) and the picture are
  // put back to a known start.
  void SetUp() override {
    support::MainWindowFixture::SetUp();
    f = Unit1::Form1;
    if (!Unit9::Form9) Application->CreateForm(Unit9::Form9);
    if (!Unit7::Form7) Application->CreateForm(Unit7::Form7);
    Lg::CurLang = 1;
    Unit3::SelStep = -1;
    Unit3::PalCBW = Unit3::PalCBH = 0;
    f->N2Click(f->Image4);   // white 24-bit picture, UNI 256
    f->UNI11Click(nullptr);
    f->UNI1Click(nullptr);
    f->N2562Click(nullptr);
  }

  // An 8-bit picture whose pixel (x, y) holds UNI index (x + 16 y) mod 256, 64 by 16.
  void picture8() {
    core::fill_uni_palette(Unit1::Palette, 0);
    Unit1::nfwi = 64, Unit1::nfhi = 16;
    f->N2Click(f->Image9);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 64; ++x) {
        // Pixels are painted in exact UNI colours, so that convert_picture_mode can give each its
        // own index back. The step of 16 a row makes indexes recur: (16, 0) and (0, 1) both hold
        // 16.
        const std::array<int, 3> c = core::uni_entry(0, (x + 16 * y) & 255);
        f->SetPica(x, y, RGB(c[0], c[1], c[2]));
      }
    f->convert_picture_mode();
    ASSERT_TRUE(Unit1::OldMode);
    // 16 * 64 + 5 - 64 is 15 * 64 + 5, pixel (5, 15), which must hold 5 + 240 = 245.
    ASSERT_EQ(canvas::plane_indexes(*Unit1::bm256)[16 * 64 + 5 - 64], (5 + 16 * 15) & 255);
  }

  static std::vector<std::int32_t> picture() { return canvas::bitmap_colours(*Unit1::bm); }
  static std::vector<std::uint8_t> plane() { return canvas::plane_indexes(*Unit1::bm256); }

  // The picture as a 24-bit BMP, read back by ImageMagick.
  std::vector<std::uint8_t> bmp24_by_magick(const std::string& name) {
    // The answer for the save dialog has to be waiting before BMP241Click runs. Reading the file
    // with an outside program checks the pixels without leaning on the program's own BMP reader.
    platform::ModalAnswer a;
    a.result = 1;
    a.file_name = folder.file(name);
    platform::queue_modal_answer(a);
    f->BMP241Click(f);
    return support::magick_rgba(folder.file(name));
  }

  static void answer_row(int row, int result = mrOk) { support::answer_list_row(row, result); }
  static void answer_file(const std::string& path) {
    platform::ModalAnswer a;
    a.result = 1;
    a.file_name = path;
    platform::queue_modal_answer(a);
  }
  // The palette window's effects menu, item `item`; `then` queues the answers of what follows.
  static void effects(int item, const std::function<void()>& then = {}) {
    // The menu's own row goes in first, then the answers for what it opens, then the click that
    // consumes them; another order would hand the sub-menu's answer to the menu.
    answer_row(item);
    if (then) then();
    Form3->Panel30MouseDown(Form3->Panel30, mbLeft, TShiftState(), 0, 0);
  }
  // Returns a function instead of queueing at once: arguments are evaluated before effects() runs,
  // so an immediate answer_row here would land ahead of the menu's row.
  static std::function<void()> row(int r) {
    return [r] { answer_row(r); };
  }
  static std::function<void()> message() {
    return [] { platform::queue_modal_result(mrOk); };
  }
};

std::string bytes_of(const std::string& path) { return support::read_file(path); }

// The 7 * i + 1 pattern gives neighbouring bytes different values, so a load shifted by one byte
// shows. The stream closes on return, so the file is complete for the caller.
void write_bytes(const std::string& path, std::size_t n) {
  std::ofstream out(path, std::ios::binary);
  for (std::size_t i = 0; i < n; ++i) out.put(char(i * 7 + 1));
}

}  // namespace

TEST_F(PaletteExchange, ColourEditOnTheRgbPageAndOkRecolourOneIndexUndoTakesItBack) {
  ASSERT_TRUE(support::tool_installed("convert"));
  picture8();
  Unit1::FC = 3, Unit1::BC = 200;   // UNI entry 3 is (0, 0, 255)
  const std::vector<std::int32_t> before = picture();
  const std::vector<std::uint8_t> indexes = plane();
  const core::Palette768 pal_before = Unit1::Palette;

  // Builds one visit to the palette window: the action runs while the window is up, switches to
  // the RGB page, inverts the foreground and leaves through the given panel, Panel1 for Cancel or
  // Panel2 for OK.
  const auto edit_and = [](TPanel* close) {
    platform::ModalAnswer a;
    a.action = [close] {
      Form3->PageControl1->ActivePageIndex = 2;
      Form3->PageControl1Change(Form3->PageControl1);
      WORD key = 'I';
      Form3->FormKeyDown(Form3, key, TShiftState());   // FC := its inverse, (255, 255, 0)
      close->OnClick(close);
    };
    platform::queue_modal_answer(a);
  };
  edit_and(Form3->Panel1);   // Cancel takes nothing back
  f->Panel1Click(f->Shape2);
  EXPECT_EQ(Unit1::Palette, pal_before);
  EXPECT_EQ(picture(), before);

  edit_and(Form3->Panel2);
  f->Panel1Click(f->Shape2);
  EXPECT_EQ(core::palette_colour(Unit1::Palette, 3), RGB(255, 255, 0));
  EXPECT_EQ(Unit1::FC, 3);
  const std::vector<std::uint8_t> rgba = bmp24_by_magick("edited.bmp");
  ASSERT_EQ(rgba.size(), std::size_t(64 * 16 * 4));
  for (std::size_t k = 0; k < indexes.size(); ++k) {
    const TColor want = indexes[k] == 3 ? RGB(255, 255, 0) : before[k];
    ASSERT_EQ(RGB(rgba[4 * k], rgba[4 * k + 1], rgba[4 * k + 2]), want) << k;
  }
  f->DoUndo();
  EXPECT_EQ(Unit1::Palette, pal_before);
  EXPECT_EQ(picture(), before);
  EXPECT_EQ(answers.remaining(), 0);
}

TEST_F(PaletteExchange, SavePalWritesThe768BytesUnderTheNameRule) {
  for (int n = 0; n < 768; ++n) Unit3::Palette[std::size_t(n)] = std::uint8_t(n * 3);
  // A name that ends in .pal, in upper, lower or mixed case, is kept as typed; one with no
  // extension or another gets .pal added, so x.txt becomes x.txt.pal.
  const struct { const char* chosen; const char* written; } rows[] = {
      {"x", "x.pal"}, {"x.Pal", "x.Pal"}, {"x.txt", "x.txt.pal"}, {"y.PAL", "y.PAL"}};
  for (const auto& r : rows) {
    answer_file(folder.file(r.chosen));
    Form3->Panel29MouseDown(Form3->Panel29, mbLeft, TShiftState(), 0, 0);
    const std::string got = bytes_of(folder.file(r.written));
    ASSERT_EQ(got.size(), 768u) << r.chosen;
    EXPECT_EQ(std::string(Unit3::Palette.begin(), Unit3::Palette.end()), got);
  }
  EXPECT_EQ(answers.remaining(), 0);
}

TEST_F(PaletteExchange, A769ByteFileLoadsItsFirst768BytesAndSavesThemBack) {
  write_bytes(folder.file("long.pal"), 769);
  answer_file(folder.file("long.pal"));
  Form3->Panel28MouseDown(Form3->Panel28, mbLeft, TShiftState(), 0, 0);
  // 767 * 7 + 1 = 5370, which is 250 as a byte: the last byte used, with the 769th left out.
  EXPECT_EQ(Unit3::Palette[767], std::uint8_t(767 * 7 + 1));
  answer_file(folder.file("back"));
  Form3->Panel29MouseDown(Form3->Panel29, mbLeft, TShiftState(), 0, 0);
  // The limit of 768 skips the extra byte of long.pal; the later comparison of back.pal with
  // main.pal has no limit, so there the lengths must agree too.
  const std::string cmp = "cmp -s -n 768 '" + folder.file("long.pal") + "' '" + folder.file("back.pal") + "'";
  EXPECT_EQ(std::system(cmp.c_str()), 0);
  EXPECT_EQ(bytes_of(folder.file("back.pal")).size(), 768u);

  // The same through the File menu: the main palette takes it and saves it back.
  answer_file(folder.file("long.pal"));
  f->PAL1Click(f);
  answer_file(folder.file("main"));
  f->PAL2Click(f);
  const std::string cmp2 = "cmp -s '" + folder.file("back.pal") + "' '" + folder.file("main.pal") + "'";
  EXPECT_EQ(std::system(cmp2.c_str()), 0);
  EXPECT_EQ(answers.remaining(), 0);
}

TEST_F(PaletteExchange, ShortOrMissingFileGivesAMessageAndChangesNothing) {
  picture8();
  // Takes an undo snapshot first, so the loop can check that a failed load leaves uPalette alone
  // as well as the palette and the picture.
  f->WriteUndo();
  const core::Palette768 pal = Unit1::Palette, undo_pal = Unit1::uPalette;
  const std::vector<std::int32_t> before = picture();
  write_bytes(folder.file("short.pal"), 767);
  for (const std::string name : {"short.pal", "missing.pal"}) {
    answer_file(folder.file(name));
    platform::queue_modal_result(mrOk);   // the message
    f->PAL1Click(f);
    EXPECT_EQ(answers.remaining(), 0) << name;
    EXPECT_EQ(Unit1::Palette, pal);
    EXPECT_EQ(Unit1::uPalette, undo_pal);
    EXPECT_EQ(picture(), before);
  }
  const Unit3::Rgb768 window_pal = Unit3::Palette;
  answer_file(folder.file("short.pal"));
  platform::queue_modal_result(mrOk);
  Form3->Panel28MouseDown(Form3->Panel28, mbLeft, TShiftState(), 0, 0);
  EXPECT_EQ(Unit3::Palette, window_pal);
  EXPECT_EQ(answers.remaining(), 0);
}

TEST_F(PaletteExchange, LoadingFromTheFileMenuRedrawsAn8BitPictureAndUndoes) {
  ASSERT_TRUE(support::tool_installed("convert"));
  // A palette of greys: entry n is (n, n, n).
  std::string grey(768, '\0');
  for (int n = 0; n < 256; ++n) grey[std::size_t(3 * n)] = grey[std::size_t(3 * n + 1)] = grey[std::size_t(3 * n + 2)] = char(n);
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before PAL1Click opens it.
  std::ofstream(folder.file("grey.pal"), std::ios::binary) << grey;

  core::fill_uni_palette(Unit1::Palette, 0);
  const std::vector<std::int32_t> white = picture();
  answer_file(folder.file("grey.pal"));
  f->PAL1Click(f);   // 24-bit: the palette changes, the picture does not
  EXPECT_EQ(core::palette_colour(Unit1::Palette, 77), RGB(77, 77, 77));
  EXPECT_EQ(picture(), white);

  picture8();
  const std::vector<std::int32_t> before = picture();
  const core::Palette768 pal = Unit1::Palette;
  const std::vector<std::uint8_t> indexes = plane();
  answer_file(folder.file("grey.pal"));
  // The load swaps the palette and leaves the indexes, so a pixel of index 77 must now show (77,
  // 77, 77).
  f->PAL1Click(f);
  const std::vector<std::uint8_t> rgba = bmp24_by_magick("grey.bmp");
  ASSERT_EQ(rgba.size(), indexes.size() * 4);
  for (std::size_t k = 0; k < indexes.size(); ++k)
    ASSERT_EQ(RGB(rgba[4 * k], rgba[4 * k + 1], rgba[4 * k + 2]), RGB(indexes[k], indexes[k], indexes[k])) << k;
  f->DoUndo();
  EXPECT_EQ(Unit1::Palette, pal);
  EXPECT_EQ(picture(), before);
  EXPECT_EQ(answers.remaining(), 0);
}

TEST_F(PaletteExchange, OtherPaletteZxSpectrumThenSave) {
  effects(2, row(4));   // sub-menu: "ZX Spectrum (16 colors)"
  answer_file(folder.file("zx"));
  Form3->Panel29MouseDown(Form3->Panel29, mbLeft, TShiftState(), 0, 0);
  const std::string got = bytes_of(folder.file("zx.pal"));
  ASSERT_EQ(got.size(), 768u);
  // Bytes 3 to 5 are entry 1 and bytes 27 to 29 entry 9. The explicit length 3 is needed, as a
  // plain C string would end at the first zero byte.
  EXPECT_EQ(got.substr(3, 3), std::string("\x00\x00\xE0", 3));
  EXPECT_EQ(got.substr(27, 3), std::string("\x00\x00\xFF", 3));
  EXPECT_EQ(Unit3::lastopsp, 4);   // the sub-menu remembers its row
  EXPECT_EQ(answers.remaining(), 0);
}

TEST_F(PaletteExchange, EffectsMenuFillsClearsAndSetsUni) {
  Unit3::OldMode = false;
  for (std::size_t i = 0; i < 768; ++i) Unit3::Palette[i] = 9;
  // Gradient over row 1, from black to white.
  Unit3::FCsel = true;
  // Panel27 starts a range at FC, entry 16; moving FC to 31 and opening the menu closes it at the
  // end of row 1. The 16 entries then rise by 255 / 15 = 17.
  Unit3::FC = 16;
  Unit3::RFC = RGB(0, 0, 0), Unit3::RBC = RGB(255, 255, 255);
  Form3->PageControl1->ActivePageIndex = 2;   // the RGB page keeps RFC and RBC
  Form3->PageControl1Change(Form3->PageControl1);
  Form3->Panel27MouseDown(Form3->Panel27, mbLeft, TShiftState(), 0, 0);
  Unit3::FC = 31;
  effects(4);   // ends the started range first
  EXPECT_EQ(Unit3::SelStep, 0);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(Unit3::GetPalCol(true, 16 + k), RGB(17 * k, 17 * k, 17 * k)) << k;
  EXPECT_EQ(Unit3::GetPalCol(true, 32), RGB(9, 9, 9));
  // Without this the range over row 1 would still stand when the paste, the UNI fill and the
  // clearing below act. With no range the paste lands on FC, entry 31.
  Unit3::SelStep = -1;

  effects(3, message());   // empty palette clipboard: message 310
  Unit3::PalCB[0] = 1, Unit3::PalCB[1] = 2, Unit3::PalCB[2] = 3;
  Unit3::PalCBW = Unit3::PalCBH = 1;
  effects(3);
  EXPECT_EQ(Unit3::GetPalCol(true, 31), RGB(1, 2, 3));

  effects(1, row(5));   // 8 colours
  EXPECT_EQ(Unit3::GetPalCol(true, 7), RGB(255, 255, 255));
  EXPECT_EQ(Unit3::GetPalCol(true, 8), 0);
  EXPECT_EQ(Unit3::GetPalCol(true, 255), 0);
  effects(0);
  EXPECT_TRUE(std::all_of(Unit3::Palette.begin(), Unit3::Palette.end(), [](std::uint8_t b) { return b == 0; }));
  answer_row(0, mrCancel);
  Form3->Panel30MouseDown(Form3->Panel30, mbLeft, TShiftState(), 0, 0);   // cancelled: nothing
  EXPECT_EQ(answers.remaining(), 0);
}

TEST_F(PaletteExchange, ExportImportThroughTheSystemClipboard) {
  for (std::size_t i = 0; i < 768; ++i) Unit3::Palette[i] = std::uint8_t(i * 11);
  const Unit3::Rgb768 pal = Unit3::Palette;
  effects(5, message());   // "exported successfully"
  Unit3::Palette.fill(0);
  effects(6);
  EXPECT_EQ(Unit3::Palette, pal);

  // A 10 x 10 picture from elsewhere: entries 0..99, the rest black, and warning 772.
  TBitmap* ten = Lg::TBC();
  ten->SetSize(10, 10);
  // Blue 200 keeps every imported entry off black, so the zero at entry 100 marks where the
  // picture ended. Entry 37 is column 7 of row 3, hence (7, 3, 200).
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) ten->row32(y)[x] = platform::pixel_of(RGB(x, y, 200));
  Clipboard()->Assign(ten);
  Lg::fo(ten);
  effects(6, message());
  EXPECT_EQ(Unit3::GetPalCol(true, 37), RGB(7, 3, 200));
  EXPECT_EQ(Unit3::GetPalCol(true, 99), RGB(9, 9, 200));
  EXPECT_EQ(Unit3::GetPalCol(true, 100), 0);

  Clipboard()->Clear();   // no picture: message 776, palette unchanged
  const Unit3::Rgb768 kept = Unit3::Palette;
  effects(6, message());
  EXPECT_EQ(Unit3::Palette, kept);
  EXPECT_EQ(answers.remaining(), 0);
}

TEST_F(PaletteExchange, InjectionRequestIn24BitModeAndRefusalIn8Bit) {
  Unit3::OldMode = false;
  // Cleared first so that the mrOk below can come from this menu choice alone, not from an earlier
  // test.
  Form3->ModalResult = 0;
  effects(7, row(3));   // "2 colors per pixel, relative"
  EXPECT_TRUE(Unit1::needinject2);
  EXPECT_EQ(Unit1::needinjectmet, 1);
  EXPECT_EQ(int(Form3->ModalResult), mrOk);
  Unit1::needinject2 = false;

  Form3->ModalResult = 0;
  Unit3::OldMode = true;
  effects(7, message());   // "It is for 24-bit mode only"
  EXPECT_FALSE(Unit1::needinject || Unit1::needinject2 || Unit1::needinject3 || Unit1::needinject4);
  EXPECT_EQ(int(Form3->ModalResult), 0);
  EXPECT_EQ(answers.remaining(), 0);
}

TEST_F(PaletteExchange, ReorderWithThePictureKeepsItsLookAndOneUndoTakesBoth) {
  ASSERT_TRUE(support::tool_installed("convert"));
  picture8();
  const std::vector<std::uint8_t> look = bmp24_by_magick("before.bmp");
  const core::Palette768 pal = Unit1::Palette;
  const std::vector<std::uint8_t> indexes = plane();
  Unit3::SelStep = -1;   // one cell: the whole grid
  platform::ModalAnswer a;
  // The menu is worked from inside the open window, so its answers are queued there and consumed
  // in this order: effect, colour order, what to shift, then the Cancel that ends the repeat
  // showing.
  a.action = [] {
    answer_row(8);   // "Selected colors order"
    answer_row(5);   // "Mirror"
    answer_row(1);   // "Shift picture colors also"
    platform::queue_modal_result(mrCancel);   // the window shown again
    Form3->Panel30MouseDown(Form3->Panel30, mbLeft, TShiftState(), 0, 0);
  };
  platform::queue_modal_answer(a);
  f->Panel1Click(f->Shape2);
  // Mirror over 256 entries sends entry n to 255 - n, so 200 now holds the old 55. The picture's
  // indexes change the same way, which leaves its colours as they were.
  EXPECT_EQ(core::palette_colour(Unit1::Palette, 0), core::palette_colour(pal, 255));
  EXPECT_EQ(core::palette_colour(Unit1::Palette, 200), core::palette_colour(pal, 55));
  const std::vector<std::uint8_t> moved = plane();
  for (std::size_t k = 0; k < moved.size(); ++k) ASSERT_EQ(moved[k], 255 - indexes[k]) << k;
  EXPECT_EQ(bmp24_by_magick("after.bmp"), look);
  EXPECT_FALSE(Unit1::needshowpal);
  // One undo has to restore palette and indexes together; restoring either alone would show the
  // picture in mirrored colours.
  f->DoUndo();
  EXPECT_EQ(Unit1::Palette, pal);
  EXPECT_EQ(plane(), indexes);
  EXPECT_EQ(bmp24_by_magick("undone.bmp"), look);
  EXPECT_EQ(answers.remaining(), 0);
}
