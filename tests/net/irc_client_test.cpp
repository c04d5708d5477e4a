// The IRC client: its line parser, and whole sessions against ngircd on loopback with scripted
// peers, and against a fake server for what a real one never sends.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/irc_client.h"
#include "net/irc_line.h"
#include "support/http_responder.h"
#include "support/irc_peers.h"
#include "support/program_folder_guard.h"
#include "support/test_clock.h"
#include "ui/lg.h"
#include "ui/own_texts.h"

namespace {
using net::IrcChannel;
using net::IrcClient;
using net::IrcUser;

TEST(IrcLine, TakesLinesApart) {
  const struct {
    const char* text;
    const char* nick;
    const char* user;
    const char* host;
    const char* command;
    std::vector<std::string> params;
    int numeric;
  } rows[] = {
      {":bob!b@h.example.org PRIVMSG #a :hi there", "bob", "b", "h.example.org", "PRIVMSG", {"#a", "hi there"}, 0},
      {":irc.test.example 353 me = #a :@op +v x", "irc.test.example", "", "", "353", {"me", "=", "#a", "@op +v x"}, 353},
      {"PING :token", "", "", "", "PING", {"token"}, 0},
      {"privmsg  #a   b  :", "", "", "", "PRIVMSG", {"#a", "b", ""}, 0},
      {":n@h JOIN #x", "n", "", "h", "JOIN", {"#x"}, 0},
      {":n KICK #x v :a : b", "n", "", "", "KICK", {"#x", "v", "a : b"}, 0},
      {"001", "", "", "", "001", {}, 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    net::IrcLine l;
    ASSERT_TRUE(net::parse_irc_line(r.text, l));
    EXPECT_EQ(l.nick, r.nick);
    EXPECT_EQ(l.user, r.user);
    EXPECT_EQ(l.host, r.host);
    EXPECT_EQ(l.command, r.command);
    EXPECT_EQ(l.params, r.params);
    EXPECT_EQ(l.numeric, r.numeric);
  }
  net::IrcLine l;
  EXPECT_FALSE(net::parse_irc_line("", l));
  EXPECT_FALSE(net::parse_irc_line(":only.prefix", l));
  EXPECT_TRUE(net::irc_equal("Nick[1]", "nick{1}"));
  EXPECT_FALSE(net::irc_equal("\xCF", "\xEF"));   // 1251 letters are bytes, never folded
  std::string word, rest;
  EXPECT_TRUE(net::split_ctcp("\x01version\x01", word, rest));
  EXPECT_EQ(word, "VERSION");
  EXPECT_TRUE(net::split_ctcp("\x01" "ACTION waves hello\x01", word, rest));
  EXPECT_EQ(rest, "waves hello");
  EXPECT_FALSE(net::split_ctcp("plain", word, rest));
}

// Every event as one text line, and the thread it came on.
struct Recorder {
  std::vector<std::string> events;
  bool off_thread = false;
  std::thread::id ui = std::this_thread::get_id();

  void add(const std::string& e) {
    if (std::this_thread::get_id() != ui) off_thread = true;
    events.push_back(e);
  }
  static std::string who(const IrcUser* u) { return u ? u->Nick : "-"; }
  bool has(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
  int count_prefix(const std::string& p) const {
    int n = 0;
    for (const std::string& e : events) n += e.rfind(p, 0) == 0;
    return n;
  }

  void attach(IrcClient& c) {
    c.OnConnected = [this] { add("Connected"); };
    c.OnConnectFailed = [this](const std::string& reason) { add("ConnectFailed " + reason); };
    c.OnDisconnected = [this] { add("Disconnected"); };
    c.OnSocketError = [this](const std::string& s, const std::string&) { add("SocketError " + s); };
    c.OnError = [this](const IrcUser*, const std::string& n, const std::string&) { add("Error " + n); };
    c.OnMessage = [this](const IrcUser* u, const IrcChannel* ch, const std::string& t) {
      add("Message " + who(u) + " " + (ch ? ch->Name : "-") + " " + t);
    };
    c.OnAction = [this](const IrcUser* u, const IrcChannel* ch, const std::string& t) {
      add("Action " + who(u) + " " + (ch ? ch->Name : "-") + " " + t);
    };
    c.OnNotice = [this](const IrcUser* u, const IrcChannel*, const std::string& t) { add("Notice " + who(u) + " " + t); };
    c.OnJoin = [this](const IrcUser* u, const IrcChannel& ch) { add("Join " + who(u) + " " + ch.Name); };
    c.OnPart = [this](const IrcUser* u, const IrcChannel& ch) { add("Part " + who(u) + " " + ch.Name); };
    c.OnQuit = [this](const IrcUser* u) { add("Quit " + who(u)); };
    c.OnNickChange = [this](const IrcUser* u, const std::string& n) { add("NickChange " + who(u) + " " + n); };
    c.OnNickChanged = [this](const std::string& old) { add("NickChanged " + old); };
    c.OnNicksInUse = [this](const std::string& n) { add("NicksInUse " + n); };
    c.OnKick = [this](const IrcUser* u, const std::string& v, const IrcChannel& ch) {
      add("Kick " + who(u) + " " + v + " " + ch.Name);
    };
    c.OnOp = [this](const IrcUser* u, const IrcChannel& ch, const std::string& t) { add("Op " + who(u) + " " + ch.Name + " " + t); };
    c.OnVoice = [this](const IrcUser* u, const IrcChannel& ch, const std::string& t) {
      add("Voice " + who(u) + " " + ch.Name + " " + t);
    };
    c.OnJoined = [this](const IrcChannel& ch) { add("Joined " + ch.Name); };
    c.OnParted = [this](const IrcChannel& ch) { add("Parted " + ch.Name); };
    c.OnKicked = [this](const IrcUser* u, const IrcChannel& ch) { add("Kicked " + who(u) + " " + ch.Name); };
    c.OnNames = [this](const IrcChannel& ch) {
      std::vector<std::string> names;
      for (const net::IrcName& n : ch.Names) names.push_back(n.Nick + "=" + std::to_string(n.Attribute));
      std::sort(names.begin(), names.end());
      std::string e = "Names " + ch.Name;
      for (const std::string& n : names) e += " " + n;
      add(e);
    };
    c.OnList = [this](const net::IrcListEntries& entries, std::size_t pos, bool last) {
      add("List " + std::to_string(entries.size()) + " " + std::to_string(pos) + (last ? " last" : ""));
    };
  }
};

void connect(IrcClient& c, int port, const std::string& nick) {
  c.Host = "127.0.0.1";
  c.Port = port;
  c.SetNick(nick);
  c.AltNick = "_" + nick;
  c.Username = "tester";
  c.RealName = "Test";
  c.Connect();
}

// A client with its recorder, registered on the server at port.
struct Session {
  IrcClient client;
  Recorder events;
  explicit Session(int port, const std::string& nick = "tavik") {
    events.attach(client);
    connect(client, port, nick);
    registered = support::pump_until([this] { return events.has("Connected"); }, 10000);
  }
  bool registered = false;
};

// A client with its recorder on a fake server, which has read its registration when accepted.
struct FakeSession {
  support::FakeIrcServer fake;
  IrcClient client;
  Recorder events;
  bool accepted = false;
  FakeSession() {
    events.attach(client);
    connect(client, fake.port(), "tavik");
    accepted = fake.accept_client();
    if (accepted) fake.received("USER");
  }
  // The server welcomes the client; true once the client has taken it.
  bool welcomed() {
    fake.send(":srv 001 tavik :Welcome\r\n");
    return support::pump_until([this] { return events.has("Connected"); }, 10000);
  }
};

int thread_count() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/task")) {
    while (const dirent* e = readdir(d)) n += e->d_name[0] != '.';
    closedir(d);
  }
  return n;
}

TEST(IrcSession, ChannelsMessagesNicksAndKicksGiveTheirEventsOnTheInterfaceThread) {
  support::IrcServer server;
  ASSERT_TRUE(server.ready());
  support::IrcPeer op(server.port(), "opper");
  ASSERT_TRUE(op.registered());
  op.send("JOIN #one");   // the first to join is the channel's operator
  ASSERT_FALSE(op.wait_for("366").empty());

  Session s(server.port());
  ASSERT_TRUE(s.registered);
  IrcClient& c = s.client;
  Recorder& r = s.events;
  EXPECT_EQ(c.Nick(), "tavik");
  c.Join("#one,#two");
  ASSERT_TRUE(support::pump_until([&] { return c.Channels().size() == 2 && r.count_prefix("Names") == 2; }, 10000));
  EXPECT_EQ(c.Channels()[0].Name, "#one");
  EXPECT_EQ(c.Channels()[1].Name, "#two");
  EXPECT_TRUE(r.has("Joined #one") && r.has("Joined #two"));
  EXPECT_TRUE(r.has("Names #one opper=1 tavik=0")) << r.events.back();

  // Voice for us and for a peer that is also operator: attributes 2 and 3 in the names reply.
  support::IrcPeer bob(server.port(), "bob");
  bob.send("JOIN #one");
  ASSERT_TRUE(support::pump_until([&] { return r.has("Join bob #one"); }, 10000));
  op.send("MODE #one +vov tavik bob bob");
  ASSERT_TRUE(support::pump_until([&] { return r.has("Voice opper #one bob"); }, 10000));
  EXPECT_TRUE(r.has("Voice opper #one tavik"));
  EXPECT_TRUE(r.has("Op opper #one bob"));
  c.Raw("NAMES #one");
  ASSERT_TRUE(support::pump_until([&] { return r.count_prefix("Names #one") == 2; }, 10000));
  EXPECT_TRUE(r.has("Names #one bob=3 opper=1 tavik=2")) << r.events.back();

  // Messages both ways keep their 1251 bytes; actions both ways.
  const std::string cyrillic = "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0!";
  bob.send("PRIVMSG #one :" + cyrillic);
  bob.send("PRIVMSG tavik :private " + cyrillic);
  bob.send("PRIVMSG #one :\x01" "ACTION waves\x01");
  ASSERT_TRUE(support::pump_until([&] { return r.has("Action bob #one waves"); }, 10000));
  EXPECT_TRUE(r.has("Message bob #one " + cyrillic));
  EXPECT_TRUE(r.has("Message bob - private " + cyrillic));
  c.Say("#one", cyrillic);
  EXPECT_NE(bob.wait_for("PRIVMSG #one :" + cyrillic), "");
  c.Action("bob", "nods");
  EXPECT_NE(bob.wait_for("PRIVMSG bob :\x01" "ACTION nods\x01"), "");

  // Nick changes: a peer's, then our own.
  bob.send("NICK robert");
  ASSERT_TRUE(support::pump_until([&] { return r.has("NickChange bob robert"); }, 10000));
  c.SetNick("tavik2");
  ASSERT_TRUE(support::pump_until([&] { return r.has("NickChanged tavik"); }, 10000));
  EXPECT_EQ(c.Nick(), "tavik2");

  // A peer parts, we part #two, the operator kicks us from #one, a peer quits.
  bob.send("PART #one");
  ASSERT_TRUE(support::pump_until([&] { return r.has("Part robert #one"); }, 10000));
  c.Part("#two");
  ASSERT_TRUE(support::pump_until([&] { return r.has("Parted #two"); }, 10000));
  ASSERT_EQ(c.Channels().size(), 1u);
  support::IrcPeer carl(server.port(), "carl");
  carl.send("JOIN #one");
  ASSERT_TRUE(support::pump_until([&] { return r.has("Join carl #one"); }, 10000));
  op.send("KICK #one carl :out");
  ASSERT_TRUE(support::pump_until([&] { return r.has("Kick opper carl #one"); }, 10000));
  carl.send("QUIT :bye");
  op.send("KICK #one tavik2 :out");
  ASSERT_TRUE(support::pump_until([&] { return r.has("Kicked opper #one"); }, 10000));
  EXPECT_TRUE(c.Channels().empty());
  support::IrcPeer dave(server.port(), "dave");
  c.Join("#three");
  ASSERT_TRUE(support::pump_until([&] { return r.has("Names #three tavik2=1"); }, 10000));
  dave.send("JOIN #three");
  ASSERT_TRUE(support::pump_until([&] { return r.has("Join dave #three"); }, 10000));
  dave.send("QUIT :gone");
  ASSERT_TRUE(support::pump_until([&] { return r.has("Quit dave"); }, 10000));

  c.Quit("");
  ASSERT_TRUE(support::pump_until([&] { return r.has("Disconnected"); }, 10000));
  EXPECT_FALSE(r.off_thread);
  EXPECT_EQ(r.count_prefix("Disconnected"), 1);
  EXPECT_EQ(r.count_prefix("SocketError"), 0);
}

TEST(IrcSession, ListingEndsWithTheLastFlagAndCtcpQueriesAreAnswered) {
  support::IrcServer server;
  ASSERT_TRUE(server.ready());
  support::IrcPeer peer(server.port(), "peer");
  ASSERT_TRUE(peer.registered());
  peer.send("JOIN #alpha,#beta,#gamma");
  ASSERT_FALSE(peer.wait_for("366 peer #gamma").empty());

  Session s(server.port());
  ASSERT_TRUE(s.registered);
  IrcClient& c = s.client;
  Recorder& r = s.events;
  net::IrcListEntries got;
  c.OnList = [&](const net::IrcListEntries& e, std::size_t pos, bool last) {
    r.add("List " + std::to_string(e.size()) + " " + std::to_string(pos) + (last ? " last" : ""));
    got.insert(got.end(), e.begin(), e.end());
  };
  c.Raw("LIST");
  ASSERT_TRUE(support::pump_until([&] { return r.count_prefix("List") == 2; }, 10000));
  const std::string n = std::to_string(got.size());   // the server may list channels of its own
  EXPECT_EQ(r.events[r.events.size() - 2], "List " + n + " 0");
  EXPECT_EQ(r.events.back(), "List 0 " + n + " last");
  for (const char* entry : {"#alpha 1 ", "#beta 1 ", "#gamma 1 "})
    EXPECT_NE(std::find(got.begin(), got.end(), entry), got.end()) << entry;

  for (const char* q : {"VERSION", "FINGER", "USERINFO", "CLIENTINFO"}) peer.send(std::string("PRIVMSG tavik :\x01") + q + "\x01");
  EXPECT_NE(peer.wait_for(":\x01VERSION MLN Tavik IRC 1.0\x01"), "");
  EXPECT_NE(peer.wait_for(":\x01" "FINGER Tavik IRC\x01"), "");
  EXPECT_NE(peer.wait_for(":\x01USERINFO MLN Tavik IRC user\x01"), "");
  EXPECT_NE(peer.wait_for(":\x01" "CLIENTINFO MLN Tavik IRC\x01"), "");
  EXPECT_EQ(r.count_prefix("Message"), 0);
}

TEST(IrcSession, ServerStoppedMidSessionGivesOneDisconnectAndLeavesNoThread) {
  const int threads_before = thread_count();
  {
    support::IrcServer server;
    ASSERT_TRUE(server.ready());
    Session s(server.port());
    ASSERT_TRUE(s.registered);
    IrcClient& c = s.client;
    Recorder& r = s.events;
    server.stop();
    ASSERT_TRUE(support::pump_until([&] { return r.has("Disconnected"); }, 10000));
    support::pump_until([] { return false; }, 100);   // nothing else arrives late
    EXPECT_EQ(r.count_prefix("Disconnected"), 1);
    EXPECT_FALSE(c.Connected());
    EXPECT_THROW(c.Say("#a", "x"), net::IrcError);
    c.Disconnect();
    EXPECT_EQ(r.count_prefix("Disconnected"), 1);
  }
  EXPECT_EQ(thread_count(), threads_before);
}

// A listener whose queue is full: a connection to it is neither taken nor refused, as with a
// server whose packets are lost on the way.
struct SilentListener {
  int fd = -1;
  int port = 0;
  std::vector<int> fillers;
  SilentListener() {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(fd, 0) != 0) ADD_FAILURE() << "listener";
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    // Once one filler stays pending the queue is full.
    for (int i = 0; i < 8; ++i) {
      const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
      fillers.push_back(s);
      pollfd p{s, POLLOUT, 0};
      if (::poll(&p, 1, 300) == 0) return;
    }
    ADD_FAILURE() << "the listener's queue never filled";
  }
  ~SilentListener() {
    for (const int s : fillers) ::close(s);
    ::close(fd);
  }
};

