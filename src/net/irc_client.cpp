// The chat's IRC client: connection, reader thread, and server lines turned into events.
#include "net/irc_client.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_set>

#include "net/irc_line.h"
#include "platform/net/tcp_connection.h"
#include "platform/sysutils.h"
#include "ui/own_texts.h"

namespace net {

// The interface thread only queues what it sends; the writer thread sends it, so a server that
// reads nothing blocks the writer and never the window.
struct IrcClient::Link {
  platform::TcpConnection socket;
  std::thread reader, writer;
  std::mutex lock;                  // guards what follows
  std::condition_variable changed;
  std::string outgoing;             // bytes waiting for the writer
  bool writing = false;             // the writer is sending bytes it took from outgoing
  bool stopping = false;
  bool failed = false;              // a send failed: the connection is broken
  bool open = false;                // the connection is made: the reader may read
  // Closed by the window: the writer sends what is queued, then ends the connection; nothing
  // read reaches the window any more.
  std::atomic<bool> closing{false};
  bool reader_done = false;
  bool finished = false;            // both threads end or have ended: the link may be freed
};

// Lines are handed over one at a time, never inside the handling of another: a handler that
// pumps events (the chat does, after every message) must not start on the next line, or a burst
// from the server nests one handler in the other until the stack is gone.
struct IrcClient::Inbox {
  struct Item {
    std::uint64_t generation;
    std::size_t cost;
    std::function<void()> work;
  };
  std::mutex lock;
  std::deque<Item> items;
  std::size_t bytes = 0;   // what items cost, against kInboxLimit
  bool drain_posted = false;
};

namespace {
constexpr std::size_t kListBatch = 40;   // channel-list entries per notification
constexpr std::size_t kItemCost = 128;   // what a waiting line costs beside its bytes

template <class F, class... A>
void raise(const F& handler, A&&... args) {
  if (handler) handler(std::forward<A>(args)...);
}

// The parameters from first on, joined by blanks: the readable part of a server reply.
std::string join_params(const std::vector<std::string>& params, std::size_t first) {
  std::string r;
  for (std::size_t i = first; i < params.size(); ++i) {
    if (i > first) r += ' ';
    r += params[i];
  }
  return r;
}

std::string param(const IrcLine& l, std::size_t i) { return i < l.params.size() ? l.params[i] : std::string(); }

// Entries of a names reply: "@" operator, "+" voice; owners and admins count as operators.
IrcName parse_name(std::string_view entry) {
  IrcName n;
  std::size_t i = 0;
  for (; i < entry.size(); ++i) {
    const char c = entry[i];
    if (c == '@' || c == '~' || c == '&')
      n.Attribute |= 1;
    else if (c == '+')
      n.Attribute |= 2;
    else if (c != '%')
      break;
  }
  n.Nick = std::string(entry.substr(i));
  return n;
}

IrcName* find_name(IrcChannel& ch, std::string_view nick) {
  for (IrcName& n : ch.Names)
    if (irc_equal(n.Nick, nick)) return &n;
  return nullptr;
}

void remove_name(IrcChannel& ch, std::string_view nick) {
  std::erase_if(ch.Names, [&](const IrcName& n) { return irc_equal(n.Nick, nick); });
}

std::string without_breaks(std::string s) {
  std::replace(s.begin(), s.end(), '\r', ' ');
  std::replace(s.begin(), s.end(), '\n', ' ');
  return s;
}
}  // namespace

IrcClient::IrcClient() : m_inbox(std::make_unique<Inbox>()), m_alive(std::make_shared<bool>(true)) {}

IrcClient::~IrcClient() {
  *m_alive = false;
  close_link(false);
  reap(true);
}

bool IrcClient::Connected() const { return m_link != nullptr && m_open; }
bool IrcClient::Connecting() const { return m_link != nullptr && !m_open; }

void IrcClient::Connect() {
  if (m_link) close_link(true);
  reap(false);
  if (Port <= 0 || Port > 65535) throw IrcError(AnsiString("Invalid port " + std::to_string(Port)));
  m_link = std::make_unique<Link>();
  m_open = false;
  m_channels.clear();
  m_users.clear();
  m_names_pending.clear();
  m_list.clear();
  m_list_reported = 0;
  m_list_started = false;
  m_registered = false;
  m_tried_alt = false;
  m_wanted_nick = m_nick;
  const std::uint64_t generation = ++m_generation;
  Link* l = m_link.get();
  // The reader only reads, once the connection is made; everything it finds runs on the
  // interface thread, in order, and only while this client and this connection still exist.
  // Past kInboxLimit it stops reading.
  m_link->reader = std::thread([this, l, generation] {
    {
      std::unique_lock<std::mutex> hold(l->lock);
      l->changed.wait(hold, [l] { return l->stopping || l->open || l->failed; });
      if (!l->open) return;
    }
    platform::TcpConnection* socket = &l->socket;
    const auto post = [&](std::size_t bytes, std::function<void()> work) {
      return deliver(generation, bytes + kItemCost, std::move(work));
    };
    std::string line;
    for (;;) {
      const platform::TcpConnection::Read r = socket->read_line(line, kMaxLine);
      bool room = true;
      if (r != platform::TcpConnection::Read::Closed && l->closing) {
        // Read only so that the server's last words do not turn the close into a reset.
      } else if (r == platform::TcpConnection::Read::Line) {
        room = post(line.size(), [this, line] { HandleLine(line); });
      } else if (r == platform::TcpConnection::Read::TooLong) {
        // The connection is sound: a status line, not a socket error.
        room = post(0, [this] {
          status("Line too long: a server line of more than " + std::to_string(kMaxLine) + " bytes was dropped");
        });
      } else {
        {
          const std::lock_guard<std::mutex> hold(l->lock);
          l->reader_done = true;
        }
        l->changed.notify_all();
        if (!l->closing) post(0, [this, generation] { reader_done(generation); });
        return;
      }
      if (!room) {
        if (!l->closing) overflow(generation);   // a closed connection's inbox is not its own
        return;
      }
    }
  });
  // The writer looks the name up and connects, which may take long (a server that never
  // answers): the window goes on meanwhile and learns the outcome through the inbox.
  m_link->writer = std::thread([this, l, generation, host = Host, port = Port, timeout = ConnectTimeout,
                                buffer = SocketBuffer] {
    std::string error;
    const bool made = l->socket.open(host, port, timeout, error, buffer);
    const std::string address = made ? l->socket.peer_address() : std::string();
    if (made) error.clear();
    else if (error.empty()) error = "Cannot connect";
    // Before the reader may post: the outcome comes first.
    deliver(generation, kItemCost, [this, error, address] { opened(error, address); });
    {
      const std::lock_guard<std::mutex> hold(l->lock);
      (made ? l->open : l->failed) = true;
    }
    l->changed.notify_all();
    if (!made) return;
    // A closing connection may wait for a server that takes nothing: then it gives up.
    const auto give_up = [l](int stalled_ms) {
      const std::lock_guard<std::mutex> hold(l->lock);
      return l->stopping || (l->closing && stalled_ms >= kLingerMs);
    };
    for (;;) {
      std::string chunk;
      {
        std::unique_lock<std::mutex> hold(l->lock);
        l->changed.wait(hold, [l] { return l->stopping || l->closing || !l->outgoing.empty(); });
        if (l->stopping) return;
        if (l->outgoing.empty()) break;   // closing, and all of it went
        chunk.swap(l->outgoing);
        l->writing = true;
      }
      const bool sent = l->socket.send_all(chunk, give_up);
      {
        const std::lock_guard<std::mutex> hold(l->lock);
        l->writing = false;
        l->failed = !sent;
      }
      l->changed.notify_all();
      if (!sent && !l->closing) return;   // the reader finds the connection gone and reports it
      if (!sent) break;
    }
    // Closing: the server reads the end after the last byte and closes its side; one that
    // does not is cut off after a while.
    l->socket.shut_write();
    {
      std::unique_lock<std::mutex> hold(l->lock);
      l->changed.wait_for(hold, std::chrono::milliseconds(kLingerMs), [l] { return l->stopping || l->reader_done; });
    }
    l->socket.shut();
    {
      const std::lock_guard<std::mutex> hold(l->lock);
      l->finished = true;
    }
    l->changed.notify_all();
    const std::weak_ptr<bool> alive = m_alive;
    platform::post_to_interface([this, alive] {
      if (const std::shared_ptr<bool> a = alive.lock(); a && *a) reap(false);
    });
  });
  // Operator and voice together show in names replies only with multi-prefix; a server that
  // knows no capabilities ignores the request and registers as usual. These wait for the
  // connection.
  queue_line("CAP REQ :multi-prefix");
  queue_line("NICK " + m_nick);
  queue_line("USER " + Username + " 8 * :" + RealName);   // 8: invisible from the start
}

// The outcome of the connection under way, on the interface thread.
void IrcClient::opened(const std::string& error, const std::string& address) {
  if (!error.empty()) {
    close_link(false);
    raise(OnConnectFailed, error);
    return;
  }
  m_open = true;
  // The window has said where it connects to; this says which address answered.
  status("Connected to " + Host + ":" + std::to_string(Port) + (address.empty() || address == Host ? "" : " (" + address + ")"));
}

void IrcClient::Disconnect(bool force) {
  if (m_link) close_link(true, !force);
}

void IrcClient::close_link(bool announce, bool drain) {
  if (!m_link) return;
  ++m_generation;   // lines still queued belong to the closed connection
  Link& l = *m_link;
  l.socket.cancel();   // a lookup or connection under way gives up
  if (!m_open) drain = false;
  m_open = false;
  {
    std::unique_lock<std::mutex> hold(l.lock);
    // The socket is touched below only once the writer is done opening it (at once, cancelled).
    l.changed.wait(hold, [&l] { return l.open || l.failed; });
    drain = drain && !l.failed;
    if (drain) l.closing = true;
    else l.stopping = true;
  }
  l.changed.notify_all();
  if (drain) {
    // What was queued (a QUIT) still goes, while the window goes on.
    m_lingering.push_back(std::move(m_link));
  } else {
    l.socket.shut();   // a send or a read that waits for the server ends now
    if (l.reader.joinable()) l.reader.join();
    if (l.writer.joinable()) l.writer.join();
    l.socket.close();
    m_link.reset();
  }
  m_registered = false;
  if (announce) {
    status("Disconnected");
    raise(OnDisconnected);
  }
  m_channels.clear();
  m_users.clear();
  m_names_pending.clear();
}

void IrcClient::reap(bool force) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDrainMs);
  for (auto it = m_lingering.begin(); it != m_lingering.end();) {
    Link& l = **it;
    {
      std::unique_lock<std::mutex> hold(l.lock);
      if (force && !l.changed.wait_until(hold, deadline, [&l] { return l.finished; })) l.stopping = true;
      else if (!l.finished) {
        ++it;
        continue;
      }
    }
    l.changed.notify_all();
    l.socket.shut();
    if (l.reader.joinable()) l.reader.join();
    if (l.writer.joinable()) l.writer.join();
    l.socket.close();
    it = m_lingering.erase(it);
  }
}

