// The palette window's heavier kernels: rebuilding the spectrum tables (at every UNI size change)
// and sorting all 256 entries by a colour order.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_main.h"
#include "core/uni_palette.h"
#include "imaging/palette_effects_kernel.h"
#include "imaging/colour_band_kernel.h"

// Times two palette kernels on inputs prepared once, outside the timed loops. The table run
// narrows a filled palette to bytes and rebuilds the same static arrays each time; the sorting run
// orders one fixed list of colours under each of four order values.
static void BM_SpectrumTables(benchmark::State& state) {
  core::Palette768 uni{};
  core::fill_uni_palette(uni, 0);
  std::array<std::uint8_t, 768> pal{};
  for (std::size_t i = 0; i < 768; ++i) pal[i] = std::uint8_t(uni[i]);
  static std::array<std::int32_t, 256> sh, sho, sg, sgo;
  static std::array<std::int32_t, 65536> ss, sso;
  for (auto _ : state) {
    imaging::build_spectrum_tables(pal, 0, {sh, sho, ss, sso, sg, sgo});
    benchmark::DoNotOptimize(sso.data());
  }
}
BENCHMARK(BM_SpectrumTables);

static void BM_ColourOrder256(benchmark::State& state) {
  std::vector<std::uint32_t> colours(256);
  // The multiplier is odd, so the 256 products stay distinct in their low 24 bits; i = 1 gives
  // 0x3779B1.
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = std::uint32_t(i * 2654435761u) & 0xFFFFFFu;
  for (auto _ : state)
    benchmark::DoNotOptimize(imaging::colour_order(colours, imaging::ColourOrder(state.range(0)), 0, {}));
}
BENCHMARK(BM_ColourOrder256)->DenseRange(0, 3);

MORLINTA_BENCH_MAIN()
