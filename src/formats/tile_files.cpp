// The tile editor's data without windows: matrix edits, layout text, tile files.
#include "formats/tile_files.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unordered_map>

#include "formats/codecs/image.h"
#include "platform/bitmap.h"
#include "platform/bmp_file.h"

namespace formats {

// Dividing the cap by w avoids the product w * h, which could overflow. The test w >= 1 comes
// first and keeps the division from meeting zero.
bool tile_matrix_fits(std::int64_t w, std::int64_t h) {
  return w >= 1 && h >= 1 && w <= kMaxTileCells && h <= kMaxTileCells / w;
}

// Puts two opposite corners given in any order into the form the cell loops need: (5, 2) and (1,
// 4) give 1, 2, 5, 4. Both corners belong to the rectangle.
TileRect normalised(int ax, int ay, int bx, int by) {
  return {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
}

// Keeps the overlap anchored at the top left; cells cut off are lost, and added ones hold what the
// TileMatrix constructor gives them.
TileMatrix resized(const TileMatrix& m, int w, int h) {
  TileMatrix r(w, h);
  for (int y = 0; y < std::min(h, m.h); ++y)
    for (int x = 0; x < std::min(w, m.w); ++x) r.at(x, y) = m.at(x, y);
  return r;
}

// The sum is made in 64 bits and then clamped, so 3 with delta -5 gives 0 and INT_MAX with delta 1
// stays. The rectangle is not clipped here: the caller must pass one that is normalised and inside
// the matrix, as for the other cell edits that take a TileRect.
void add_to_cells(TileMatrix& m, const TileRect& r, int delta) {
  for (int y = r.y1; y <= r.y2; ++y)
    for (int x = r.x1; x <= r.x2; ++x)
      m.at(x, y) = int(std::clamp<std::int64_t>(std::int64_t(m.at(x, y)) + delta, 0, INT_MAX));
}

void fill_cells(TileMatrix& m, const TileRect& r, int value) {
  for (int y = r.y1; y <= r.y2; ++y)
    for (int x = r.x1; x <= r.x2; ++x) m.at(x, y) = std::max(0, value);
}

// Numbers the cells row by row from 1: in a rectangle 3 wide, the second row starts at 4. The
// count is held in 64 bits and stops at INT_MAX.
void fill_rising(TileMatrix& m, const TileRect& r) {
  const std::int64_t row = std::int64_t(r.x2) - r.x1 + 1;
  for (int y = r.y1; y <= r.y2; ++y)
    for (int x = r.x1; x <= r.x2; ++x)
      m.at(x, y) = int(std::min<std::int64_t>((std::int64_t(y) - r.y1) * row + (x - r.x1) + 1, INT_MAX));
}

void mirror_horizontal(TileMatrix& m, const TileRect& r) {
  // Going only to the middle swaps each pair once; a full pass would undo itself. Columns 2 to 5
  // swap 2 with 5 and 3 with 4, and an odd width swaps its middle column with itself.
  for (int x = r.x1; x <= r.x1 + (r.x2 - r.x1) / 2; ++x)
    for (int y = r.y1; y <= r.y2; ++y) std::swap(m.at(x, y), m.at(r.x1 + r.x2 - x, y));
}

void mirror_vertical(TileMatrix& m, const TileRect& r) {
  for (int y = r.y1; y <= r.y1 + (r.y2 - r.y1) / 2; ++y)
    for (int x = r.x1; x <= r.x2; ++x) std::swap(m.at(x, y), m.at(x, r.y1 + r.y2 - y));
}

TileMatrix copy_cells(const TileMatrix& m, const TileRect& r) {
  // The + 1 is there because both corners are included.
  TileMatrix b(r.x2 - r.x1 + 1, r.y2 - r.y1 + 1);
  for (int y = 0; y < b.h; ++y)
    for (int x = 0; x < b.w; ++x) b.at(x, y) = m.at(r.x1 + x, r.y1 + y);
  return b;
}

void paste_cells(TileMatrix& m, const TileMatrix& block, int x, int y) {
  for (int j = 0; j < block.h; ++j)
    for (int i = 0; i < block.w; ++i) {
      // The target may start left of or above the matrix, or run past its end; cells falling
      // outside are dropped. The 64-bit sums keep a large offset from wrapping back inside.
      const std::int64_t tx = std::int64_t(x) + i, ty = std::int64_t(y) + j;
      if (tx >= 0 && ty >= 0 && tx < m.w && ty < m.h) m.at(int(tx), int(ty)) = block.at(i, j);
    }
}

// ---- layout files

std::string tlo_text(const TileMatrix& m) {
  std::string s;
  s.reserve(m.cells.size() * 4 + 16);
  const auto line = [&s](int v) {
    s += std::to_string(v);
    s += "\r\n";
  };
  line(m.w);
  line(m.h);
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) line(m.at(x, y));
  return s;
}

namespace {
// Reads one line after another; a line is an integer with optional blanks around it.
class LineReader {
public:
  // Only a view is held, so the text must outlive the reader.
  explicit LineReader(std::string_view text) : m_text(text) {}
  int line() const { return m_line; }
  // False at the end of the text; else the line's number or nullopt-like failure via ok.
  bool next(std::int64_t& value, bool& number) {
    // A line break at the very end does not yield one more empty line. An empty line before it
    // does count, and is reported as not a number.
    if (m_pos >= m_text.size()) return false;
    std::size_t end = m_text.find('\n', m_pos);
    if (end == std::string_view::npos) end = m_text.size();
    std::string_view l = m_text.substr(m_pos, end - m_pos);
    m_pos = end + 1;
    ++m_line;
    while (!l.empty() && (l.back() == '\r' || l.back() == ' ' || l.back() == '\t')) l.remove_suffix(1);
    while (!l.empty() && (l.front() == ' ' || l.front() == '\t')) l.remove_prefix(1);
    // std::from_chars does not accept a leading plus sign.
    if (!l.empty() && l.front() == '+') l.remove_prefix(1);
    const auto [p, ec] = std::from_chars(l.data(), l.data() + l.size(), value);
    // The whole line must be used up, so "12a" is refused, as is a number outside the int range.
    // The value is meaningful only when number is true.
    number = !l.empty() && ec == std::errc() && p == l.data() + l.size() && value >= INT_MIN && value <= INT_MAX;
    return true;
  }
private:
  std::string_view m_text;
  std::size_t m_pos = 0;
  int m_line = 0;
};
}  // namespace

// Sides below 1 are raised to 1 and cells below 0 to 0 rather than refused. Lines after the last
// cell are ignored, and the matrix is handed out only once every cell has been read.
TloRead parse_tlo(std::string_view text) {
  TloRead r;
  LineReader lines(text);
  // The next line's number; false with the error and its line set.
  const auto take = [&](std::int64_t& v) {
    bool number = false;
    if (!lines.next(v, number)) {
      r.error = TloError::TooShort;
      r.line = lines.line() + 1;
    } else if (!number) {
      r.error = TloError::NotNumber;
      r.line = lines.line();
    }
    return r.ok();
  };
  std::int64_t side[2] = {0, 0};
  for (std::int64_t& v : side) {
    if (!take(v)) return r;
    v = std::max<std::int64_t>(v, 1);
  }
  if (!tile_matrix_fits(side[0], side[1])) {
    r.error = TloError::TooLarge;
    r.line = 2;
    return r;
  }
  // The cap on cells keeps what a lying header can make us allocate small.
  TileMatrix m{int(side[0]), int(side[1])};
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) {
      std::int64_t v = 0;
      if (!take(v)) return r;
      m.at(x, y) = int(std::max<std::int64_t>(v, 0));
    }
  r.matrix = std::move(m);
  return r;
}

