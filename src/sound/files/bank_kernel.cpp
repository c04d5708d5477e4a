// src/sound/files/bank_kernel.cpp: SoundFont 2 and DLS sample tables, sample WAV files, browser texts.
#include "sound/files/bank_kernel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace banks {
namespace {

// Little-endian, whatever the machine's own order: bytes 24 08 00 00 give 0x824. Each byte is
// widened to unsigned before the shift, so a high top byte never reaches a sign bit.
std::uint32_t u32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t u16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

bool same_id(const std::uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

// Folds only a..z, independent of the locale; other bytes pass unchanged.
char fold(std::uint8_t c) { return char(c >= 'a' && c <= 'z' ? c - 32 : c); }
bool same_id_nocase(const std::uint8_t* p, const char* id) {
  for (int i = 0; i < 4; ++i)
    if (fold(p[i]) != fold(std::uint8_t(id[i]))) return false;
  return true;
}

// A chunk header inside [.., limit): identifier, size and where its data starts and ends.
struct Chunk {
  // Both positions are absolute offsets in the file, and end is one past the last data byte. They
  // are 64-bit, so adding a 32-bit size does not wrap.
  std::uint8_t id[4] = {};
  std::uint64_t data = 0, end = 0;
  std::uint32_t size = 0;
};

// Reads the chunk header at pos; false when the header or the data would pass limit.
bool read_chunk(const ReadAt& read_at, std::uint64_t pos, std::uint64_t limit, Chunk& c) {
  std::uint8_t h[8];
  // Walkers go on from c.end, which lies at least 8 bytes past pos even for an empty chunk, so
  // their loops always advance. A header at 12 with size 100 gives data 20 and end 120. On false,
  // c may already be filled and must not be used.
  if (pos + 8 > limit || !read_at(pos, h, 8)) return false;
  std::memcpy(c.id, h, 4);
  c.size = u32(h + 4);
  c.data = pos + 8;
  c.end = c.data + c.size;
  return c.end <= limit;
}

// Reads the four-byte type that opens a LIST's data. This is why the walkers start their
// sub-chunks at data + 4.
bool read_type(const ReadAt& read_at, const Chunk& c, std::uint8_t type[4]) {
  return c.size >= 4 && read_at(c.data, type, 4);
}

// A file too short for the 12-byte header counts as NoRiff, and so does one that cannot be read.
// The size field is not judged here; WrongType means a RIFF file of another form.
BankStatus check_header(const ReadAt& read_at, std::uint64_t file_size, const char* form) {
  std::uint8_t h[12];
  if (file_size < 12 || !read_at(0, h, 12) || !same_id(h, "RIFF")) return BankStatus::NoRiff;
  if (!same_id(h + 8, form)) return BankStatus::WrongType;
  return BankStatus::Ok;
}

// The function copies the span, not the bytes behind it, so the caller's buffer must live as long
// as the reader.
ReadAt span_reader(std::span<const std::uint8_t> file) {
  return [file](std::uint64_t offset, std::uint8_t* buf, std::size_t n) {
    if (offset > file.size() || n > file.size() - offset) return false;
    std::memcpy(buf, file.data() + offset, n);
    return true;
  };
}

// ---- SoundFont 2

constexpr std::size_t kShdrRecord = 46;

// The records of one "shdr" chunk, read with the sample data at p up to p_end.
void read_headers(const ReadAt& read_at, std::uint64_t at, std::uint64_t count, std::uint64_t p, std::uint64_t p_end,
                  std::vector<dlsinst>& out) {
  // Marks where this chunk's rows begin, so that the end-record test below runs only when this
  // call has added a row.
  const std::size_t first = out.size();
  std::uint8_t r[kShdrRecord];
  for (std::uint64_t i = 0; i < count; ++i) {
    // A failed read ends the table but keeps the rows already made, so a bank cut short still
    // lists what it has.
    if (!read_at(at + i * kShdrRecord, r, kShdrRecord)) break;
    dlsinst s;
    const auto* name = reinterpret_cast<const char*>(r);
    // The name field is 20 bytes and need not end in a zero; strnlen stops at the first zero or at
    // the field's end.
    s.name.assign(name, strnlen(name, 20));
    const std::int64_t start = u32(r + 20), end = u32(r + 24), loop_start = u32(r + 28), loop_end = u32(r + 32);
    // Header positions count 16-bit points from the start of the sample data, while offs and
    // length are in bytes. Start 1000 and end 3000 give offs p + 2000 and length 4000.
    s.offs = std::int64_t(p) + 2 * start;
    // The WAV file's 32-bit sizes bound a sample.
    s.length = end > start ? std::min<std::int64_t>(2 * (end - start), 0x7FFFFFFE) : 0;
    // The loop is kept in frames relative to the sample: with start 1000, a loop from 1200 to 2200
    // becomes start 200, length 1000. The signed 64-bit values let a damaged header go negative
    // instead of wrapping.
    s.loopstart = loop_start - start;
    s.looplength = loop_end - loop_start;
    s.discrfreq = std::int32_t(std::min<std::uint32_t>(u32(r + 36), 0x7FFFFFFF));
    s.basenote = r[40];
    // A signed byte of hundredths: 0xF6 is -10 and gives -0.1.
    s.finetune = std::int8_t(r[41]) / 100.0;
    s.linknum = u16(r + 42);
    s.linktype = r[44];
    s.data_end = std::int64_t(p_end);
    out.push_back(std::move(s));
  }
  if (out.size() > first) {
    std::string last = trim_name(out.back().name);
    for (char& c : last) c = fold(std::uint8_t(c));
    // The table's closing record is not a sample. Only the last row is tested, after trimming and
    // in upper case, so a sample of that name elsewhere stays.
    if (last == "EOS") out.pop_back();
  }
}

// Marks linked samples with a shared number: if row 3 has type 2 and links to row 4, they become
// "[001R]..." and "[001L]...". linknum is a row index in file order, so this must run before
// finish_table sorts; the common prefix then brings the two together.
void mark_pairs(std::vector<dlsinst>& t) {
  int counter = 1;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const int type = t[i].linktype;
    if (type != 2 && type != 4) continue;
    const std::size_t other = std::size_t(t[i].linknum);
    if (other >= t.size()) continue;
    const std::string n = zero_padded(counter, 3);
    const char* self = type == 2 ? "R]" : "L]";
    const char* partner = type == 2 ? "L]" : "R]";
    // Clearing both types keeps the partner from being numbered a second time when the loop
    // reaches it.
    t[i].linktype = 0;
    t[other].linktype = 0;
    t[i].name = "[" + n + self + t[i].name;
    t[other].name = "[" + n + partner + t[other].name;
    ++counter;
  }
}

// ---- DLS

struct Wsmp {
  // The value -1 stands for no note, as it does in dlsinst::basenote.
  std::int32_t note = -1;
  double finetune = 0;
  std::int64_t loopstart = -1, looplength = 0;
  bool has_loop = false;
};

// The fields of a WSMP chunk; fields past the chunk's end are not read.
Wsmp read_wsmp(const ReadAt& read_at, const Chunk& c) {
  Wsmp w;
  std::uint8_t d[36] = {};
  // Reads at most 36 bytes, which reach to the end of the first loop record. Each field below is
  // taken only if n covers it; a chunk of 6 bytes thus gives a note but neither fine tune nor
  // loop.
  const std::size_t n = std::min<std::size_t>(c.size, sizeof d);
  if (!read_at(c.data, d, n)) return w;
  if (n >= 6) w.note = u16(d + 4);
  if (n >= 8) w.finetune = std::int16_t(u16(d + 6)) / 100.0;
  // The loop count at offset 16 must be positive; further loops in the chunk are ignored.
  if (n >= 36 && std::int32_t(u32(d + 16)) > 0) {
    w.has_loop = true;
    w.loopstart = std::int32_t(u32(d + 28));
    w.looplength = std::int32_t(u32(d + 32));
  }
  return w;
}

// The INAM text of an INFO list whose items start at pos and end at end.
void read_info_name(const ReadAt& read_at, std::uint64_t pos, std::uint64_t end, std::string& name) {
  // Walks the whole list, so a later INAM replaces an earlier one. If anything cannot be read, the
  // name found so far stays.
  while (pos < end) {
    std::uint8_t b = 0;
    if (!read_at(pos, &b, 1)) return;
    if (b == 0) {   // the pad byte after an odd-sized item
      ++pos;
      continue;
    }
    Chunk item;
    if (!read_chunk(read_at, pos, end, item)) return;
    if (same_id_nocase(item.id, "INAM")) {
      // read_chunk has already kept the item within end, so the declared size cannot ask for more
      // memory than the list spans.
      std::string text(item.size, '\0');
      if (item.size && !read_at(item.data, reinterpret_cast<std::uint8_t*>(text.data()), item.size)) return;
      // Removes every zero byte, not just the terminator, so that none stays inside the name.
      text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
      name = std::move(text);
    }
    pos = item.end;
  }
}

void read_wave(const ReadAt& read_at, const Chunk& wave, dlsinst& s) {
  std::uint64_t pos = wave.data + 4;
  Chunk c;
  while (read_chunk(read_at, pos, wave.end, c)) {
    std::uint8_t type[4];
    if (same_id_nocase(c.id, "WSMP")) {
      const Wsmp w = read_wsmp(read_at, c);
      s.basenote = w.note;
      s.finetune = w.finetune;
      // Without a loop the -1 values set by read_pool stay, and read_dls later turns them into its
      // no-loop form.
      if (w.has_loop) {
        s.loopstart = w.loopstart;
        s.looplength = w.looplength;
      }
    } else if (same_id_nocase(c.id, "LIST") && read_type(read_at, c, type) && same_id_nocase(type, "INFO")) {
      read_info_name(read_at, c.data + 4, c.end, s.name);
    }
    pos = c.end;
  }
}

// Adds one row for each LIST, in file order, without testing its type. That order matters:
// read_region uses the link number as an index into these rows.
void read_pool(const ReadAt& read_at, std::uint64_t pos, std::uint64_t end, std::vector<dlsinst>& out) {
  while (pos + 4 <= end) {
    std::uint8_t id[4];
    if (!read_at(pos, id, 4)) return;
    if (!same_id_nocase(id, "LIST")) {
      // Steps forward four bytes at a time until a LIST identifier turns up, so unrelated words
      // between the waves are passed over.
      pos += 4;
      continue;
    }
    Chunk wave;
    if (!read_chunk(read_at, pos, end, wave) || wave.size < 4) return;
    dlsinst s;
    // Points at the list's type word, not past it, and length counts those four bytes too.
    // write_sample_wav and sample_wav_size depend on this.
    s.offs = std::int64_t(wave.data);
    s.length = wave.size;
    s.loopstart = -1;
    s.looplength = -1;
    s.basenote = -1;
    read_wave(read_at, wave, s);
    out.push_back(std::move(s));
    pos = wave.end;
  }
}

// Gathers the link and the tuning first and applies them after the walk, because the two chunks
// may come in either order and the target row is known only from the link.
void read_region(const ReadAt& read_at, const Chunk& rgn, bool header_seen, bool drum, std::vector<dlsinst>& t) {
  bool has_wsmp = false, has_wlnk = false;
  std::int64_t link = -1;
  Wsmp w;
  std::uint64_t pos = rgn.data + 4;
  Chunk c;
  while (read_chunk(read_at, pos, rgn.end, c)) {
    if (same_id_nocase(c.id, "WSMP")) {
      w = read_wsmp(read_at, c);
      has_wsmp = true;
    } else if (same_id_nocase(c.id, "WLNK")) {
      std::uint8_t d[4];
      // The wave index is the fourth 32-bit part of the chunk's first 12 bytes counted from offset
      // 8; a shorter chunk leaves link at -1 and the region is dropped below.
      if (c.size >= 12 && read_at(c.data + 8, d, 4)) link = std::int32_t(u32(d));
      has_wlnk = true;
    }
    pos = c.end;
  }
  if (!has_wlnk || link < 0 || link >= std::int64_t(t.size())) return;
  dlsinst& s = t[std::size_t(link)];
  // Several regions can link to one wave, so the prefix is added only if the name does not carry
  // it yet.
  if (header_seen && drum && s.name.rfind("[Drum]", 0) != 0) s.name = "[Drum]" + s.name;
  // The region's values replace the wave's own, including the loop: a region WSMP without one sets
  // -1 and 0 and so removes it. When regions share a wave, the last one read wins.
  if (has_wsmp) {
    s.basenote = w.note;
    s.finetune = w.finetune;
    s.loopstart = w.loopstart;
    s.looplength = w.looplength;
  }
}

void read_instrument(const ReadAt& read_at, const Chunk& ins, std::vector<dlsinst>& t) {
  bool header_seen = false, drum = false;
  std::uint64_t pos = ins.data + 4;
  Chunk c;
  while (read_chunk(read_at, pos, ins.end, c)) {
    std::uint8_t type[4];
    if (same_id_nocase(c.id, "INSH")) {
      header_seen = true;
      std::uint8_t d[8];
      // The drum flag is the top bit of the little-endian word at offset 4, hence the 0x80 test on
      // byte 7. Regions are handled as they are met, so the flag reaches only those that follow
      // the header.
      drum = c.size >= 8 && read_at(c.data, d, 8) && (d[7] & 0x80) != 0;
    } else if (same_id_nocase(c.id, "LIST") && read_type(read_at, c, type) && same_id_nocase(type, "LRGN")) {
      std::uint64_t rpos = c.data + 4;
      Chunk r;
      while (read_chunk(read_at, rpos, c.end, r)) {
        if (same_id_nocase(r.id, "LIST") && read_type(read_at, r, type) && same_id_nocase(type, "RGN "))
          read_region(read_at, r, header_seen, drum, t);
        rpos = r.end;
      }
    }
    pos = c.end;
  }
}

}  // namespace

