// The access-log report of a generated 1 000 000-line combined log, and GoAccess's HTML report
// of the same file (its time includes starting the process); the report of logs of three sizes
// with many distinct values.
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
// A combined log of the given lines. With many distinct values nearly every request, referrer
// and agent is new, so the tallies grow with the log.
std::string write_log(int lines, bool many_distinct) {
  const std::string p = (std::filesystem::temp_directory_path() /
                         ("mln_bench_access_" + std::to_string(lines) + (many_distinct ? "d" : "") + ".log"))
                            .string();
  std::ofstream out(p, std::ios::binary);
  std::uint32_t seed = 7;
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) & 0xFFFF;
  };
  const auto wide = [&next] { return next() * 65536u + next(); };
  std::string line;
  for (int i = 0; i < lines; ++i) {
    const int day = 1 + i / 40000;
    line = "192.0.2." + std::to_string(next() % 250) + " - - [" + (day < 10 ? "0" : "") + std::to_string(day) +
           "/Jul/2013:12:" + std::to_string(10 + next() % 50) + ":00 +0400] \"GET /articles/page" +
           std::to_string(many_distinct ? wide() : next() % 5000) + ".htm HTTP/1.1\" 200 " +
           std::to_string(next() % 90000) + " \"http://ref" + std::to_string(many_distinct ? wide() % 400000 : next() % 900) +
           ".example.org/search?q=%D0%9F\" \"Mozilla/5.0 (X11; Linux " + std::to_string(next() % 300) + ") Browser/" +
           std::to_string(many_distinct ? wide() % 100000 : next() % 120) + ".0\"\n";
    out << line;
  }
  return p;
}

const std::string& log_path() {
  static const std::string path = write_log(1000000, false);
  return path;
}

void report(benchmark::State& state, const std::string& path, int lines) {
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
  std::filesystem::remove(out_path);
  state.SetItemsProcessed(state.iterations() * lines);
}

void BM_AccessLogReport(benchmark::State& state) { report(state, log_path(), 1000000); }
BENCHMARK(BM_AccessLogReport)->Unit(benchmark::kMillisecond);

// The same report of logs of 250 k, 500 k and 1 M lines with many distinct values: the time
// should grow as the log does.
void BM_AccessLogReportDistinct(benchmark::State& state) {
  const int lines = int(state.range(0));
  const std::string path = write_log(lines, true);
  report(state, path, lines);
  std::filesystem::remove(path);
}
BENCHMARK(BM_AccessLogReportDistinct)->Arg(250000)->Arg(500000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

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
