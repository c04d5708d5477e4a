// Fuzzes the IRC line parser and the client's handling of server lines (no connection: the
// replies it would send go nowhere).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "net/irc_client.h"
#include "net/irc_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  net::IrcClient client;
  client.SetNick("me");
  std::size_t start = 0;
  while (start <= all.size()) {
    std::size_t end = all.find('\n', start);
    if (end == std::string_view::npos) end = all.size();
    const std::string line(all.substr(start, end - start));
    net::IrcLine parsed;
    if (net::parse_irc_line(line, parsed) && parsed.command.empty()) __builtin_trap();
    client.HandleLine(line);
    start = end + 1;
  }
  for (const net::IrcChannel& ch : client.Channels())
    if (client.ChannelIndex(ch.Name) < 0) __builtin_trap();
  return 0;
}