// On the reader's thread. False, with nothing queued, when the inbox is full.
bool IrcClient::deliver(std::uint64_t generation, std::size_t cost, std::function<void()> work) {
  bool post = false;
  {
    const std::lock_guard<std::mutex> hold(m_inbox->lock);
    if (m_inbox->bytes + cost > kInboxLimit) return false;
    m_inbox->items.push_back({generation, cost, std::move(work)});
    m_inbox->bytes += cost;
    post = !m_inbox->drain_posted;
    m_inbox->drain_posted = true;
  }
  if (post) post_drain();
  return true;
}

// On the reader's thread, which reads no more: the waiting lines are dropped at once (the
// connection ends with them) and the interface thread disconnects next.
void IrcClient::overflow(std::uint64_t generation) {
  std::deque<Inbox::Item> dropped;
  bool post = false;
  {
    const std::lock_guard<std::mutex> hold(m_inbox->lock);
    dropped.swap(m_inbox->items);
    m_inbox->items.push_back({generation, 0, [this] { outran(ui::OwnText::IrcServerFlooded); }});
    m_inbox->bytes = 0;
    post = !m_inbox->drain_posted;
    m_inbox->drain_posted = true;
  }
  if (post) post_drain();
}

void IrcClient::post_drain() {
  const std::weak_ptr<bool> alive = m_alive;
  platform::post_to_interface([this, alive] {
    const std::shared_ptr<bool> a = alive.lock();
    if (a && *a) drain();
  });
}

