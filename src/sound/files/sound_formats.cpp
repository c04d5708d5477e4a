// src/sound/files/sound_formats.cpp: WAV chunks and header, INS files, the sound array text.
#include "sound/files/sound_formats.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace sound {
namespace {
// Parses and writes the editor's sound formats from bytes and text, keeping no state between
// calls. walk_wav steps from chunk to chunk through a read callback and reports where the data
// lies or why it stopped. The text parsers share parse_int and return a result whose flags tell
// how far parsing got, so callers check those flags before using the values. Sound arrays and
// unpacked WAV formats pass the same format_supported test.
std::uint32_t le32(const std::uint8_t* p) { return std::uint32_t(p[0] | (p[1] << 8) | (p[2] << 16)) | (std::uint32_t(p[3]) << 24); }
std::uint16_t le16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
}  // namespace

// A plain PCM file walks from 12 over a 16-byte "fmt " to 36, finds "data" there and gives a
// data_offset of 44. The layout is reset first, so nothing from an earlier walk remains.
WavStatus walk_wav(const ReadAt& read_at, std::uint64_t file_size, WavLayout& out,
                   std::vector<std::uint8_t>* packed_fmt, std::size_t packed_fmt_max) {
  out = WavLayout();
  std::uint8_t head[12];
  // Only four bytes are read at first, so a file that begins with "RIFF" but is shorter than 12
  // bytes reports NoWave, not NoRiff.
  if (!read_at(0, head, 4) || std::memcmp(head, "RIFF", 4) != 0) return WavStatus::NoRiff;
  if (!read_at(0, head, 12)) return WavStatus::NoWave;
  if (std::memcmp(head + 8, "WAVE", 4) != 0) return WavStatus::NoWave;
  std::uint64_t pos = 12;
  for (;;) {
    // Mended: these ends were all a read error of the headers; each is now named.
    if (pos >= file_size) return WavStatus::NoData;
    std::uint8_t ch[8];
    if (!read_at(pos, ch, 8)) return WavStatus::Truncated;
    // Read as signed, so a size of 2^31 or more turns negative and the size < 0 tests catch it.
    const std::int32_t size = std::int32_t(le32(ch + 4));
    if (std::memcmp(ch, "data", 4) == 0) {
      out.stated_size = le32(ch + 4);
      // Mended: such a size used to open as an empty sound without a word.
      if (size < 0) return WavStatus::BadDataSize;
      out.has_data = true;
      out.data_offset = pos + 8;
      // The comparison keeps the unsigned subtraction from wrapping. With data at 44 in a
      // 1044-byte file, a stated size of 2000 is cut to 1000, while stated_size keeps 2000.
      const std::uint64_t avail = file_size > out.data_offset ? file_size - out.data_offset : 0;
      out.data_size = std::min<std::uint64_t>(size > 0 ? std::uint64_t(size) : 0, avail);
      return WavStatus::Ok;
    }
    // The sum is made in 64 bits, so a large chunk size cannot wrap round and pass the test.
    if (size < 0 || pos + 8 + std::uint64_t(size) > file_size) {
      std::memcpy(out.bad_chunk, ch, 4);
      out.stated_size = le32(ch + 4);
      // Mended: a size of 2^31 or more (a "fmt " of about 4 GB) opened as an empty sound.
      return size < 0 ? WavStatus::BadChunkSize : WavStatus::ChunkPastEnd;
    }
    // Ok does not prove that data was found; callers must look at has_data too.
    if (size == 0) return WavStatus::Ok;
    if (std::memcmp(ch, "fmt ", 4) == 0) {
      // Mended: a "fmt " of fewer than 16 bytes cannot describe a format.
      if (size < 16) return WavStatus::BadFormat;
      std::uint8_t f[16];
      if (!read_at(pos + 8, f, 16)) return WavStatus::Truncated;
      WavFormat w;
      w.tag = le16(f);
      w.channels = le16(f + 2);
      w.rate = std::int32_t(le32(f + 4));
      w.byterate = std::int32_t(le32(f + 8));
      w.blockalign = le16(f + 12);
      w.bits = le16(f + 14);
      if (packed_fmt) {
        // The buffer is sized to the smaller of the chunk and the caller's limit, so the read
        // stays inside the chunk. With the default limit of 0 it ends up empty.
        packed_fmt->assign(std::min<std::size_t>(std::size_t(size), packed_fmt_max), 0);
        if (!read_at(pos + 8, packed_fmt->data(), packed_fmt->size())) return WavStatus::Truncated;
        out.fmt = w;
        out.has_fmt = true;
        pos += 8 + std::uint64_t(size) + (std::uint64_t(size) & 1);
        continue;
      }
      if (w.tag == 3) return WavStatus::FloatData;
      if (w.tag != 1) return WavStatus::Packed;
      if (!format_supported(w.channels, w.bits, w.rate)) {
        out.fmt = w;
        return WavStatus::BadFormat;
      }
      out.fmt = w;
      out.has_fmt = true;
    }
    // Chunks start at even offsets: a size of 17 moves on by 8 + 17 + 1 = 26 bytes.
    pos += 8 + std::uint64_t(size) + (std::uint64_t(size) & 1);
  }
}

