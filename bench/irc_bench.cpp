// 10 000 channel messages from a peer through ngircd on loopback, timed until the last one has
// reached the client's event on the interface thread; a large network's channel listing, its
// lines handed to the client one by one and collected as the chat does.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <chrono>
#include <string>
#include <unordered_set>
#include <vector>

#include "bench_main.h"
#include "net/irc_client.h"
#include "platform/forms.h"
#include "support/irc_peers.h"
#include "support/program_folder_guard.h"

namespace {
void BM_IrcTenThousandMessages(benchmark::State& state) {
  support::IrcServer server;
  if (!server.ready()) {
    state.SkipWithError("ngircd did not start");
    return;
  }
  net::IrcClient client;
  bool connected = false;
  int names = 0;
  long received = 0;
  client.OnConnected = [&] { connected = true; };
  client.OnNames = [&](const net::IrcChannel&) { ++names; };
  client.OnMessage = [&](const net::IrcUser*, const net::IrcChannel*, const std::string&) { ++received; };
  client.Host = "127.0.0.1";
  client.Port = server.port();
  client.SetNick("reader");
  client.Connect();
  support::pump_until([&] { return connected; });
  client.Join("#bench");
  support::pump_until([&] { return names > 0; });
  support::IrcPeer peer(server.port(), "writer");
  peer.send("JOIN #bench");
  peer.wait_for("366");
  constexpr int kMessages = 10000;
  std::string burst;
  for (int i = 0; i < kMessages; ++i) burst += "PRIVMSG #bench :message number " + std::to_string(i) + "\r\n";
  for (auto _ : state) {
    received = 0;
    const auto start = std::chrono::steady_clock::now();
    peer.send(burst.substr(0, burst.size() - 2));
    support::pump_until([&] { return received == kMessages; }, 120000);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (received != kMessages) state.SkipWithError("not every message arrived");
  }
  state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_IrcTenThousandMessages)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// 321, then state.range(0) channel rows, then 323: every batch handed over is looked up in a set
// of upper-cased entries and kept, as the chat keeps a listing. Time in proportion to the rows.
void BM_IrcChannelListing(benchmark::State& state) {
  const int rows = int(state.range(0));
  std::vector<std::string> lines;
  for (int i = 0; i < rows; ++i) lines.push_back(":srv 322 me #channel" + std::to_string(i) + " " + std::to_string(i % 500) + " :a topic");
  for (auto _ : state) {
    net::IrcClient client;
    client.SetNick("me");
    std::unordered_set<std::string> seen;
    std::vector<std::string> kept;
    client.OnList = [&](const net::IrcListEntries& entries, std::size_t, bool) {
      for (const std::string& e : entries)
        if (seen.insert(AnsiString(e).UpperCase().str()).second) kept.push_back(e);
    };
    client.HandleLine(":srv 321 me Channel :Users Name");
    for (const std::string& l : lines) client.HandleLine(l);
    client.HandleLine(":srv 323 me :End");
    if (kept.size() != std::size_t(rows)) state.SkipWithError("rows lost");
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_IrcChannelListing)->Arg(10000)->Arg(60000)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
  bench::start_as_program();
  platform::start_application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
