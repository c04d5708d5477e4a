// The tile matrix edits, .tlo layouts and the tile files: cutting checked against ImageMagick's
// crop, rebuilding against its montage.
#include "formats/tile_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "codec_test_support.h"

namespace {

using formats::TileMatrix;
using formats::TileRect;

// The list holds the cells row by row. It replaces the whole cell vector, so it must have exactly
// w * h numbers for the comparisons to make sense; nothing here checks that.
TileMatrix rows(int w, int h, std::initializer_list<int> cells) {
  TileMatrix m(w, h);
  m.cells.assign(cells);
  return m;
}

// A w by h picture whose colours depend on the position and a seed.
core::Image32 picture(int w, int h, int seed) {
  core::Image32 p;
  p.width = w;
  p.height = h;
  p.pixels.resize(std::size_t(w) * std::size_t(h));
  // The sums can pass 255 (x = 99 with seed 1 gives 99 * 7 + 40 = 733 for red), so the stored
  // colour is whatever core::rgb makes of them. Tests compare with another picture from this
  // function, not with the formula.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.at(x, y) = core::rgb(x * 7 + seed * 40, y * 11 + seed, (x ^ y) + seed * 3);
  return p;
}

core::Image32 solid(int w, int h, std::uint32_t c) {
  core::Image32 p;
  p.width = w;
  p.height = h;
  p.pixels.assign(std::size_t(w) * std::size_t(h), c);
  return p;
}

// A failed read is recorded with its path but does not stop the test; the caller then goes on with
// whatever read_tile left in the picture.
core::Image32 read(const std::string& path) {
  core::Image32 t;
  EXPECT_TRUE(formats::read_tile(path, t)) << path;
  return t;
}

TEST(TileMatrixEdits, RisingMirrorsStepsAndPaste) {
  TileMatrix m(5, 3);
  // A rectangle is x1, y1, x2, y2 with both corners included: columns 1 to 3 of rows 0 and 1 are
  // six cells, numbered 1 to 6 row by row.
  formats::fill_rising(m, {1, 0, 3, 1});
  EXPECT_EQ(m, rows(5, 3, {0, 1, 2, 3, 0, 0, 4, 5, 6, 0, 0, 0, 0, 0, 0}));

  TileMatrix four = rows(4, 1, {1, 2, 3, 4});
  formats::mirror_horizontal(four, {0, 0, 3, 0});
  EXPECT_EQ(four, rows(4, 1, {4, 3, 2, 1}));
  // With an odd width the middle cell has no partner and must keep its number, here the 3.
  TileMatrix five = rows(5, 1, {1, 2, 3, 4, 5});
  formats::mirror_horizontal(five, {0, 0, 4, 0});
  EXPECT_EQ(five, rows(5, 1, {5, 4, 3, 2, 1}));
  TileMatrix column = rows(1, 3, {1, 2, 3});
  formats::mirror_vertical(column, {0, 0, 0, 2});
  EXPECT_EQ(column, rows(1, 3, {3, 2, 1}));

  TileMatrix z = rows(2, 1, {0, 5});
  // The 0 must not become -1: 5 drops to 4 while the empty cell stays as it is.
  formats::add_to_cells(z, {0, 0, 1, 0}, -1);
  EXPECT_EQ(z, rows(2, 1, {0, 4}));
  formats::fill_cells(z, {0, 0, 1, 0}, -3);   // a negative number is stored as 0
  EXPECT_EQ(z, rows(2, 1, {0, 0}));

  // The block pasted with the cursor in the last column keeps only its first column.
  TileMatrix target(3, 2);
  const TileMatrix block = formats::copy_cells(rows(3, 2, {1, 2, 3, 4, 5, 6}), {0, 0, 1, 1});
  EXPECT_EQ(block, rows(2, 2, {1, 2, 4, 5}));
  formats::paste_cells(target, block, 2, 0);
  // The 2 and the 5 of the block would fall in column 3. They are dropped and do not wrap round to
  // the start of the next row.
  EXPECT_EQ(target, rows(3, 2, {0, 0, 1, 0, 0, 4}));

  // Resizing keeps cells by position, not by running index: the second row is cut off and the new
  // third column is filled with 0.
  EXPECT_EQ(formats::resized(rows(2, 2, {1, 2, 3, 4}), 3, 1), rows(3, 1, {1, 2, 0}));
  const TileRect r = formats::normalised(4, 1, 2, 3);
  // Each coordinate takes one decimal digit, so a single comparison with 2143 checks all four;
  // this works while they stay below 10.
  EXPECT_EQ(r.x1 * 1000 + r.y1 * 100 + r.x2 * 10 + r.y2, 2 * 1000 + 1 * 100 + 4 * 10 + 3);
}

TEST(TileLayouts, WrittenAndReadBack) {
  const TileMatrix m = rows(2, 2, {1, 2, 3, 4});
  EXPECT_EQ(formats::tlo_text(m), "2\r\n2\r\n1\r\n2\r\n3\r\n4\r\n");
  const formats::TloRead r = formats::parse_tlo(formats::tlo_text(m));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.matrix, m);
  // Sides below 1 count as 1, a negative number as 0, lines after the matrix are ignored.
  const formats::TloRead small = formats::parse_tlo("0\n-4\n-7\nextra\n");
  ASSERT_TRUE(small.ok());
  EXPECT_EQ(small.matrix, rows(1, 1, {0}));
}

