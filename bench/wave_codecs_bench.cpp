// Ten minutes of sound through the packed WAV codecs with the editor's block loop: GSM 6.10
// (8000 Hz mono) and IMA ADPCM (22050 Hz mono), encode and decode; sox on the same files (its
// times include starting the process and reading and writing files in a temporary folder).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "bench_main.h"
#include "formats/codecs/codec_stream.h"
#include "sound/files/packed_wav.h"

namespace {
using Bytes = std::vector<std::uint8_t>;
constexpr int kSeconds = 600;

// One codec at one sample rate; sox_encoding serves both as the value of sox's -e option and as
// the label of the result.
struct Case {
  int tag, rate;
  const char* sox_encoding;
};
// The benchmarks below pick a row with Arg(0) or Arg(1), so a new row runs only once each of the
// four gets another Arg.
const Case kCases[] = {{formats::kTagGsm, 8000, "gsm"}, {formats::kTagImaAdpcm, 22050, "ima-adpcm"}};

// The test sound for a rate, 16-bit mono, built at the first call and kept until exit. The
// reference stays valid when another rate is added, because a std::map does not move its entries.
const Bytes& pcm(int rate) {
  static std::map<int, Bytes> cache;
  Bytes& b = cache[rate];
  if (b.empty()) {
    const std::size_t n = std::size_t(rate) * kSeconds;
    b.resize(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
      // The two amplitudes add up to at most 14000, so the sum fits 16 bits without clipping.
      const auto v = std::int16_t(9000 * std::sin(double(i) * 0.031) + 5000 * std::sin(double(i) * 0.173));
      std::memcpy(&b[2 * i], &v, 2);
    }
  }
  return b;
}

// Takes the whole of in through a newly opened stream and gathers the output in memory, so opening
// the codec and growing the result are part of what a timed call costs. If the codec cannot be
// opened, the program aborts.
Bytes convert(const formats::WaveFormat& from, const formats::WaveFormat& to, const Bytes& in) {
  std::unique_ptr<formats::CodecStream> s;
  if (formats::open_codec_stream(from, to, s) != 0) std::abort();
  Bytes out;
  out.reserve(s->dest_size(in.size()));
  sound::run_conversion(
      *s,
      [&](std::uint64_t off, std::uint8_t* buf, std::size_t n) {
        // A request past the end is cut to what is left: with 100 bytes remaining and 4096 asked
        // for, 100 are copied and returned. off must not exceed in.size(), or the subtraction
        // would wrap.
        const std::size_t k = std::min<std::size_t>(n, in.size() - std::size_t(off));
        std::memcpy(buf, in.data() + off, k);
        return k;
      },
      0, in.size(), [&](const std::uint8_t* b, std::size_t n) { out.insert(out.end(), b, b + n); }, nullptr, true);
  return out;
}

// A temporary folder for sox's files, removed at exit.
const std::filesystem::path& folder() {
  static const struct Dir {
    std::filesystem::path path;
    Dir() {
      // mkdtemp writes the chosen name over the X's, so this must be a writable array.
      char pattern[] = "/tmp/wave_codecs_bench_XXXXXX";
      if (!mkdtemp(pattern)) std::abort();
      path = pattern;
    }
    ~Dir() {
      std::error_code ec;
      // The error_code form does not throw on a failed removal; an exception leaving this
      // destructor would end the program.
      std::filesystem::remove_all(path, ec);
    }
  } dir;
  return dir.path;
}

void write_wav(const std::string& path, const formats::WaveFormat& f, const Bytes& data, std::uint32_t frames) {
  sound::PackedHeader h = sound::packed_wav_header(f, frames);
  // The sizes go in before the header is written: the byte count comes from the data itself, while
  // frames counts samples of sound, whatever they were packed into.
  sound::patch_packed_sizes(h, std::uint32_t(data.size()));
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(h.bytes.data()), std::streamsize(h.bytes.size()));
  out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

void BM_Encode(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  const Bytes& in = pcm(c.rate);
  const auto from = formats::make_format(formats::kTagPcm, 1, c.rate);
  const auto to = formats::make_format(c.tag, 1, c.rate);
  for (auto _ : state) benchmark::DoNotOptimize(convert(from, to, in).data());
  state.SetLabel(c.sox_encoding);
  // Counted in PCM bytes here and in the other three benchmarks, so the rates compare whatever the
  // packed size: 9,600,000 bytes per iteration at 8000 Hz.
  state.SetBytesProcessed(state.iterations() * std::int64_t(in.size()));
}
BENCHMARK(BM_Encode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Decode(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  const auto pcm_format = formats::make_format(formats::kTagPcm, 1, c.rate);
  const auto packed_format = formats::make_format(c.tag, 1, c.rate);
  // Packed once before the loop, so that the loop times decoding alone.
  const Bytes packed = convert(pcm_format, packed_format, pcm(c.rate));
  for (auto _ : state) benchmark::DoNotOptimize(convert(packed_format, pcm_format, packed).data());
  state.SetLabel(c.sox_encoding);
  state.SetBytesProcessed(state.iterations() * std::int64_t(pcm(c.rate).size()));
}
BENCHMARK(BM_Decode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SoxEncode(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  const std::string in = (folder() / "pcm.wav").string(), out = (folder() / "sox_packed.wav").string();
  write_wav(in, formats::make_format(formats::kTagPcm, 1, c.rate), pcm(c.rate), std::uint32_t(c.rate * kSeconds));
  const std::string cmd = "sox -D '" + in + "' -e " + c.sox_encoding + " '" + out + "' 2>/dev/null";
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("sox failed");
  state.SetLabel(c.sox_encoding);
  state.SetBytesProcessed(state.iterations() * std::int64_t(pcm(c.rate).size()));
}
// sox works in a child process, whose work this process's own CPU time leaves out; hence the wall
// clock.
BENCHMARK(BM_SoxEncode)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_SoxDecode(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  const auto pcm_format = formats::make_format(formats::kTagPcm, 1, c.rate);
  const auto packed_format = formats::make_format(c.tag, 1, c.rate);
  const std::string in = (folder() / "packed.wav").string(), out = (folder() / "sox_pcm.wav").string();
  // sox is given the same packed bytes that BM_Decode unpacks, made by convert and not by sox.
  write_wav(in, packed_format, convert(pcm_format, packed_format, pcm(c.rate)), std::uint32_t(c.rate * kSeconds));
  const std::string cmd = "sox -D '" + in + "' -b 16 '" + out + "' 2>/dev/null";
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("sox failed");
  state.SetLabel(c.sox_encoding);
  state.SetBytesProcessed(state.iterations() * std::int64_t(pcm(c.rate).size()));
}
BENCHMARK(BM_SoxDecode)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

MORLINTA_BENCH_MAIN()