void IrcClient::drain() {
  if (m_draining) return;   // the handling under way goes on with the next line itself
  m_draining = true;
  const auto started = std::chrono::steady_clock::now();
  const std::weak_ptr<bool> alive = m_alive;
  for (;;) {
    Inbox::Item item;
    {
      const std::lock_guard<std::mutex> hold(m_inbox->lock);
      if (m_inbox->items.empty()) {
        m_inbox->drain_posted = false;
        break;
      }
      item = std::move(m_inbox->items.front());
      m_inbox->items.pop_front();
      m_inbox->bytes -= item.cost;
    }
    if (item.generation == m_generation) {
      try {
        item.work();
      } catch (...) {
        if (const std::shared_ptr<bool> a = alive.lock(); a && *a) {
          m_draining = false;
          post_drain();   // the lines after it still come
        }
        throw;
      }
    }
    const std::shared_ptr<bool> a = alive.lock();
    if (!a || !*a) return;   // gone with its window: nothing of it is touched any more
    // A long burst lets the rest of the program have its turn now and then.
    if (std::chrono::steady_clock::now() - started > std::chrono::milliseconds(30)) {
      m_draining = false;
      post_drain();
      return;
    }
  }
  m_draining = false;
}

void IrcClient::reader_done(std::uint64_t generation) {
  if (generation == m_generation) close_link(true);
}

