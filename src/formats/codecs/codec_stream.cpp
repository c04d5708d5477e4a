// The codec service: formats, what converts to what, and the block-by-block streams.
#include "formats/codecs/codec_stream.h"

#include <algorithm>
#include <array>

#include "formats/codecs/wave_codecs.h"

namespace formats {
namespace {
// Converts wave audio between PCM and the packed codecs, or PCM and PCM, through a middle form of
// interleaved 16-bit samples. open_codec_stream has make_side build one object per format, refuses
// pairs that convertible rejects, and hands both to a Stream. The stream cuts the input into
// blocks that come out whole on both sides, decodes a batch into one buffer, maps the channels if
// they differ and encodes the result. Codec state lives in the sides between calls, so a new run
// of data has to begin with kConvertStart. Formats are checked when a side is built, not when they
// are parsed.
constexpr int kMaxChannels = 8;
// One source block of the editor's loops; a codec block larger than this could never be read.
constexpr int kMaxBlock = 65536;
// The rates formats_of offers when it has no source format to take the rate from.
constexpr std::array<int, 7> kRates = {8000, 11025, 16000, 22050, 32000, 44100, 48000};
// convert refuses a call with a bit outside this set before it touches any codec state.
constexpr std::uint32_t kKnownFlags = kConvertBlockAlign | kConvertStart | kConvertEnd;

// Low byte first. A negative value goes out as two's complement, so -256 becomes the bytes 00 FF.
void put16(std::vector<std::uint8_t>& v, int x) {
  v.push_back(std::uint8_t(x & 0xFF));
  v.push_back(std::uint8_t((x >> 8) & 0xFF));
}
void put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  put16(v, int(x & 0xFFFF));
  put16(v, int(x >> 16));
}
// The result is 0 to 65535; callers that want a signed sample or coefficient cast it to int16_t,
// which turns 0xFFFF into -1.
int get16(const std::uint8_t* p) { return p[0] | p[1] << 8; }

// Bytes per second of a crafted rate stay in the field's range.
int per_second(std::int64_t rate, std::int64_t bytes, std::int64_t frames) {
  // The product is taken in 64 bits before the clamp: 44100 * 4 / 1 gives 176400 for 16-bit
  // stereo. Zero frames give 0 instead of a division by zero.
  return frames <= 0 ? 0 : int(std::min<std::int64_t>(rate * bytes / frames, 0x7FFFFFFF));
}

// Block bytes grow with the rate so that a block spans a similar time: stereo at 22050 gives 512 *
// 2 = 1024. Both limits belong to the smaller size.
int adpcm_block(int channels, int rate) { return (rate <= 11025 ? 256 : rate <= 22050 ? 512 : 1024) * channels; }

// One side of a stream: bytes <-> interleaved 16-bit frames, unit by unit.
class Side {
public:
  virtual ~Side() = default;
  // make_side fills these in. A unit is the smallest piece that can be coded by itself: one frame
  // for PCM and G.711, one whole block for the others. unit_bytes covers all channels together.
  int channels = 1, unit_bytes = 1, unit_frames = 1;
  // The caller provides room for units * unit_frames * channels samples; nothing is checked here.
  virtual void decode(const std::uint8_t* in, int units, std::int16_t* out) = 0;
  virtual void encode(const std::int16_t* in, int units, std::uint8_t* out) = 0;
  // Runs on kConvertStart. Sides that carry nothing from one unit to the next keep this empty
  // version.
  virtual void reset() {}
  virtual std::uint8_t silence() const { return 0; }
};

class PcmSide : public Side {
public:
  int bits = 16;
  void decode(const std::uint8_t* in, int units, std::int16_t* out) override {
    const std::size_t n = std::size_t(units) * std::size_t(channels);
    if (bits == 8) {
      // 8-bit PCM is unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
      for (std::size_t i = 0; i < n; ++i) out[i] = std::int16_t((in[i] - 128) * 256);
    } else {
      for (std::size_t i = 0; i < n; ++i) out[i] = std::int16_t(get16(in + 2 * i));
    }
  }
  void encode(const std::int16_t* in, int units, std::uint8_t* out) override {
    const std::size_t n = std::size_t(units) * std::size_t(channels);
    if (bits == 8) {
      // The shift drops the low byte and rounds down, so it undoes decode exactly (32512 to 127 to
      // 255), while -1 becomes 127.
      for (std::size_t i = 0; i < n; ++i) out[i] = std::uint8_t((in[i] >> 8) + 128);
    } else {
      for (std::size_t i = 0; i < n; ++i) {
        out[2 * i] = std::uint8_t(in[i] & 0xFF);
        out[2 * i + 1] = std::uint8_t((in[i] >> 8) & 0xFF);
      }
    }
  }
  std::uint8_t silence() const override { return bits == 8 ? 128 : 0; }
};

class G711Side : public Side {
public:
  bool mu = true;
  void decode(const std::uint8_t* in, int units, std::int16_t* out) override {
    const std::size_t n = std::size_t(units) * std::size_t(channels);
    for (std::size_t i = 0; i < n; ++i) out[i] = mu ? ulaw_decode(in[i]) : alaw_decode(in[i]);
  }
  void encode(const std::int16_t* in, int units, std::uint8_t* out) override {
    const std::size_t n = std::size_t(units) * std::size_t(channels);
    for (std::size_t i = 0; i < n; ++i) out[i] = mu ? ulaw_encode(in[i]) : alaw_encode(in[i]);
  }
};

class ImaSide : public Side {
public:
  // One entry per channel, handed to the encoder for block after block, so a stream split over
  // several convert calls goes on where it stopped.
  int index[kMaxChannels] = {};
  void decode(const std::uint8_t* in, int units, std::int16_t* out) override {
    for (int u = 0; u < units; ++u)
      ima_decode_block(in + std::size_t(u) * unit_bytes, unit_bytes, channels,
                       out + std::size_t(u) * unit_frames * channels);
  }
  void encode(const std::int16_t* in, int units, std::uint8_t* out) override {
    for (int u = 0; u < units; ++u)
      ima_encode_block(in + std::size_t(u) * unit_frames * channels, unit_bytes, channels, index,
                       out + std::size_t(u) * unit_bytes);
  }
  void reset() override { std::fill(std::begin(index), std::end(index), 0); }
};

class MsSide : public Side {
public:
  // Predictor tables for decoding. They start as the built-in set, and make_side replaces them
  // when the format brings its own; both must keep the same length, as only the size of c1 is
  // passed on.
  std::vector<std::int16_t> c1{kMsCoef1, kMsCoef1 + kMsCoefCount}, c2{kMsCoef2, kMsCoef2 + kMsCoefCount};
  void decode(const std::uint8_t* in, int units, std::int16_t* out) override {
    for (int u = 0; u < units; ++u)
      ms_decode_block(in + std::size_t(u) * unit_bytes, unit_bytes, channels, c1.data(), c2.data(), int(c1.size()),
                      out + std::size_t(u) * unit_frames * channels);
  }
  void encode(const std::int16_t* in, int units, std::uint8_t* out) override {
    for (int u = 0; u < units; ++u)
      ms_encode_block(in + std::size_t(u) * unit_frames * channels, unit_bytes, channels,
                      out + std::size_t(u) * unit_bytes);
  }
};

class GsmSide : public Side {
public:
  GsmCoder coder;
  void decode(const std::uint8_t* in, int units, std::int16_t* out) override {
    for (int u = 0; u < units; ++u) coder.decode(in + std::size_t(u) * kGsmBlock, out + std::size_t(u) * kGsmSamples);
  }
  void encode(const std::int16_t* in, int units, std::uint8_t* out) override {
    for (int u = 0; u < units; ++u) coder.encode(in + std::size_t(u) * kGsmSamples, out + std::size_t(u) * kGsmBlock);
  }
  void reset() override { coder.reset(); }
};

// The side of a format, or null when the service has no codec for it or the format is damaged;
// *missing tells a sound format whose codec library cannot be loaded.
std::unique_ptr<Side> make_side(const WaveFormat& f, bool* missing = nullptr) {
  // index in ImaSide has kMaxChannels entries, and the channel count divides and multiplies sizes
  // further on, so both ends of the range are checked before anything is built.
  if (f.channels < 1 || f.channels > kMaxChannels || f.rate < 1) return nullptr;
  std::unique_ptr<Side> s;
  switch (f.tag) {
    case kTagPcm: {
      if (f.bits != 8 && f.bits != 16) return nullptr;
      auto p = std::make_unique<PcmSide>();
      p->bits = f.bits;
      p->unit_bytes = f.channels * f.bits / 8;
      s = std::move(p);
      break;
    }
    case kTagMulaw:
    case kTagAlaw: {
      auto p = std::make_unique<G711Side>();
      p->mu = f.tag == kTagMulaw;
      p->unit_bytes = f.channels;
      s = std::move(p);
      break;
    }
    case kTagImaAdpcm: {
      if (f.channels > 2 || f.blockalign > kMaxBlock) return nullptr;
      const int spb = ima_samples_per_block(f.blockalign, f.channels);
      // An IMA block opens with one plain sample per channel and continues in groups of eight, so
      // 9 frames is the smallest block with coded data in it.
      if (spb < 9) return nullptr;
      s = std::make_unique<ImaSide>();
      s->unit_bytes = f.blockalign;
      s->unit_frames = spb;
      break;
    }
    case kTagMsAdpcm: {
      if (f.channels > 2 || f.blockalign > kMaxBlock) return nullptr;
      const int spb = ms_samples_per_block(f.blockalign, f.channels);
      // An MS ADPCM block header already holds two samples per channel; fewer than 3 frames means
      // no coded data follows.
      if (spb < 3) return nullptr;
      auto p = std::make_unique<MsSide>();
      // The file's own predictor table when it carries a whole one.
      if (f.extra.size() >= 4) {
        const int n = get16(f.extra.data() + 2);
        // Extra bytes 2 and 3 hold the number of pairs, and the pairs start at byte 4 with 4 bytes
        // each. 7 pairs need 4 + 28 = 32 bytes; with fewer the built-in table stays.
        if (n >= 1 && n <= 256 && f.extra.size() >= 4 + std::size_t(n) * 4) {
          p->c1.clear();
          p->c2.clear();
          for (int i = 0; i < n; ++i) {
            p->c1.push_back(std::int16_t(get16(f.extra.data() + 4 + 4 * i)));
            p->c2.push_back(std::int16_t(get16(f.extra.data() + 6 + 4 * i)));
          }
        }
      }
      p->unit_bytes = f.blockalign;
      p->unit_frames = spb;
      s = std::move(p);
      break;
    }
    case kTagGsm:
      if (f.channels != 1) return nullptr;
      s = std::make_unique<GsmSide>();
      // The coder depends on a library, so it has to be asked before the side is used. *missing
      // lets open_codec_stream tell this case from damaged fields.
      if (!static_cast<GsmSide*>(s.get())->coder.ok()) {
        if (missing) *missing = true;
        return nullptr;
      }
      s->unit_bytes = kGsmBlock;
      s->unit_frames = kGsmSamples;
      break;
    default: return nullptr;
  }
  s->channels = f.channels;
  return s;
}

// Equal counts pass straight through, many to one are mixed and one to many is copied. 6 to 2 has
// no rule and is refused.
bool channels_map(int from, int to) { return from == to || from == 1 || to == 1; }

class Stream : public CodecStream {
public:
  Stream(std::unique_ptr<Side> src, std::unique_ptr<Side> dst) : m_src(std::move(src)), m_dst(std::move(dst)) {
    // The codec side sets the frames of a unit; the PCM side takes them one frame at a time.
    m_frames = std::max(m_src->unit_frames, m_dst->unit_frames);
    // The divisions are exact only because one side works in single frames, which convertible
    // ensures by asking for PCM on one end. With 16-bit stereo PCM going into blocks of 505
    // frames, an input unit is 505 * 4 = 2020 bytes and an output unit is one block.
    m_in_unit = std::size_t(m_frames / m_src->unit_frames) * std::size_t(m_src->unit_bytes);
    m_out_unit = std::size_t(m_frames / m_dst->unit_frames) * std::size_t(m_dst->unit_bytes);
    // About 4096 frames at a time: 8 units of 505 frames, or 4096 units of PCM to PCM. A block
    // longer than 4096 frames still gets a batch of one.
    m_batch = std::max(1, 4096 / m_frames);
    // Both buffers hold exactly one batch, so run must not be given more than m_batch units.
    m_a.resize(std::size_t(m_batch) * m_frames * m_src->channels);
    m_b.resize(std::size_t(m_batch) * m_frames * m_dst->channels);
    m_pad.resize(m_in_unit);
  }

