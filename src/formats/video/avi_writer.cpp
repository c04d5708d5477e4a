/*
 * Streams video frames and optional PCM sound into a RIFF AVI file, writing zeros where a size or
 * count is not yet known and seeking back later to patch it. open() writes the headers with fixed
 * room for the top-level indexes; write_video() and write_audio() append through write_chunk(),
 * which notes each chunk in memory and starts a new RIFF part when the limit would be passed.
 * end_part() turns those notes into index chunks, and close() finishes the last part and patches
 * the headers. A failed write sets m_failed, after which no further chunk is taken and close()
 * does not put the file in place.
 */
#include "formats/video/avi_writer.h"

#include <algorithm>
#include <array>
#include <unistd.h>

namespace formats::avi {

namespace {
constexpr std::uint32_t kKeyFrame = 0x10;          // idx1 flag
constexpr std::uint32_t kHasIndex = 0x10;          // avih flags
constexpr std::uint32_t kInterleaved = 0x100;
constexpr std::size_t kSuperEntries = 256;         // parts one file may hold
// 24 bytes of fields, then 16 per part (offset 8, size 4, duration 4): 4120 bytes in all, reserved
// in full by open() because the headers cannot grow later.
constexpr std::uint32_t kIndxSize = 24 + 16 * kSuperEntries;
constexpr std::uint32_t kDmlhSize = 248;

void le32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(std::uint8_t(x >> (8 * i)));
}
void le16(std::vector<std::uint8_t>& v, std::uint32_t x) {
  v.push_back(std::uint8_t(x));
  v.push_back(std::uint8_t(x >> 8));
}
}  // namespace

std::vector<std::uint8_t> bitmap_info(const VideoFormat& f) {
  std::vector<std::uint8_t> h;
  le32(h, 40);
  le32(h, std::uint32_t(f.width));
  le32(h, std::uint32_t(f.height));
  le16(h, 1);
  le16(h, std::uint32_t(f.bit_count));
  le32(h, f.compression);
  le32(h, f.image_size);
  le32(h, 0);
  le32(h, 0);
  // Only depths up to 8 bits state a colour count: a table of 1024 bytes gives 256.
  const std::uint32_t colours = f.bit_count <= 8 ? std::uint32_t(f.colour_table.size() / 4) : 0;
  le32(h, colours);
  le32(h, 0);
  h.insert(h.end(), f.colour_table.begin(), f.colour_table.end());
  return h;
}

// A file still open is finished as close() does it, so it takes its final name if no write failed.
AviWriter::~AviWriter() {
  if (m_file) close();
}

