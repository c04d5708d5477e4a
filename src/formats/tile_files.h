// src/formats/tile_files.h: the tile editor's data without windows: the tile matrix and its
// edits, .tlo layout text, cutting a picture into numbered tiles, deleting repeated tiles and
// rebuilding a matrix from a picture. Pictures are core::Image32; folders end with '/'.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/image.h"
#include "core/progress.h"

namespace formats {

// Largest matrix we hold (cells); the program would otherwise try 2^31 cells from one typo.
inline constexpr std::int64_t kMaxTileCells = std::int64_t{1} << 24;

// mw columns of mh tile numbers, addressed (x, y); every number is 0 or more.
struct TileMatrix {
  int w = 0;
  int h = 0;
  std::vector<int> cells;   // row by row: y * w + x

  TileMatrix() = default;
  TileMatrix(int width, int height) : w(width), h(height), cells(std::size_t(width) * std::size_t(height), 0) {}
  int& at(int x, int y) { return cells[std::size_t(y) * std::size_t(w) + std::size_t(x)]; }
  int at(int x, int y) const { return cells[std::size_t(y) * std::size_t(w) + std::size_t(x)]; }
  bool operator==(const TileMatrix&) const = default;
};

// Whether a w by h matrix may be made (both at least 1, cells within kMaxTileCells).
bool tile_matrix_fits(std::int64_t w, std::int64_t h);

// A selection of cells, corners inside the matrix, normalised: x1 <= x2, y1 <= y2.
struct TileRect {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
TileRect normalised(int ax, int ay, int bx, int by);

// The matrix at a new size keeping the cells that stay (new cells 0).
TileMatrix resized(const TileMatrix& m, int w, int h);
// Every selected number plus delta, kept within 0..INT_MAX.
void add_to_cells(TileMatrix& m, const TileRect& r, int delta);
void fill_cells(TileMatrix& m, const TileRect& r, int value);
// 1, 2, 3, ... row by row over the selection.
void fill_rising(TileMatrix& m, const TileRect& r);
void mirror_horizontal(TileMatrix& m, const TileRect& r);
void mirror_vertical(TileMatrix& m, const TileRect& r);
TileMatrix copy_cells(const TileMatrix& m, const TileRect& r);
// The block with its top left at (x, y); cells falling outside the matrix are left out.
void paste_cells(TileMatrix& m, const TileMatrix& block, int x, int y);

// ---- layout files: mw, mh, then the numbers row by row, one decimal integer per CR LF line
std::string tlo_text(const TileMatrix& m);
enum class TloError { None, NotNumber, TooShort, TooLarge };
struct TloRead {
  TileMatrix matrix;
  TloError error = TloError::None;
  int line = 0;   // the 1-based line that failed
  bool ok() const { return error == TloError::None; }
};
// Sides below 1 count as 1, negative numbers as 0; lines after the matrix are ignored.
TloRead parse_tlo(std::string_view text);

// ---- tile files "1.bmp", "2.bmp", ... in a folder
std::string tile_path(const std::string& folder, std::int64_t n);
// The BMP file as a picture (colours without the fourth byte); false when missing or unreadable.
bool read_tile(const std::string& path, core::Image32& out);
// A 32-bit BMP of the picture, written beside and renamed into place; false when it failed
// (the system's words in *why).
bool write_tile(const std::string& path, const core::Image32& tile, std::string* why = nullptr);

struct TileRun {
  std::int64_t done = 0;        // tiles written (cutting) or kept (de-duplicating)
  std::string failed;           // the file that could not be written or removed; empty: none
  std::string why;              // the system's words for it, when known
  bool read_failed = false;     // failed names a tile that could not be read
  bool ok() const { return failed.empty(); }
};
// The picture cut into tw by th tiles, row by row from 1.bmp; the rest at the right and bottom
// edges is dropped. Stops at the first file that cannot be written.
TileRun cut_into_tiles(const core::Image32& pic, int tw, int th, const std::string& folder,
                       const core::ProgressFn& progress);
// Leaves the distinct tiles of 1.bmp, 2.bmp, ... as 1.bmp .. kept.bmp in the order of their first
// appearance; each file is read once, a kept one keeps its bytes (renamed when its number
// drops), a repeat is removed. progress(n, 0) per tile.
TileRun delete_equal_tiles(const std::string& folder, const core::ProgressFn& progress);

enum class RestoreError { None, NoFirstTile, TooSmall, TooLarge };
struct RestoreResult {
  RestoreError error = RestoreError::None;
  int tw = 0, th = 0;   // the size of 1.bmp
  TileMatrix matrix;    // picture width div tw by height div th: the first equal tile, else 0
};
RestoreResult restore_matrix(const core::Image32& pic, const std::string& folder, const core::ProgressFn& progress);

}  // namespace formats