TEST(TileLayouts, BadFilesAreRefusedWithTheLine) {
  struct Row { const char* text; formats::TloError error; int line; };
  const Row table[] = {
      {"2\r\nx\r\n", formats::TloError::NotNumber, 2},
      {"1\r\n2\r\n5\r\n", formats::TloError::TooShort, 4},
      {"1\r\n1\r\n9 9\r\n", formats::TloError::NotNumber, 3},
      {"", formats::TloError::TooShort, 1},
      {"2147483645\r\n2\r\n", formats::TloError::TooLarge, 2},
      {"99999999999\r\n1\r\n", formats::TloError::NotNumber, 1},
  };
  for (const Row& row : table) {
    SCOPED_TRACE(row.text);
    const formats::TloRead r = formats::parse_tlo(row.text);
    EXPECT_EQ(r.error, row.error);
    EXPECT_EQ(r.line, row.line);
  }
  // 4096 * 4096 = 16777216 cells still fit, one more column does not. A side of 0 is refused here,
  // although parse_tlo raises it to 1.
  EXPECT_TRUE(formats::tile_matrix_fits(4096, 4096));
  EXPECT_FALSE(formats::tile_matrix_fits(4097, 4096));
  EXPECT_FALSE(formats::tile_matrix_fits(0, 5));
}

TEST(TileFiles, CutEqualsImageMagickCropWithoutPartialTiles) {
  codec_test::TempDir dir;
  // File names are appended to this string without a separator, so it has to end in a slash.
  const std::string folder = dir.file("");
  const core::Image32 pic = picture(100, 70, 1);
  ASSERT_TRUE(formats::write_tile(folder + "src.bmp", pic));
  const formats::TileRun run = formats::cut_into_tiles(pic, 30, 30, folder, nullptr);
  ASSERT_TRUE(run.ok());
  // Of 100 by 70 pixels, 3 whole columns and 2 whole rows of 30 fit; the 10 pixels left over at
  // the right and at the bottom give no tile.
  EXPECT_EQ(run.done, 6);
  EXPECT_FALSE(std::filesystem::exists(folder + "7.bmp"));
  codec_test::run("cd '" + folder + "' && convert src.bmp -crop 30x30 +repage magick_%d.bmp");
  // ImageMagick numbers from 0 row by row and keeps the partial tiles: 4 columns by 3 rows.
  for (int n = 1; n <= 6; ++n) {
    // a is the row and b the column of our tile n. Tile 3 is magick_2 and tile 4 is magick_4,
    // because magick_3 is the partial tile at the end of the first row.
    const int a = (n - 1) / 3, b = (n - 1) % 3;
    SCOPED_TRACE(n);
    const std::string ours = folder + std::to_string(n) + ".bmp";
    const std::vector<std::uint8_t> theirs = codec_test::magick_rgba(folder + "magick_" + std::to_string(a * 4 + b) + ".bmp");
    // Two empty results would compare equal, so the reference must hold pixels first.
    ASSERT_FALSE(theirs.empty());
    EXPECT_EQ(codec_test::magick_rgba(ours), theirs);
    EXPECT_EQ(read(ours).width, 30);
  }
}

