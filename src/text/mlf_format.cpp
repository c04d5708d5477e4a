// MLF font files: the record walk and the conversion from the font text source.
#include "text/mlf_format.h"

#include <charconv>

#include "platform/base/byte_reader.h"

namespace text {

MlfIndex read_mlf_index(std::span<const std::uint8_t> image) {
  MlfIndex idx;
  platform::ByteReader rd(image);
  if (!rd.has(2)) { idx.error = MlfReadError::NoHeight; return idx; }
  idx.height = rd.u16le();
  const std::uint64_t height = std::uint64_t(idx.height);

  // One or two bytes after the last record are no record: other writers leave such padding.
  while (rd.remaining() > 2) {
    const std::size_t p = rd.pos();
    if (!rd.has(6)) { idx.error = MlfReadError::TruncatedRecord; return idx; }
    const int code = rd.u16le();
    rd.u16le();  // width: the walk needs only the words per row
    const std::uint64_t words = rd.u16le();
    const std::uint64_t row_bytes = 2 * height * words;   // at most 2 * 65535 * 65535: no overflow
    if (row_bytes > rd.remaining()) { idx.error = MlfReadError::TruncatedRecord; return idx; }
    idx.offsets[std::size_t(code & 255)] = std::int32_t(p);
    // The closing record keeps the extra width big-endian in its first row. A record without a
    // row has none to give: reading it would run into the next record or past the file.
    if (code == 0 && height > 0 && words > 0) idx.horint = -int(rd.u16be());
    rd.seek(p + 6 + std::size_t(row_bytes));
  }
  return idx;
}

bool mlf_glyph(std::span<const std::uint8_t> image, const MlfGlyphIndex& index, int height,
               unsigned char code, MlfGlyph& out) {
  const std::int32_t p = index[code];
  if (p <= 0 || height < 0) return false;
  platform::ByteReader rd(image);
  if (!rd.seek(std::size_t(p)) || !rd.has(6)) return false;
  rd.u16le();
  out.width = rd.u16le();
  out.words_per_row = rd.u16le();
  out.rows_at = std::size_t(p) + 6;
  const std::uint64_t row_bytes = 2 * std::uint64_t(height) * std::uint64_t(out.words_per_row);
  return row_bytes <= rd.remaining();
}

int source_row_word(std::string_view piece) {
  int w = 0;
  for (std::size_t i = 0; i < piece.size() && i < 16; ++i)
    if (piece[i] == '1') w |= 1 << i;
  return w;
}

namespace {

// Splits the source into lines; a line ends at CR LF, CR or LF, and a last line without an end
// counts too.
std::vector<std::string_view> source_lines(std::string_view s) {
  std::vector<std::string_view> lines;
  std::size_t start = 0, i = 0;
  while (i < s.size()) {
    if (s[i] == '\r' || s[i] == '\n') {
      lines.push_back(s.substr(start, i - start));
      if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  if (start < s.size()) lines.push_back(s.substr(start));
  return lines;
}

// The decimal number after the first two characters of a line, as the class library reads it
// (blanks around it allowed, an optional sign).
bool number_after_tag(std::string_view line, long long& out) {
  std::string_view t = line.size() >= 2 ? line.substr(2) : std::string_view{};
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  if (t.empty()) return false;
  const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
  return ec == std::errc() && ptr == t.data() + t.size();
}

void put_word(std::vector<std::uint8_t>& out, long long v) {   // a larger value keeps its low 16 bits
  out.push_back(std::uint8_t(v & 255));
  out.push_back(std::uint8_t((v >> 8) & 255));
}

SourceConversion failed(std::string why) {
  SourceConversion c;
  c.error = std::move(why);
  return c;
}

}  // namespace

SourceConversion font_source_to_mlf(std::string_view source) {
  const std::vector<std::string_view> lines = source_lines(source);
  if (lines.size() < 3) return failed("the font source has no height line");
  long long height = 0;
  // A block's width is taken from its first row, so a font needs at least one row.
  if (!number_after_tag(lines[2], height) || height < 1 || height > 65535)
    return failed("the height line of the font source is not a height");

  SourceConversion c;
  put_word(c.mlf, height);
  std::size_t i = 3;
  while (i < lines.size()) {
    const std::string_view line = lines[i++];
    if (line.substr(0, 2) != "SN") continue;
    long long code = 0;
    if (!number_after_tag(line, code)) return failed("a glyph line has no code: " + std::string(line));
    put_word(c.mlf, code);
    std::size_t width = 0;
    // Each block must hold exactly the rows the header promises, all as wide as the first:
    // a short block would otherwise swallow the next block's lines and give a broken font.
    for (long long r = 0; r < height; ++r) {
      if (i >= lines.size() || lines[i].substr(0, 2) == "SN")
        return failed("glyph " + std::to_string(code) + " has fewer rows than the font height");
      const std::string_view row = lines[i++];
      if (r == 0) {
        width = row.size();
        if (width > 65535) return failed("glyph " + std::to_string(code) + " is too wide");
        put_word(c.mlf, static_cast<long long>(width));
        put_word(c.mlf, static_cast<long long>((width + 15) / 16));
      } else if (row.size() != width) {
        return failed("glyph " + std::to_string(code) + " has rows of different widths");
      }
      for (std::size_t at = 0; at < row.size(); at += 16) put_word(c.mlf, source_row_word(row.substr(at, 16)));
    }
  }
  c.ok = true;
  return c;
}

}  // namespace text
