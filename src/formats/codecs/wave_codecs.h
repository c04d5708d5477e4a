// src/formats/codecs/wave_codecs.h: the sample codecs of packed WAV data, block by block over
// 16-bit samples: mu-law and A-law, IMA ADPCM, MS ADPCM, and GSM 6.10 in its WAV packing over
// libgsm. Pure code: no windows, no globals; sizes are checked by the caller (codec_stream.h).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace formats {

// The 44-byte header of a PCM WAV file holding data_size bytes.
std::array<std::uint8_t, 44> pcm_wav_header(int chans, int rate, int bits, std::uint32_t data_size);


// ---- G.711: one byte per sample
std::int16_t ulaw_decode(std::uint8_t b);
std::uint8_t ulaw_encode(std::int16_t s);
std::int16_t alaw_decode(std::uint8_t b);
std::uint8_t alaw_encode(std::int16_t s);

// ---- IMA ADPCM (4 bits per sample). A block of block_align bytes holds a 4-byte header per
// channel and groups of 4 bytes per channel (8 samples each, low nibble first).
int ima_samples_per_block(int block_align, int channels);   // 0 when the block holds no header
// Decodes one whole block into spb interleaved frames.
void ima_decode_block(const std::uint8_t* in, int block_align, int channels, std::int16_t* out);
// Encodes spb interleaved frames; index carries each channel's step index (0..88) from block
// to block.
void ima_encode_block(const std::int16_t* in, int block_align, int channels, int* index, std::uint8_t* out);

// ---- MS ADPCM (4 bits per sample) with the seven standard predictor pairs.
inline constexpr int kMsCoefCount = 7;
extern const std::int16_t kMsCoef1[kMsCoefCount];
extern const std::int16_t kMsCoef2[kMsCoefCount];
int ms_samples_per_block(int block_align, int channels);    // 0 when the block holds no header
// coef: n pairs (the file's own table); a predictor index past n decodes with pair 0.
void ms_decode_block(const std::uint8_t* in, int block_align, int channels, const std::int16_t* coef1,
                     const std::int16_t* coef2, int n, std::int16_t* out);
// Tries each standard predictor per channel and keeps the one with the smallest error.
void ms_encode_block(const std::int16_t* in, int block_align, int channels, std::uint8_t* out);

// ---- GSM 6.10, WAV packing: 65-byte blocks of 320 mono samples. libgsm is loaded on first
// use; without it no coder is ok().
inline constexpr int kGsmBlock = 65, kGsmSamples = 320;
class GsmCoder {
public:
  GsmCoder();
  ~GsmCoder();
  GsmCoder(const GsmCoder&) = delete;
  GsmCoder& operator=(const GsmCoder&) = delete;
  bool ok() const { return m_state != nullptr; }
  // False when the block is damaged (libgsm rejects it); out is then silence.
  bool decode(const std::uint8_t* in, std::int16_t* out);
  void encode(const std::int16_t* in, std::uint8_t* out);
  void reset();   // a fresh state, as at the start of a stream

private:
  void* m_state = nullptr;
  const void* m_api = nullptr;   // the library's functions that made m_state
};
// Tests: libgsm is looked for in the named module from now on ("gsm" is the real one).
void use_gsm_module_for_test(const std::string& module);

}  // namespace formats