WavStatus walk_wav(std::span<const std::uint8_t> file, WavLayout& out, std::vector<std::uint8_t>* packed_fmt,
                   std::size_t packed_fmt_max) {
  return walk_wav(
      [file](std::uint64_t offset, std::uint8_t* buf, std::size_t n) {
        // Testing offset first makes the subtraction valid, and comparing n with the remainder
        // avoids an overflow in offset + n.
        if (offset > file.size() || n > file.size() - offset) return false;
        std::memcpy(buf, file.data() + offset, n);
        return true;
      },
      file.size(), out, packed_fmt, packed_fmt_max);
}

bool parse_int(std::string_view s, std::int64_t& out) {
  if (s.empty()) return false;
  std::size_t i = 0;
  bool neg = false;
  if (s[0] == '-' || s[0] == '+') {
    neg = s[0] == '-';
    i = 1;
  }
  if (i >= s.size()) return false;
  // Counted as a negative number, which reaches one further than a positive one: a value past
  // the 64-bit range is refused, never wrapped.
  std::int64_t v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    const int d = s[i] - '0';
    // Tests before multiplying whether v * 10 - d still fits. At v = -922337203685477580 a digit 8
    // lands exactly on the minimum and passes, while a 9 is refused.
    if (v < (std::numeric_limits<std::int64_t>::min() + d) / 10) return false;
    v = v * 10 - d;
  }
  // The minimum has no positive counterpart, so negating it would overflow. out is left untouched
  // on every failure.
  if (!neg && v == std::numeric_limits<std::int64_t>::min()) return false;
  out = neg ? v : -v;
  return true;
}

// "44100,16,2,00FF" gives rate 44100, 16 bits, 2 channels and the bytes 0 and 255. The three
// numbers are stored only once all of them have parsed.
SoundArray parse_sound_array(std::string_view text) {
  SoundArray r;
  std::size_t start = 0;
  std::int64_t fields[3] = {0, 0, 0};
  for (int k = 0; k < 3; ++k) {
    const std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) return r;
    // The range test comes before the narrowing to int below, which would otherwise change a large
    // value silently.
    if (!parse_int(text.substr(start, comma - start), fields[k]) || fields[k] < INT32_MIN || fields[k] > INT32_MAX) return r;
    start = comma + 1;
  }
  r.header_ok = true;
  r.rate = int(fields[0]);
  r.bits = int(fields[1]);
  r.chans = int(fields[2]);
  r.supported = format_supported(r.chans, r.bits, r.rate);
  if (!r.supported) return r;
  const std::string_view hex = text.substr(start);
  r.bytes.reserve(hex.size() / 2);
  // Testing i + 1 keeps the second digit of a pair inside the text when its length is odd.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    const int hi = hex_digit(hex[i]), lo = hex_digit(hex[i + 1]);
    if (hi < 0 || lo < 0) {
      r.bad_pair = true;
      break;
    }
    r.bytes.push_back(std::uint8_t(hi * 16 + lo));
  }
  return r;
}

InsFile parse_ins(std::string_view text) {
  InsFile r;
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // start may equal the text's size, so a text ending in a line feed still yields an empty last
  // line. Lines after the third are ignored.
  while (lines.size() < 3 && start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
    if (end == text.size()) break;
  }
  if (lines.size() < 3) return r;
  r.wav = std::string(lines[0]);
  // The second number is not parsed when the first fails, so first and last mean something only
  // when ok is true.
  r.ok = parse_int(lines[1], r.first) && parse_int(lines[2], r.last);
  return r;
}

bool ins_selection(const InsFile& ins, std::int64_t frames, std::int64_t& first, std::int64_t& last) {
  // The empty sound is refused before clamping, because std::clamp needs an upper bound no lower
  // than 0. In 1000 frames a last of 5000 becomes 999.
  if (ins.first == -1 || ins.last == -1 || frames < 1) return false;
  first = std::clamp<std::int64_t>(ins.first, 0, frames - 1);
  last = std::clamp<std::int64_t>(ins.last, 0, frames - 1);
  return true;
}

std::string write_ins(const std::string& wav_name, bool has_loop, std::int64_t a, std::int64_t b) {
  // These are the values ins_selection takes as no loop, so a file written here reads back without
  // a selection.
  if (!has_loop) return wav_name + "\r\n-1\r\n-1\r\n";
  return wav_name + "\r\n" + std::to_string(std::min(a, b)) + "\r\n" + std::to_string(std::max(a, b)) + "\r\n";
}

std::string resolve_ins_wav(const std::string& line, const std::string& ins_folder) {
  if (line.find('/') != std::string::npos) return line;
  return ins_folder + line;
}

std::string with_extension(const std::string& name, const std::string& ext) {
  // The length test keeps name.size() - ext.size() from wrapping below zero. "A.WAV" with ".wav"
  // comes back unchanged.
  if (name.size() >= ext.size()) {
    bool same = true;
    for (std::size_t i = 0; i < ext.size(); ++i)
      if (lower(name[name.size() - ext.size() + i]) != lower(ext[i])) same = false;
    if (same) return name;
  }
  return name + ext;
}
}  // namespace sound