  // The extra unit leaves room for a padded tail: 5000 source bytes in units of 2020 give 2 + 1 =
  // 3 output units.
  std::size_t dest_size(std::size_t src_bytes) const override { return (src_bytes / m_in_unit + 1) * m_out_unit; }

  std::uint32_t convert(const std::uint8_t* in, std::size_t n, std::uint32_t flags, std::uint8_t* out, std::size_t cap,
                        std::size_t& used, std::size_t& produced) override {
    used = produced = 0;
    if (flags & ~kKnownFlags) return kCodecInvalFlag;
    if (flags & kConvertStart) {
      m_src->reset();
      m_dst->reset();
    }
    const std::size_t whole = n / m_in_unit, fit = cap / m_out_unit;
    // A short output buffer is no error: fewer units are converted, and used tells the caller
    // where to go on.
    const std::size_t units = std::min(whole, fit);
    for (std::size_t u = 0; u < units;) {
      const int k = int(std::min<std::size_t>(std::size_t(m_batch), units - u));
      run(in + u * m_in_unit, k, out + u * m_out_unit);
      u += std::size_t(k);
    }
    used = units * m_in_unit;
    produced = units * m_out_unit;
    const std::size_t rest = n - used;
    // The tail counts as the end only when no whole unit is left waiting for output room. That
    // also keeps rest below m_in_unit, so it fits m_pad.
    if ((flags & kConvertEnd) && units == whole && rest > 0) {
      // The tail of the data: a short PCM run is padded with silence and coded; a partial
      // codec block (or PCM frame) holds nothing whole and is dropped.
      const bool pcm_src = m_src->unit_frames == 1;
      const std::size_t src_frame = std::size_t(m_src->unit_bytes);
      // Padding makes sense only from single frames into blocks. Less than one source frame is not
      // worth a block of silence.
      if (pcm_src && m_frames > 1 && rest >= src_frame && cap - produced >= m_out_unit) {
        std::fill(m_pad.begin(), m_pad.end(), m_src->silence());
        std::copy(in + used, in + n, m_pad.begin());
        run(m_pad.data(), 1, out + produced);
        produced += m_out_unit;
      }
      used = n;
    }
    return kCodecOk;
  }

private:
  // Decodes, maps channels and encodes up to m_batch units. Each side gets the count in its own
  // units, so 2 stream units of 505 frames are 1010 PCM units but 2 codec units.
  void run(const std::uint8_t* in, int units, std::uint8_t* out) {
    const int frames = units * m_frames;
    m_src->decode(in, units * (m_frames / m_src->unit_frames), m_a.data());
    const int cs = m_src->channels, cd = m_dst->channels;
    const std::int16_t* mid = m_a.data();
    // With equal channel counts the decoded buffer goes to the encoder directly and m_b is not
    // touched.
    if (cs != cd) {
      for (int f = 0; f < frames; ++f) {
        if (cd == 1) {
          int sum = 0;
          for (int c = 0; c < cs; ++c) sum += m_a[std::size_t(f) * cs + c];
          // The sum of up to 8 samples fits an int easily. The mean rounds toward zero, so 3 and
          // -4 give 0.
          m_b[std::size_t(f)] = std::int16_t(sum / cs);
        } else {
          // More than one output channel here means a mono source, as channels_map allows no other
          // pair, so frame f is also the sample index.
          for (int c = 0; c < cd; ++c) m_b[std::size_t(f) * cd + c] = m_a[std::size_t(f)];
        }
      }
      mid = m_b.data();
    }
    m_dst->encode(mid, units * (m_frames / m_dst->unit_frames), out);
  }

