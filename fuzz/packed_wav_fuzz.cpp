// libFuzzer target: the packed WAV decoding path on any bytes: the chunk walk with any format,
// the source format, a stream to 16-bit PCM and the block loop over the data.
#include "sound/files/packed_wav.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto read_at = [&](std::uint64_t off, std::uint8_t* buf, std::size_t n) {
    if (off > size || n > size - off) return false;
    std::memcpy(buf, data + off, n);
    return true;
  };
  const sound::PackedSource src = sound::read_packed_source(read_at, size);
  if (!src.format_ok || !src.layout.has_data) return 0;
  const sound::WavLayout& w = src.layout;
  if (w.data_offset > size || w.data_size > size - w.data_offset) __builtin_trap();
  const int chans = src.format.channels == 1 ? 1 : 2;
  const formats::WaveFormat pcm = formats::make_format(formats::kTagPcm, chans, src.format.rate);
  std::unique_ptr<formats::CodecStream> stream;
  if (formats::open_codec_stream(src.format, pcm, stream) != 0) return 0;
  std::uint64_t written = 0;
  const sound::ConversionResult r = sound::run_conversion(
      *stream,
      [&](std::uint64_t off, std::uint8_t* buf, std::size_t n) {
        const std::size_t k = off >= size ? 0 : std::min<std::size_t>(n, size - std::size_t(off));
        if (k) std::memcpy(buf, data + off, k);
        return k;
      },
      w.data_offset, w.data_size, [&](const std::uint8_t*, std::size_t n) { written += n; }, nullptr, true);
  if (r.consumed > w.data_size || written != r.produced || r.produced % std::uint64_t(2 * chans) != 0)
    __builtin_trap();
  return 0;
}
