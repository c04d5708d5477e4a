// A 1 GiB download from a local web server through the download window's loop, and curl
// fetching the same answer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "bench_main.h"
#include "app/create_forms.h"
#include "app/wiring.h"
#include "net/form34.h"
#include "platform/forms.h"
#include "support/http_responder.h"

namespace {
constexpr std::size_t kSize = std::size_t(1) << 30;

// The static is built on the first call and lives until the program exits, so both benches fetch
// from one server.
support::HttpResponder& server() {
  static support::HttpResponder s({{"/big.bin", std::string(kSize, 'z')}});
  return s;
}

// Both benches write to this same path, each replacing the other's file; main removes it at the
// end.
std::string target() { return (std::filesystem::temp_directory_path() / "mln_bench_download.bin").string(); }

void BM_DownloadWindowOneGiB(benchmark::State& state) {
  app::create_forms();
  for (auto _ : state) {
    Unit34::cancflag = false;
    Form34->StartDownload(AnsiString(server().root() + "big.bin"), AnsiString(target()));
    // The size is read as soon as StartDownload returns, so the check relies on that call not
    // returning before the file is complete.
    if (std::filesystem::file_size(target()) != kSize) state.SkipWithError("short download");
  }
  Form34->Hide();
  state.SetBytesProcessed(state.iterations() * std::int64_t(kSize));
}
BENCHMARK(BM_DownloadWindowOneGiB)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CurlOneGiB(benchmark::State& state) {
  const std::string cmd = "curl -s -o '" + target() + "' '" + server().root() + "big.bin'";
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("curl failed");
  state.SetBytesProcessed(state.iterations() * std::int64_t(kSize));
}
BENCHMARK(BM_CurlOneGiB)->Iterations(1)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
  bench::start_as_program();
  // The final 0 keeps a platform already set in the environment. Qt reads the variable when its
  // application object is created, so this has to come before start_application.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::start_application(argc, argv);
  app::install_hooks();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::filesystem::remove(target());
  return 0;
}
