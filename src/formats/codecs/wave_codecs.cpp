// The sample codecs of packed WAV data.
#include "formats/codecs/wave_codecs.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gsm.h>

#include "platform/base/late_table.h"

namespace formats {
namespace {
// libgsm is loaded from modules/gsm.so when a GSM stream is first made, not at every start.
#define GSM_FUNCTIONS(X) X(gsm_create) X(gsm_destroy) X(gsm_option) X(gsm_decode) X(gsm_encode)
// Packs 16-bit samples into WAV codec bytes and back. The G.711 functions treat a sample on its
// own, while the two ADPCM formats predict it from earlier output and load that predictor from the
// header of a block, so a block decodes alone. Both ADPCM encoders run their own decoder after a
// nibble, which keeps their prediction equal to the one a reader will have. IMA encoding also
// hands its step index on through the caller's array. GsmCoder holds one state over a whole
// stream, so its blocks must pass through one object in order until reset().
LATE_LIBRARY(GsmApi, gsm_table, "gsm", GSM_FUNCTIONS)

std::int16_t clamp16(std::int64_t v) { return std::int16_t(std::clamp<std::int64_t>(v, -32768, 32767)); }
std::int16_t get16(const std::uint8_t* p) { return std::int16_t(std::uint16_t(p[0] | p[1] << 8)); }
// Writes only the low 16 bits, so a negative v comes out in two's complement: -2 gives FE FF.
void put16(std::uint8_t* p, int v) {
  p[0] = std::uint8_t(v & 0xFF);
  p[1] = std::uint8_t((v >> 8) & 0xFF);
}
void put32(std::uint8_t* p, std::uint32_t v) {
  put16(p, int(v & 0xFFFF));
  put16(p + 2, int(v >> 16));
}

// First segment whose end is not below v; 8 past the last.
int segment(int v, const int* ends) {
  for (int i = 0; i < 8; ++i)
    if (v <= ends[i]) return i;
  return 8;
}
// Inclusive ends for the magnitude after the bias 0x21 is added; the A-law ends below apply to a
// magnitude without bias.
constexpr int kUlawEnds[8] = {0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF, 0x1FFF};
constexpr int kAlawEnds[8] = {0x1F, 0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF};

// Indexed by the three magnitude bits of a nibble: a small difference lowers the step index by
// one, a large one raises it by up to 8.
constexpr int kImaIndex[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
constexpr int kImaStep[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

struct ImaState {
  int pred = 0, index = 0;
  // One nibble in, the new sample out.
  int decode(int nib) {
    const int step = kImaStep[index];
    // The eighth of a step is added for every nibble, so even nibble 0 moves pred once the step is
    // 8 or more.
    int diff = step >> 3;
    if (nib & 4) diff += step;
    if (nib & 2) diff += step >> 1;
    if (nib & 1) diff += step >> 2;
    pred = clamp16(nib & 8 ? pred - diff : pred + diff);
    index = std::clamp(index + kImaIndex[nib & 7], 0, 88);
    return pred;
  }
  // Picks the magnitude bits greedily against step, step / 2 and step / 4. From pred 0 and index 0
  // (step 7), sample 10 sets bit 4 (3 left), then bit 2 (0 left): nibble 6, which decodes to 7 + 3
  // = 10 and moves the index to 6.
  int encode(int sample) {
    int diff = sample - pred;
    int nib = 0;
    if (diff < 0) {
      nib = 8;
      diff = -diff;
    }
    int step = kImaStep[index];
    if (diff >= step) { nib |= 4; diff -= step; }
    step >>= 1;
    if (diff >= step) { nib |= 2; diff -= step; }
    step >>= 1;
    if (diff >= step) nib |= 1;
    // Updates pred and index as a reader would; without it the quantising errors would add up
    // unseen.
    decode(nib);
    return nib;
  }
};

// Indexed by the raw nibble, in 256ths: 230 shrinks delta by about a tenth, 768 triples it. Entry
// 8 is the largest because that nibble means -8.
constexpr int kMsAdapt[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};
// Crafted blocks would grow the step without end; real encoders never come near this.
constexpr int kMsDeltaMax = 1 << 20;

struct MsState {
  int c1 = 256, c2 = 0, delta = 16, s1 = 0, s2 = 0;
  // Coefficients are in 256ths, so 256 stands for 1. The sum is 64-bit because two products of
  // 16-bit values can pass the range of int.
  int predict() const { return int(clamp16((std::int64_t(s1) * c1 + std::int64_t(s2) * c2) >> 8)); }
  void push(int nib, int value) {
    s2 = s1;
    s1 = value;
    delta = std::clamp(int(std::int64_t(delta) * kMsAdapt[nib & 15] >> 8), 16, kMsDeltaMax);
  }
  int decode(int nib) {
    const int signed_nib = nib & 8 ? nib - 16 : nib;
    const int v = clamp16(std::int64_t(predict()) + std::int64_t(signed_nib) * delta);
    push(nib, v);
    return v;
  }
  // Rounds the error to the nearest multiple of delta, by magnitude so that both signs round
  // alike. With prediction 0 and delta 16, sample 100 gives (100 + 8) / 16 = 6, is rebuilt as 96,
  // and delta becomes 32.
  int encode(int sample) {
    const int err = sample - predict();
    int q = err >= 0 ? (err + delta / 2) / delta : -((-err + delta / 2) / delta);
    q = std::clamp(q, -8, 7);
    decode(q & 15);
    return q & 15;
  }
};
}  // namespace

// The bias 0x84 is added before the shift and taken off after it, so steps double from segment to
// segment. Codes 0xFF and 0x7F both give 0.
std::int16_t ulaw_decode(std::uint8_t b) {
  const int u = ~b & 0xFF;
  int t = ((u & 0x0F) << 3) + 0x84;
  t <<= (u & 0x70) >> 4;
  return std::int16_t(u & 0x80 ? 0x84 - t : t - 0x84);
}

// The stored byte is inverted by mask, whose top bit carries the sign. Sample 1000 becomes 250,
// with bias 283, segment 3, mantissa 1: 0x31 ^ 0xFF = 0xCE, which decodes to 988.
std::uint8_t ulaw_encode(std::int16_t s) {
  int v = std::min((s + 2) >> 2, 8191);   // rounded to 14 significant bits
  int mask = 0xFF;
  if (v < 0) {
    v = -v;
    mask = 0x7F;
  }
  v = std::min(v, 8159) + 0x21;
  const int seg = segment(v, kUlawEnds);
  // Full scale lands here: 8159 + 0x21 = 8192 lies past the last end, and the outermost code is
  // returned, 0x80 for positive and 0x00 for negative.
  if (seg >= 8) return std::uint8_t(0x7F ^ mask);
  return std::uint8_t(((seg << 4) | ((v >> (seg + 1)) & 0x0F)) ^ mask);
}

// Segments 0 and 1 share a step of 16 and later ones double it; the added 8 puts the result in the
// middle of its step.
std::int16_t alaw_decode(std::uint8_t b) {
  const int a = b ^ 0x55;
  int t = (a & 0x0F) << 4;
  const int seg = (a & 0x70) >> 4;
  if (seg == 0) t += 8;
  else if (seg == 1) t += 0x108;
  else t = (t + 0x108) << (seg - 1);
  return std::int16_t(a & 0x80 ? t : -t);
}

// Sample 1000 becomes 125, segment 2, mantissa 15: 0x2F ^ 0xD5 = 0xFA, which decodes to 1008.
std::uint8_t alaw_encode(std::int16_t s) {
  int v = std::min((s + 4) >> 3, 4095);   // rounded to 13 significant bits
  int mask = 0xD5;
  if (v < 0) {
    mask = 0x55;
    // Negative values start at magnitude 0, as the code has no zero of its own: -8 becomes -1,
    // then 0, and decodes to -8 again.
    v = -v - 1;
  }
  const int seg = segment(v, kAlawEnds);
  if (seg >= 8) return std::uint8_t(0x7F ^ mask);
  int a = seg << 4;
  a |= seg < 2 ? (v >> 1) & 0x0F : (v >> seg) & 0x0F;
  return std::uint8_t(a ^ mask);
}

// The extra 1 is the sample kept in the header. A mono block of 256 bytes gives 252 / 4 * 8 + 1 =
// 505; bytes short of a whole group hold no samples.
int ima_samples_per_block(int block_align, int channels) {
  if (channels <= 0 || block_align < 4 * channels) return 0;
  return (block_align - 4 * channels) / (4 * channels) * 8 + 1;
}

void ima_decode_block(const std::uint8_t* in, int block_align, int channels, std::int16_t* out) {
  const int spb = ima_samples_per_block(block_align, channels);
  const int groups = (spb - 1) / 8;
  for (int c = 0; c < channels; ++c) {
    ImaState st;
    st.pred = get16(in + 4 * c);
    // The index comes from the file and must stay inside kImaStep.
    st.index = std::min<int>(in[4 * c + 2], 88);
    out[c] = std::int16_t(st.pred);
    // Channels alternate in runs of 4 bytes, so p starts at this channel's run and steps over
    // those of the others.
    const std::uint8_t* p = in + 4 * channels + 4 * c;
    for (int g = 0; g < groups; ++g, p += 4 * channels) {
      for (int k = 0; k < 8; ++k) {
        const int nib = (p[k / 2] >> (k % 2 * 4)) & 0x0F;
        out[(1 + g * 8 + k) * channels + c] = std::int16_t(st.decode(nib));
      }
    }
  }
}

void ima_encode_block(const std::int16_t* in, int block_align, int channels, int* index, std::uint8_t* out) {
  const int spb = ima_samples_per_block(block_align, channels);
  const int groups = (spb - 1) / 8;
  std::fill(out, out + block_align, std::uint8_t(0));
  for (int c = 0; c < channels; ++c) {
    ImaState st;
    // The first frame is stored exactly in the header, which restarts the prediction without
    // error.
    st.pred = in[c];
    st.index = std::clamp(index[c], 0, 88);
    put16(out + 4 * c, st.pred);
    out[4 * c + 2] = std::uint8_t(st.index);
    std::uint8_t* p = out + 4 * channels + 4 * c;
    for (int g = 0; g < groups; ++g, p += 4 * channels) {
      for (int k = 0; k < 8; ++k) {
        const int nib = st.encode(in[(1 + g * 8 + k) * channels + c]);
        p[k / 2] = std::uint8_t(p[k / 2] | nib << (k % 2 * 4));
      }
    }
    index[c] = st.index;
  }
}

const std::int16_t kMsCoef1[kMsCoefCount] = {256, 512, 0, 192, 240, 460, 392};
const std::int16_t kMsCoef2[kMsCoefCount] = {0, -256, 0, 64, 0, -208, -232};

// The 7 header bytes per channel include two whole samples, hence the + 2: a mono block of 256
// bytes gives 249 * 2 + 2 = 500.
int ms_samples_per_block(int block_align, int channels) {
  if (channels <= 0 || block_align < 7 * channels) return 0;
  return (block_align - 7 * channels) * 2 / channels + 2;
}

void ms_decode_block(const std::uint8_t* in, int block_align, int channels, const std::int16_t* coef1,
                     const std::int16_t* coef2, int n, std::int16_t* out) {
  const int spb = ms_samples_per_block(block_align, channels);
  // Room for two channels, so channels must be 1 or 2; the encoder has the same limit.
  MsState st[2];
  for (int c = 0; c < channels; ++c) {
    const int pi = in[c] < n ? in[c] : 0;
    st[c].c1 = coef1[pi];
    st[c].c2 = coef2[pi];
    st[c].delta = std::clamp<int>(get16(in + channels + 2 * c), 16, kMsDeltaMax);
    st[c].s1 = get16(in + 3 * channels + 2 * c);
    st[c].s2 = get16(in + 5 * channels + 2 * c);
    // The header stores the newer sample s1 before s2, but s2 is played first.
    out[c] = std::int16_t(st[c].s2);
    out[channels + c] = std::int16_t(st[c].s1);
  }
  const std::uint8_t* p = in + 7 * channels;
  for (int i = 2 * channels; i < spb * channels; ++i) {
    const int byte = p[(i - 2 * channels) / 2];
    // High nibble first, unlike IMA; in stereo the nibbles alternate between the channels.
    const int nib = (i - 2 * channels) % 2 == 0 ? byte >> 4 : byte & 0x0F;
    out[i] = std::int16_t(st[i % channels].decode(nib));
  }
}

void ms_encode_block(const std::int16_t* in, int block_align, int channels, std::uint8_t* out) {
  const int spb = ms_samples_per_block(block_align, channels);
  std::fill(out, out + block_align, std::uint8_t(0));
  MsState best[2];
  int best_pi[2] = {0, 0};
  for (int c = 0; c < channels; ++c) {
    std::int64_t best_err = -1;
    for (int pi = 0; pi < kMsCoefCount; ++pi) {
      MsState st;
      st.c1 = kMsCoef1[pi];
      st.c2 = kMsCoef2[pi];
      st.s2 = in[c];
      st.s1 = in[channels + c];
      // The starting delta is a quarter of the first prediction error. A block of only two frames
      // has no third one to look at.
      const int e0 = spb > 2 ? std::abs(in[2 * channels + c] - st.predict()) : 0;
      st.delta = std::max(16, e0 / 4);
      // The trial below changes st, so the untouched start is kept for the header and the final
      // pass.
      const MsState start = st;
      std::int64_t err = 0;
      for (int i = 2; i < spb; ++i) {
        const int s = in[i * channels + c];
        st.encode(s);
        // After encode, s1 is the rebuilt sample, so this sums the squared error a listener would
        // get.
        err += std::int64_t(s - st.s1) * (s - st.s1);
      }
      // A tie keeps the earlier predictor.
      if (best_err < 0 || err < best_err) {
        best_err = err;
        best[c] = start;
        best_pi[c] = pi;
      }
    }
  }
  // Headers must be written before the nibble loop, which advances best past its starting values.
  for (int c = 0; c < channels; ++c) {
    out[c] = std::uint8_t(best_pi[c]);
    put16(out + channels + 2 * c, best[c].delta);
    put16(out + 3 * channels + 2 * c, best[c].s1);
    put16(out + 5 * channels + 2 * c, best[c].s2);
  }
  std::uint8_t* p = out + 7 * channels;
  for (int i = 2 * channels; i < spb * channels; ++i) {
    const int nib = best[i % channels].encode(in[i]);
    const int k = i - 2 * channels;
    p[k / 2] = std::uint8_t(p[k / 2] | (k % 2 == 0 ? nib << 4 : nib));
  }
}

void use_gsm_module_for_test(const std::string& module) { gsm_table().use_module_for_test(module); }

GsmCoder::GsmCoder() { reset(); }

GsmCoder::~GsmCoder() {
  if (m_state) static_cast<const GsmApi*>(m_api)->gsm_destroy(static_cast<gsm>(m_state));
}

// Also serves the constructor. m_api is kept once found, so a state is destroyed by the library
// that made it.
void GsmCoder::reset() {
  if (m_state) static_cast<const GsmApi*>(m_api)->gsm_destroy(static_cast<gsm>(m_state));
  m_state = nullptr;
  // Without the library no coder is made: no stream opens, as when a codec is missing.
  if (!m_api) m_api = gsm_table().get();
  const GsmApi* api = static_cast<const GsmApi*>(m_api);
  if (!api) return;
  gsm g = api->gsm_create();
  int on = 1;
  // Must be set before the first frame: it selects the WAV packing, in which two frames share 65
  // bytes.
  if (g) api->gsm_option(g, GSM_OPT_WAV49, &on);
  m_state = g;
}

// Call only while ok(), as for encode.
bool GsmCoder::decode(const std::uint8_t* in, std::int16_t* out) {
  const GsmApi* api = static_cast<const GsmApi*>(m_api);
  gsm g = static_cast<gsm>(m_state);
  // The packing's first frame takes 33 bytes with a half byte of the second.
  gsm_byte* p = const_cast<gsm_byte*>(in);
  if (api->gsm_decode(g, p, out) < 0 || api->gsm_decode(g, p + 33, out + 160) < 0) {
    std::fill(out, out + kGsmSamples, std::int16_t(0));
    // A half-decoded pair would leave the state out of step with the next block.
    reset();
    return false;
  }
  return true;
}

void GsmCoder::encode(const std::int16_t* in, std::uint8_t* out) {
  const GsmApi* api = static_cast<const GsmApi*>(m_api);
  gsm g = static_cast<gsm>(m_state);
  gsm_signal frame[kGsmSamples];
  std::copy(in, in + kGsmSamples, frame);
  api->gsm_encode(g, frame, out);
  // The encoder writes 32 bytes for the first frame and holds back its last half byte, which opens
  // the 33 bytes of the second; decoding splits them 33 and 32.
  api->gsm_encode(g, frame + 160, out + 32);
}

std::array<std::uint8_t, 44> pcm_wav_header(int chans, int rate, int bits, std::uint32_t data_size) {
  std::array<std::uint8_t, 44> h{};
  std::uint8_t* p = h.data();
  std::memcpy(p, "RIFF", 4);
  // The file size less the 8 bytes of the RIFF tag and this field: 1000 data bytes give 1036.
  put32(p + 4, data_size + 36);
  std::memcpy(p + 8, "WAVEfmt ", 8);
  put32(p + 16, 16);
  put16(p + 20, 1);
  put16(p + 22, chans);
  put32(p + 24, std::uint32_t(rate));
  put32(p + 28, std::uint32_t(rate) * std::uint32_t(chans) * std::uint32_t(bits / 8));
  put16(p + 32, bits / 8 * chans);
  put16(p + 34, bits);
  std::memcpy(p + 36, "data", 4);
  put32(p + 40, data_size);
  return h;
}

}  // namespace formats