  std::unique_ptr<Side> m_src, m_dst;
  int m_frames = 1, m_batch = 1;
  std::size_t m_in_unit = 1, m_out_unit = 1;
  std::vector<std::int16_t> m_a, m_b;
  std::vector<std::uint8_t> m_pad;
};
}  // namespace

std::string codec_error_name(std::uint32_t code) {
  switch (code) {
    case kCodecNotPossible: return "ACMERR_NOTPOSSIBLE";
    case kCodecBusy: return "ACMERR_BUSY";
    case kCodecUnprepared: return "ACMERR_UNPREPARED";
    case kCodecCanceled: return "ACMERR_CANCELED";
    case kCodecInvalFlag: return "MMSYSERR_INVALFLAG";
    case kCodecInvalHandle: return "MMSYSERR_INVALHANDLE";
    case kCodecInvalParam: return "MMSYSERR_INVALPARAM";
    case kCodecNoMem: return "MMSYSERR_NOMEM";
    default: return "";
  }
}

std::vector<std::uint8_t> format_bytes(const WaveFormat& f) {
  std::vector<std::uint8_t> v;
  put16(v, f.tag);
  put16(v, f.channels);
  put32(v, std::uint32_t(f.rate));
  put32(v, std::uint32_t(f.byterate));
  put16(v, f.blockalign);
  put16(v, f.bits);
  put16(v, int(f.extra.size()));
  v.insert(v.end(), f.extra.begin(), f.extra.end());
  return v;
}