BankStatus read_sf2(const ReadAt& read_at, std::uint64_t file_size, std::vector<dlsinst>& out) {
  out.clear();
  const BankStatus st = check_header(read_at, file_size, "sfbk");
  if (st != BankStatus::Ok) return st;
  // A file cut short still says in its RIFF size how long it was: its chunks are walked as far
  // as the file goes, and the bytes the cut took are the ones a sample may be missing.
  std::uint8_t riff_size[4];
  // For a file of 1000 bytes whose RIFF size is 4992, the limit is 5000. A "smpl" chunk reaching
  // to 4900 is then still accepted, where a limit of 1000 would refuse it. Headers past the real
  // end fail in read_at and stop the walk.
  const std::uint64_t form_end =
      read_at(4, riff_size, 4) ? std::max<std::uint64_t>(file_size, 8 + u32(riff_size)) : file_size;
  std::optional<std::uint64_t> p;   // the first byte of "smpl"
  std::uint64_t p_end = 0;          // and the end its size gives
  // Row offsets need the start of the sample data, so header chunks that come earlier wait here
  // and are read once it is known.
  struct Pending {
    std::uint64_t at, count;
  };
  std::vector<Pending> pending;     // "shdr" chunks met before the sample position
  std::uint64_t pos = 12;
  Chunk c;
  // The signed test ends the walk at a top-level chunk of size 0 or of 0x80000000 and more.
  while (read_chunk(read_at, pos, form_end, c) && std::int32_t(c.size) >= 1) {
    std::uint8_t type[4];
    if (same_id(c.id, "LIST") && read_type(read_at, c, type)) {
      const bool sdta = same_id(type, "sdta"), pdta = same_id(type, "pdta");
      std::uint64_t sub = c.data + 4;
      Chunk s;
      while ((sdta || pdta) && read_chunk(read_at, sub, c.end, s)) {
        if (sdta && same_id(s.id, "smpl")) {
          const bool first = !p;
          p = s.data;
          p_end = s.end;
          if (first)
            for (const Pending& h : pending) read_headers(read_at, h.at, h.count, *p, p_end, out);
          pending.clear();
          break;
        }
        if (pdta && same_id(s.id, "shdr")) {
          // Whole records only: a chunk of 100 bytes holds two of 46, and the last 8 bytes are
          // ignored.
          const Pending h{s.data, s.size / kShdrRecord};
          if (p)
            read_headers(read_at, h.at, h.count, *p, p_end, out);
          else
            pending.push_back(h);
          break;
        }
        sub = s.end;
      }
    }
    pos = c.end;
  }
  // Runs after all header chunks, since a link may name a row that comes later.
  mark_pairs(out);
  return BankStatus::Ok;
}