// ---- tile files

std::string tile_path(const std::string& folder, std::int64_t n) { return folder + std::to_string(n) + ".bmp"; }

bool read_tile(const std::string& path, core::Image32& out) {
  std::vector<std::uint8_t> bytes;
  if (!read_file(path, bytes)) return false;
  TBitmap b;
  // Both failure returns come before out is touched, so the caller's image changes only on
  // success.
  if (platform::read_bmp(bytes, b) != platform::BmpError::None) return false;
  out.width = b.Width;
  out.height = b.Height;
  out.alpha.clear();
  out.pixels.resize(std::size_t(out.width) * std::size_t(out.height));
  for (int y = 0; y < out.height; ++y) {
    const std::uint32_t* row = b.row32(y);
    // Bitmap pixels are turned into colour values here and turned back by pixel_of in write_tile.
    for (int x = 0; x < out.width; ++x) out.at(x, y) = std::uint32_t(platform::color_of(row[x]));
  }
  return true;
}

bool write_tile(const std::string& path, const core::Image32& tile, std::string* why) {
  TBitmap b;
  b.SetSize(tile.width, tile.height);
  // The rows are written as 32-bit pixels below, so the format is set before row32 is used.
  b.PixelFormat = pf32bit;
  for (int y = 0; y < tile.height; ++y) {
    std::uint32_t* row = b.row32(y);
    for (int x = 0; x < tile.width; ++x) row[x] = platform::pixel_of(TColor(tile.at(x, y)));
  }
  // A whole-file write: a failure never leaves a cut-off tile under the real name.
  return write_file(path, platform::write_bmp(b, 32), why);
}

