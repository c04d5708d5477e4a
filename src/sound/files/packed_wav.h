// src/sound/files/packed_wav.h: packed WAV files over the codec service (pure): the header the
// encoder writes, and the block loop that runs a conversion stream from a source to a sink.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "formats/codecs/codec_stream.h"
#include "sound/files/sound_formats.h"

namespace sound {

inline constexpr std::size_t kPackedBlock = 65536;   // source bytes per conversion step
inline constexpr std::size_t kFmtMax = 129;          // bytes of a "fmt " chunk taken as a format

// A packed WAV file as the decoder reads it: the walk's status, the layout and the source format
// from the first kFmtMax bytes of "fmt ". format_ok is false when that chunk is missing or short.
struct PackedSource {
  WavStatus status = WavStatus::NoRiff;
  WavLayout layout;
  formats::WaveFormat format;
  bool format_ok = false;
};
PackedSource read_packed_source(const ReadAt& read_at, std::uint64_t file_size);

struct PackedHeader {
  std::vector<std::uint8_t> bytes;   // up to the data chunk's size field, both sizes 0
  std::size_t data_size_at = 0;      // offset of the data chunk's size field
  std::size_t fmt_size = 0;          // F: 16 for PCM, else 18 + the extra size
};
// "RIFF", "WAVEfmt ", F and the format's first F bytes, "fact" with the frame count for a
// format other than PCM, "data".
PackedHeader packed_wav_header(const formats::WaveFormat& f, std::uint32_t frames);
// Fills the RIFF size (at 4) and the data size in a header written for `produced` data bytes.
void patch_packed_sizes(PackedHeader& h, std::uint32_t produced);

// Reads up to n bytes at offset; returns how many it got (short at the file's end).
using ReadSome = std::function<std::size_t(std::uint64_t offset, std::uint8_t* buf, std::size_t n)>;
// Takes the bytes a step produced.
using WriteAll = std::function<void(const std::uint8_t* buf, std::size_t n)>;
// Called once per block with the progress 0..1000; a place to pump messages.
using BlockTick = std::function<void(int permille)>;

struct ConversionResult {
  std::uint64_t consumed = 0, produced = 0;
  std::uint32_t error = 0;   // the first failed step's code; 0 when none failed
};
// The block loop: from `offset`, size bytes, kPackedBlock at a time (START first, END on the
// last, BLOCKALIGN always); bytes a step did not use are read again. stop_on_error ends at the
// first failed step (decoding); otherwise the loop goes on while steps use source bytes.
ConversionResult run_conversion(formats::CodecStream& stream, const ReadSome& read, std::uint64_t offset,
                                std::uint64_t size, const WriteAll& write, const BlockTick& tick, bool stop_on_error);

}  // namespace sound
