// The tile editor window and the main window's tile commands, driven with queued answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "codec_test_support.h"
#include "formats/bitmap_image.h"
#include "formats/form32.h"
#include "formats/tile_files.h"
#include "imaging/form8.h"
#include "platform/bitmap.h"
#include "platform/edits.h"
#include "platform/keyboard.h"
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

// The seed shifts the colours, so tiles written with different numbers have different pixels and a
// tile in the wrong place shows up.
core::Image32 picture(int w, int h, int seed) {
  core::Image32 p;
  p.width = w;
  p.height = h;
  p.pixels.resize(std::size_t(w) * std::size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.at(x, y) = core::rgb(x * 9 + seed * 50, y * 13 + seed * 7, seed * 60 + x + y);
  return p;
}

class TileEditor : public support::MainWindowFixture {
protected:
  support::TempProgramFolder folder;
  support::ModalAnswersGuard answers;
  TForm1* f = nullptr;
  std::string tiles;   // a folder of tiles, with '/'

  void SetUp() override {
    // The base fixture goes first, since Form1 is read right after it.
    support::MainWindowFixture::SetUp();
    f = Unit1::Form1;
    // The form pointers are globals that may already be set, so a form is created only when its
    // pointer is null.
    if (!Unit9::Form9) Application->CreateForm(Unit9::Form9);
    if (!Unit7::Form7) Application->CreateForm(Unit7::Form7);
    if (!Unit12::Form12) Unit12::Form12 = new TForm12(Application);
    if (!Unit13::Form13) Application->CreateForm(Unit13::Form13);
    if (!Unit8::Form8) Application->CreateForm(Unit8::Form8);
    if (!Unit32::Form32) Application->CreateForm(Unit32::Form32);
    // The tests compare messages with English text, which depends on this language setting.
    Lg::CurLang = 1;
    Lg2::CurLang = 1;
    tiles = folder.file("tiles/");
    std::filesystem::create_directory(tiles);
    Unit32::pa = AnsiString::FromUtf8(tiles);
    // The editor's state lives in Unit32 globals that outlast a test, so each test starts from the
    // same empty 3 by 3 layout. mw and mh must agree with the size of matri, so they are set
    // together here and in the tests.
    Unit32::mw = Unit32::mh = 3;
    Unit32::matri = formats::TileMatrix(3, 3);
    Unit32::cx = Unit32::cy = 0;
    Unit32::selstep = -1;
    Unit32::sx1 = Unit32::sy1 = Unit32::sx2 = Unit32::sy2 = 0;
    Unit32::mcw = Unit32::mch = 0;
    platform::clear_held_keys();
  }
  void TearDown() override {
    Unit32::pa = "";
    platform::clear_held_keys();
  }

  // All keys up: the arrow repeat stops.
  static void FormKeyUpAll() {
    WORD k = 0;
    Form32->FormKeyUp(Form32, k, TShiftState());
  }
  void key(WORD k, TShiftState s = TShiftState()) {
    // The handler takes the key by reference, so it gets a local variable.
    WORD key = k;
    Form32->FormKeyDown(Form32, key, s);
  }
  // The editor shows and runs `act`, which closes it (or leaves it to close with `result`).
  void write_tiles(int count, int w, int h) {
    // Tile numbers start at 1, and the number is also the seed of the tile's picture.
    for (int n = 1; n <= count; ++n) ASSERT_TRUE(formats::write_tile(formats::tile_path(tiles, n), picture(w, h, n)));
  }
  static formats::TileMatrix matrix(int w, int h, std::initializer_list<int> cells) {
    formats::TileMatrix m(w, h);
    m.cells.assign(cells);
    return m;
  }
};

TEST_F(TileEditor, DigitKeysCursorWrapAndSelectionEffects) {
  Form32->FormShow(Form32);
  // Ctrl adds 10 and Shift adds 20 to the digit: 7 + 10 + 20 = 37.
  key('7', TShiftState() << ssShift << ssCtrl);
  EXPECT_EQ(Unit32::matri.at(0, 0), 37);
  key(VK_RIGHT);
  FormKeyUpAll();
  key('0', TShiftState() << ssCtrl);
  EXPECT_EQ(Unit32::matri.at(1, 0), 10);
  // The modifiers must come from the key event's own shift state: with Ctrl only marked in the
  // table of held keys, '4' stores 4 and not 14.
  platform::set_key_held_for_test(VK_CONTROL, true);   // a stale table entry adds nothing
  key('4');
  EXPECT_EQ(Unit32::matri.at(1, 0), 4);
  key('0', TShiftState() << ssCtrl);
  platform::clear_held_keys();
  key(VK_RIGHT);
  FormKeyUpAll();
  key(VK_RIGHT);   // from the last column to column 0 of the same row
  FormKeyUpAll();
  EXPECT_EQ(Unit32::cx, 0);
  EXPECT_EQ(Unit32::cy, 0);
  key(VK_UP);      // from the top row to the bottom one
  FormKeyUpAll();
  EXPECT_EQ(Unit32::cy, 2);

  // Select 3 by 2 cells from (0, 1) to (2, 2), then rising numbers.
  Unit32::cy = 1;
  key(VK_SPACE);
  Unit32::cx = 2;
  Unit32::cy = 2;
  key(VK_SPACE);
  EXPECT_EQ(Unit32::selstep, 0);
  // Answers are queued before the key is sent, because the key handler opens the dialog and
  // returns only once it has been answered.
  answer_row(6);
  key('E');
  EXPECT_EQ(Unit32::matri, matrix(3, 3, {37, 10, 0, 1, 2, 3, 4, 5, 6}));
  answer_row(4);   // horizontal mirror
  key('E');
  EXPECT_EQ(Unit32::matri, matrix(3, 3, {37, 10, 0, 3, 2, 1, 6, 5, 4}));
  key('Z');
  key('X');
  key('X');
  // One Z and two X raise each selected cell by 1 in total, so 3 2 1 becomes 4 3 2. The top row
  // lies outside the selection and keeps its values, and lasteffnum still names the mirror.
  EXPECT_EQ(Unit32::matri, matrix(3, 3, {37, 10, 0, 4, 3, 2, 7, 6, 5}));
  EXPECT_EQ(Unit32::lasteffnum, 4);
  // Fill with a number: a negative one is stored as 0.
  answer_row(1);
  answer_numbers(-2, 0);
  key('E');
  EXPECT_EQ(Unit32::matri, matrix(3, 3, {37, 10, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(TileEditor, LayoutSavedLoadedAndBadFilesKeepTheLayout) {
  Unit32::mw = Unit32::mh = 2;
  Unit32::matri = matrix(2, 2, {1, 2, 3, 4});
  Form32->FormShow(Form32);
  answer_file(folder.file("layout"));
  key('S');
  // The answer had no extension, so .tlo was added. The file is text with CRLF: the two sizes,
  // then the cells row by row.
  EXPECT_EQ(support::read_file(folder.file("layout.tlo")), "2\r\n2\r\n1\r\n2\r\n3\r\n4\r\n");

  struct Bad { const char* name; const char* text; };
  // The first has a word in place of a size, the second three of its four cells, and the third a
  // cell count of 4294967290, which does not fit in a signed 32-bit number.
  const Bad bad[] = {{"text.tlo", "2\r\nabc\r\n"}, {"short.tlo", "2\r\n2\r\n1\r\n2\r\n3\r\n"},
                     {"huge.tlo", "2147483645\r\n2\r\n"}};
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.name);
    const std::string text = b.text;
    ASSERT_TRUE(formats::write_file(folder.file(b.name), std::vector<std::uint8_t>(text.begin(), text.end())));
    answer_file(folder.file(b.name));
    AnsiString seen;
    answer_message(&seen);
    key('O');
    EXPECT_TRUE(seen.str().starts_with("The layout was not loaded")) << seen.str();
    EXPECT_EQ(Unit32::mw, 2);
    EXPECT_EQ(Unit32::matri, matrix(2, 2, {1, 2, 3, 4}));
  }
  // A good layout of another size clamps the cursor and the selection.
  Unit32::matri = matrix(2, 2, {0, 0, 0, 0});
  // Cursor and selection stand on the last cell of the 2 by 2 layout, which a 1 by 1 layout does
  // not have. The file written next uses bare line feeds, which the loader takes as well as CRLF.
  Unit32::cx = Unit32::cy = 1;
  Unit32::sx2 = Unit32::sy2 = 1;
  ASSERT_TRUE(formats::write_file(folder.file("one.tlo"), std::vector<std::uint8_t>{'1', '\n', '1', '\n', '9', '\n'}));
  answer_file(folder.file("one.tlo"));
  key('O');
  EXPECT_EQ(Unit32::matri, matrix(1, 1, {9}));
  EXPECT_EQ(Unit32::cx + Unit32::cy + Unit32::sx2 + Unit32::sy2, 0);
  // The matrix key refuses a size past the cap and keeps the layout.
  AnsiString seen;
  answer_numbers(100000, 100000);
  answer_message(&seen);
  key('M');
  EXPECT_TRUE(seen.str().starts_with("The matrix is too large")) << seen.str();
  EXPECT_EQ(Unit32::mw, 1);
  // A height of 0 is raised to 1, the 9 stays in place and the added cells are 0.
  answer_numbers(3, 0);
  key('M');
  EXPECT_EQ(Unit32::matri, matrix(3, 1, {9, 0, 0}));
}

TEST_F(TileEditor, ImportEqualsMontageAndRestoreGivesTheLayoutBack) {
  write_tiles(4, 7, 5);
  Unit32::mw = Unit32::mh = 2;
  Unit32::matri = matrix(2, 2, {3, 1, 4, 2});
  Unit32::cx = 1;
  Unit32::cy = 1;
  // The click opens the editor modally, so the key press is queued to run while the window is up.
  // Ctrl+Enter brings the whole layout into the main picture, and the call then returns.
  answer_window([this] { key(VK_RETURN, TShiftState() << ssCtrl); });
  f->N116Click(f);
  // montage joins the same tiles in the same order, and +0+0 leaves no gaps, so the result must
  // match byte for byte at 14 by 10 pixels.
  codec_test::run("cd '" + tiles + "' && montage 3.bmp 1.bmp 4.bmp 2.bmp -tile 2x2 -geometry +0+0 m.bmp");
  const std::vector<std::uint8_t> theirs = codec_test::magick_rgba(tiles + "m.bmp");
  ASSERT_EQ(theirs.size(), 14u * 10u * 4u);
  EXPECT_EQ(codec_test::to_rgba(formats::image_of(*Unit1::bm)), theirs);
  // The selection lands on the cursor cell (1, 1), at 1 x 7 and 1 x 5. That cell holds tile 2,
  // which gives the file name checked below.
  EXPECT_EQ(Unit1::SelX, 7);
  EXPECT_EQ(Unit1::SelY, 5);
  EXPECT_EQ(Unit1::SelW, 7);
  EXPECT_EQ(Unit1::curopndfile, AnsiString::FromUtf8(tiles + "2.bmp"));

  // The picture (the montage) rebuilt into a matrix from the tiles, then shown in the editor.
  Unit32::matri = formats::TileMatrix(2, 2);
  // Picking one tile is enough to name the folder; the layout is then found by matching the
  // picture's cells with the tiles there.
  answer_file(tiles + "1.bmp");
  answer_window([] {}, mrCancel);
  f->N135Click(f);
  EXPECT_EQ(Unit32::matri, matrix(2, 2, {3, 1, 4, 2}));
  EXPECT_EQ(Unit32::pa, AnsiString::FromUtf8(tiles));
}

TEST_F(TileEditor, EnterOpensTheTileOrANewPictureOfTheTileSize) {
  write_tiles(1, 6, 4);
  Unit32::matri.at(0, 0) = 1;
  answer_window([this] { key(VK_RETURN); });
  f->N116Click(f);
  EXPECT_EQ(codec_test::to_rgba(formats::image_of(*Unit1::bm)), codec_test::to_rgba(picture(6, 4, 1)));
  EXPECT_EQ(Unit1::curopndfile, AnsiString::FromUtf8(tiles + "1.bmp"));

  // There is no tile 5 on disk. Enter then gives a picture of the 6 by 4 size of the tile that
  // exists, already under the name 5.bmp.
  Unit32::matri.at(0, 0) = 5;
  answer_window([this] { key(VK_RETURN); });
  f->N116Click(f);
  EXPECT_EQ(Unit1::bm->Width, 6);
  EXPECT_EQ(Unit1::bm->Height, 4);
  EXPECT_EQ(Unit1::curopndfile, AnsiString::FromUtf8(tiles + "5.bmp"));
}

TEST_F(TileEditor, CutAndDeleteEqualTilesFromTheMenu) {
  Lg::fo(Unit1::bm);
  Unit1::bm = Lg::TBC();
  formats::assign_image(*Unit1::bm, picture(100, 70, 1));
  // The two answers are the tile's width and height. Only whole tiles are cut: 100 / 30 = 3 across
  // and 70 / 30 = 2 down make 6. From the chosen file name only the folder is used.
  answer_force(30);
  answer_force(30);
  answer_file(tiles + "ignored name.bmp");
  f->N118Click(f);
  for (int n = 1; n <= 6; ++n) EXPECT_TRUE(std::filesystem::exists(formats::tile_path(tiles, n))) << n;
  EXPECT_FALSE(std::filesystem::exists(formats::tile_path(tiles, 7)));
  EXPECT_FALSE(std::filesystem::exists(tiles + "ignored name.bmp"));

  // Tile 4 made equal to tile 1: five remain.
  std::filesystem::copy_file(tiles + "1.bmp", tiles + "4.bmp", std::filesystem::copy_options::overwrite_existing);
  answer_file(tiles + "1.bmp");
  f->N134Click(f);
  // Removing tile 4 alone would leave a gap and keep 6.bmp; the numbers must close up to 1 to 5.
  EXPECT_TRUE(std::filesystem::exists(formats::tile_path(tiles, 5)));
  EXPECT_FALSE(std::filesystem::exists(formats::tile_path(tiles, 6)));
  EXPECT_TRUE(AnsiString(f->Label23->Caption).str().starts_with(ui::gr_text(313).str()));

  // A folder that cannot be written: the program's message.
  AnsiString seen;
  answer_force(30);
  answer_force(30);
  answer_file(folder.file("no such folder/x.bmp"));
  answer_message(&seen);
  f->N118Click(f);
  EXPECT_TRUE(seen.str().starts_with("Cannot write the file")) << seen.str();
  EXPECT_TRUE(seen.str().ends_with(": No such file or directory")) << seen.str();
}

TEST_F(TileEditor, ViewCentresTheCursorCellAndExportDrawsEveryTileAtFullSize) {
  core::Image32 red;
  red.width = 20;
  red.height = 10;
  red.pixels.assign(200, core::rgb(200, 0, 0));
  ASSERT_TRUE(formats::write_tile(tiles + "1.bmp", red));
  Unit32::matri.at(0, 1) = 1;   // left of the cursor cell (1, 1); every other cell has no file
  Unit32::cx = Unit32::cy = 1;
  Unit32::drawdetails = false;
  Form32->FormShow(Form32);
  Unit32::drawdetails = true;
  const TBitmap* view = Form32->timage->Picture->Bitmap;
  const int W = view->Width, H = view->Height;
  // Tiles are 20 by 10, so half a tile back from the middle of the view is the corner of the
  // centred cell.
  const int left = W / 2 - 10, top = H / 2 - 5;   // the cursor cell's corner
  EXPECT_EQ(view->pixel_color(left - 20 + 3, top + 3), TColor(core::rgb(200, 0, 0)));
  EXPECT_EQ(view->pixel_color(left + 10, top + 1), clWhite);   // an empty tile: white ...
  EXPECT_EQ(view->pixel_color(left + 1, top), RGB(160, 160, 160));   // ... with a grey border
  // The cursor frame round the middle cell: solid red under dotted white.
  int red_px = 0, white_px = 0;
  // The column just left of the cell is counted over its ten rows. The sum of 10 proves that each
  // pixel is either the red or the white of the frame, without fixing where the dots fall.
  for (int y = top; y < top + 10; ++y) {
    red_px += view->pixel_color(left - 1, y) == RGB(245, 20, 20);
    white_px += view->pixel_color(left - 1, y) == clWhite;
  }
  EXPECT_GT(red_px, 2);
  EXPECT_EQ(red_px + white_px, 10);
  EXPECT_EQ(Unit32::tbw, 20);

  Unit32::mw = 2;
  Unit32::mh = 1;
  Unit32::matri = matrix(2, 1, {7, 1});
  // This call leaves the mosaic on the clipboard, from where it is read back: 2 cells x 20 = 40
  // wide and 10 high.
  ASSERT_TRUE(Form32->RepaintTiles(false));
  TBitmap mosaic;
  ASSERT_TRUE(platform::get_clipboard_bitmap(mosaic));
  ASSERT_EQ(mosaic.Width, 40);
  ASSERT_EQ(mosaic.Height, 10);
  // x = 25 falls in the second cell, which holds the red tile 1. Tile 7 in the first cell has no
  // file, so its corner shows the grey border.
  EXPECT_EQ(mosaic.pixel_color(25, 5), TColor(core::rgb(200, 0, 0)));
  EXPECT_EQ(mosaic.pixel_color(0, 0), RGB(160, 160, 160));
}

}  // namespace
