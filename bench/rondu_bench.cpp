// The 3D program's line loop: parsing and running a 100 000-line program (dots, triangles,
// objects, comments) on the pure scene, and turning the built scene into the view's corner list.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_main.h"
#include "tools/rondu/scene_kernel.h"

namespace {
// Built on the first call and shared by both benchmarks, which fetch it before their timed loops
// so that building the text is not measured.
const std::vector<std::string>& program() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> out{"N"};
    for (int k = 1; out.size() < 100000; ++k) {
      const std::string n = std::to_string(k);
      out.push_back("D " + n + "," + std::to_string(k % 100) + ".25,-0.5," + std::to_string(k % 7) + "e-1");
      out.push_back("// dot " + n);
      // Both kinds name only numbers already used above: k = 4 gives "T 4,2,3,4" and then "O
      // 1,4,3,".
      if (k >= 3) out.push_back("T " + n + "," + std::to_string(k - 2) + "," + std::to_string(k - 1) + "," + n);
      if (k >= 3 && k % 4 == 0) out.push_back("O " + std::to_string(k / 4) + "," + n + "," + std::to_string(k - 1) + ",");
    }
    // The last k can overshoot: k = 30770 brings the list to 100 001 lines, and the cut drops its
    // T line, which nothing later refers to.
    out.resize(100000);
    return out;
  }();
  return lines;
}

void BM_RunProgram(benchmark::State& state) {
  const std::vector<std::string>& lines = program();
  for (auto _ : state) {
    rondu::Scene scene;
    rondu::new_scene(scene);
    // The second callback returns a string by value, so one copy per line fetched is part of the
    // time.
    const rondu::RunOutcome o = rondu::run_program(
        scene, [&] { return int(lines.size()); }, [&](int i) { return lines[std::size_t(i)]; });
    if (o.failed_line >= 0) state.SkipWithError("the program failed");
    benchmark::DoNotOptimize(scene.objs.data());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(lines.size()));
}
BENCHMARK(BM_RunProgram)->Unit(benchmark::kMillisecond);

void BM_SceneVertices(benchmark::State& state) {
  rondu::Scene scene;
  rondu::new_scene(scene);
  const std::vector<std::string>& lines = program();
  // The scene is built once, untimed; the loop below only reads out its corners.
  rondu::run_program(scene, [&] { return int(lines.size()); }, [&](int i) { return lines[std::size_t(i)]; });
  for (auto _ : state) benchmark::DoNotOptimize(rondu::scene_vertices(scene));
}
BENCHMARK(BM_SceneVertices)->Unit(benchmark::kMillisecond);
}  // namespace

MORLINTA_BENCH_MAIN()