bool parse_format(std::span<const std::uint8_t> b, WaveFormat& out) {
  // Too short for the fixed fields: out keeps its old value.
  if (b.size() < 16) return false;
  const auto get32 = [&](std::size_t o) { return std::uint32_t(get16(&b[o])) | std::uint32_t(get16(&b[o + 2])) << 16; };
  WaveFormat f;
  f.tag = get16(&b[0]);
  f.channels = get16(&b[2]);
  // Rates past the 31-bit range are no rate at all.
  f.rate = int(std::min<std::uint32_t>(get32(4), 0x7FFFFFFF));
  f.byterate = int(std::min<std::uint32_t>(get32(8), 0x7FFFFFFF));
  f.blockalign = get16(&b[12]);
  f.bits = get16(&b[14]);
  if (b.size() >= 18) {
    // A 20-byte chunk that claims 32 extra bytes yields the 2 that are there.
    const std::size_t cb = std::min<std::size_t>(std::size_t(get16(&b[16])), b.size() - 18);
    f.extra.assign(b.begin() + 18, b.begin() + 18 + std::ptrdiff_t(cb));
  }
  out = std::move(f);
  return true;
}

const std::vector<CodecInfo>& codecs() {
  static const std::vector<CodecInfo> list = {
      {kTagPcm, "PCM"},           {kTagMulaw, "CCITT u-Law"},   {kTagAlaw, "CCITT A-Law"},
      {kTagImaAdpcm, "IMA ADPCM"}, {kTagMsAdpcm, "MS ADPCM"}, {kTagGsm, "GSM 6.10"},
  };
  return list;
}