void IrcClient::status(const std::string& text) { raise(OnStatus, text); }

IrcClient::Queued IrcClient::queue_line(const std::string& line) {
  const std::string bytes = without_breaks(line) + "\r\n";
  {
    const std::lock_guard<std::mutex> hold(m_link->lock);
    if (m_link->failed) return Queued::Broken;
    if (m_link->outgoing.size() + bytes.size() > kSendLimit) return Queued::Full;
    m_link->outgoing += bytes;
  }
  m_link->changed.notify_all();
  return Queued::Yes;
}

void IrcClient::outran(ui::OwnText text) {
  raise(OnSocketError, ui::own_text(text).str(), std::string());
  close_link(true);
}

void IrcClient::send_line(const std::string& line) {
  if (!m_link || !m_open) throw IrcError("Not connected");
  const Queued q = queue_line(line);
  if (q == Queued::Full) outran(ui::OwnText::IrcServerNotReading);
  if (q != Queued::Yes) throw IrcError("Cannot send to the server");
}

void IrcClient::send_quietly(const std::string& line) {
  if (m_link && queue_line(line) == Queued::Full) outran(ui::OwnText::IrcServerNotReading);
}

// A bucket of kCtcpBurst credits, one earned back every kCtcpEveryMs.
bool IrcClient::ctcp_allowed() {
  const std::uint32_t now = GetTickCount();
  const std::uint32_t earned = (now - m_ctcp_since) / kCtcpEveryMs;
  m_ctcp_credit = int(std::min<std::uint32_t>(std::uint32_t(kCtcpBurst), std::uint32_t(m_ctcp_credit) + earned));
  m_ctcp_since = m_ctcp_credit == kCtcpBurst ? now : m_ctcp_since + earned * kCtcpEveryMs;
  if (m_ctcp_credit == 0) return false;
  --m_ctcp_credit;
  return true;
}

