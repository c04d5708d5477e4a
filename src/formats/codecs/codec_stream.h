// src/formats/codecs/codec_stream.h: the codec service of packed WAV files: format
// descriptions as in a "fmt " chunk, the formats each codec offers, and conversion streams
// between a codec and PCM (or PCM and PCM) that run block by block. Pure code.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace formats {

inline constexpr int kTagPcm = 1, kTagMsAdpcm = 2, kTagAlaw = 6, kTagMulaw = 7, kTagImaAdpcm = 0x11,
                     kTagGsm = 0x31;

// The service's result codes; 0 is success. (CodecError is the picture codecs' reason for
// giving up, image.h; one name, one type.)
enum CodecResult : std::uint32_t {
  kCodecOk = 0,
  kCodecInvalHandle = 5,
  kCodecNoMem = 7,
  kCodecInvalFlag = 10,
  kCodecInvalParam = 11,
  kCodecNotPossible = 512,
  kCodecBusy = 513,
  kCodecUnprepared = 514,
  kCodecCanceled = 515,
};
// The code's name ("ACMERR_CANCELED" ...), empty for any other code.
std::string codec_error_name(std::uint32_t code);

// Conversion step flags.
inline constexpr std::uint32_t kConvertBlockAlign = 0x4, kConvertStart = 0x10, kConvertEnd = 0x20;

// A format as stored in a "fmt " chunk: 18 bytes (the extra size last) and the extra bytes.
struct WaveFormat {
  int tag = 0, channels = 0, rate = 0, byterate = 0, blockalign = 0, bits = 0;
  std::vector<std::uint8_t> extra;
  bool operator==(const WaveFormat&) const = default;
};
// The structure's bytes: 18 + extra size.
std::vector<std::uint8_t> format_bytes(const WaveFormat& f);
// From the first bytes of a "fmt " chunk (at least 14; a 16-byte chunk has no extra size). An
// extra size past the bytes given is cut to them.
bool parse_format(std::span<const std::uint8_t> bytes, WaveFormat& out);

// The codecs of the service in the chooser's order, with their names.
struct CodecInfo {
  int tag;
  const char* name;
};
const std::vector<CodecInfo>& codecs();
// The codec's own format at channels and rate (PCM: 16 bits; pcm_bits picks 8).
WaveFormat make_format(int tag, int channels, int rate, int pcm_bits = 16);
// Whether a stream from src to dst can be opened.
bool convertible(const WaveFormat& src, const WaveFormat& dst);
// What the chooser lists for a codec: with `from`, only formats that it converts to (or, with
// to_pcm, PCM formats the store holds); without it the codec's formats at the usual rates.
std::vector<WaveFormat> formats_of(int tag, const WaveFormat* from);

class CodecStream {
public:
  virtual ~CodecStream() = default;
  // Destination bytes enough for one step over src_bytes.
  virtual std::size_t dest_size(std::size_t src_bytes) const = 0;
  // One step: consumes whole source blocks (a partial last one only with kConvertEnd, padded
  // with silence when encoding) and writes at most cap bytes. START resets the codec state.
  virtual std::uint32_t convert(const std::uint8_t* in, std::size_t n, std::uint32_t flags, std::uint8_t* out,
                                std::size_t cap, std::size_t& used, std::size_t& produced) = 0;
};
// Opens a stream; kCodecNotPossible when the service has no way from src to dst, kCodecInvalParam
// for a format that makes no sense (no channels, block alignment 0...).
std::uint32_t open_codec_stream(const WaveFormat& src, const WaveFormat& dst, std::unique_ptr<CodecStream>& out);

}  // namespace formats