BankStatus read_dls(const ReadAt& read_at, std::uint64_t file_size, std::vector<dlsinst>& out) {
  out.clear();
  const BankStatus st = check_header(read_at, file_size, "DLS ");
  if (st != BankStatus::Ok) return st;
  // The instrument list is only remembered here and read after the walk, because its regions refer
  // to wave rows and may stand before the pool in the file. A second list replaces the first,
  // while every pool adds its rows.
  std::optional<Chunk> lins;
  std::uint64_t pos = 12;
  Chunk c;
  while (read_chunk(read_at, pos, file_size, c) && std::int32_t(c.size) >= 1) {
    std::uint8_t type[4];
    if (same_id_nocase(c.id, "LIST") && read_type(read_at, c, type)) {
      if (same_id_nocase(type, "LINS")) lins = c;
      else if (same_id_nocase(type, "WVPL")) read_pool(read_at, c.data + 4, c.end, out);
    }
    pos = c.end;
  }
  if (lins) {
    std::uint64_t ipos = lins->data + 4;
    Chunk i;
    while (read_chunk(read_at, ipos, lins->end, i)) {
      std::uint8_t type[4];
      if (same_id_nocase(i.id, "LIST") && read_type(read_at, i, type) && same_id_nocase(type, "INS "))
        read_instrument(read_at, i, out);
      ipos = i.end;
    }
  }
  // Brings each row without a usable loop to one form, start -1 and length 0, whichever of the two
  // values was bad.
  for (dlsinst& s : out) {
    if (s.loopstart < 0 || s.looplength < 1) {
      s.loopstart = -1;
      s.looplength = 0;
    }
  }
  return BankStatus::Ok;
}