TEST(TileFiles, EqualTilesDeletedInOrderOfFirstAppearance) {
  codec_test::TempDir dir;
  const std::string folder = dir.file("");
  const core::Image32 a = picture(8, 8, 1), b = picture(8, 8, 2), c = solid(8, 8, core::rgb(1, 2, 3));
  int n = 1;
  for (const core::Image32* t : {&a, &b, &a, &c}) ASSERT_TRUE(formats::write_tile(formats::tile_path(folder, n++), *t));
  // A tile of another writer (24 bits) keeps its bytes when its number drops.
  codec_test::run("cd '" + folder + "' && convert 4.bmp -type TrueColor BMP3:4.bmp");
  std::vector<std::uint8_t> before;
  // Taken after convert has rewritten the file, so the comparison below fails if the tile is
  // decoded and written again instead of renamed.
  ASSERT_TRUE(formats::read_file(folder + "4.bmp", before));
  const formats::TileRun run = formats::delete_equal_tiles(folder, nullptr);
  ASSERT_TRUE(run.ok());
  // The count is of the tiles that remain: the third equals the first and goes, and the fourth
  // becomes number 3.
  EXPECT_EQ(run.done, 3);
  std::vector<std::uint8_t> after;
  ASSERT_TRUE(formats::read_file(folder + "3.bmp", after));
  EXPECT_EQ(after, before);
  EXPECT_EQ(read(folder + "1.bmp").pixels, a.pixels);
  EXPECT_EQ(read(folder + "2.bmp").pixels, b.pixels);
  EXPECT_EQ(read(folder + "3.bmp").pixels, c.pixels);
  EXPECT_FALSE(std::filesystem::exists(folder + "4.bmp"));
  // Same colours at another size are not equal; nothing is left beside the tiles.
  ASSERT_TRUE(formats::write_tile(folder + "4.bmp", solid(4, 16, core::rgb(1, 2, 3))));
  EXPECT_EQ(formats::delete_equal_tiles(folder, nullptr).done, 4);
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++files;
  EXPECT_EQ(files, 4);
}

TEST(TileFiles, FailuresNameTheFileAndKeepWhatWasWritten) {
  codec_test::TempDir dir;
  const formats::TileRun cut = formats::cut_into_tiles(picture(20, 10, 1), 10, 10, dir.file("missing/"), nullptr);
  EXPECT_FALSE(cut.ok());
  EXPECT_EQ(cut.failed, dir.file("missing/1.bmp"));
  EXPECT_EQ(cut.done, 0);

  const std::string folder = dir.file("");
  ASSERT_TRUE(formats::write_tile(folder + "1.bmp", picture(4, 4, 1)));
  // The signature and one more byte: the file exists but its header is cut short, so this is a
  // read failure and not the end of the numbering.
  ASSERT_TRUE(formats::write_file(folder + "2.bmp", std::vector<std::uint8_t>{'B', 'M', 1}));
  const formats::TileRun dedupe = formats::delete_equal_tiles(folder, nullptr);
  EXPECT_TRUE(dedupe.read_failed);
  EXPECT_EQ(dedupe.failed, folder + "2.bmp");
  EXPECT_TRUE(std::filesystem::exists(folder + "2.bmp"));
}

TEST(TileFiles, MatrixRebuiltFromImageMagickMontage) {
  codec_test::TempDir dir;
  const std::string folder = dir.file("");
  const core::Image32 t1 = picture(6, 5, 1), t2 = picture(6, 5, 2), t3 = solid(6, 5, core::rgb(9, 9, 9));
  ASSERT_TRUE(formats::write_tile(folder + "1.bmp", t1));
  ASSERT_TRUE(formats::write_tile(folder + "2.bmp", t2));
  ASSERT_TRUE(formats::write_tile(folder + "3.bmp", t3));
  ASSERT_TRUE(formats::write_tile(folder + "4.bmp", solid(3, 3, core::rgb(9, 9, 9))));   // another size
  codec_test::run("cd '" + folder + "' && montage 2.bmp 3.bmp 1.bmp 2.bmp -tile 2x2 -geometry +0+0 m.bmp");
  core::Image32 mosaic;
  ASSERT_TRUE(formats::read_tile(folder + "m.bmp", mosaic));
  ASSERT_EQ(mosaic.width, 12);
  // One row more, of a tile no file has: 0.
  mosaic.height += 5;
  // The width stays the same, so the old pixels keep their places and the 12 * 5 added ones form a
  // new bottom row of tiles.
  mosaic.pixels.resize(std::size_t(mosaic.width) * std::size_t(mosaic.height), core::rgb(200, 0, 0));
  const formats::RestoreResult r = formats::restore_matrix(mosaic, folder, nullptr);
  ASSERT_EQ(r.error, formats::RestoreError::None);
  EXPECT_EQ(r.tw, 6);
  EXPECT_EQ(r.th, 5);
  // The first two rows repeat the montage order 2, 3, 1, 2. The tile size comes out as 6 by 5, and
  // the 3 by 3 tile of the same grey is matched nowhere.
  EXPECT_EQ(r.matrix, rows(2, 3, {2, 3, 1, 2, 0, 0}));

  EXPECT_EQ(formats::restore_matrix(solid(5, 5, 0), folder, nullptr).error, formats::RestoreError::TooSmall);
  EXPECT_EQ(formats::restore_matrix(mosaic, dir.file("none/"), nullptr).error, formats::RestoreError::NoFirstTile);
}

}  // namespace
