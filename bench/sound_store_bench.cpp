// The sound store's hot paths on a 500 MB work file: reading every sample one at a time
// through the sample reader with the stream's block cache and without it, and making the undo
// point (a whole-file copy) against `cp` of the same file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_main.h"
#include "platform/base/program_folder.h"
#include "platform/streams.h"
#include "sound/store/samples.h"
#include "sound/store/work_files.h"

namespace {
constexpr std::int64_t kBytes = 500LL << 20;

const std::string& folder() {
  static const std::string dir = [] {
    const std::string d = (std::filesystem::temp_directory_path() / "morlinta_sound_bench/").string();
    std::filesystem::create_directories(d);
    platform::set_program_folder_for_test(d);
    const std::string f = d + "wavedata.tmp";
    if (!std::filesystem::exists(f) || std::filesystem::file_size(f) != std::uintmax_t(kBytes)) {
      TFileStream s(AnsiString::FromUtf8(f), fmCreate);
      std::vector<std::uint8_t> block(1 << 20);
      for (std::size_t i = 0; i < block.size(); ++i) block[i] = std::uint8_t(i * 7);
      for (std::int64_t done = 0; done < kBytes; done += std::int64_t(block.size())) s.WriteBuffer(block.data(), int(block.size()));
    }
    return d;
  }();
  return dir;
}

void read_every_sample(benchmark::State& state, int blocks) {
  const std::string f = folder() + "wavedata.tmp";
  for (auto _ : state) {
    TFileStream s(AnsiString::FromUtf8(f), fmOpenRead);
    s.set_cache_blocks_for_test(blocks);
    const std::int64_t frames = kBytes / 4;
    // Without the cache every sample is a system call: that run reads a tenth of the file.
    const std::int64_t n = blocks ? frames : frames / 10;
    long long sum = 0;
    for (std::int64_t i = 0; i < n; ++i) sum += sound::get_sample(s, 2, 1, 2, 0, i) + sound::get_sample(s, 2, 2, 2, 0, i);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.items_processed() + 2 * n);
  }
}
void BM_GetSndByteCached(benchmark::State& state) { read_every_sample(state, TFileStream::kBlocks); }
void BM_GetSndByteUncached(benchmark::State& state) { read_every_sample(state, 0); }
BENCHMARK(BM_GetSndByteCached)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GetSndByteUncached)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UndoCopy(benchmark::State& state) {
  folder();
  for (auto _ : state) benchmark::DoNotOptimize(sound::copy_file(sound::work_path("wavedata.tmp"), sound::work_path("undodata.tmp")));
  state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_UndoCopy)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CpCommand(benchmark::State& state) {
  const std::string cmd = "cp '" + folder() + "wavedata.tmp' '" + folder() + "undodata.tmp'";
  for (auto _ : state) benchmark::DoNotOptimize(std::system(cmd.c_str()));
  state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_CpCommand)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace

MORLINTA_BENCH_MAIN()
