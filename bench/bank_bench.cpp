// Listing the samples of Debian's 140 MB General MIDI SoundFont: our header walk through the
// program's file stream, with the browser's finished names and list texts, beside gigtools'
// sf2dump of the same bank (its time includes starting the process and its other lists).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "bench_main.h"
#include "platform/streams.h"
#include "sound/files/bank_kernel.h"

namespace {
const char* const kBank = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

void BM_ListSf2Bank(benchmark::State& state) {
  if (!std::filesystem::exists(kBank)) {
    state.SkipWithError("fluid-soundfont-gm is missing: scripts/deps installs it");
    return;
  }
  std::size_t samples = 0;
  for (auto _ : state) {
    TFileStream f(kBank, fmOpenRead);
    const auto size = std::uint64_t(f.GetSize());
    std::vector<dlsinst> table;
    banks::read_sf2(
        [&f, size](std::uint64_t offset, std::uint8_t* buf, std::size_t n) {
          if (offset > size || n > size - offset || n > std::size_t(std::numeric_limits<int>::max())) return false;
          f.Seek(std::int64_t(offset), soBeginning);
          return f.Read(buf, int(n)) == int(n);
        },
        size, table);
    banks::finish_table(table, true);
    std::vector<std::string> rows;
    rows.reserve(table.size());
    for (std::size_t i = 0; i < table.size(); ++i) rows.push_back(banks::list_text(i, table[i]));
    benchmark::DoNotOptimize(rows.data());
    samples = table.size();
  }
  state.counters["samples"] = double(samples);
}
BENCHMARK(BM_ListSf2Bank)->Unit(benchmark::kMillisecond);

void BM_Sf2dump(benchmark::State& state) {
  if (std::system("command -v sf2dump > /dev/null 2>&1") != 0 || !std::filesystem::exists(kBank)) {
    state.SkipWithError("sf2dump or the bank is missing: scripts/deps installs gigtools and fluid-soundfont-gm");
    return;
  }
  std::string cmd = "sf2dump ";
  cmd += kBank;
  cmd += " > /dev/null 2>&1";
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("sf2dump failed");
}
BENCHMARK(BM_Sf2dump)->Unit(benchmark::kMillisecond);
}  // namespace

MORLINTA_BENCH_MAIN()