// Fills in the derived fields without judging them; formats_of leaves that to make_side.
WaveFormat make_format(int tag, int channels, int rate, int pcm_bits) {
  WaveFormat f;
  f.tag = tag;
  f.channels = channels;
  f.rate = rate;
  switch (tag) {
    case kTagPcm:
      f.bits = pcm_bits;
      f.blockalign = channels * pcm_bits / 8;
      f.byterate = per_second(rate, f.blockalign, 1);
      break;
    case kTagMulaw:
    case kTagAlaw:
      f.bits = 8;
      f.blockalign = channels;
      f.byterate = per_second(rate, channels, 1);
      break;
    case kTagImaAdpcm:
    case kTagMsAdpcm: {
      f.bits = 4;
      f.blockalign = adpcm_block(channels, rate);
      const int spb = tag == kTagImaAdpcm ? ima_samples_per_block(f.blockalign, channels)
                                          : ms_samples_per_block(f.blockalign, channels);
      f.byterate = per_second(rate, f.blockalign, spb);
      // Samples per block come first, then for MS ADPCM the pair count and the pairs, the same
      // layout make_side reads back.
      put16(f.extra, spb);
      if (tag == kTagMsAdpcm) {
        put16(f.extra, kMsCoefCount);
        for (int i = 0; i < kMsCoefCount; ++i) {
          put16(f.extra, kMsCoef1[i]);
          put16(f.extra, kMsCoef2[i]);
        }
      }
      break;
    }
    case kTagGsm:
      f.bits = 0;
      f.blockalign = kGsmBlock;
      f.byterate = per_second(rate, kGsmBlock, kGsmSamples);
      put16(f.extra, kGsmSamples);
      break;
    default: break;
  }
  return f;
}

