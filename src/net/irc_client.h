// src/net/irc_client.h: the chat's IRC client. A reader thread takes the server's lines off the
// socket and hands each one to the interface thread, which parses it, keeps the channels and
// users, answers PING and CTCP queries and raises the events below; every event and every call
// happens on the interface thread. Texts are bytes (the chat's code page), never decoded.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/ansistring.h"

namespace platform {
class TcpConnection;
}
namespace ui {
enum class OwnText : std::int32_t;
}

namespace net {
struct IrcLine;

struct IrcUser {
  std::string Nick;
  std::string Address;   // user@host, when the server told it
};

struct IrcName {
  std::string Nick;
  int Attribute = 0;   // bit 1 operator, bit 2 voice
};

struct IrcChannel {
  std::string Name;
  std::vector<IrcName> Names;   // complete once a names reply has ended
  std::string Modes;            // the channel's mode letters, as the server last told them
  std::string GetModeString() const { return Modes.empty() ? std::string() : "+" + Modes; }
};

// One channel of a listing: name, user count and topic joined by single blanks.
using IrcListEntries = std::vector<std::string>;

class IrcClient {
public:
  IrcClient();
  ~IrcClient();   // disconnects without a word and waits for the reader
  IrcClient(const IrcClient&) = delete;
  IrcClient& operator=(const IrcClient&) = delete;

  static constexpr std::size_t kMaxLine = 1024;   // longer server lines are dropped
  // Lines read and not yet handled, and bytes not yet sent, may take this much memory; a server
  // that outruns either (floods, or never reads what it is sent) is disconnected.
  static constexpr std::size_t kInboxLimit = std::size_t(16) << 20;
  static constexpr std::size_t kSendLimit = std::size_t(1) << 20;
  // CTCP queries are answered kCtcpBurst at once, then one every kCtcpEveryMs; the rest get none.
  static constexpr int kCtcpBurst = 5;
  static constexpr std::uint32_t kCtcpEveryMs = 2000;
  static constexpr const char* kFinger = "Tavik IRC";
  static constexpr const char* kVersion = "MLN Tavik IRC 1.0";
  static constexpr const char* kUserInfo = "MLN Tavik IRC user";
  static constexpr const char* kClientInfo = "MLN Tavik IRC";

  // Set before Connect.
  std::string Host;
  int Port = 6667;
  std::string AltNick;          // tried once when the nick is taken at registration
  std::string Username = "user";
  std::string RealName;
  int ConnectTimeout = 20000;   // ms, for the name lookup and again for the connection
  int SocketBuffer = 0;         // bytes for the socket's buffers; 0 leaves the system's

  // Starts opening the connection and returns at once: the lookup and the connection happen on
  // the writer's thread. Once the socket is open the status says so and registration (NICK,
  // USER) goes out; when it cannot be opened OnConnectFailed tells why. Disconnect (or the
  // client's end) gives up a connection under way at once. Throws IrcError only when the
  // settings cannot work (a port out of range).
  void Connect();
  // Closes the connection; Disconnected follows once, at once. Lines still waiting to go (a
  // QUIT) go on to the server in the background for as long as it takes them, until it has
  // taken nothing for kLingerMs; force drops them. Never throws. The client's end gives such
  // lines kDrainMs more, then drops them.
  void Disconnect(bool force = false);
  static constexpr int kLingerMs = 10000;
  static constexpr int kDrainMs = 500;
  bool Connected() const;    // the socket is open
  bool Connecting() const;   // Connect was called and the socket is not open yet

  // The operations; each queues one line for the sender thread, so none ever waits for the
  // server, and throws IrcError without a connection. A line break inside a text becomes a
  // blank: it would end the line and start a command.
  void Quit(const std::string& reason);
  void Join(const std::string& channels);   // a comma list passes unchanged
  void Part(const std::string& channel);
  void Say(const std::string& target, const std::string& text);
  void Action(const std::string& target, const std::string& text);
  void Raw(const std::string& line);
  // The own nick: setting it while connected asks the server for it (NICK); the change shows
  // once the server confirms it. Before a connection it is the nick to register with.
  const std::string& Nick() const { return m_nick; }
  void SetNick(const std::string& nick);

  // Joined channels in join order, and users known by nick: those on the joined channels, the
  // own user, and of the others only the kRecentUsers seen last, so that a server sending
  // lines from ever new nicks cannot grow the client without end.
  const std::vector<IrcChannel>& Channels() const { return m_channels; }
  int ChannelIndex(const std::string& name) const;   // -1 when not joined
  const IrcUser* GetUser(const std::string& nick) const;
  std::size_t UserCount() const { return m_users.size(); }
  static constexpr std::size_t kRecentUsers = 256;
  // Empties a joined channel's name list, before the names are asked for anew.
  void ClearNames(const std::string& channel);

  // Feeds one server line as the reader does; for tests and the fuzz target.
  void HandleLine(const std::string& line);

