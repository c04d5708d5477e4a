// Packed WAV files: the encoder's header and the block loop of both directions.
#include "sound/files/packed_wav.h"

#include <cmath>
#include <cstring>

namespace sound {
namespace {
// Builds the header of a packed WAV file, reads such a file's layout and format back through
// walk_wav, and moves sound data through a CodecStream in blocks. The header starts with both
// sizes at zero because the packed length is known only after conversion. patch_packed_sizes then
// takes the produced count and overwrites the two fields in place.
void put32(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t x) {
  for (int i = 0; i < 4; ++i) v[at + std::size_t(i)] = std::uint8_t(x >> (8 * i));
}
void append(std::vector<std::uint8_t>& v, const char* tag) { v.insert(v.end(), tag, tag + std::strlen(tag)); }
void append32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  v.resize(v.size() + 4);
  put32(v, v.size() - 4, x);
}
}  // namespace

PackedSource read_packed_source(const ReadAt& read_at, std::uint64_t file_size) {
  PackedSource p;
  std::vector<std::uint8_t> fmt;
  p.status = walk_wav(read_at, file_size, p.layout, &fmt, kFmtMax);
  p.format_ok = p.status == WavStatus::Ok && p.layout.has_fmt && formats::parse_format(fmt, p.format);
  return p;
}

PackedHeader packed_wav_header(const formats::WaveFormat& f, std::uint32_t frames) {
  PackedHeader h;
  const bool pcm = f.tag == formats::kTagPcm;
  const std::vector<std::uint8_t> fmt = formats::format_bytes(f);
  h.fmt_size = pcm ? 16 : 18 + f.extra.size();
  append(h.bytes, "RIFF");
  append32(h.bytes, 0);
  append(h.bytes, "WAVEfmt ");
  append32(h.bytes, std::uint32_t(h.fmt_size));
  // PCM stops after 16 bytes, leaving off the extra-size field. Another format with 32 extra bytes
  // copies 50, so format_bytes must return at least fmt_size bytes.
  h.bytes.insert(h.bytes.end(), fmt.begin(), fmt.begin() + std::ptrdiff_t(h.fmt_size));
  if (!pcm) {
    append(h.bytes, "fact");
    append32(h.bytes, 4);
    append32(h.bytes, frames);
  }
  append(h.bytes, "data");
  // Taken before the size is appended, so it points at the field itself: 40 for PCM.
  h.data_size_at = h.bytes.size();
  append32(h.bytes, 0);
  return h;
}

void patch_packed_sizes(PackedHeader& h, std::uint32_t produced) {
  // The RIFF size leaves out its own first 8 bytes. A 44-byte PCM header with 1000 data bytes gets
  // 1036 here and 1000 in the data field.
  put32(h.bytes, 4, std::uint32_t(h.bytes.size() - 8 + produced));
  put32(h.bytes, h.data_size_at, produced);
}

ConversionResult run_conversion(formats::CodecStream& stream, const ReadSome& read, std::uint64_t offset,
                                std::uint64_t size, const WriteAll& write, const BlockTick& tick, bool stop_on_error) {
  ConversionResult r;
  std::vector<std::uint8_t> src(kPackedBlock), dst(stream.dest_size(kPackedBlock));
  while (r.consumed < size) {
    std::uint32_t flags = formats::kConvertBlockAlign;
    if (r.consumed == 0) flags |= formats::kConvertStart;
    std::size_t len = kPackedBlock;
    if (size - r.consumed < len) {
      len = std::size_t(size - r.consumed);
      flags |= formats::kConvertEnd;
    }
    // A source that ends early (a data chunk past the file's end) gives its last bytes as the end.
    const std::size_t got = read(offset + r.consumed, src.data(), len);
    const bool short_read = got < len;
    if (short_read) {
      len = got;
      flags |= formats::kConvertEnd;
    }
    std::size_t used = 0, made = 0;
    const std::uint32_t e = stream.convert(src.data(), len, flags, dst.data(), dst.size(), used, made);
    if (e != 0) {
      if (r.error == 0) r.error = e;
      // Leaving before the write drops the failed step's output and keeps it out of both counts.
      if (stop_on_error) break;
    }
    if (made > 0) write(dst.data(), made);
    // Advancing by used rather than len makes the next read start at the first byte the codec left
    // over.
    r.consumed += used;
    r.produced += made;
    if (tick) tick(int(std::nearbyint(double(r.consumed) / double(size) * 1000.0)));
    // A step that used nothing would read the same bytes forever.
    if (used == 0 || short_read) break;
  }
  return r;
}

}  // namespace sound