bool convertible(const WaveFormat& src, const WaveFormat& dst) {
  // Codec to codec is not offered, and the next line refuses different rates because nothing here
  // resamples.
  if (src.tag != kTagPcm && dst.tag != kTagPcm) return false;
  if (src.rate != dst.rate || !channels_map(src.channels, dst.channels)) return false;
  // Builds both sides just to see whether they can exist, so a GSM library that fails to load also
  // makes the answer no.
  return make_side(src) && make_side(dst);
}

std::vector<WaveFormat> formats_of(int tag, const WaveFormat* from) {
  std::vector<WaveFormat> out;
  const auto add = [&](const WaveFormat& f) {
    // make_side weeds out combinations a codec cannot have, such as stereo GSM.
    if (make_side(f) && (!from || convertible(*from, f)) && std::find(out.begin(), out.end(), f) == out.end())
      out.push_back(f);
  };
  std::vector<int> rates(kRates.begin(), kRates.end());
  if (from) rates = {from->rate};
  for (const int rate : rates) {
    for (const int ch : {1, 2}) {
      if (tag == kTagPcm) {
        add(make_format(tag, ch, rate, 8));
        add(make_format(tag, ch, rate, 16));
      } else {
        add(make_format(tag, ch, rate));
      }
    }
  }
  return out;
}

std::uint32_t open_codec_stream(const WaveFormat& src, const WaveFormat& dst, std::unique_ptr<CodecStream>& out) {
  // Cleared first, so a failed call leaves no stream behind.
  out.reset();
  bool missing = false;
  auto a = make_side(src, &missing);
  auto b = make_side(dst);
  if (!a || !b) {
    // A codec we know with damaged fields is a bad parameter; anything else (a codec whose
    // library is missing too) is no way at all.
    const bool known_src = src.tag == kTagPcm || src.tag == kTagMulaw || src.tag == kTagAlaw ||
                           src.tag == kTagImaAdpcm || src.tag == kTagMsAdpcm || src.tag == kTagGsm;
    // Only a damaged source format counts as a bad parameter; a destination that cannot be built
    // gives kCodecNotPossible.
    return known_src && !a && !missing ? kCodecInvalParam : kCodecNotPossible;
  }
  if (!convertible(src, dst)) return kCodecNotPossible;
  out = std::make_unique<Stream>(std::move(a), std::move(b));
  return kCodecOk;
}

}  // namespace formats