void IrcClient::Quit(const std::string& reason) { send_line("QUIT :" + reason); }
void IrcClient::Join(const std::string& channels) { send_line("JOIN " + channels); }
void IrcClient::Part(const std::string& channel) { send_line("PART " + channel); }
void IrcClient::Say(const std::string& target, const std::string& text) { send_line("PRIVMSG " + target + " :" + text); }
void IrcClient::Action(const std::string& target, const std::string& text) {
  send_line("PRIVMSG " + target + " :\x01" "ACTION " + text + "\x01");
}
void IrcClient::Raw(const std::string& line) { send_line(line); }

void IrcClient::SetNick(const std::string& nick) {
  if (m_link)
    send_line("NICK " + nick);
  else
    m_nick = nick;
}

int IrcClient::ChannelIndex(const std::string& name) const {
  for (std::size_t i = 0; i < m_channels.size(); ++i)
    if (irc_equal(m_channels[i].Name, name)) return int(i);
  return -1;
}

IrcChannel* IrcClient::channel(const std::string& name) {
  const int i = ChannelIndex(name);
  return i < 0 ? nullptr : &m_channels[std::size_t(i)];
}

void IrcClient::ClearNames(const std::string& name) {
  if (IrcChannel* ch = channel(name)) ch->Names.clear();
}

const IrcUser* IrcClient::GetUser(const std::string& nick) const {
  const auto it = m_users.find(irc_lower(nick));
  return it == m_users.end() ? nullptr : &it->second.user;
}

IrcUser& IrcClient::seen(const std::string& nick) {
  KnownUser& k = m_users[irc_lower(nick)];
  k.user.Nick = nick;
  k.seen = ++m_seen_clock;
  return k.user;
}

// Keeps the users on the joined channels, the own one and the kRecentUsers others seen last.
// It runs once the table has grown past twice what the last run kept, so its cost is spread
// over the lines that grew it.
void IrcClient::forget_users() {
  if (m_users.size() <= 2 * m_users_kept + kRecentUsers) return;
  std::unordered_set<std::string> members{irc_lower(m_nick)};
  for (const IrcChannel& ch : m_channels)
    for (const IrcName& n : ch.Names) members.insert(irc_lower(n.Nick));
  for (const auto& [name, names] : m_names_pending)
    for (const IrcName& n : names) members.insert(irc_lower(n.Nick));
  std::vector<std::uint64_t> others;
  for (const auto& [key, known] : m_users)
    if (!members.count(key)) others.push_back(known.seen);
  if (others.size() > kRecentUsers) {
    std::nth_element(others.begin(), others.end() - kRecentUsers, others.end());
    const std::uint64_t oldest_kept = *(others.end() - kRecentUsers);
    std::erase_if(m_users, [&](const auto& entry) { return entry.second.seen < oldest_kept && !members.count(entry.first); });
  }
  m_users_kept = m_users.size();
}

void IrcClient::remove_channel(int index) {
  if (index >= 0 && std::size_t(index) < m_channels.size()) m_channels.erase(m_channels.begin() + index);
}