BankStatus read_sf2(std::span<const std::uint8_t> file, std::vector<dlsinst>& out) {
  return read_sf2(span_reader(file), file.size(), out);
}
BankStatus read_dls(std::span<const std::uint8_t> file, std::vector<dlsinst>& out) {
  return read_dls(span_reader(file), file.size(), out);
}

// Builds a 12-byte prefix for DLS, whose wave list already holds its own format and data chunks,
// and a full 44-byte header for SF2, which stores bare 16-bit points. The SF2 branch fills h
// exactly, so another field would need a larger array.
std::vector<std::uint8_t> wav_prefix(BankKind kind, const dlsinst& s) {
  std::uint8_t h[44] = {};
  std::size_t at = 0;
  auto put = [&](const char* id) {
    std::memcpy(h + at, id, 4);
    at += 4;
  };
  auto put_le = [&](std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) h[at++] = std::uint8_t(v >> (8 * i));
  };
  const auto length = std::uint32_t(std::max<std::int64_t>(s.length, 0));
  put("RIFF");
  if (kind == BankKind::Dls) {
    put_le(length, 4);
    put("WAVE");
  } else {
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 plus the data. In the DLS case
    // length already includes the type word, so it is used unchanged.
    put_le(length + 36, 4);
    put("WAVE");
    put("fmt ");
    put_le(16, 4);
    put_le(1, 2);   // PCM
    put_le(1, 2);   // one channel
    put_le(std::uint32_t(s.discrfreq), 4);
    // Bytes a second for one 16-bit channel: a rate of 22050 gives 44100.
    put_le(std::uint32_t(s.discrfreq) * 2, 4);
    put_le(2, 2);
    put_le(16, 2);
    put("data");
    put_le(length, 4);
  }
  return std::vector<std::uint8_t>(h, h + at);
}