namespace {
// The error_code form does not throw: a path that cannot be examined counts as absent, which ends
// the numbered runs below. A folder with a tile's name does not count either.
bool exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// Nothing is clipped, so the rectangle must lie inside pic. The callers ensure this by counting
// whole tiles only.
core::Image32 cut(const core::Image32& pic, int x0, int y0, int w, int h) {
  core::Image32 t;
  t.width = w;
  t.height = h;
  t.pixels.resize(std::size_t(w) * std::size_t(h));
  for (int y = 0; y < h; ++y)
    std::copy_n(&pic.pixels[std::size_t(y0 + y) * std::size_t(pic.width) + std::size_t(x0)], w,
                &t.pixels[std::size_t(y) * std::size_t(w)]);
  return t;
}

// FNV-1a over the size and the colours: equal tiles hash equal; a match is then checked pixel by pixel.
std::uint64_t tile_hash(const core::Image32& t) {
  std::uint64_t h = 1469598103934665603ull;
  const auto mix = [&h](std::uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
  };
  mix(std::uint64_t(t.width));
  mix(std::uint64_t(t.height));
  // The top byte is masked off as in same_tile; otherwise tiles that compare equal could hash
  // differently and be missed.
  for (std::uint32_t p : t.pixels) mix(p & 0xFFFFFFu);
  return h;
}

bool same_tile(const core::Image32& a, const core::Image32& b) {
  if (a.width != b.width || a.height != b.height) return false;
  for (std::size_t i = 0; i < a.pixels.size(); ++i)
    if ((a.pixels[i] & 0xFFFFFFu) != (b.pixels[i] & 0xFFFFFFu)) return false;
  return true;
}

// Tiles read once, each found by its hash; numbers in the order they were added.
class TileSet {
public:
  void add(int number, core::Image32 tile) {
    // The hash and the index are taken before the tile is moved away and the list grows.
    m_by_hash[tile_hash(tile)].push_back(int(m_tiles.size()));
    m_tiles.push_back(std::move(tile));
    m_numbers.push_back(number);
  }
  // The number of the first tile equal to t, or 0.
  int find(const core::Image32& t) const {
    const auto it = m_by_hash.find(tile_hash(t));
    if (it == m_by_hash.end()) return 0;
    // Indices under one hash are in order of adding, so the earliest equal tile wins. 0 can stand
    // for no match because the callers number tiles from 1.
    for (int i : it->second)
      if (same_tile(m_tiles[std::size_t(i)], t)) return m_numbers[std::size_t(i)];
    return 0;
  }
private:
  std::vector<core::Image32> m_tiles;
  std::vector<int> m_numbers;
  std::unordered_map<std::uint64_t, std::vector<int>> m_by_hash;
};
}  // namespace