void IrcClient::HandleLine(const std::string& text) {
  IrcLine l;
  if (!parse_irc_line(text, l)) return;
  forget_users();
  // A prefix without user or host and with a dot is a server name.
  IrcUser from{l.nick, l.user.empty() && l.host.empty() ? std::string() : l.user + "@" + l.host};
  const bool by_user = !l.nick.empty() && !(l.user.empty() && l.host.empty() && l.nick.find('.') != std::string::npos);
  const IrcUser* user = by_user ? &from : nullptr;
  if (by_user) {
    IrcUser& known = seen(l.nick);
    if (!from.Address.empty()) known.Address = from.Address;
  }
  const std::string& c = l.command;
  if (l.numeric) {
    handle_numeric(l, user);
  } else if (c == "PING") {
    send_quietly("PONG :" + (l.params.empty() ? std::string() : l.params.back()));
  } else if (c == "CAP") {
    const std::string verb = param(l, 1);
    if (!m_registered && (verb == "ACK" || verb == "NAK")) send_quietly("CAP END");
  } else if (c == "PONG") {
  } else if (c == "ERROR") {
    status(param(l, 0));
  } else if (c == "PRIVMSG" || c == "NOTICE") {
    handle_privmsg(l, user, c == "NOTICE");
  } else if (c == "JOIN") {
    const std::string name = param(l, 0);
    if (irc_equal(l.nick, m_nick)) {
      if (ChannelIndex(name) < 0) m_channels.push_back(IrcChannel{name, {}, {}});
      raise(OnJoined, IrcChannel(*channel(name)));
    } else if (IrcChannel* ch = channel(name)) {
      if (!find_name(*ch, l.nick)) ch->Names.push_back(IrcName{l.nick, 0});
      raise(OnJoin, user, IrcChannel(*ch));
    }
  } else if (c == "PART") {
    const int index = ChannelIndex(param(l, 0));
    if (index < 0) return;
    if (irc_equal(l.nick, m_nick)) {
      raise(OnParted, IrcChannel(m_channels[std::size_t(index)]));
      remove_channel(ChannelIndex(param(l, 0)));   // the handler may have pumped lines meanwhile
    } else {
      remove_name(m_channels[std::size_t(index)], l.nick);
      raise(OnPart, user, IrcChannel(m_channels[std::size_t(index)]));
    }
  } else if (c == "KICK") {
    const int index = ChannelIndex(param(l, 0));
    const std::string victim = param(l, 1);
    if (index < 0) return;
    if (irc_equal(victim, m_nick)) {
      raise(OnKicked, user, IrcChannel(m_channels[std::size_t(index)]));
      remove_channel(ChannelIndex(param(l, 0)));
    } else {
      remove_name(m_channels[std::size_t(index)], victim);
      raise(OnKick, user, victim, IrcChannel(m_channels[std::size_t(index)]));
    }
  } else if (c == "QUIT") {
    raise(OnQuit, user);
    for (IrcChannel& ch : m_channels) remove_name(ch, l.nick);
    m_users.erase(irc_lower(l.nick));
  } else if (c == "NICK") {
    const std::string new_nick = param(l, 0);
    for (IrcChannel& ch : m_channels)
      if (IrcName* n = find_name(ch, l.nick)) n->Nick = new_nick;
    const std::string address = m_users[irc_lower(l.nick)].user.Address;
    m_users.erase(irc_lower(l.nick));
    seen(new_nick).Address = address;
    if (irc_equal(l.nick, m_nick)) {
      const std::string old = m_nick;
      m_nick = new_nick;
      raise(OnNickChanged, old);
    } else {
      raise(OnNickChange, user, new_nick);
    }
  } else if (c == "KILL") {
    raise(OnKill, user, param(l, 0), l.params.size() > 1 ? l.params.back() : std::string());
  } else if (c == "TOPIC") {
    raise(OnTopic, user, static_cast<const IrcChannel*>(channel(param(l, 0))), param(l, 0), param(l, 1));
  } else if (c == "INVITE") {
    raise(OnInvite, user, param(l, 1));
  } else if (c == "MODE") {
    handle_mode(l, user);
  } else if (c == "WALLOPS") {
    raise(OnWallops, user, param(l, 0));
  } else {
    raise(OnSystem, user, 0, c, join_params(l.params, 0));
  }
}