// Must agree with what write_sample_wav sends. For a length of 1000, DLS gives 12 + 996 = 1008
// bytes and SF2 gives 44 + 1000 = 1044.
std::uint64_t sample_wav_size(BankKind kind, const dlsinst& s) {
  const auto length = std::uint64_t(std::max<std::int64_t>(s.length, 0));
  return kind == BankKind::Dls ? length + 8 : length + 44;
}

// Sends the prefix and then the sample in blocks of 64 KB, so a large sample is never held in
// memory whole. The byte count always follows s.length, as the header has already promised it.
void write_sample_wav(BankKind kind, const dlsinst& s, const ReadAt& read_at, std::uint64_t file_size,
                      const Sink& sink) {
  const std::vector<std::uint8_t> prefix = wav_prefix(kind, s);
  sink(prefix.data(), prefix.size());
  // A DLS wave list's own type word is replaced by "WAVE".
  const std::int64_t skip = kind == BankKind::Dls ? 4 : 0;
  std::int64_t from = s.offs + skip;
  std::int64_t left = std::max<std::int64_t>(s.length - skip, 0);
  constexpr std::int64_t kBlock = 64 * 1024;
  std::vector<std::uint8_t> buf(std::size_t(std::min(left, kBlock)));
  while (left > 0) {
    const std::int64_t n = std::min(left, kBlock);
    std::fill(buf.begin(), buf.begin() + n, 0);
    // Only the part inside the file and the sample data is read; the rest stays zero.
    const std::int64_t lo = std::max<std::int64_t>(from, 0);
    // With a block from 60000 to 80000 and a file of 70000 bytes, at most the first 10000 bytes
    // are read and the others stay zero. The difference lo - from places the data correctly when
    // the block begins before the file.
    const std::int64_t hi = std::min({from + n, std::int64_t(file_size), s.data_end});
    if (hi > lo && !read_at(std::uint64_t(lo), buf.data() + (lo - from), std::size_t(hi - lo)))
      std::fill(buf.begin(), buf.begin() + n, 0);
    sink(buf.data(), std::size_t(n));
    from += n;
    left -= n;
  }
}