// Errors are only collected in m_failed, so callers can write a run of fields and check once at
// the end.
void AviWriter::put(const void* p, std::size_t n) {
  if (n && std::fwrite(p, 1, n, m_file) != n) m_failed = true;
}
void AviWriter::u16(std::uint32_t v) {
  const std::uint8_t b[2] = {std::uint8_t(v), std::uint8_t(v >> 8)};
  put(b, 2);
}
void AviWriter::u32(std::uint32_t v) {
  const std::uint8_t b[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
  put(b, 4);
}
void AviWriter::u64(std::uint64_t v) {
  u32(std::uint32_t(v));
  u32(std::uint32_t(v >> 32));
}
std::uint64_t AviWriter::tell() {
  const auto p = ftello(m_file);
  if (p < 0) m_failed = true;
  return p < 0 ? 0 : std::uint64_t(p);
}
// The position is restored afterwards because the next chunk is appended wherever the file stands.
void AviWriter::patch32(std::uint64_t pos, std::uint32_t v) {
  const std::uint64_t back = tell();
  if (fseeko(m_file, off_t(pos), SEEK_SET) != 0) m_failed = true;
  u32(v);
  if (fseeko(m_file, off_t(back), SEEK_SET) != 0) m_failed = true;
}
void AviWriter::patch64(std::uint64_t pos, std::uint64_t v) {
  patch32(pos, std::uint32_t(v));
  patch32(pos + 4, std::uint32_t(v >> 32));
}

bool AviWriter::open(const std::string& path, const VideoFormat& video, const AudioFormat* audio,
                     std::uint64_t riff_limit) {
  if (m_file) close();
  const bool depth_ok = video.compression == kCompressionRgb ? (video.bit_count == 8 || video.bit_count == 24)
                                                             : video.compression == kCompressionMjpeg;
  // The format is checked before anything is created, so a refused one leaves the target file
  // untouched.
  if (video.width <= 0 || video.height <= 0 || !depth_ok || video.rate == 0 || video.scale == 0) return false;
  if (video.bit_count == 8 && video.colour_table.size() != 1024) return false;
  if (audio && (audio->channels == 0 || audio->bits == 0 || audio->rate == 0)) return false;
  // The file is written beside the target and takes its name in close(), when complete.
  m_target = std::make_unique<platform::FileReplacement>(path);
  // fclose() will close only the duplicate descriptor, so the one m_target hands out is still open
  // when close() commits.
  if (m_target->ok()) m_file = ::fdopen(::dup(m_target->fd()), "wb");
  if (!m_file) {
    m_target.reset();
    return false;
  }
  m_failed = false;
  m_video = video;
  m_has_audio = audio != nullptr;
  if (audio) m_audio = *audio;
  m_limit = std::max<std::uint64_t>(riff_limit, 4096);
  m_streams.assign(m_has_audio ? 2 : 1, Stream{});
  m_streams[0].chunk_id = video.compression == kCompressionRgb ? fourcc("00db") : fourcc("00dc");
  if (m_has_audio) m_streams[1].chunk_id = fourcc("01wb");
  m_part = 0;
  m_first_part_frames = 0;
  m_idx1.clear();

  const std::vector<std::uint8_t> bi = bitmap_info(video);
  // List type, strh, strf and indx, each chunk with its 8-byte header. These sizes are computed
  // ahead and never patched, so they must change together with the fields written below. A 24-bit
  // picture gives 4 + 64 + 48 + 4128 = 4244.
  const auto strl_size = [](std::uint32_t strf) { return 4 + (8 + 56) + (8 + strf) + (8 + kIndxSize); };
  const std::uint32_t vstrl = strl_size(std::uint32_t(bi.size()));
  const std::uint32_t astrl = strl_size(18);
  const std::uint32_t hdrl = 4 + (8 + 56) + (8 + vstrl) + (m_has_audio ? 8 + astrl : 0) + (8 + 4 + 8 + kDmlhSize);

  m_riff_pos = 0;
  put("RIFF", 4);
  u32(0);
  put("AVI ", 4);
  put("LIST", 4);
  u32(hdrl);
  put("hdrl", 4);
  put("avih", 4);
  u32(56);
  m_avih_pos = tell();
  // Microseconds per frame: rate 10 and scale 1 give 100000.
  u32(std::uint32_t(1000000ull * video.scale / video.rate));
  u32(0);   // max bytes per second, at close
  u32(0);
  u32(kHasIndex | (m_has_audio ? kInterleaved : 0));
  u32(0);   // frames of the first part, at close
  u32(0);
  u32(std::uint32_t(m_streams.size()));
  u32(0);   // buffer size, at close
  u32(std::uint32_t(video.width));
  u32(std::uint32_t(video.height));
  for (int i = 0; i < 4; ++i) u32(0);

  const auto strh = [&](Stream& s, const char* type, std::uint32_t handler, std::uint32_t scale, std::uint32_t rate,
                        std::uint32_t sample_size, int w, int h) {
    put("strh", 4);
    u32(56);
    put(type, 4);
    u32(handler);
    u32(0);
    u16(0);
    u16(0);
    u32(0);
    u32(scale);
    u32(rate);
    u32(0);
    s.strh_length_pos = tell();
    u32(0);
    s.strh_buffer_pos = tell();
    u32(0);
    u32(0xFFFFFFFFu);
    u32(sample_size);
    u16(0);
    u16(0);
    u16(std::uint32_t(w));
    u16(std::uint32_t(h));
  };
  // indx_pos marks the first byte after the chunk header. close() relies on this layout: the count
  // of used entries at +4 and the entries from +24.
  const auto indx = [&](Stream& s) {
    put("indx", 4);
    u32(kIndxSize);
    s.indx_pos = tell();
    u16(4);
    put("\0\0", 2);
    u32(0);
    u32(s.chunk_id);
    for (int i = 0; i < 3; ++i) u32(0);
    const std::vector<std::uint8_t> zero(16 * kSuperEntries, 0);
    put(zero.data(), zero.size());
  };

  put("LIST", 4);
  u32(vstrl);
  put("strl", 4);
  strh(m_streams[0], "vids", video.compression, video.scale, video.rate, 0, video.width, video.height);
  put("strf", 4);
  u32(std::uint32_t(bi.size()));
  put(bi.data(), bi.size());
  indx(m_streams[0]);
  if (m_has_audio) {
    put("LIST", 4);
    u32(astrl);
    put("strl", 4);
    // With the block size as scale and the byte rate as rate, the stream's length counts sample
    // blocks: 16-bit stereo at 44100 Hz gives 176400 / 4 = 44100 per second.
    strh(m_streams[1], "auds", 0, m_audio.block_align(), m_audio.byte_rate(), m_audio.block_align(), 0, 0);
    put("strf", 4);
    u32(18);
    u16(m_audio.tag);
    u16(m_audio.channels);
    u32(m_audio.rate);
    u32(m_audio.byte_rate());
    u16(m_audio.block_align());
    u16(m_audio.bits);
    u16(0);
    indx(m_streams[1]);
  }
  put("LIST", 4);
  u32(4 + 8 + kDmlhSize);
  put("odml", 4);
  put("dmlh", 4);
  u32(kDmlhSize);
  m_dmlh_pos = tell();
  const std::vector<std::uint8_t> zero(kDmlhSize, 0);
  put(zero.data(), zero.size());

  m_movi_pos = tell();
  put("LIST", 4);
  u32(0);
  put("movi", 4);
  if (m_failed) {
    std::fclose(m_file);
    m_file = nullptr;
    m_target.reset();
    return false;
  }
  return true;
}

bool AviWriter::begin_part() {
  ++m_part;
  m_riff_pos = tell();
  put("RIFF", 4);
  u32(0);
  put("AVIX", 4);
  m_movi_pos = tell();
  put("LIST", 4);
  u32(0);
  put("movi", 4);
  return !m_failed;
}

// The order matters: the ix chunks belong inside the movi list, so its size is patched after them;
// idx1 follows the list but lies inside the first RIFF, whose size is therefore patched last.
bool AviWriter::end_part() {
  for (std::size_t i = 0; i < m_streams.size(); ++i) {
    Stream& s = m_streams[i];
    if (s.part.empty()) continue;
    // The reserved index has 256 entries per stream, so a stream with chunks in a 257th part fails
    // the whole file.
    if (s.supers.size() >= kSuperEntries) {
      m_failed = true;
      return false;
    }
    const std::uint32_t n = std::uint32_t(s.part.size());
    std::uint32_t duration = n;
    if (i == 1) {
      std::uint64_t bytes = 0;
      for (const Entry& e : s.part) bytes += e.size;
      // Sound is measured in sample blocks, not chunks: 8820 bytes of 16-bit stereo are 2205.
      duration = std::uint32_t(bytes / m_audio.block_align());
    }
    // The position is taken before the ix chunk is written, and the size includes its 8-byte
    // header: 3 entries make 8 + 24 + 24 = 56.
    s.supers.push_back({tell(), 8 + 24 + 8 * n, duration});
    const char id[5] = {'i', 'x', '0', char('0' + i), 0};
    put(id, 4);
    u32(24 + 8 * n);
    u16(2);
    put("\0\1", 2);
    u32(n);
    u32(s.chunk_id);
    u64(m_riff_pos);
    u32(0);
    for (const Entry& e : s.part) {
      // Offsets count from the 64-bit base written above, so 32 bits are enough however far into
      // the file the part lies.
      u32(std::uint32_t(e.offset - m_riff_pos));
      u32(e.size);   // bit 31 clear: a key frame
    }
    s.part.clear();
  }
  const std::uint64_t movi_end = tell();
  patch32(m_movi_pos + 4, std::uint32_t(movi_end - m_movi_pos - 8));
  if (m_part == 0) {
    put("idx1", 4);
    u32(std::uint32_t(m_idx1.size()));
    put(m_idx1.data(), m_idx1.size());
    m_idx1.clear();
    m_idx1.shrink_to_fit();
  }
  patch32(m_riff_pos + 4, std::uint32_t(tell() - m_riff_pos - 8));
  return !m_failed;
}

bool AviWriter::write_chunk(int stream, std::span<const std::uint8_t> data) {
  if (!m_file || m_failed) return false;
  if (data.size() > 0x7FFFFFF0u || data.size() + 1024 > m_limit) {
    m_failed = true;
    return false;
  }
  // Chunks are padded to an even length: 5 data bytes take 8 + 5 + 1 = 14, though the size field
  // still says 5.
  const std::uint64_t padded = 8 + data.size() + (data.size() & 1);
  std::uint64_t reserve = 0;
  bool any = false;
  for (const Stream& s : m_streams) {
    // Room for the indexes still to be written counts against the limit: 32 bytes of ix header per
    // stream and 8 per entry, with one spare for the new chunk.
    reserve += 32 + 8 * (s.part.size() + 1);
    any = any || !s.part.empty();
  }
  if (m_part == 0) reserve += 8 + m_idx1.size() + 16;
  // A part with no chunks yet is never ended, as that would only leave an empty one behind.
  if (any && tell() + padded + reserve - m_riff_pos > m_limit) {
    // The count has to be saved now, because end_part() clears the chunk list.
    if (m_part == 0) m_first_part_frames = std::uint32_t(m_streams[0].part.size());
    if (!end_part() || !begin_part()) return false;
  }
  Stream& s = m_streams[std::size_t(stream)];
  const std::uint64_t at = tell();
  u32(s.chunk_id);
  u32(std::uint32_t(data.size()));
  put(data.data(), data.size());
  if (data.size() & 1) put("", 1);
  if (m_failed) return false;
  s.part.push_back({at + 8, std::uint32_t(data.size())});
  ++s.chunks;
  s.largest = std::max(s.largest, std::uint32_t(data.size()));
  if (m_part == 0) {
    le32(m_idx1, s.chunk_id);
    le32(m_idx1, kKeyFrame);
    // Offsets in idx1 count from the word movi, so the first chunk of the file has offset 4.
    le32(m_idx1, std::uint32_t(at - (m_movi_pos + 8)));
    le32(m_idx1, std::uint32_t(data.size()));
  }
  return true;
}

bool AviWriter::write_video(std::span<const std::uint8_t> frame) {
  // A frame of the wrong size is refused without setting m_failed, so the recording can go on.
  if (m_video.compression == kCompressionRgb && frame.size() != m_video.image_size) return false;
  if (!write_chunk(0, frame)) return false;
  ++m_streams[0].units;
  return true;
}

bool AviWriter::write_audio(std::span<const std::uint8_t> pcm) {
  if (!m_has_audio || pcm.size() % m_audio.block_align() != 0) return false;
  if (pcm.empty()) return true;
  if (!write_chunk(1, pcm)) return false;
  m_streams[1].units += pcm.size() / m_audio.block_align();
  return true;
}

bool AviWriter::close() {
  if (!m_file) return false;
  if (m_part == 0) m_first_part_frames = std::uint32_t(m_streams[0].part.size());
  if (!m_failed) end_part();
  if (!m_failed) {
    std::uint32_t largest = 0;
    for (const Stream& s : m_streams) largest = std::max(largest, s.largest);
    const double seconds = double(m_streams[0].units) * m_video.scale / m_video.rate;
    std::uint64_t bytes = 0;
    // Taking every chunk as large as its stream's largest gives an upper estimate, so the stated
    // data rate is not below the average.
    for (const Stream& s : m_streams) bytes += std::uint64_t(s.largest) * s.chunks;
    const std::uint32_t per_second =
        seconds > 0 ? std::uint32_t(std::min<double>(double(bytes) / seconds, 0xFFFFFFFFu)) : 0;
    patch32(m_avih_pos + 4, per_second);
    patch32(m_avih_pos + 16, m_first_part_frames);
    patch32(m_avih_pos + 28, largest + 8);
    for (Stream& s : m_streams) {
      patch32(s.strh_length_pos, std::uint32_t(std::min<std::uint64_t>(s.units, 0xFFFFFFFFu)));
      patch32(s.strh_buffer_pos, s.largest);
      patch32(s.indx_pos + 4, std::uint32_t(s.supers.size()));
      for (std::size_t k = 0; k < s.supers.size(); ++k) {
        // Entry k lies 24 + 16 * k bytes in, so the third starts at 56.
        const std::uint64_t e = s.indx_pos + 24 + 16 * k;
        patch64(e, s.supers[k].offset);
        patch32(e + 8, s.supers[k].size);
        patch32(e + 12, s.supers[k].duration);
      }
    }
    // This counts the frames of all parts, while the avih header holds only those of the first.
    patch32(m_dmlh_pos, std::uint32_t(std::min<std::uint64_t>(m_streams[0].units, 0xFFFFFFFFu)));
  }
  // Buffered data may fail to reach the disk only here, so both results are checked before the
  // commit.
  if (std::fflush(m_file) != 0) m_failed = true;
  if (std::fclose(m_file) != 0) m_failed = true;
  m_file = nullptr;
  if (!m_failed && !m_target->commit()) m_failed = true;
  m_target.reset();   // a failed file goes, the older one stays
  return !m_failed;
}

}  // namespace formats::avi