TileRun cut_into_tiles(const core::Image32& pic, int tw, int th, const std::string& folder,
                       const core::ProgressFn& progress) {
  TileRun run;
  if (tw < 1 || th < 1) return run;
  // Integer division leaves out an incomplete strip at the right or bottom edge.
  const int nx = pic.width / tw, ny = pic.height / th;
  for (int a = 0; a < ny; ++a)
    for (int b = 0; b < nx; ++b) {
      // Numbers run row by row from 1: with 6 tiles across, row 2 and column 3, both from 0, give
      // 2 * 6 + 3 + 1 = 16.
      const std::int64_t n = std::int64_t(a) * nx + b + 1;
      const std::string path = tile_path(folder, n);
      if (!write_tile(path, cut(pic, b * tw, a * th, tw, th), &run.why)) {
        run.failed = path;
        return run;
      }
      // Raised only after the write, so after a failure it still tells how many tiles were
      // written.
      run.done = n;
      core::report(progress, n, std::int64_t(nx) * ny);
    }
  return run;
}

TileRun delete_equal_tiles(const std::string& folder, const core::ProgressFn& progress) {
  TileRun run;
  TileSet kept;
  // The run ends at the first missing number. Renaming only moves a file down to a number already
  // passed, so the names still to be visited are unaffected.
  for (std::int64_t n = 1; n < INT_MAX && exists(tile_path(folder, n)); ++n) {
    core::report(progress, n, 0);
    const std::string path = tile_path(folder, n);
    core::Image32 tile;
    // An unreadable tile stops the run, since it cannot be compared. Removals and renames made
    // before it stay.
    if (!read_tile(path, tile)) {
      run.failed = path;
      run.read_failed = true;
      return run;
    }
    if (kept.find(tile) == 0) {
      // A kept tile stays as it is: in its place untouched, else renamed down to its new
      // number, which no file holds any more (each smaller one was kept or removed).
      const std::int64_t number = run.done + 1;
      if (number != n) {
        std::error_code ec;
        std::filesystem::rename(path, tile_path(folder, number), ec);
        if (ec) {
          run.failed = tile_path(folder, number);
          run.why = ec.message();
          return run;
        }
      }
      // done is both the count of kept tiles and the last number in use. With files A, A, B the
      // first stays, the second is removed and the third becomes 2.bmp.
      run.done = number;
      kept.add(int(number), std::move(tile));
      continue;
    }
    // A repeat.
    if (std::remove(path.c_str()) != 0) {
      run.failed = path;
      run.why = std::strerror(errno);
      return run;
    }
  }
  return run;
}

RestoreResult restore_matrix(const core::Image32& pic, const std::string& folder, const core::ProgressFn& progress) {
  RestoreResult r;
  core::Image32 first;
  // Tile 1 sets the grid for the whole picture, so nothing can be done without it.
  if (!read_tile(tile_path(folder, 1), first)) {
    r.error = RestoreError::NoFirstTile;
    return r;
  }
  r.tw = first.width;
  r.th = first.height;
  const int nx = pic.width / r.tw, ny = pic.height / r.th;
  if (nx < 1 || ny < 1) {
    r.error = RestoreError::TooSmall;
    return r;
  }
  if (!tile_matrix_fits(nx, ny)) {
    r.error = RestoreError::TooLarge;
    return r;
  }
  TileSet tiles;
  tiles.add(1, std::move(first));
  for (std::int64_t k = 2; k < INT_MAX && exists(tile_path(folder, k)); ++k) {
    core::Image32 t;
    // An unreadable file is passed over but still uses up its number, so matrix values keep
    // matching file names. A tile of another size is added too, but cannot match any cell.
    if (read_tile(tile_path(folder, k), t)) tiles.add(int(k), std::move(t));
  }
  r.matrix = TileMatrix(nx, ny);
  const std::int64_t total = std::int64_t(nx) * ny;
  for (int y = 0; y < ny; ++y)
    for (int x = 0; x < nx; ++x) {
      // A cell with no equal tile gets 0; one matching several files gets the lowest number.
      r.matrix.at(x, y) = tiles.find(cut(pic, x * r.tw, y * r.th, r.tw, r.th));
      core::report(progress, std::int64_t(y) * nx + x + 1, total);
    }
  return r;
}

}  // namespace formats