// Connecting happens off the interface thread: Connect returns at once whatever the server
// does, the outcome comes as an event, and a connection under way is given up at once.
TEST(IrcSession, ConnectReturnsAtOnceAndTheOutcomeComesLater) {
  enum class Then { Wait, Disconnect, Destroy };
  struct Row {
    const char* name;
    bool silent;   // else a closed port
    int timeout_ms;
    Then then;
    std::vector<std::string> events;
  };
  const Row rows[] = {
      {"silent server, waited for", true, 400, Then::Wait, {"ConnectFailed Connection timed out"}},
      {"silent server, disconnected meanwhile", true, 60000, Then::Disconnect, {"Disconnected"}},
      {"silent server, client gone meanwhile", true, 60000, Then::Destroy, {}},
      {"refused", false, 60000, Then::Wait, {"ConnectFailed Connection refused"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SilentListener silent;
    auto c = std::make_unique<IrcClient>();
    Recorder r;
    r.attach(*c);
    c->Host = "127.0.0.1";
    c->Port = row.silent ? silent.port : support::HttpResponder::closed_port();
    c->ConnectTimeout = row.timeout_ms;
    c->SetNick("tavik");
    const auto started = std::chrono::steady_clock::now();
    ASSERT_NO_THROW(c->Connect());
    EXPECT_TRUE(c->Connecting());
    EXPECT_FALSE(c->Connected());
    EXPECT_THROW(c->Say("#a", "early"), net::IrcError);
    if (row.then == Then::Wait) {
      EXPECT_TRUE(support::pump_until([&] { return !r.events.empty(); }, 10000));
    } else if (row.then == Then::Disconnect) {
      c->Disconnect();
    } else {
      c.reset();
    }
    // Given up long before the connection's own time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    support::pump_until([] { return false; }, 200);   // nothing comes late
    EXPECT_EQ(r.events, row.events);
    if (c) {
      EXPECT_FALSE(c->Connecting());
      EXPECT_FALSE(c->Connected());
    }
  }
}

// The chat window says where it connects to; the client's status adds only what the user did not
// know: that it is connected, and to which address a name led. A refused connection says nothing.
TEST(IrcSession, StatusSaysWhichAddressAnswered) {
  struct Row { const char* host; const char* after_port; };
  const Row rows[] = {{"localhost", " (127.0.0.1)"}, {"127.0.0.1", ""}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.host);
    support::FakeIrcServer fake;
    IrcClient c;
    std::vector<std::string> said;
    c.OnStatus = [&said](const std::string& s) { said.push_back(s); };
    c.Host = r.host;
    c.Port = fake.port();
    c.SetNick("tavik");
    c.Connect();
    ASSERT_TRUE(fake.accept_client());
    // The outcome comes through the inbox: the server may accept before it is read.
    support::pump_until([&] { return !said.empty(); }, 5000);
    support::pump_until([] { return false; }, 50);   // and nothing more follows
    const std::string port = std::to_string(fake.port());
    EXPECT_EQ(said, std::vector<std::string>{"Connected to " + std::string(r.host) + ":" + port + r.after_port});
  }
  IrcClient refused;
  std::vector<std::string> said;
  bool failed = false;
  refused.OnStatus = [&said](const std::string& s) { said.push_back(s); };
  refused.OnConnectFailed = [&failed](const std::string&) { failed = true; };
  refused.Host = "127.0.0.1";
  refused.Port = support::HttpResponder::closed_port();
  refused.Connect();
  EXPECT_TRUE(support::pump_until([&] { return failed; }, 10000));
  EXPECT_TRUE(said.empty());
}

TEST(IrcSession, OverlongLineIsOneErrorAndTheConnectionGoesOn) {
  support::FakeIrcServer fake;
  IrcClient c;
  Recorder r;
  r.attach(c);
  c.OnStatus = [&r](const std::string& s) { r.add("Status " + s); };
  connect(c, fake.port(), "tavik");
  ASSERT_TRUE(fake.accept_client());
  EXPECT_NE(fake.received("USER tester 8 * :Test\r\n").find("NICK tavik\r\n"), std::string::npos);
  fake.send(":srv 001 tavik :Welcome\r\n");
  fake.send(":x!y@z PRIVMSG tavik :" + std::string(2000, 'a') + "\r\n");
  fake.send(":x!y@z PRIVMSG tavik :" + std::string(IrcClient::kMaxLine - 22, 'b') + "\r\n");   // exactly the cap
  fake.send("PING :still-here\r\n:x!y@z PRIVMSG tavik :after\r\n");
  ASSERT_TRUE(support::pump_until([&] { return r.has("Message x - after"); }, 10000));
  // A dropped line is said as a status, no socket error: the connection is sound.
  EXPECT_EQ(r.count_prefix("Status Line too long: a server line of more than 1024 bytes was dropped"), 1);
  EXPECT_EQ(r.count_prefix("SocketError"), 0);
  EXPECT_EQ(r.count_prefix("Message x - bbb"), 1);
  EXPECT_NE(fake.received("PONG :still-here\r\n").find("PONG :still-here\r\n"), std::string::npos);
  EXPECT_TRUE(c.Connected());
  // A line break in a text cannot start a second command.
  c.Say("#a", "hi\r\nQUIT :x");
  EXPECT_NE(fake.received("PRIVMSG #a :hi  QUIT :x\r\n").find("PRIVMSG #a :hi  QUIT :x\r\n"), std::string::npos);
}

// A line longer than one read of the socket (4096 bytes) arrives in pieces: all of it up to its
// end is dropped, so that its tail never passes for a server line of its own, and it is said
// once, however many reads it takes. Here the tail, taken alone, would be a message: blanks (a
// server line may start with them) and a forged PRIVMSG, the blanks longer than the cap, so that
// wherever the reads split the line the part after the last piece dropped is blanks and the
// message.
TEST(IrcSession, TheTailOfALineLongerThanAReadIsDroppedWithIt) {
  const std::string forged = ":evil!e@h PRIVMSG tavik :forged\r\n";
  const std::string prefix = ":x!y@z PRIVMSG tavik :";
  const std::size_t blanks = IrcClient::kMaxLine + 76;
  // Read blocks and 600 bytes more before the forged part.
  for (const std::size_t blocks : {1, 3})
    for (const bool two_writes : {false, true}) {
      SCOPED_TRACE(std::to_string(blocks) + (two_writes ? " blocks, in two writes" : " blocks, in one write"));
      const std::string head =
          prefix + std::string(4096 * blocks + 600 - prefix.size() - blanks, 'a') + std::string(blanks, ' ');
      FakeSession session;
      ASSERT_TRUE(session.accepted);
      Recorder& r = session.events;
      session.client.OnStatus = [&r](const std::string& s) { r.add("Status " + s); };
      // The reader has taken the welcome: the long line starts a read of its own.
      ASSERT_TRUE(session.welcomed());
      support::FakeIrcServer& fake = session.fake;
      if (two_writes) {
        fake.send(head);
        ASSERT_TRUE(support::pump_until([&] { return r.count_prefix("Status Line too long") > 0; }, 10000));
        fake.send(forged);
      } else {
        fake.send(head + forged);
      }
      // Lines are handled in order: once the ping is answered, the forged line has had its turn.
      fake.send("PING :after\r\n");
      ASSERT_NE(fake.received("PONG :after\r\n").find("PONG :after\r\n"), std::string::npos);
      EXPECT_EQ(r.count_prefix("Status Line too long"), 1);
      EXPECT_EQ(r.count_prefix("Message"), 0);
      EXPECT_TRUE(session.client.Connected());
    }
}

TEST(IrcSession, BothNicksTakenGivesOneNicksInUseAndADisconnect) {
  support::FakeIrcServer fake;
  IrcClient c;
  Recorder r;
  r.attach(c);
  connect(c, fake.port(), "tavik");
  ASSERT_TRUE(fake.accept_client());
  fake.received("USER");
  fake.send(":srv 433 * tavik :Nickname already in use\r\n");
  EXPECT_NE(fake.received("NICK _tavik\r\n").find("NICK _tavik\r\n"), std::string::npos);
  fake.send(":srv 433 * _tavik :Nickname already in use\r\n");
  ASSERT_TRUE(support::pump_until([&] { return r.has("Disconnected"); }, 10000));
  EXPECT_EQ(r.events, (std::vector<std::string>{"NicksInUse tavik", "Disconnected"}));
  EXPECT_NE(fake.received("QUIT").find("QUIT :\r\n"), std::string::npos);
}

// A server that reads nothing: what the window sends only queues up, the window never waits for
// the server, and once the queue is full the connection ends with the reason in the log.
TEST(IrcSession, AServerThatNeverReadsIsDisconnectedAndTheWindowNeverWaits) {
  support::FakeIrcServer fake;
  IrcClient c;
  Recorder r;
  r.attach(c);
  std::string said;
  c.OnSocketError = [&](const std::string& s, const std::string&) { said = s; };
  connect(c, fake.port(), "tavik");
  ASSERT_TRUE(fake.accept_client());
  fake.received("USER");
  fake.send(":srv 001 tavik :Welcome\r\n");
  ASSERT_TRUE(support::pump_until([&] { return r.has("Connected"); }, 10000));
  // Far more than the socket's buffers and the queue hold together; every call returns at once.
  const std::string text(400, 't');
  int sent = 0;
  bool refused = false;
  for (; sent < 200000 && !refused; ++sent) {
    try {
      c.Say("#a", text);
    } catch (const net::IrcError&) {
      refused = true;
    }
  }
  EXPECT_TRUE(refused) << sent;
  EXPECT_FALSE(c.Connected());
  EXPECT_EQ(said, ui::own_text(ui::OwnText::IrcServerNotReading).str());
  EXPECT_EQ(r.count_prefix("Disconnected"), 1);
  EXPECT_THROW(c.Say("#a", "x"), net::IrcError);
}

// A server that sends faster than the window handles its lines fills the inbox; the client stops
// reading there and disconnects, instead of holding everything the server sends.
TEST(IrcSession, AServerThatOutrunsTheWindowIsDisconnected) {
  support::FakeIrcServer fake;
  IrcClient c;
  Recorder r;
  r.attach(c);
  std::string said;
  int handled = 0;
  c.OnSocketError = [&](const std::string& s, const std::string&) { said = s; r.add("SocketError"); };
  c.OnMessage = [&](const IrcUser*, const IrcChannel*, const std::string&) {
    ++handled;   // as slow as a chat that shows every message
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  connect(c, fake.port(), "tavik");
  ASSERT_TRUE(fake.accept_client());
  fake.received("USER");
  fake.send(":srv 001 tavik :Welcome\r\n");
  std::atomic<bool> stop{false};
  std::thread flood([&] {
    std::string block;
    while (block.size() < 65536) block += ":x!y@z PRIVMSG tavik :" + std::string(900, 'f') + "\r\n";
    // Twice the inbox; sends fail at once once the client has gone.
    for (std::size_t total = 0; total < 2 * IrcClient::kInboxLimit && !stop; total += block.size()) fake.send(block);
  });
  const bool ended = support::pump_until([&] { return r.has("Disconnected"); }, 30000);
  stop = true;
  flood.join();
  ASSERT_TRUE(ended) << handled;
  EXPECT_EQ(said, ui::own_text(ui::OwnText::IrcServerFlooded).str());
  EXPECT_EQ(r.events.back(), "Disconnected");
  EXPECT_EQ(r.count_prefix("SocketError"), 1);
  EXPECT_LT(std::size_t(handled), IrcClient::kInboxLimit / 900);   // the rest was never handled
  EXPECT_FALSE(c.Connected());
}

// What the window has handled no longer counts against the inbox: more than its bound, sent in
// bursts that are handled as they come, is a busy session and never a flood.
TEST(IrcSession, BurstsHandledAsTheyComeNeverLookLikeAFlood) {
  support::FakeIrcServer fake;
  IrcClient c;
  Recorder r;
  r.attach(c);
  int handled = 0;
  c.OnMessage = [&](const IrcUser*, const IrcChannel*, const std::string&) { ++handled; };
  connect(c, fake.port(), "tavik");
  ASSERT_TRUE(fake.accept_client());
  fake.received("USER");
  fake.send(":srv 001 tavik :Welcome\r\n");
  ASSERT_TRUE(support::pump_until([&] { return r.has("Connected"); }, 10000));
  const std::string line = ":x!y@z PRIVMSG tavik :" + std::string(900, 'p') + "\r\n";
  std::string burst;
  int per_burst = 0;
  for (; burst.size() < IrcClient::kInboxLimit / 8; ++per_burst) burst += line;
  for (int b = 1; b <= 12; ++b) {   // half as much again as the bound
    fake.send(burst);
    support::pump_until([&] { return handled == b * per_burst || r.has("Disconnected"); }, 20000);
    ASSERT_EQ(handled, b * per_burst) << "burst " << b;
  }
  EXPECT_TRUE(c.Connected());
  EXPECT_EQ(r.count_prefix("SocketError"), 0);
  EXPECT_EQ(r.count_prefix("Disconnected"), 0);
}

// Disconnect drops nothing queued before it: a line larger than the socket's buffers and the
// QUIT after it reach a server that reads slowly, every byte, while the window goes on.
TEST(IrcSession, DisconnectDeliversEverythingQueued) {
  support::FakeIrcServer fake;
  fake.narrow_receive_buffer(4096);
  IrcClient c;
  Recorder r;
  r.attach(c);
  c.SocketBuffer = 4096;
  connect(c, fake.port(), "tavik");
  ASSERT_TRUE(fake.accept_client());
  fake.received("USER");
  fake.send(":srv 001 tavik :Welcome\r\n");
  ASSERT_TRUE(support::pump_until([&] { return r.has("Connected"); }, 10000));
  std::string big;
  for (int i = 0; big.size() < 256 * 1024; ++i) big += std::to_string(i) + ",";
  c.Raw("PRIVMSG #a :" + big);
  c.Quit("bye");
  c.Disconnect();
  EXPECT_FALSE(c.Connected());
  EXPECT_EQ(r.count_prefix("Disconnected"), 1);
  // About 200 KB a second: longer than any fixed wait for the queue to empty.
  const std::string got = fake.read_slowly(2048, 10);
  const std::string tail = "PRIVMSG #a :" + big + "\r\nQUIT :bye\r\n";
  ASSERT_GE(got.size(), tail.size());
  EXPECT_TRUE(got.compare(got.size() - tail.size(), tail.size(), tail) == 0) << got.size();
}

// CTCP queries get kCtcpBurst answers at once and one more per kCtcpEveryMs; a flood of them
// gets no more than that.
TEST(IrcSession, CtcpQueriesAreAnsweredAtABoundedRate) {
  support::TestClock clock(1000);
  support::FakeIrcServer fake;
  IrcClient c;
  Recorder r;
  r.attach(c);
  connect(c, fake.port(), "tavik");
  ASSERT_TRUE(fake.accept_client());
  fake.received("USER");
  fake.send(":srv 001 tavik :Welcome\r\n");
  const auto answers_after = [&](int queries, const std::string& sync) {
    std::string burst;
    for (int i = 0; i < queries; ++i) burst += ":x!y@z PRIVMSG tavik :\x01VERSION\x01\r\n";
    fake.send(burst + "PING :" + sync + "\r\n");
    const std::string got = fake.received("PONG :" + sync + "\r\n");   // every answer goes before it
    int n = 0;
    for (std::size_t at = got.find("VERSION MLN"); at != std::string::npos; at = got.find("VERSION MLN", at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(answers_after(200, "a"), IrcClient::kCtcpBurst);
  clock.now += IrcClient::kCtcpEveryMs - 1;
  EXPECT_EQ(answers_after(10, "b"), IrcClient::kCtcpBurst);
  clock.now += 1;
  EXPECT_EQ(answers_after(10, "c"), IrcClient::kCtcpBurst + 1);
  clock.now += 100 * IrcClient::kCtcpEveryMs;   // credit builds up to the burst, no further
  EXPECT_EQ(answers_after(200, "d"), 2 * IrcClient::kCtcpBurst + 1);
  EXPECT_TRUE(c.Connected());
}

// Users are known while they share a channel with us; of the others only the last ones seen.
TEST(IrcLines, UsersSeenAreForgottenOnceTheyShareNoChannel) {
  IrcClient c;
  c.SetNick("me");
  for (const char* l : {":me!u@h JOIN #x", ":srv 353 me = #x :@bob me", ":srv 366 me #x :End", ":bob!b@bob.host PRIVMSG #x :hi"})
    c.HandleLine(l);
  constexpr int kStrangers = 100000;
  for (int i = 0; i < kStrangers; ++i) c.HandleLine(":u" + std::to_string(i) + "!u@h NOTICE me :hello");
  // Names replies of channels not joined, never ended.
  for (int i = 0; i < 1000; ++i) {
    std::string names;
    for (int k = 0; k < 50; ++k) names += " n" + std::to_string(i) + "_" + std::to_string(k);
    c.HandleLine(":srv 353 me = #other" + std::to_string(i) + " :" + names);
  }
  EXPECT_LE(c.UserCount(), 3 * (IrcClient::kRecentUsers + 2));
  ASSERT_NE(c.GetUser("BOB"), nullptr);
  EXPECT_EQ(c.GetUser("bob")->Address, "b@bob.host");
  EXPECT_NE(c.GetUser("me"), nullptr);
  EXPECT_NE(c.GetUser("u" + std::to_string(kStrangers - 1)), nullptr);
  EXPECT_EQ(c.GetUser("u0"), nullptr);
  // A stranger who joins stays however many others come after; one who leaves goes in time.
  c.HandleLine(":carl!c@h JOIN #x");
  c.HandleLine(":bob!b@h PART #x");
  for (int i = 0; i < kStrangers; ++i) c.HandleLine(":v" + std::to_string(i) + "!u@h NOTICE me :hello");
  EXPECT_NE(c.GetUser("carl"), nullptr);
  EXPECT_EQ(c.GetUser("bob"), nullptr);
  EXPECT_LE(c.UserCount(), 3 * (IrcClient::kRecentUsers + 3));
}

// Names, modes and listings as a server words them, fed without a connection.
TEST(IrcLines, NamesModesAndListingsUpdateTheChannels) {
  IrcClient c;
  Recorder r;
  r.attach(c);
  c.SetNick("me");
  for (const char* l : {":me!u@h JOIN #x", ":srv 353 me = #x :@bob +Al carl", ":srv 353 me = #x :@+Dan ann me",
                        ":srv 366 me #x :End", ":bob!b@h MODE #x +mt-v+l Al 10", ":srv 321 me Channel :Users Name",
                        ":srv 323 me :End"})
    c.HandleLine(l);
  EXPECT_TRUE(r.has("Names #x Al=2 Dan=3 ann=0 bob=1 carl=0 me=0"));
  ASSERT_EQ(c.Channels().size(), 1u);
  EXPECT_EQ(c.Channels()[0].GetModeString(), "+mtl");
  EXPECT_EQ(c.Channels()[0].Names[1].Attribute, 0);   // Al lost the voice
  EXPECT_EQ(r.events.back(), "List 0 0 last");
  EXPECT_EQ(r.events[r.events.size() - 2], "List 0 0");
  for (int i = 0; i < 45; ++i) c.HandleLine(":srv 322 me #c" + std::to_string(i) + " 3 :topic with blanks");
  c.HandleLine(":srv 323 me :End");
  const std::vector<std::string> tail(r.events.end() - 2, r.events.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"List 40 0", "List 5 40 last"}));
  // A large network's listing, unasked: each entry is handed over once, in batches.
  std::size_t handed = 0, largest = 0, notes = 0;
  bool ended = false, in_order = true;
  c.OnList = [&](const net::IrcListEntries& e, std::size_t pos, bool last) {
    in_order = in_order && pos == handed;
    handed += e.size();
    largest = std::max(largest, e.size());
    ++notes;
    ended = last;
  };
  constexpr std::size_t kRows = 20000;
  for (std::size_t i = 0; i < kRows; ++i) c.HandleLine(":srv 322 me #r" + std::to_string(i) + " 5 :t");
  c.HandleLine(":srv 323 me :End");
  EXPECT_TRUE(in_order);
  EXPECT_EQ(handed, kRows);
  EXPECT_LE(largest, 40u);
  EXPECT_EQ(notes, kRows / 40 + 1);
  EXPECT_TRUE(ended);
  ASSERT_NE(c.GetUser("BOB"), nullptr);
  EXPECT_EQ(c.GetUser("BOB")->Nick, "bob");
}
}  // namespace