void IrcClient::handle_privmsg(const IrcLine& l, const IrcUser* from, bool notice) {
  const std::string target = param(l, 0);
  const std::string text = param(l, 1);
  const IrcChannel* joined = is_channel_name(target) ? channel(target) : nullptr;
  const std::optional<IrcChannel> copy = joined ? std::optional<IrcChannel>(*joined) : std::nullopt;
  const IrcChannel* ch = copy ? &*copy : nullptr;
  std::string word, rest;
  if (notice || !split_ctcp(text, word, rest)) {
    raise(notice ? OnNotice : OnMessage, from, ch, text);
    return;
  }
  if (word == "ACTION") {
    raise(OnAction, from, ch, rest);
    return;
  }
  const char* answer = word == "VERSION"      ? kVersion
                       : word == "FINGER"     ? kFinger
                       : word == "USERINFO"   ? kUserInfo
                       : word == "CLIENTINFO" ? kClientInfo
                                              : nullptr;
  // Other queries get no answer; a server's own query has no one to answer to; a flood of them
  // gets a few answers, never a reply for each.
  if (answer && from && ctcp_allowed()) send_quietly("NOTICE " + from->Nick + " :\x01" + word + " " + answer + "\x01");
}

void IrcClient::handle_mode(const IrcLine& l, const IrcUser* from) {
  const std::string target = param(l, 0);
  if (!is_channel_name(target)) {
    if (irc_equal(target, m_nick)) raise(OnUserMode, join_params(l.params, 1));
    return;
  }
  if (!channel(target)) return;
  const std::string modes = param(l, 1);
  std::size_t arg = 2;
  bool adding = true;
  bool flags_changed = false;
  for (const char m : modes) {
    if (m == '+' || m == '-') {
      adding = m == '+';
      continue;
    }
    const bool takes_arg = m == 'o' || m == 'v' || m == 'b' || m == 'k' || m == 'e' || m == 'I' ||
                           (m == 'l' && adding) || m == 'h' || m == 'q' || m == 'a';
    const std::string value = takes_arg ? param(l, arg++) : std::string();
    IrcChannel* ch = channel(target);   // a handler may have pumped lines meanwhile
    if (!ch) return;
    if (m == 'o' || m == 'v') {
      const int bit = m == 'o' ? 1 : 2;
      if (IrcName* n = find_name(*ch, value)) n->Attribute = adding ? n->Attribute | bit : n->Attribute & ~bit;
      raise(m == 'o' ? (adding ? OnOp : OnDeop) : (adding ? OnVoice : OnDevoice), from, IrcChannel(*ch), value);
    } else if (m == 'b') {
      raise(adding ? OnBan : OnUnban, from, IrcChannel(*ch), value);
    } else if (m == 'h' || m == 'q' || m == 'a' || m == 'e' || m == 'I') {
      // Lists and ranks the chat does not show.
    } else {
      const std::size_t at = ch->Modes.find(m);
      if (adding && at == std::string::npos) ch->Modes += m;
      if (!adding && at != std::string::npos) ch->Modes.erase(at, 1);
      flags_changed = true;
    }
  }
  if (flags_changed)
    if (IrcChannel* ch = channel(target)) raise(OnChannelModeChanged, from, IrcChannel(*ch));
}

// Only the entries new since the last notification go: a listing of tens of thousands of
// channels costs time in proportion to its length, and the client holds one batch at most.
void IrcClient::flush_list(bool last) {
  const auto hand_over = [this](bool end) {
    IrcListEntries batch;
    batch.swap(m_list);
    const std::size_t at = m_list_reported;
    m_list_reported += batch.size();
    raise(OnList, batch, at, end);
  };
  if (!m_list_started) {
    m_list_started = true;
    hand_over(false);
    if (!last) return;
  }
  hand_over(last);
}