  // Events. A user is nullptr when the line came from the server itself; a channel is nullptr
  // when the message is private or the channel is not joined. Channels are copies and pointers
  // live for the call: a handler that pumps messages may see further lines change the state.
  std::function<void()> OnConnected;   // registration accepted
  std::function<void(const std::string& reason)> OnConnectFailed;   // the socket could not be opened
  std::function<void()> OnDisconnected;
  std::function<void(const std::string& text)> OnStatus;
  std::function<void(const std::string& socket_text, const std::string& message)> OnSocketError;
  std::function<void(const IrcUser* user, const std::string& numeric, const std::string& error)> OnError;
  std::function<void(const IrcUser* user, int code, const std::string& command, const std::string& content)> OnSystem;
  std::function<void(const IrcUser* user, const IrcChannel* channel, const std::string& content)> OnNotice;
  std::function<void(const IrcUser* user, const IrcChannel* channel, const std::string& content)> OnMessage;
  std::function<void(const IrcUser* user, const IrcChannel* channel, const std::string& content)> OnAction;
  std::function<void(const IrcUser* user, const IrcChannel& channel)> OnJoin;
  std::function<void(const IrcUser* user, const IrcChannel& channel)> OnPart;
  std::function<void(const IrcUser* user)> OnQuit;
  std::function<void(const IrcUser* user, const std::string& new_nick)> OnNickChange;
  std::function<void(const std::string& old_nick)> OnNickChanged;
  std::function<void(const std::string& nick)> OnNicksInUse;
  std::function<void(const IrcUser* user, const IrcChannel* channel, const std::string& name, const std::string& topic)>
      OnTopic;
  std::function<void(const IrcUser* user, const std::string& victim, const IrcChannel& channel)> OnKick;
  std::function<void(const IrcUser* user, const std::string& victim, const std::string& reason)> OnKill;
  using TargetEvent = std::function<void(const IrcUser* user, const IrcChannel& channel, const std::string& target)>;
  TargetEvent OnOp, OnDeop, OnVoice, OnDevoice, OnBan, OnUnban;
  std::function<void(const IrcUser* user)> OnAway;
  std::function<void(const std::string& content)> OnNowAway;
  std::function<void(const std::string& content)> OnUnAway;
  std::function<void(const IrcUser* user, const std::string& content)> OnWallops;
  std::function<void(const IrcUser* user, const IrcChannel* channel, const std::string& name, const std::string& modes)>
      OnChannelMode;
  std::function<void(const IrcUser* user, const IrcChannel& channel)> OnChannelModeChanged;
  std::function<void(const std::string& modes)> OnUserMode;
  std::function<void(const IrcUser* user, const std::string& channel)> OnInvite;
  // The own user: the channel is already in Channels (Joined) and still there (Parted, Kicked:
  // it goes once the handler returns).
  std::function<void(const IrcChannel& channel)> OnJoined;
  std::function<void(const IrcChannel& channel)> OnParted;
  std::function<void(const IrcUser* kicker, const IrcChannel& channel)> OnKicked;
  std::function<void(const IrcChannel& channel)> OnNames;   // a names reply ended
  // A channel listing, in batches: the entries that came since the last notification, how many
  // entries earlier notifications brought, and whether the listing ended. The first notification
  // has position 0 and is never the last.
  std::function<void(const IrcListEntries& entries, std::size_t position, bool last)> OnList;

private:
  struct Link;   // one connection: its socket, its reader and its liveness token
  struct Inbox;  // what the reader found, waiting for the interface thread
  bool deliver(std::uint64_t generation, std::size_t cost, std::function<void()> work);
  void overflow(std::uint64_t generation);
  void drain();
  void post_drain();
  void send_line(const std::string& line);
  void send_quietly(const std::string& line);   // replies from the line handler: never throws
  enum class Queued { Yes, Broken, Full };
  Queued queue_line(const std::string& line);
  void outran(ui::OwnText text);   // disconnects a server that outran a bound, saying so
  bool ctcp_allowed();
  void status(const std::string& text);
  void reader_done(std::uint64_t generation);
  void opened(const std::string& error, const std::string& address);   // error empty: open
  void close_link(bool announce, bool drain = false);
  void reap(bool force);   // frees closed connections that are done sending
  void handle_numeric(const IrcLine& l, const IrcUser* from);
  void handle_privmsg(const IrcLine& l, const IrcUser* from, bool notice);
  void handle_mode(const IrcLine& l, const IrcUser* from);
  void remove_channel(int index);
  IrcUser& seen(const std::string& nick);   // known from now on, as the one seen last
  void forget_users();
  IrcChannel* channel(const std::string& name);
  void flush_list(bool last);

  std::unique_ptr<Link> m_link;
  std::vector<std::unique_ptr<Link>> m_lingering;   // closed, still sending what was queued
  std::unique_ptr<Inbox> m_inbox;
  bool m_draining = false;         // a line is being handled: lines that arrive wait their turn
  std::shared_ptr<bool> m_alive;   // false once this client is gone: queued lines are dropped
  std::uint64_t m_generation = 0;  // which connection queued lines belong to
  bool m_open = false;             // the socket of m_link is open
  bool m_registered = false;
  bool m_tried_alt = false;
  std::string m_nick;
  std::string m_wanted_nick;       // the nick registration started with
  std::vector<IrcChannel> m_channels;
  struct KnownUser {
    IrcUser user;
    std::uint64_t seen = 0;   // m_seen_clock when last seen
  };
  std::unordered_map<std::string, KnownUser> m_users;   // by irc_lower(nick)
  std::uint64_t m_seen_clock = 0;
  std::size_t m_users_kept = 0;   // how many the last forget_users left
  std::map<std::string, std::vector<IrcName>> m_names_pending;   // names replies in progress
  IrcListEntries m_list;            // entries not handed over yet
  std::size_t m_list_reported = 0;  // entries handed over
  bool m_list_started = false;
  int m_ctcp_credit = kCtcpBurst;    // CTCP replies that may go now
  std::uint32_t m_ctcp_since = 0;    // tick from which the next credit is earned
};

// A connection that cannot be opened, or an operation without one: the message says which.
class IrcError : public Exception {
public:
  using Exception::Exception;
};

}  // namespace net
