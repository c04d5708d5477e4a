// The access-log report of a generated 1 000 000-line combined log, and GoAccess's HTML report
// of the same file (its time includes starting the process).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_main.h"
#include "net/access_log.h"

namespace {
const std::string& log_path() {
  static const std::string path = [] {
    const std::string p = (std::filesystem::temp_directory_path() / "mln_bench_access.log").string();
    std::ofstream out(p, std::ios::binary);
    std::uint32_t seed = 7;
    const auto next = [&seed] {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 8) & 0xFFFF;
    };
    std::string line;
    for (int i = 0; i < 1000000; ++i) {
      const int day = 1 + i / 40000;
      line = "192.0.2." + std::to_string(next() % 250) + " - - [" + (day < 10 ? "0" : "") + std::to_string(day) +
             "/Jul/2013:12:" + std::to_string(10 + next() % 50) + ":00 +0400] \"GET /articles/page" +
             std::to_string(next() % 5000) + ".htm HTTP/1.1\" 200 " + std::to_string(next() % 90000) +
             " \"http://ref" + std::to_string(next() % 900) + ".example.org/search?q=%D0%9F\" \"Mozilla/5.0 (X11; Linux " +
             std::to_string(next() % 300) + ") Browser/" + std::to_string(next() % 120) + ".0\"\n";
      out << line;
    }
    return p;
  }();
  return path;
}

void BM_AccessLogReport(benchmark::State& state) {
  const std::string& path = log_path();
  const std::uint64_t size = std::filesystem::file_size(path);
  const net::LogReportTexts texts{"Log analysis for ", " with request ", "Quick Jump", "Filtered strings",
                                  "Request-rating", "Referrer-sites rating", "Daily distribution", "Agent-rating",
                                  "Text: ", "Jump to up"};
  const std::string out_path = path + ".htm";
  for (auto _ : state) {
    std::ifstream log(path, std::ios::binary);
    std::ofstream report(out_path, std::ios::binary | std::ios::trunc);
    net::write_access_log_report(log, size, path, "", {}, texts, report, {});
  }
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_AccessLogReport)->Unit(benchmark::kMillisecond);

void BM_GoAccessReport(benchmark::State& state) {
  const std::string& path = log_path();
  if (std::system("command -v goaccess > /dev/null 2>&1") != 0) {
    state.SkipWithError("goaccess is missing: scripts/deps installs it");
    return;
  }
  const std::string cmd = "goaccess '" + path + "' --log-format=COMBINED --no-global-config -o '" + path +
                          ".goaccess.html' > /dev/null 2>&1 < /dev/null";
  for (auto _ : state) {
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("goaccess failed");
  }
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_GoAccessReport)->Unit(benchmark::kMillisecond);
}  // namespace

MORLINTA_BENCH_MAIN()
