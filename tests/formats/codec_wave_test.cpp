// The packed WAV codecs and their streams, with sox as the independent coder and reader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numeric>

#include "formats/codecs/codec_stream.h"
#include "formats/codecs/image.h"   // the picture codecs' names live beside the service's
#include "formats/codecs/wave_codecs.h"
#include "sound/files/packed_wav.h"
#include "sound/files/sound_formats.h"
#include "support/temp_files.h"

namespace {
using formats::WaveFormat;

// Samples are interleaved, frame by frame. Channel c carries a sine at 440 + 110 * c Hz, so 440
// and 550 Hz in stereo, and a codec that mixed up the channels would not correlate with the
// source. The two amplitudes add up to at most 13000, so the cast to 16 bits cannot overflow.
std::vector<std::int16_t> tone(int frames, int channels, int rate) {
  std::vector<std::int16_t> v(std::size_t(frames) * channels);
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      v[std::size_t(i) * channels + c] = std::int16_t(9000 * std::sin(i * (440.0 + 110 * c) * 6.2832 / rate) +
                                                      4000 * std::sin(i * 1234.5 * 6.2832 / rate));
  return v;
}

// Copies the samples in the host's byte order, so comparing the result with WAV data, which is
// little-endian, relies on a little-endian host.
std::vector<std::uint8_t> as_bytes(const std::vector<std::int16_t>& s) {
  std::vector<std::uint8_t> b(s.size() * 2);
  std::memcpy(b.data(), s.data(), b.size());
  return b;
}
// The halved size rounds down, so an odd last byte is dropped rather than read as half a sample.
std::vector<std::int16_t> as_samples(const std::vector<std::uint8_t>& b) {
  std::vector<std::int16_t> s(b.size() / 2);
  std::memcpy(s.data(), b.data(), s.size() * 2);
  return s;
}

// The whole source through a stream with the editor's block loop.
std::vector<std::uint8_t> convert(const WaveFormat& from, const WaveFormat& to, const std::vector<std::uint8_t>& in) {
  std::unique_ptr<formats::CodecStream> s;
  EXPECT_EQ(formats::open_codec_stream(from, to, s), 0u);
  // EXPECT does not stop the function, so a refused pair of formats has to leave here, before the
  // stream is dereferenced.
  if (!s) return {};
  std::vector<std::uint8_t> out;
  const auto r = sound::run_conversion(
      *s,
      [&](std::uint64_t off, std::uint8_t* buf, std::size_t n) {
        // Hands out no more than is left from off: with 100 bytes of input, a request at offset 90
        // gets 10 and one at 100 gets 0.
        const std::size_t k = std::min<std::size_t>(n, in.size() - std::min<std::size_t>(off, in.size()));
        std::memcpy(buf, in.data() + off, k);
        return k;
      },
      0, in.size(), [&](const std::uint8_t* b, std::size_t n) { out.insert(out.end(), b, b + n); }, nullptr, true);
  EXPECT_EQ(r.error, 0u);
  // The output alone would not show a tail that the loop left unread, so the count of consumed
  // bytes must equal the input's size.
  EXPECT_EQ(r.consumed, in.size());
  return out;
}

// The header is built first and its sizes are patched once the data's length is known. frames is
// passed separately because packed data may end in a padded block, so its length does not give the
// true frame count.
std::vector<std::uint8_t> wav_file(const WaveFormat& f, std::uint32_t frames, const std::vector<std::uint8_t>& data) {
  sound::PackedHeader h = sound::packed_wav_header(f, frames);
  sound::patch_packed_sizes(h, std::uint32_t(data.size()));
  h.bytes.insert(h.bytes.end(), data.begin(), data.end());
  return h.bytes;
}

// Finds the data chunk by walking the file instead of assuming a fixed header size, since sox's
// headers need not have the length of ours. A file without a data chunk gives an empty vector.
std::vector<std::uint8_t> data_of(const std::vector<std::uint8_t>& file) {
  sound::WavLayout w;
  std::vector<std::uint8_t> fmt;
  sound::walk_wav(file, w, &fmt, sound::kFmtMax);
  if (!w.has_data) return {};
  return {file.begin() + std::ptrdiff_t(w.data_offset), file.begin() + std::ptrdiff_t(w.data_offset + w.data_size)};
}

// sox's own 16-bit decoding of a file.
std::vector<std::int16_t> sox_decode(const std::string& path, const support::TempDir& dir) {
  const std::string raw = dir.file("sox.raw");
  int st = -1;
  // -D turns off sox's dithering, which could otherwise add noise and spoil exact comparisons. The
  // raw file has the same name on each call, so a later decode in the same folder replaces it; the
  // samples are read back before returning.
  support::run("sox -D '" + path + "' -t raw -e signed -b 16 '" + raw + "' 2>&1", &st);
  EXPECT_EQ(st, 0) << "sox is installed by scripts/deps";
  return as_samples(support::read_file(raw));
}

// Measures likeness of shape regardless of volume: {1, 2} against {2, 4} gives 10 / sqrt(5 * 20) =
// 1. Only the common length counts, so decoded padding after the source's end is ignored. If
// either side is silent the result is 0, which avoids dividing by zero and fails the callers'
// thresholds.
double correlation(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b) {
  const std::size_t n = std::min(a.size(), b.size());
  double ab = 0, aa = 0, bb = 0;
  for (std::size_t i = 0; i < n; ++i) {
    ab += double(a[i]) * b[i];
    aa += double(a[i]) * a[i];
    bb += double(b[i]) * b[i];
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

TEST(WaveCodecs, G711MatchesSoxBothWays) {
  ASSERT_TRUE(support::tool_installed("sox"));
  support::TempDir dir;
  // Each 16-bit value from -32768 to 32767 occurs once, so the encoders are compared over their
  // whole input range.
  std::vector<std::int16_t> every(65536);
  std::iota(every.begin(), every.end(), std::int16_t(-32768));
  const WaveFormat pcm = formats::make_format(formats::kTagPcm, 1, 8000);
  support::write_file(dir.file("in.wav"), wav_file(pcm, 65536, as_bytes(every)));
  std::vector<std::uint8_t> all_bytes(256);
  std::iota(all_bytes.begin(), all_bytes.end(), std::uint8_t(0));
  for (const auto& [tag, enc] : {std::pair{formats::kTagMulaw, "u-law"}, std::pair{formats::kTagAlaw, "a-law"}}) {
    SCOPED_TRACE(enc);
    int st = -1;
    support::run("sox -D '" + dir.file("in.wav") + "' -e " + enc + " '" + dir.file("sox.wav") + "' 2>&1", &st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(convert(pcm, formats::make_format(tag, 1, 8000), as_bytes(every)),
              data_of(support::read_file(dir.file("sox.wav"))));
    const WaveFormat law = formats::make_format(tag, 1, 8000);
    // Decoding is checked over all 256 codes, with sox reading the same bytes from a file that we
    // wrote.
    support::write_file(dir.file("law.wav"), wav_file(law, 256, all_bytes));
    EXPECT_EQ(as_samples(convert(law, pcm, all_bytes)), sox_decode(dir.file("law.wav"), dir));
  }
}

TEST(WaveCodecs, AdpcmRoundTripsAndSoxReadsOurFiles) {
  ASSERT_TRUE(support::tool_installed("sox"));
  support::TempDir dir;
  for (const int tag : {formats::kTagImaAdpcm, formats::kTagMsAdpcm}) {
    for (const int ch : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "tag " << tag << " channels " << ch);
      const int frames = 50000;   // not a whole number of blocks: the last one is padded
      const auto src = tone(frames, ch, 22050);
      const WaveFormat pcm = formats::make_format(formats::kTagPcm, ch, 22050);
      const WaveFormat f = formats::make_format(tag, ch, 22050);
      const auto packed = convert(pcm, f, as_bytes(src));
      ASSERT_EQ(packed.size() % std::size_t(f.blockalign), 0u);
      const auto ours = as_samples(convert(f, pcm, packed));
      // The padding in the last block decodes to frames too, so the result may be longer than the
      // source but must not be shorter.
      ASSERT_GE(ours.size(), src.size());
      // ADPCM is lossy, so the samples are compared by correlation and not for equality.
      EXPECT_GT(correlation(src, ours), 0.99);
      support::write_file(dir.file("a.wav"), wav_file(f, frames, packed));
      EXPECT_NE(support::run("soxi -e '" + dir.file("a.wav") + "'").find("ADPCM"), std::string::npos);
      const auto theirs = sox_decode(dir.file("a.wav"), dir);
      EXPECT_GT(correlation(src, theirs), 0.99);
    }
  }
}

TEST(WaveCodecs, GsmFromSoxDecodesLikeSoxAcrossBlocks) {
  ASSERT_TRUE(support::tool_installed("sox"));
  support::TempDir dir;
  // 44 s: the data run past one 65536-byte block, which 65-byte blocks do not divide.
  const int frames = 8000 * 44;
  const WaveFormat pcm = formats::make_format(formats::kTagPcm, 1, 8000);
  support::write_file(dir.file("in.wav"), wav_file(pcm, frames, as_bytes(tone(frames, 1, 8000))));
  int st = -1;
  support::run("sox '" + dir.file("in.wav") + "' -e gsm '" + dir.file("g.wav") + "' 2>&1", &st);
  ASSERT_EQ(st, 0);
  const auto file = support::read_file(dir.file("g.wav"));
  sound::WavLayout w;
  std::vector<std::uint8_t> fmt;
  ASSERT_EQ(sound::walk_wav(file, w, &fmt, sound::kFmtMax), sound::WavStatus::Ok);
  WaveFormat g;
  // The format comes from the file sox wrote, so the parser is tested on a foreign header as well.
  ASSERT_TRUE(formats::parse_format(fmt, g));
  ASSERT_EQ(g.tag, formats::kTagGsm);
  const auto data = data_of(file);
  ASSERT_GT(data.size(), sound::kPackedBlock);
  // Equality can be asked for although GSM is lossy, because both sides decode the same packed
  // bytes.
  EXPECT_EQ(as_samples(convert(g, pcm, data)), sox_decode(dir.file("g.wav"), dir));
}

TEST(WaveCodecs, GsmSaveHasFactAndSoxDecodesIt) {
  ASSERT_TRUE(support::tool_installed("sox"));
  support::TempDir dir;
  // 8100 frames are 25 blocks of 320 and 100 frames over, so the frame count in the header differs
  // from what the 26 blocks could hold.
  const int frames = 8100;
  const auto src = tone(frames, 1, 8000);
  const WaveFormat pcm = formats::make_format(formats::kTagPcm, 1, 8000);
  const WaveFormat g = formats::make_format(formats::kTagGsm, 1, 8000);
  const auto packed = convert(pcm, g, as_bytes(src));
  EXPECT_EQ(packed.size(), std::size_t(26 * 65));   // 25 blocks and a padded one
  const auto file = wav_file(g, frames, packed);
  // The 60 bytes are 12 for RIFF and WAVE, 8 + 20 for fmt, 8 + 4 for fact and 8 for the data
  // chunk's header. The offsets checked below follow from this layout.
  ASSERT_EQ(file.size(), 60 + packed.size());
  EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 16, file.begin() + 20), (std::vector<std::uint8_t>{20, 0, 0, 0}));
  EXPECT_EQ(file[36], 2);                                              // the extra size
  EXPECT_EQ(std::string(file.begin() + 40, file.begin() + 44), "fact");
  EXPECT_EQ(file[48] | file[49] << 8, frames);
  EXPECT_EQ(std::uint32_t(file[56] | file[57] << 8 | file[58] << 16), packed.size());
  support::write_file(dir.file("g.wav"), file);
  EXPECT_NE(support::run("soxi -e '" + dir.file("g.wav") + "'").find("GSM"), std::string::npos);
  // The threshold is lower than for ADPCM because GSM keeps less of the waveform.
  EXPECT_GT(correlation(src, sox_decode(dir.file("g.wav"), dir)), 0.9);
}

TEST(WaveCodecs, HeadersOfPcmAndFormatsWithExtraBytes) {
  const WaveFormat pcm = formats::make_format(formats::kTagPcm, 2, 44100);
  sound::PackedHeader h = sound::packed_wav_header(pcm, 10);
  sound::patch_packed_sizes(h, 40);
  const auto expect = sound::pcm_wav_header(2, 44100, 16, 40);
  // Plain PCM must get exactly the ordinary header: 10 frames of 2 channels at 2 bytes are the 40
  // bytes patched in.
  EXPECT_EQ(h.bytes, std::vector<std::uint8_t>(expect.begin(), expect.end()));
  const WaveFormat ms = formats::make_format(formats::kTagMsAdpcm, 1, 8000);
  ASSERT_EQ(ms.extra.size(), 32u);
  const sound::PackedHeader m = sound::packed_wav_header(ms, 7);
  // 16 bytes of basic fields, 2 for the extra size and the 32 extra bytes make 50. The data size
  // then lies at 12 + 8 + 50 + 12 (the fact chunk) + 4 (the name "data") = 86.
  EXPECT_EQ(m.fmt_size, 50u);
  EXPECT_EQ(m.data_size_at, 86u);
}

TEST(CodecStream, OpensOnlyWhatItConverts) {
  using formats::make_format;
  const WaveFormat pcm16 = make_format(formats::kTagPcm, 1, 8000);
  struct Row {
    WaveFormat src, dst;
    std::uint32_t code;
  };
  // A format with unusable fields, such as a block size of 0 or 300 channels, gives
  // kCodecInvalParam. Well-formed formats that no stream joins, such as GSM to mu-law or a change
  // of rate, give kCodecNotPossible.
  WaveFormat no_block = make_format(formats::kTagImaAdpcm, 1, 8000);
  no_block.blockalign = 0;
  WaveFormat many = pcm16;
  many.channels = 300;
  const Row rows[] = {
      {pcm16, make_format(formats::kTagGsm, 1, 8000), formats::kCodecOk},
      {make_format(formats::kTagPcm, 2, 8000), make_format(formats::kTagGsm, 1, 8000), formats::kCodecOk},
      {pcm16, make_format(formats::kTagGsm, 2, 8000), formats::kCodecNotPossible},
      {pcm16, make_format(formats::kTagPcm, 1, 11025), formats::kCodecNotPossible},
      {make_format(formats::kTagGsm, 1, 8000), make_format(formats::kTagMulaw, 1, 8000), formats::kCodecNotPossible},
      {no_block, pcm16, formats::kCodecInvalParam},
      {many, make_format(formats::kTagMulaw, 1, 8000), formats::kCodecInvalParam},
      {make_format(0x55, 1, 8000), pcm16, formats::kCodecNotPossible},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.src.tag << " -> " << r.dst.tag);
    std::unique_ptr<formats::CodecStream> s;
    EXPECT_EQ(formats::open_codec_stream(r.src, r.dst, s), r.code);
    // A stream must come back exactly when the code is 0, so callers may test either one.
    EXPECT_EQ(s != nullptr, r.code == 0);
  }
  EXPECT_EQ(formats::codec_error_name(515), "ACMERR_CANCELED");
  EXPECT_EQ(formats::codec_error_name(3), "");
}