// Each character listed in kBadFileChars becomes its two hex digits, so a listed byte 0x3A would
// turn into "3A"; zero bytes are dropped. The unsigned cast keeps c >> 4 within the digit table
// for bytes above 127.
std::string clean_name(const std::string& s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  auto hex = [](std::string& out, std::uint8_t c) {
    out += kHex[c >> 4];
    out += kHex[c & 15];
  };
  std::string out;
  out.reserve(s.size());
  for (const char ch : s) {
    const auto c = std::uint8_t(ch);
    if (c == 0) continue;
    const bool bad = std::find(kBadFileChars.begin(), kBadFileChars.end(), ch) != kBadFileChars.end();
    if (bad) hex(out, c);
    else out += ch;
  }
  return out;
}

// Cuts bytes up to 32, control characters included, from both ends; a name of nothing else becomes
// empty. Without the unsigned cast, bytes above 127 could count as negative and be cut too.
std::string trim_name(const std::string& s) {
  std::size_t a = 0, b = s.size();
  while (a < b && std::uint8_t(s[a]) <= 32) ++a;
  while (b > a && std::uint8_t(s[b - 1]) <= 32) --b;
  return s.substr(a, b - a);
}

// Sorts by the raw names as unsigned bytes, then cleans them, so the final texts need not be in
// strict order. Equal names keep their file order. Row numbers from before the call, such as
// linknum, no longer fit afterwards.
void finish_table(std::vector<dlsinst>& table, bool trim) {
  std::stable_sort(table.begin(), table.end(), [](const dlsinst& a, const dlsinst& b) {
    return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                        [](char x, char y) { return std::uint8_t(x) < std::uint8_t(y); });
  });
  for (dlsinst& s : table) {
    s.name = clean_name(s.name);
    if (trim) s.name = trim_name(s.name);
  }
}