void IrcClient::handle_numeric(const IrcLine& l, const IrcUser* from) {
  const std::string content = join_params(l.params, 1);   // the first parameter is the own nick
  switch (l.numeric) {
    case 1:
      m_registered = true;
      if (!l.params.empty()) m_nick = l.params[0];
      raise(OnSystem, from, l.numeric, l.command, content);
      raise(OnConnected);
      return;
    case 301: {
      const IrcUser away{param(l, 1), {}};
      raise(OnAway, &away);
      return;
    }
    case 305:
      raise(OnUnAway, l.params.empty() ? std::string() : l.params.back());
      return;
    case 306:
      raise(OnNowAway, l.params.empty() ? std::string() : l.params.back());
      return;
    case 321:
      m_list.clear();
      m_list_reported = 0;
      m_list_started = false;
      return;
    case 322:
      m_list.push_back(param(l, 1) + " " + param(l, 2) + " " + param(l, 3));
      if (m_list.size() >= kListBatch) flush_list(false);
      return;
    case 323:
      flush_list(true);
      m_list.clear();
      m_list_reported = 0;
      m_list_started = false;
      return;
    case 324: {
      IrcChannel* ch = channel(param(l, 1));
      const std::string modes = param(l, 2);
      if (ch) ch->Modes = modes.empty() || modes[0] != '+' ? modes : modes.substr(1);
      raise(OnChannelMode, from, static_cast<const IrcChannel*>(ch), param(l, 1), join_params(l.params, 2));
      return;
    }
    case 331:
    case 332:
      raise(OnTopic, nullptr, static_cast<const IrcChannel*>(channel(param(l, 1))), param(l, 1),
            l.numeric == 332 ? param(l, 2) : std::string());
      return;
    case 353: {
      if (!channel(param(l, 2))) return;   // a channel not joined: its names are never shown
      std::vector<IrcName>& pending = m_names_pending[irc_lower(param(l, 2))];
      std::string_view names = l.params.empty() ? std::string_view() : std::string_view(l.params.back());
      while (!names.empty()) {
        const std::size_t blank = names.find(' ');
        const std::string_view entry = names.substr(0, blank);
        if (!entry.empty()) {
          IrcName n = parse_name(entry);
          if (!n.Nick.empty()) {
            seen(n.Nick);
            pending.push_back(std::move(n));
          }
        }
        names = blank == std::string_view::npos ? std::string_view() : names.substr(blank + 1);
      }
      return;
    }
    case 366: {
      const auto it = m_names_pending.find(irc_lower(param(l, 1)));
      std::vector<IrcName> names = it == m_names_pending.end() ? std::vector<IrcName>() : std::move(it->second);
      if (it != m_names_pending.end()) m_names_pending.erase(it);
      if (IrcChannel* ch = channel(param(l, 1))) {
        ch->Names = std::move(names);
        raise(OnNames, IrcChannel(*ch));
      }
      return;
    }
    case 432:
    case 433:
    case 436:
      if (!m_registered) {
        // Taken at registration: the alternative nick once, then give up rather than loop.
        if (!m_tried_alt && !AltNick.empty() && !irc_equal(AltNick, m_nick)) {
          m_tried_alt = true;
          m_nick = AltNick;
          send_quietly("NICK " + m_nick);
          return;
        }
        m_nick = m_wanted_nick;
        raise(OnNicksInUse, m_wanted_nick);
        send_quietly("QUIT :");
        close_link(true, true);
        return;
      }
      break;
    default:
      break;
  }
  if ((l.numeric == 421 || l.numeric == 451) && param(l, 1) == "CAP") return;   // no capabilities there
  if (l.numeric >= 400 && l.numeric < 600)
    raise(OnError, from, l.command, content);
  else
    raise(OnSystem, from, l.numeric, l.command, content);
}

}  // namespace net