TEST(CodecStream, StepsTakeWholeBlocksUntilTheEnd) {
  const WaveFormat g = formats::make_format(formats::kTagGsm, 1, 8000);
  std::unique_ptr<formats::CodecStream> s;
  ASSERT_EQ(formats::open_codec_stream(g, formats::make_format(formats::kTagPcm, 1, 8000, 8), s), 0u);
  std::vector<std::uint8_t> in(200, 0), out(s->dest_size(in.size()));
  std::size_t used = 0, made = 0;
  EXPECT_EQ(s->convert(in.data(), in.size(), formats::kConvertStart | formats::kConvertBlockAlign, out.data(),
                       out.size(), used, made), 0u);
  // 200 bytes hold three whole blocks of 65, and the other 5 are left for the caller to offer
  // again. Each block gives 320 frames, at one byte each in 8-bit mono, so 960 bytes.
  EXPECT_EQ(used, 195u);
  EXPECT_EQ(made, 960u);
  EXPECT_EQ(s->convert(in.data(), 5, formats::kConvertEnd | formats::kConvertBlockAlign, out.data(), out.size(),
                       used, made), 0u);
  EXPECT_EQ(used, 5u);   // a partial last block holds no whole frame
  EXPECT_EQ(made, 0u);
  EXPECT_EQ(s->convert(in.data(), 65, 0x1000, out.data(), out.size(), used, made), formats::kCodecInvalFlag);
  // A destination too small for a block takes nothing.
  EXPECT_EQ(s->convert(in.data(), 65, formats::kConvertBlockAlign, out.data(), 100, used, made), 0u);
  // The call still reports success, so a caller must look at the used count to notice that nothing
  // moved; one block needs 320 bytes and only 100 were offered.
  EXPECT_EQ(used, 0u);
}

TEST(CodecStream, PcmToPcmChangesBitsAndChannels) {
  const std::vector<std::uint8_t> u8 = {0, 128, 255, 64};
  const auto wide = as_samples(convert(formats::make_format(formats::kTagPcm, 1, 100, 8),
                                       formats::make_format(formats::kTagPcm, 2, 100, 16), u8));
  // 8-bit samples are unsigned around 128, so each becomes (v - 128) * 256: 255 gives 32512 and 64
  // gives -16384. The mono value is then repeated for both channels.
  EXPECT_EQ(wide, (std::vector<std::int16_t>{-32768, -32768, 0, 0, 32512, 32512, -16384, -16384}));
}

}  // namespace