// Pads but never cuts: 7 with three digits is "007", and 1234 stays "1234".
std::string zero_padded(std::int64_t n, int digits) {
  std::string s = std::to_string(n);
  if (int(s.size()) < digits) s.insert(0, std::size_t(digits) - s.size(), '0');
  return s;
}

// Note 60 takes name 0 and octave (60 - 12) / 12 = 4. Note 0 gives octave -1, but note 5 gives -7
// / 12, which truncates to 0. The double remainder keeps the name index in 0..11 for negative
// notes.
std::string note_text(std::int32_t note) {
  if (note == -1) return std::string();
  // Octave by truncating division, as the list has always shown notes 1..11 (octave 0).
  return std::string(kNoteNames[std::size_t(((note % 12) + 12) % 12)]) + std::to_string((note - 12) / 12);
}

std::string list_text(std::size_t index, const dlsinst& s) {
  const std::string n = zero_padded(std::int64_t(index) + 1, 4) + ":";
  if (s.basenote == -1) return n + s.name;
  return n + note_text(s.basenote) + ":" + s.name;
}

// Writes hundredths with "x" in place of the decimal point: 1.25 becomes "1x25". The sign is put
// in separately, because -0.05 has a whole part of 0 and would lose it; it becomes "-0x05".
std::string finetune_text(double finetune) {
  const long long v = std::llround(finetune * 100);
  const long long a = v < 0 ? -v : v;
  std::string out = v < 0 ? "-" : "";
  out += std::to_string(a / 100) + "x";
  out += char('0' + a % 100 / 10);
  out += char('0' + a % 10);
  return out;
}

// The note is given as its distance from 60. For index 0, note 64, fine tune -0.1 and name
// "Piano", format 0 gives "0001_4_-0x10_Piano" and format 3 gives "Piano_4_-0x10". An unknown
// format falls back to the number alone.
std::string base_name(int format, std::size_t index, const dlsinst& s) {
  const std::string n = zero_padded(std::int64_t(index) + 1, 4);
  const std::string t = std::to_string(std::int64_t(s.basenote) - 60);
  const std::string f = finetune_text(s.finetune);
  switch (format) {
    case 0: return n + "_" + t + "_" + f + "_" + s.name;
    case 1: return n + "_" + t + "_" + s.name;
    case 2: return n + "_" + s.name;
    case 3: return s.name + "_" + t + "_" + f;
    case 4: return s.name + "_" + t;
    case 5: return s.name;
    default: return n;
  }
}

// Both ends are inclusive: start 200 and length 1000 give 200..1199. A length of 0 would put last
// before first, so the ends are swapped; the no-loop form comes out as -2..-1.
LoopRange loop_range(const dlsinst& s) {
  LoopRange r{s.loopstart, s.loopstart + s.looplength - 1};
  if (r.last < r.first) std::swap(r.first, r.last);
  return r;
}

// Clamps the loop to the frames actually loaded: 200..1199 in 1000 frames becomes 200..999. False
// means both ends met, as with no loop, a loop of one frame or an empty sound, where top is 0.
bool load_selection(const dlsinst& s, std::int64_t frames, LoopRange& sel) {
  sel = loop_range(s);
  const std::int64_t top = std::max<std::int64_t>(frames - 1, 0);
  sel.first = std::clamp<std::int64_t>(sel.first, 0, top);
  sel.last = std::clamp<std::int64_t>(sel.last, 0, top);
  return sel.first != sel.last;
}

}  // namespace banks
